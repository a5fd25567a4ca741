/*
 * Checks D-code ranges and lists, from parsing text to printing it back, and then the option-text
 * helpers for tokens, key=value items and keywords. List tests first fill the aperture directory
 * through Define, because expanding "All", printing it and turning positions into codes depend on
 * which codes exist. The interpretation option decides whether low D codes are accepted, so the
 * fixture sets it for each test and restores it afterwards.
 */
#include "engine/job/dcode_range.h"

#include <gtest/gtest.h>
#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/apertures/aperture_table.h"
#include "engine/core/hook.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/startup.h"
#include "tests/support/recording_shell.h"

using namespace engine;

namespace {

class DCodeRangeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ResetEngineModules();
        saved_ = gOptions.gGerberInterpretation();
        // The bit 0x02, which one test sets to admit D04-D09, is clear in 0x0C.
        gOptions.gGerberInterpretation() = 0x0C;  // D04-D09 not allowed
    }
    void TearDown() override {
        gOptions.gGerberInterpretation() = saved_;
        engine::ResetEngineModules();
    }
    // A directory holding exactly these D codes.
    static void Define(std::initializer_list<int> dcodes) {
        // Starting from a reset table makes the directory hold these codes alone, so directory
        // positions follow from the list given.
        ResetApertureTableState();
        for (int d : dcodes) ASSERT_TRUE(DefineDCodeChecked(d)) << d;
    }
    static std::vector<std::pair<int, int>> Ranges(const CDCodeRangeList& list) {
        std::vector<std::pair<int, int>> out;
        for (const NumberRange& r : list.ranges) out.emplace_back(r.first, r.last);
        return out;
    }

    testsupport::RecordingShell shell_;
    uint8_t saved_ = 0;
};

}  // namespace

TEST_F(DCodeRangeTest, NumberRangeParseAndFormat) {
    struct Case {
        const char* text;
        bool ok;
        int first, last;
        const char* printed;
    };
    // Parsing stops at the first character that doesn't fit and keeps what it has: "3x" gives 3,
    // and "7 -9" gives 7 because a blank before the dash ends the range, while one after it is
    // skipped. A leading minus is a sign. "5-3" parses as a reversed range but prints just its
    // first number. 99999999999 doesn't fit a 32-bit int and fails.
    const Case cases[] = {
        {"12", true, 12, 12, "12"}, {"7-9", true, 7, 9, "7-9"},       {" 7-9", true, 7, 9, "7-9"},
        {"5-3", true, 5, 3, "5"},   {"7 -9", true, 7, 7, "7"},        {"7- 9", true, 7, 9, "7-9"},
        {"3x", true, 3, 3, "3"},    {"-4", true, -4, -4, "-4"},       {"", false, 0, 0, ""},
        {"abc", false, 0, 0, ""},   {"99999999999", false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        NumberRange r{0, 0};
        EXPECT_EQ(r.Parse(c.text), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(r.first, c.first) << c.text;
        EXPECT_EQ(r.last, c.last) << c.text;
        EXPECT_EQ(r.ToString(), c.printed) << c.text;
    }
}

TEST_F(DCodeRangeTest, NumberRangeTests) {
    NumberRange r{3, 7};
    EXPECT_TRUE(r.Contains(3));
    EXPECT_TRUE(r.Contains(7));
    EXPECT_FALSE(r.Contains(8));
    EXPECT_FALSE(r.ContainsStrictly(3));
    EXPECT_TRUE(r.ContainsStrictly(4));
    // Ranges sharing a single end number overlap: 3-7 and 7-9 meet at 7, while 3-7 and 8-9 are
    // merely adjacent.
    EXPECT_TRUE(r.Overlaps({7, 9}));
    EXPECT_FALSE(r.Overlaps({8, 9}));
    EXPECT_TRUE(r.Overlaps({1, 3}));
    EXPECT_TRUE(r.IsWithin(3, 7));
    EXPECT_FALSE(r.IsWithin(4, 7));
    EXPECT_FALSE((NumberRange{5, 3}).IsWithin(0, 10));
    int calls = 0;
    EXPECT_TRUE((NumberRange{4, 4}).BothEndsPass([&](int) { return ++calls > 0; }));
    EXPECT_EQ(calls, 1);  // one end tested when first = last
    // A reversed range fails even though the predicate accepts everything.
    EXPECT_FALSE((NumberRange{5, 3}).BothEndsPass([](int) { return true; }));
}

TEST_F(DCodeRangeTest, ParseDCodeListItemsAndAll) {
    Define({10, 11, 12, 15});
    CDCodeRangeList list;
    // Undefined codes inside a range are accepted and the range is kept whole: 13 and 14 don't
    // exist here, yet 12-15 is stored as written.
    EXPECT_TRUE(list.Parse("10, 12-15"));
    EXPECT_EQ(Ranges(list), (std::vector<std::pair<int, int>>{{10, 10}, {12, 15}}));
    for (const char* all : {"a", "ALL", "", "Al"}) {
        EXPECT_TRUE(list.Parse(all)) << all;
        // Expanding "all" goes through the directory, so the gap at 13 and 14 splits the result
        // into 10-12 and 15.
        EXPECT_EQ(Ranges(list), (std::vector<std::pair<int, int>>{{10, 12}, {15, 15}})) << all;
    }
    EXPECT_FALSE(list.Parse("15-12"));  // first above last
    // A reversed range is refused silently, whereas a bad number such as 3 shows an error box.
    EXPECT_EQ(shell_.Count(testsupport::TextKind::ErrorBox), 0);
    EXPECT_FALSE(list.Parse("3"));
    EXPECT_EQ(shell_.LastErrorBox(), "Error 18: Invalid D Code number: 3");
    EXPECT_FALSE(list.Parse("4"));
    gOptions.gGerberInterpretation() |= 0x02;  // D04-D09 allowed
    // Parsing checks the number, not the directory: D4 is accepted here without being defined.
    EXPECT_TRUE(list.Parse("4"));
    EXPECT_EQ(Ranges(list), (std::vector<std::pair<int, int>>{{4, 4}}));
    EXPECT_FALSE(list.Parse(", ,"));  // no item: an empty list
}

TEST_F(DCodeRangeTest, ListTextIsAllOnlyForEveryDefinedDCode) {
    Define({10, 11, 12, 15});
    CDCodeRangeList list;
    ASSERT_TRUE(list.Parse("All"));
    EXPECT_EQ(list.ToText().text, "All");
    ASSERT_TRUE(list.Parse("10-12"));
    EXPECT_EQ(list.ToText().text, "10-12");
    // Every defined D code, but 13 and 14 are not defined: the range itself prints.
    ASSERT_TRUE(list.Parse("10-15"));
    EXPECT_EQ(list.ToText().text, "10-15");
    // A null position array with a nonzero count stands for the whole directory; with a count of 0
    // it gives an empty list.
    list.FromDirectoryPositions(nullptr, gDCodeCount);
    EXPECT_EQ(list.ToText().text, "All");

    Define({10});
    list.SetSingle(10);
    // With one code in the directory the list covers everything, yet the number is printed rather
    // than "All".
    EXPECT_EQ(list.ToText().text, "10");

    Define({10, 11, 12});
    NumberRange r{10, 12};
    // Room for the longest pair of 32-bit numbers: 11 characters, a dash, 11 more and the
    // terminator make 24.
    char buffer[24];
    EXPECT_STREQ(r.FormatDCodes(buffer), "All");
    EXPECT_STREQ((NumberRange{10, 11}).FormatDCodes(buffer), "10-11");
}

TEST_F(DCodeRangeTest, ToTextMarksTheListedDCodes) {
    Define({10, 11, 12, 15, 20});
    FindDCode(20)->flags |= kSlotMarked;  // left by an earlier operation
    CDCodeRangeList list;
    ASSERT_TRUE(list.Parse("11-16"));
    // ToText also changes the directory: it clears old marks, here the one on D20, and marks the
    // defined codes that the list covers. For 11-16 those are 11, 12 and 15. Callers that rely on
    // marks must expect them to be replaced.
    EXPECT_EQ(list.ToText().text, "11-16");
    for (int d : {10, 11, 12, 15, 20})
        EXPECT_EQ((FindDCode(d)->flags & kSlotMarked) != 0, d >= 11 && d <= 15) << d;
    EXPECT_FALSE(MarkDCode(13));
    EXPECT_TRUE(MarkDCode(10));
}

TEST_F(DCodeRangeTest, FromDirectoryPositionsMergesConsecutiveDCodes) {
    Define({10, 11, 12, 15});
    const int positions[] = {0, 1, 2, 3};
    CDCodeRangeList list;
    list.FromDirectoryPositions(positions, 4);
    EXPECT_EQ(Ranges(list), (std::vector<std::pair<int, int>>{{10, 12}, {15, 15}}));
    EXPECT_EQ(list.ToText().text, "All");
    const int some[] = {3, 0, 1, 77, -1};  // out-of-directory positions are skipped
    list.FromDirectoryPositions(some, 5);
    // Position 3 is D15, and 0 and 1 are D10 and D11. The order given is kept, so 15 comes first,
    // and just the neighbours 10 and 11 merge.
    EXPECT_EQ(Ranges(list), (std::vector<std::pair<int, int>>{{15, 15}, {10, 11}}));
    EXPECT_EQ(list.ToText().text, "15, 10-11");
    list.FromDirectoryPositions(nullptr, 0);
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(DCodeRangeTest, ForEachVisitsEveryDCodeInListOrder) {
    CDCodeRangeList list;
    list.Append({12, 14});
    list.Append({10, 10});
    std::vector<int> seen;
    EXPECT_TRUE(list.ForEach([&](int d) { return seen.push_back(d), true; }));
    EXPECT_EQ(seen, (std::vector<int>{12, 13, 14, 10}));
    seen.clear();
    // The code is recorded before the callback answers, so 13 appears in the result; its false
    // then ends the walk before 14 and the second range.
    EXPECT_FALSE(list.ForEach([&](int d) { return seen.push_back(d), d != 13; }));
    EXPECT_EQ(seen, (std::vector<int>{12, 13}));
    // An empty list succeeds because the callback that would refuse is not called.
    EXPECT_TRUE(CDCodeRangeList().ForEach([](int) { return false; }));
}

TEST_F(DCodeRangeTest, TakeTokenAndForEachToken) {
    std::string text = "a,b";
    EXPECT_EQ(TakeToken(",", text), "a");
    EXPECT_EQ(text, "b");
    text = "a,";
    EXPECT_EQ(TakeToken(",", text), "a");
    EXPECT_EQ(text, "");
    text = " x ;; y";
    // Both adjacent semicolons are consumed with the token, and the blank before y stays in the
    // remaining text.
    EXPECT_EQ(TakeTrimmedToken(";", text), "x");
    EXPECT_EQ(text, " y");
    text = "plain";
    EXPECT_EQ(TakeToken(",", text), "plain");
    EXPECT_EQ(text, "");

    text = "1,,2";
    std::vector<std::pair<std::string, int>> seen;
    // The empty item between the commas is skipped but still uses up an index, so "2" arrives with
    // 2, not 1.
    EXPECT_TRUE(ForEachToken(text, [&](std::string& item, int index) {
        seen.emplace_back(item, index);
        return true;
    }));
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"1", 0}, {"2", 2}}));
    EXPECT_TRUE(text.empty());
    text = " , ";
    // Items that are blank after trimming don't count, and a text without a real item is reported
    // as a failure.
    EXPECT_FALSE(ForEachToken(text, [](std::string&, int) { return true; }));
    text = "a, b, c";
    int calls = 0;
    // Returning false at "b" stops the walk after two calls, so "c" is not delivered.
    EXPECT_FALSE(ForEachToken(text, [&](std::string& item, int) { return ++calls, item != "b"; }));
    EXPECT_EQ(calls, 2);
}

TEST_F(DCodeRangeTest, OptionListBuildsCommaSeparatedItems) {
    OptionList list;
    list.Append("first");
    EXPECT_EQ(list.text, "first");  // no leading ", "
    list.AppendInt(-12).AppendDouble(0.1).AppendQuoted("q").AppendBool(true).AppendChoice(
        false, "yes", "no");
    list.AppendFormat("D%02d", 7);
    EXPECT_EQ(list.text, "first, -12, 0.1, \"q\", True, no, D07");
    OptionList kv;
    kv.AppendKeyValue("Name", "x")
        .AppendKeyValue("N", 3)
        .AppendKeyValue("F", 2.5)
        .AppendKeyBool("B", false);
    kv.AppendKeyChoice("C", true, "on", "off");
    EXPECT_EQ(kv.text, "Name=x, N=3, F=2.5, B=False, C=on");
    EXPECT_EQ(FormatDouble(1.0 / 3), "0.3333333333");
    // The lowest int is written as a subtraction because 2147483648 doesn't fit an int before the
    // minus is applied.
    EXPECT_EQ(IntToCString(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(OptionList("x, y").text, "x, y");
}

TEST_F(DCodeRangeTest, KeyValueReaders) {
    EXPECT_EQ(OptionKey("Width  = 12"), "Width");
    EXPECT_EQ(OptionKey("plain"), "plain");
    std::string value;
    // Blanks around the value are trimmed, but those inside it, as in "12 mm", stay.
    EXPECT_TRUE(OptionValue("Width =  12 mm", value));
    EXPECT_EQ(value, "12 mm");
    EXPECT_FALSE(OptionValue("Width =  ", value));
    EXPECT_FALSE(OptionValue("Width", value));

    int i = 0;
    EXPECT_TRUE(ReadIntOption("N=42x", i));
    EXPECT_EQ(i, 42);
    EXPECT_FALSE(ReadIntOption("N=42", i, [](int v) { return v < 10; }));
    // Both limits belong to the range: 10 passes and 11 fails.
    EXPECT_FALSE(ReadIntOptionInRange("N=11", i, 0, 10));
    EXPECT_TRUE(ReadIntOptionInRange("N=10", i, 0, 10));
    double d = 0;
    EXPECT_TRUE(ReadDoubleOption("F=2.5e1", d));
    EXPECT_DOUBLE_EQ(d, 25.0);
    // A NaN must fail the range check, although it is neither below 0 nor above 100.
    EXPECT_FALSE(ReadDoubleOptionInRange("F=nan", d, 0, 100));
    EXPECT_TRUE(ReadDoubleOption("F=+1.5mm", d));
    EXPECT_EQ(d, 1.5);
    std::string item = "Flag = true";
    bool b = false;
    EXPECT_TRUE(ReadBoolOption(item, b));
    EXPECT_TRUE(b);
    // The reader cuts the value off the caller's string and leaves the key, so the item has to be
    // assigned again before the next read.
    EXPECT_EQ(item, "Flag");
    item = "Flag=False";
    EXPECT_TRUE(ReadBoolOption(item, b));
    EXPECT_FALSE(b);
}

TEST_F(DCodeRangeTest, KeywordsGoThroughTheReadersLookup) {
    static const char* const table[] = {"Alpha", "Beta", nullptr};
    int index = -2;
    EXPECT_FALSE(ParseKeyword("K=be", table, index));  // no lookup installed yet
    // Stands in for the lookup until the end of the test. It ignores case and takes the first
    // entry that starts with the text, so "be" finds Beta at index 1. The null entry ends the
    // table, and -1 means no match.
    engine::ScopedHook lookup(FindKeywordByPrefixHook, [](const char* text, const char* const* t) {
        for (int n = 0; t[n]; ++n)
            if (*text && strncasecmp(t[n], text, std::strlen(text)) == 0) return n;
        return -1;
    });
    EXPECT_TRUE(ParseKeyword("K=be", table, index));
    EXPECT_EQ(index, 1);

    std::string text = "alpha=1, beta=2";
    std::vector<int> keys;
    auto collect = [](std::string&, int key, void* arg) {
        static_cast<std::vector<int>*>(arg)->push_back(key);
        return true;
    };
    EXPECT_TRUE(ForEachKeywordItem(text, table, false, collect, &keys));
    EXPECT_EQ(keys, (std::vector<int>{0, 1}));
    text = "gamma=3, beta=2";
    // With the flag false an unknown keyword makes the walk fail; with it true, as below, the
    // callback gets the item with key -1.
    EXPECT_FALSE(ForEachKeywordItem(text, table, false, collect, &keys));
    text = "gamma=3";
    // Drops the keys gathered by the earlier walks, so the comparison sees this walk alone.
    keys.clear();
    EXPECT_TRUE(ForEachKeywordItem(text, table, true, collect, &keys));
    EXPECT_EQ(keys, (std::vector<int>{-1}));
}

TEST_F(DCodeRangeTest, AllTextIsAnyPrefixOfAll) {
    for (const char* t : {"", "a", "A", "al", "ALL", "All"}) EXPECT_TRUE(IsAllText(t)) << t;
    // No trimming takes place, so the leading blank in " a" rules it out, and "alll" is longer
    // than the word it would have to begin.
    for (const char* t : {"b", "alll", " a", "1"}) EXPECT_FALSE(IsAllText(t)) << t;
}
