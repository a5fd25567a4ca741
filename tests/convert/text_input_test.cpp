// Text input: every line end style gives one line feed, long lines are split
// at 500 characters, and tape codes are translated both ways.
#include "convert/text_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/convert/convert_fixture.h"

namespace {

using convert::TapeCode;

class TextInputTest : public converttest::ConvertFixture {
  protected:
    // The lines ReadLine gives for the bytes.
    std::vector<std::string> Lines(const std::string& bytes, TapeCode code = TapeCode::Ascii) {
        const std::string path = folder.Write("input.txt", bytes);
        std::FILE* file = std::fopen(path.c_str(), "rb");
        std::vector<std::string> lines;
        convert::gLineNumber = 0;
        while (convert::ReadLine(file, path, code) == 0) lines.push_back(convert::gLineBuffer);
        std::fclose(file);
        return lines;
    }
    testsupport::TempFolder folder;
};

TEST_F(TextInputTest, EveryLineEndStyleEndsOneLine) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"A\r\nB", {"A\n", "B"}},
        {"A\n\rB", {"A\n", "B"}},
        {"A\rB\r", {"A\n", "B\n"}},
        {"A\nB\n", {"A\n", "B\n"}},
        // Two carriage returns are two line ends: the empty line between is a lone line feed.
        {"A\r\rB", {"A\n", "\n", "B"}},
        {"A\n\nB", {"A\n", "\n", "B"}},
        {"A\r\n\r\nB", {"A\n", "\n", "B"}},
        {"", {}},
        {"\n", {"\n"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(c.bytes), c.lines) << c.bytes;
}

TEST_F(TextInputTest, LongLinesAreSplitAt500Characters) {
    const std::string six(600, 'x');
    EXPECT_EQ(
        Lines(six + "\r\nend"),
        (std::vector<std::string>{std::string(500, 'x'), std::string(100, 'x') + "\n", "end"}));
    const std::string twelve =
        std::string(500, 'a') + std::string(500, 'b') + std::string(200, 'c');
    EXPECT_EQ(Lines(twelve + "\n"),
              (std::vector<std::string>{std::string(500, 'a'), std::string(500, 'b'),
                                        std::string(200, 'c') + "\n"}));
    EXPECT_EQ(convert::gLineNumber, 4u);  // the last call found the end
}

TEST_F(TextInputTest, EbcdicAndEiaInput) {
    EXPECT_EQ(Lines("\xF1\xF2\x25", TapeCode::Ebcdic), (std::vector<std::string>{"12\n"}));
    EXPECT_EQ(Lines("\xC1\x81\x40\x4B\x7E\x60\xF0", TapeCode::Ebcdic),
              (std::vector<std::string>{"Aa .=-0"}));
    // 0x12 is 0x02 with the parity channel; 0x80 and 0x90 end a block.
    EXPECT_EQ(Lines("\x01\x12\x80", TapeCode::Eia), (std::vector<std::string>{"12\n"}));
    EXPECT_EQ(Lines("\x61\x20\x6B\x40\x37\x90\x41", TapeCode::Eia),
              (std::vector<std::string>{"A0.-X\n", "J"}));
}

TEST_F(TextInputTest, CharactersGivenBackAreReadAgainThroughTheTapeCode) {
    const std::string path = folder.Write("tape.bin", "");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    struct Case {
        TapeCode code;
        int given;
        int read;
    };
    // EIA has no tab or lower-case j and l of its own: they come back as a
    // blank and as J and L.
    const Case cases[] = {{TapeCode::Eia, '\t', ' '},     {TapeCode::Eia, 'j', 'J'},
                          {TapeCode::Eia, 'l', 'L'},      {TapeCode::Eia, '7', '7'},
                          {TapeCode::Eia, '\n', '\n'},    {TapeCode::Ebcdic, 'q', 'q'},
                          {TapeCode::Ebcdic, '\n', '\n'}, {TapeCode::Ascii, 0xB3, 0xB3}};
    for (const Case& c : cases) {
        convert::UngetChar(c.given, file, c.code);
        EXPECT_EQ(convert::ReadChar(file, c.code), c.read) << c.given;
    }
    convert::UngetChar(-1, file, TapeCode::Ascii);
    EXPECT_EQ(convert::ReadChar(file, TapeCode::Ascii), -1);
    std::fclose(file);
}

TEST_F(TextInputTest, Scanners) {
    convert::SetNumberCursor("X-12.5Y3");
    EXPECT_EQ(convert::ReadNextNumber(), 12.5);
    EXPECT_EQ(convert::ReadNextNumber(), 3.0);
    EXPECT_EQ(convert::ReadNextNumber(), 0.0);
    convert::SetNumberCursor("a . b .5");
    EXPECT_EQ(convert::ReadNextNumber(), 0.5);

    const char* const units[] = {"inches",     "mils", "0.1 mils", "0.01 mils",
                                 "0.001 mils", "cm",   "mm",       nullptr};
    EXPECT_EQ(convert::FindNameInList("CM", units), 5);
    EXPECT_EQ(convert::FindNameInList("0.1", units), 2);
    EXPECT_EQ(convert::FindNameInList("", units), -1);
    EXPECT_EQ(convert::FindNameInList("feet", units), -1);

    const char* const shapes[] = {"CIR", "RO", "REC", nullptr};
    EXPECT_EQ(convert::FindKeyword("circle", shapes, 3), 0);
    // The end of a shorter text counts: "RO" is only the entry "RO".
    EXPECT_EQ(convert::FindKeyword("RO", shapes, 3), 1);
    EXPECT_EQ(convert::FindKeyword("ROUND", shapes, 3), -1);
    EXPECT_EQ(convert::FindKeyword("rec", shapes, 2), 2);

    EXPECT_EQ(convert::MatchWord("   Units: mm", "UNITS"), 8u);
    EXPECT_FALSE(convert::MatchWord("Unit", "UNITS").has_value());
    EXPECT_EQ(convert::TextToDouble("  1.5e1mm"), 15.0);
    EXPECT_EQ(convert::TextToDouble("inf"), 0.0);
    EXPECT_EQ(convert::TextToDouble("+7"), 7.0);

    EXPECT_EQ(convert::TextFromColumn("D10  ROUND", 6), "ROUND");
    EXPECT_EQ(convert::TextFromColumn("D10  ROUND", 10), "D");
    EXPECT_EQ(convert::TextFromColumn("D10  ROUND", 11), "");
    EXPECT_EQ(convert::TextFromColumn("D10", 61), "");
    EXPECT_EQ(convert::TextFromColumn("D10", 0), "");
    EXPECT_EQ(convert::TextToDouble("0x10"), 0.0);
}

}  // namespace
