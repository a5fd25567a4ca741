/*
 * Tests the scanning of text byte by byte: character classes, comparison without case, splitting
 * into fields and words, a cursor, and one character of push-back. Tables of cases drive many of
 * the tests, with SCOPED_TRACE naming the failing entry. Character functions are compared with the
 * C library under the "C" locale, and some are then run under other locales to show that the
 * process-wide setting has no influence. The cursor tests share two rules: a failed number read
 * changes neither the output nor the position, and the end of the text reads as -1.
 */
#include "platform/core/text_scanner.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdio>
#include <limits>
#include <string>

using namespace platform;

namespace {

// Sets LC_CTYPE and LC_NUMERIC to the first of the names that is installed
// and puts the old ones back when it goes.
class LocaleFor {
  public:
    // Calling setlocale with a null name only asks for the current one. The answer is copied into
    // a string because a later setlocale call may overwrite it. Several names are accepted since
    // systems spell the same locale differently. If none is installed, nothing changes and the
    // name stays null.
    explicit LocaleFor(std::initializer_list<const char*> names)
        : ctype_(std::setlocale(LC_CTYPE, nullptr)), numeric_(std::setlocale(LC_NUMERIC, nullptr)) {
        for (const char* name : names) {
            if (std::setlocale(LC_CTYPE, name) != nullptr) {
                std::setlocale(LC_NUMERIC, name);
                name_ = name;
                return;
            }
        }
    }
    // The locale belongs to the whole process, so leaving it changed would affect the tests that
    // run later.
    ~LocaleFor() {
        std::setlocale(LC_CTYPE, ctype_.c_str());
        std::setlocale(LC_NUMERIC, numeric_.c_str());
    }
    // Null means that no name in the list was installed, and the tests use that to skip
    // themselves.
    const char* Name() const { return name_; }

  private:
    std::string ctype_;
    std::string numeric_;
    const char* name_ = nullptr;
};

// Every byte and the end of the file fall in the classes the "C" locale gives them.
TEST(TextScannerCharacters, ClassesAndCaseAreThoseOfTheCLocale) {
    LocaleFor c({"C"});
    ASSERT_NE(c.Name(), nullptr);
    for (int ch = -1; ch <= 255; ++ch) {
        SCOPED_TRACE(ch);
        // The C functions accept only EOF or the value of an unsigned char, so -1 is passed to
        // them as EOF.
        const int value = ch == -1 ? EOF : ch;
        EXPECT_EQ(IsDigit(ch), std::isdigit(value) != 0);
        EXPECT_EQ(IsUpper(ch), std::isupper(value) != 0);
        EXPECT_EQ(IsLower(ch), std::islower(value) != 0);
        EXPECT_EQ(IsLetter(ch), std::isalpha(value) != 0);
        EXPECT_EQ(IsLetterOrDigit(ch), std::isalnum(value) != 0);
        EXPECT_EQ(IsBlank(ch), std::isspace(value) != 0);
        EXPECT_EQ(ToUpper(ch), ch == -1 ? -1 : std::toupper(value));
        EXPECT_EQ(ToLower(ch), ch == -1 ? -1 : std::tolower(value));
        // The end of the file has no char form, so only real bytes reach the char overloads. Where
        // char is signed, the byte 0xFF becomes -1, the same number as the end, and the overload
        // must still treat it as a byte.
        if (ch >= 0) {
            const char byte = static_cast<char>(ch);
            EXPECT_EQ(ToUpper(byte), static_cast<char>(std::toupper(value)));
            EXPECT_EQ(ToLower(byte), static_cast<char>(std::tolower(value)));
        }
    }
}

// A Turkish locale upper-cases 'i' to a dotted capital and a Latin-1 one
// counts accented letters as letters; neither changes how a file is read.
TEST(TextScannerCharacters, IndependentOfTheUsersLocale) {
    LocaleFor turkish({"tr_TR.ISO-8859-9", "tr_TR.iso88599", "tr_TR"});
    if (turkish.Name() == nullptr) GTEST_SKIP() << "no Turkish single-byte locale is installed";
    // Without this check the test could pass under a locale that treats 'i' in the ordinary way,
    // and would prove nothing.
    ASSERT_NE(std::toupper('i'), 'I');  // the locale is in effect
    EXPECT_EQ(ToUpper('i'), 'I');
    EXPECT_TRUE(EqualsNoCase("inch", "INCH"));
    EXPECT_TRUE(StartsWithNoCase("metric,lz", "METRIC"));
    EXPECT_EQ(UpperCase("tz,incr"), "TZ,INCR");
    EXPECT_EQ(LowerCase("INCH"), "inch");
    // In this character set the byte is an accented letter. The library agrees, while IsLetter
    // accepts only the letters of the "C" locale.
    const int cedilla = 0xE7;
    ASSERT_NE(std::isalpha(cedilla), 0);
    EXPECT_FALSE(IsLetter(cedilla));
    EXPECT_EQ(ToUpper(cedilla), cedilla);
}

TEST(TextScannerCharacters, NumbersIgnoreADecimalCommaLocale) {
    LocaleFor german({"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"});
    if (german.Name() == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
    TextScanner scan("1.5,2,5");
    double v = 0;
    ASSERT_TRUE(scan.ReadDouble(v));
    EXPECT_EQ(v, 1.5);
    EXPECT_EQ(scan.Rest(), ",2,5");
    // The cursor stands on the comma, so the field is empty. The call also steps over the comma,
    // which the next number read needs.
    EXPECT_EQ(scan.ReadField(), "");
    ASSERT_TRUE(scan.ReadDouble(v));
    EXPECT_EQ(v, 2.0);  // the comma separates fields, it is no decimal point
    EXPECT_EQ(scan.Rest(), ",5");
}

TEST(TextScannerWords, CaseIsIgnoredOnlyForLetters) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
        bool aStartsWithB;
    };
    // The pairs "[" and "{", "@" and "`", and 0xC4 and 0xE4 differ by 0x20, exactly as upper-case
    // and lower-case letters do. A comparison that merely ignored that bit would wrongly call them
    // equal.
    const Case cases[] = {
        {"Inch", "INCH", true, true}, {"INCH", "inch", true, true}, {"INCHES", "inch", false, true},
        {"in", "inch", false, false}, {"", "", true, true},         {"abc", "", false, true},
        {"[x]", "{X}", false, false}, {"@", "`", false, false},     {"\xC4", "\xE4", false, false},
        {"M48", "m48", true, true},   {"T1C", "t1c", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(EqualsNoCase(c.a, c.b), c.equal);
        // Equality must hold in both directions. The prefix test does not: "INCHES" starts with
        // "inch", but not the other way round.
        EXPECT_EQ(EqualsNoCase(c.b, c.a), c.equal);
        EXPECT_EQ(StartsWithNoCase(c.a, c.b), c.aStartsWithB);
    }
}

// ---- Fields ------------------------------------------------------------------------------------

TEST(TextScannerFields, CommaFieldsKeepEmptyFieldsAndDropBlanks) {
    struct Case {
        const char* text;
        std::vector<std::string_view> fields;
    };
    // A text with n commas has n + 1 fields, so an empty text still has one empty field. Blanks go
    // from both ends of a field but stay inside it, as in "b c".
    const Case cases[] = {
        {"", {""}},
        {"   ", {""}},
        {"INCH", {"INCH"}},
        {"INCH,LZ", {"INCH", "LZ"}},
        {" METRIC , TZ ,000.000 ", {"METRIC", "TZ", "000.000"}},
        {"a,,b", {"a", "", "b"}},
        {",", {"", ""}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {"\ta\r, b c ,\n", {"a", "b c", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitFields(c.text), c.fields);
    }
    EXPECT_EQ(SplitFields("1;2; 3", ';'), (std::vector<std::string_view>{"1", "2", "3"}));
    // SplitAt keeps the blanks that SplitFields drops. Three commas give four parts, the last two
    // of them empty.
    EXPECT_EQ(SplitAt(" 1, 2 ,,"), (std::vector<std::string_view>{" 1", " 2 ", "", ""}));
    EXPECT_EQ(SplitAt(""), (std::vector<std::string_view>{""}));
    EXPECT_EQ(SplitAt("a;b", ';'), (std::vector<std::string_view>{"a", "b"}));
    EXPECT_EQ(SplitFields("1,2;3", ';'), (std::vector<std::string_view>{"1,2", "3"}));
}

TEST(TextScannerFields, WordsAreRunsOfNonBlanksUpToALimit) {
    // Unlike fields, words cannot be empty, so a blank text gives an empty list.
    EXPECT_EQ(SplitWords(""), std::vector<std::string_view>{});
    EXPECT_EQ(SplitWords(" \t\r\n"), std::vector<std::string_view>{});
    EXPECT_EQ(SplitWords("  Layer 2  SIGNAL\t1 top.gbr\r\n"),
              (std::vector<std::string_view>{"Layer", "2", "SIGNAL", "1", "top.gbr"}));
    // Words beyond the limit are dropped. They are not joined to the last one, and a limit of 0
    // gives none.
    EXPECT_EQ(SplitWords("a b c d e f", 3), (std::vector<std::string_view>{"a", "b", "c"}));
    EXPECT_EQ(SplitWords("a,b c", 0), std::vector<std::string_view>{});
    EXPECT_EQ(SplitWords("a,b c"), (std::vector<std::string_view>{"a,b", "c"}));
    EXPECT_EQ(TrimBlanks(" \t x y \r\n"), "x y");
    // Vertical tab and form feed count as blanks too.
    EXPECT_EQ(TrimBlanks("\v\f"), "");
}

// ---- TextScanner -------------------------------------------------------------------------------

TEST(TextScannerCursor, NumbersWithSignsExponentsAndGarbage) {
    struct Case {
        const char* text;
        bool found;
        double value;
        const char* rest;  // what is left after the read
    };
    // The longest valid number is taken. In "1e" and "1e+x" the exponent has no digits, so the
    // value is 1 and the "e" stays unread. "0x1F" reads as 0, because hexadecimal is not
    // recognised. "1e999" is too large for a double, so it is refused and nothing is consumed.
    const Case cases[] = {
        {"12", true, 12, ""},      {"-0.25,X", true, -0.25, ",X"},
        {"+3.", true, 3, ""},      {".5mm", true, 0.5, "mm"},
        {"1e3*", true, 1000, "*"}, {"2.5E-2 ", true, 0.025, " "},
        {"1e", true, 1, "e"},      {"1e+x", true, 1, "e+x"},
        {"7-8", true, 7, "-8"},    {"--1", false, 0, "--1"},
        {"+-1", false, 0, "+-1"},  {"-", false, 0, "-"},
        {".", false, 0, "."},      {"e5", false, 0, "e5"},
        {" 1", false, 0, " 1"},  // no blank is skipped
        {"", false, 0, ""},        {"inf", false, 0, "inf"},
        {"nan", false, 0, "nan"},  {"1e999", false, 0, "1e999"},  // not finite
        {"0x1F", true, 0, "x1F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextScanner scan(c.text);
        // A starting value that appears in no case, so a failed read that wrote to the variable
        // would be noticed.
        double v = -7;
        EXPECT_EQ(scan.ReadDouble(v), c.found);
        EXPECT_EQ(v, c.found ? c.value : -7);
        EXPECT_EQ(scan.Rest(), c.rest);
    }
}

TEST(TextScannerCursor, IntegersStopAtAPointAndRefuseWhatDoesNotFit) {
    struct Case {
        const char* text;
        bool found32;
        std::int32_t value32;
        bool found64;
        std::int64_t value64;
        std::size_t used;  // by the 64-bit read
    };
    // "2147483648" is one more than 32 bits can hold, so only the 64-bit read takes it. The
    // 20-digit number fits neither. "-13.5" uses three characters and leaves the ".5".
    const Case cases[] = {
        {"42", true, 42, true, 42, 2},
        {"+7,", true, 7, true, 7, 2},
        {"-13.5", true, -13, true, -13, 3},
        {"2147483647", true, INT32_MAX, true, INT32_MAX, 10},
        {"-2147483648", true, INT32_MIN, true, INT32_MIN, 11},
        {"2147483648", false, 0, true, 2147483648LL, 10},
        {"99999999999999999999", false, 0, false, 0, 0},
        {"+", false, 0, false, 0, 0},
        {"+-3", false, 0, false, 0, 0},
        {"x1", false, 0, false, 0, 0},
        {".5", false, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextScanner narrow(c.text);
        std::int32_t v32 = -1;
        EXPECT_EQ(narrow.ReadInt(v32), c.found32);
        EXPECT_EQ(v32, c.found32 ? c.value32 : -1);
        // When the narrow read succeeds it consumes as much as the wide one. After a failure the
        // position is still 0, so even a sign that was looked at has not been consumed.
        EXPECT_EQ(narrow.Position(), c.found32 ? c.used : 0u);
        TextScanner wide(c.text);
        std::int64_t v64 = -1;
        EXPECT_EQ(wide.ReadInt(v64), c.found64);
        EXPECT_EQ(v64, c.found64 ? c.value64 : -1);
        EXPECT_EQ(wide.Position(), c.used);
    }
}

TEST(TextScannerCursor, ReadsALineOfAnApertureReport) {
    TextScanner scan("  d10 , Round ,0.0100 ;trailing");
    scan.SkipBlanks();
    // Skip compares case exactly and leaves the cursor in place when it fails, so the next call
    // can try the same character again.
    EXPECT_FALSE(scan.Skip('D'));
    EXPECT_TRUE(scan.SkipNoCase("D"));
    std::int32_t dcode = 0;
    ASSERT_TRUE(scan.ReadInt(dcode));
    EXPECT_EQ(dcode, 10);
    // After the 10 the text goes on with " ,". The field before that comma is only a blank, so it
    // comes back empty and the comma is passed.
    EXPECT_EQ(scan.ReadField(), "");
    EXPECT_EQ(scan.ReadField(), "Round");
    double size = 0;
    // This works because the number follows its comma directly, as ReadDouble does not skip
    // blanks. It stops before " ;", which is why SkipBlanks comes next.
    ASSERT_TRUE(scan.ReadDouble(size));
    EXPECT_EQ(size, 0.01);
    scan.SkipBlanks();
    EXPECT_TRUE(scan.Skip(';'));
    EXPECT_EQ(scan.ReadLetters(), "trailing");
    EXPECT_TRUE(scan.AtEnd());
    EXPECT_EQ(scan.ReadField(), "");
    EXPECT_EQ(scan.ReadWord(), "");
    EXPECT_TRUE(scan.AtEnd());
}

TEST(TextScannerCursor, ReadsNothingPastTheEnd) {
    TextScanner scan("ab\xFF");
    // A signed 0xFF would be -1 and look like the end of the text.
    EXPECT_EQ(scan.PeekAhead(2), 0xFF);  // bytes come back unsigned
    EXPECT_EQ(scan.PeekAhead(3), -1);
    EXPECT_EQ(scan.PeekAhead(static_cast<std::size_t>(-1)), -1);
    EXPECT_EQ(scan.Take(), 'a');
    EXPECT_EQ(scan.Take(), 'b');
    EXPECT_EQ(scan.Peek(), 0xFF);
    EXPECT_EQ(scan.Take(), 0xFF);
    EXPECT_EQ(scan.Take(), -1);
    EXPECT_EQ(scan.Peek(), -1);
    EXPECT_EQ(scan.Position(), 3u);
    // The end is not a NUL character, so asking for one fails there. The empty word two lines
    // below matches even at the end.
    EXPECT_FALSE(scan.Skip('\0'));
    EXPECT_FALSE(scan.SkipNoCase("x"));
    EXPECT_TRUE(scan.SkipNoCase(""));
    // A position beyond the text is clamped to its length, 3. Moving backwards is allowed as well.
    scan.MoveTo(1000);
    EXPECT_EQ(scan.Position(), 3u);
    EXPECT_EQ(scan.Rest(), "");
    scan.MoveTo(1);
    EXPECT_EQ(scan.Rest(), "b\xFF");
    EXPECT_EQ(scan.ReadDigits(), "");
    EXPECT_EQ(scan.ReadWord(), "b\xFF");

    TextScanner empty;
    EXPECT_TRUE(empty.AtEnd());
    EXPECT_EQ(empty.Take(), -1);
    EXPECT_EQ(empty.ReadField(), "");
}

// A limit keeps an overlong run in a bad file from running past its field.
TEST(TextScannerCursor, RunsStopAtTheirLimit) {
    TextScanner scan("abcdefgh12");
    EXPECT_EQ(scan.ReadWhile(IsLetter, 3), "abc");
    EXPECT_EQ(scan.ReadWhile(IsLetter, 0), "");
    EXPECT_EQ(scan.ReadWhile(IsLetter, 100), "defgh");
    EXPECT_EQ(scan.ReadWhile(IsLetter), "");
    EXPECT_EQ(scan.ReadWhile(IsDigit, 1), "1");
    // One digit is left at position 9 of 10. Adding the largest limit to that position would wrap
    // around, so the limit must be measured against what remains.
    EXPECT_EQ(scan.ReadWhile(IsDigit, std::numeric_limits<std::size_t>::max()), "2");
    EXPECT_TRUE(scan.AtEnd());
    EXPECT_EQ(scan.ReadWhile(IsDigit, 5), "");
}

TEST(TextScannerCursor, FieldsOneByOneMatchTheSplit) {
    for (const char* text : {"", "a", " a , b ,, c ", ",,", "x,"}) {
        SCOPED_TRACE(text);
        const std::vector<std::string_view> split = SplitFields(text);
        TextScanner scan(text);
        std::vector<std::string_view> fields;
        // The number of fields has to come from the split, because AtEnd cannot tell when to stop.
        // After the first field of "x," the cursor is already at the end, yet one empty field is
        // still due. An empty text also needs one read.
        do {
            fields.push_back(scan.ReadField());
        } while (fields.size() < split.size());
        EXPECT_EQ(fields, split);
        EXPECT_TRUE(scan.AtEnd());
    }
}

// ---- Push-back ---------------------------------------------------------------------------------

// A source of characters that counts its reads.
struct Source {
    std::string text;
    std::size_t pos = 0;
    int reads = 0;
    int operator()() {
        ++reads;
        // The cast keeps the byte 0xFF apart from the -1 of the end. At the end pos stays put, so
        // later calls return -1 again, and they are still counted in reads.
        return pos < text.size() ? static_cast<unsigned char>(text[pos++]) : -1;
    }
};

TEST(TextScannerPushBack, HoldsOneCharacterIncludingTheEndOfTheFile) {
    Source source{"ab"};
    // The lambda refers to source, so the reads are counted in this object even if the callable
    // itself is copied.
    auto next = [&] { return source(); };
    CharPushBack back;
    EXPECT_FALSE(back.Holds());
    EXPECT_EQ(back.Take(next), 'a');
    back.Push('a');
    EXPECT_TRUE(back.Holds());
    EXPECT_EQ(back.Held(), 'a');
    EXPECT_EQ(back.Peek(next), 'a');
    EXPECT_EQ(back.Take(next), 'a');
    EXPECT_EQ(source.reads, 1);  // given back, not read again
    // The first Peek reads a character and holds it. The second finds it held, so the count rises
    // by one only.
    EXPECT_EQ(back.Peek(next), 'b');
    EXPECT_EQ(back.Peek(next), 'b');
    EXPECT_EQ(source.reads, 2);
    EXPECT_EQ(back.Take(next), 'b');
    EXPECT_EQ(back.Take(next), -1);
    // Since -1 can itself be held, the mark for an empty slot has to be another value. The count
    // stays at 3: a, b and one read at the end.
    back.Push(-1);  // the end given back stays the end
    EXPECT_EQ(back.Take(next), -1);
    EXPECT_EQ(source.reads, 3);
    back.Push(0);  // a NUL byte is a character like any other
    EXPECT_EQ(back.Take(next), 0);
    EXPECT_EQ(source.reads, 3);
}

TEST(TextScannerPushBack, TheDepthIsOneCharacter) {
    Source source{"xyz"};
    auto next = [&] { return source(); };
    CharPushBack back;
    back.Push('1');
    back.Push('2');  // replaces the first
    EXPECT_EQ(back.Take(next), '2');
    EXPECT_EQ(back.Take(next), 'x');
    back.Push('x');
    // Clearing discards the 'x' that was given back. The source has already moved past it, so the
    // next character is 'y'.
    back.Clear();
    EXPECT_FALSE(back.Holds());
    EXPECT_EQ(back.Held(), CharPushBack::kEmpty);
    EXPECT_EQ(back.Take(next), 'y');
}

// A slot of the reader's own, with 0 for nothing held.
TEST(TextScannerPushBack, ASlotOfTheReadersOwn) {
    Source source{"pq"};
    auto next = [&] { return source(); };
    // The caller owns the slot and passes the value that means empty with each call. With 0 in
    // that role, a held NUL byte could not be told from an empty slot.
    std::int32_t slot = 0;
    EXPECT_EQ(PeekPushedBack(slot, 0, next), 'p');
    EXPECT_EQ(slot, 'p');
    EXPECT_EQ(TakePushedBack(slot, 0, next), 'p');
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(TakePushedBack(slot, 0, next), 'q');
    // The end is placed in the slot by hand. The first take below returns it without a read, and
    // the second finds the slot empty and asks the source, which makes three reads with 'p' and
    // 'q'.
    slot = -1;
    EXPECT_EQ(TakePushedBack(slot, 0, next), -1);
    EXPECT_EQ(TakePushedBack(slot, 0, next), -1);
    EXPECT_EQ(source.reads, 3);
}

}  // namespace
