/*
 * Writes bytes to a temporary file, opens it on the coded channel and compares what comes out with
 * literal expectations, at two levels: raw coded characters with ReadCodedChar, and filtered,
 * upper-cased block characters with TakeChar. The code tables are also checked directly, and one
 * test writes through the channel and reads the result back. The open channel, its buffer and the
 * text of the current block are global state, so a test has to start from a reset and the order of
 * calls within it matters.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "formats/channel/block_scanner.h"
#include "formats/channel/coded_channel.h"
#include "formats/channel/tape_codes.h"
#include "tests/platform/temp_folder.h"

namespace {

using namespace formats;

class ChannelTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetCodedChannelState(); }
    void TearDown() override { ResetCodedChannelState(); }

    // Opens bytes written to a file on the channel.
    void Open(const std::string& bytes, uint8_t code = kAsciiCode, bool lineEnds = false) {
        // Calls within one test share the name in.dat, so a second Open replaces the first one's
        // bytes.
        const std::string path = folder.Write("in.dat", bytes);
        ASSERT_TRUE(OpenCodedChannel(path.c_str(), "rb", code, lineEnds));
    }
    // TakeChar up to the end of the file.
    static std::string ScanAll() {
        std::string out;
        // The loop keeps c as an int so that the end mark -1 stays distinct from a character
        // before it is narrowed.
        for (int c = TakeChar(); c != -1; c = TakeChar()) out.push_back(static_cast<char>(c));
        return out;
    }

    testsupport::TempFolder folder;
};

TEST_F(ChannelTest, AsciiScannerFiltersUpperCasesAndEndsBlocks) {
    Open("x10y20d01$ \t#!`~G04\"a\"*");
    // The lower-case letters come out upper-cased, and the whole run of signs and blanks between
    // d01 and G04 leaves a single '*'.
    EXPECT_EQ(ScanAll(), "X10Y20D01*G04\"A\"*");
}

TEST_F(ChannelTest, LineEndsEndBlocksOnlyWithTheOption) {
    Open("X1\r\nY2\n*");
    EXPECT_EQ(ScanAll(), "X1Y2*");
    Open("X1\r\nY2\n*", kAsciiCode, true);
    // With the option, CR and LF each give a '*', so "\r\n" gives two. The final pair is the '\n'
    // and the file's own '*'.
    EXPECT_EQ(ScanAll(), "X1**Y2**");
}

TEST_F(ChannelTest, EiaEndOfBlockEndsBlocksWithoutTheOption) {
    // X (0x27 with its parity channel 0x37), 1 (0x01, 0x11), end of block, Y 2.
    Open(std::string("\x37\x01\x80\x28\x12\x90", 6), kEiaCode, false);
    // Open was given false, yet the flag reads 1: opening with the EIA code turns it on. The last
    // byte, 0x90, is 0x80 with the 0x10 bit added and ends a block as well.
    EXPECT_EQ(gLineEndsBlock, 1);
    EXPECT_EQ(ScanAll(), "X1*Y2*");
}

TEST_F(ChannelTest, EbcdicReadsTheProgramsPositions) {
    struct Case {
        uint8_t code;
        char ascii;
    };
    const std::vector<Case> cases = {{0xC0, '['}, {0xD0, ']'}, {0x4A, '^'},  {0x8B, '{'},
                                     {0x9B, '}'}, {0xFA, '|'}, {0xC1, 'A'},  {0xF9, '9'},
                                     {0x5C, '*'}, {0x6C, '%'}, {0x25, '\n'}, {0x05, '\t'},
                                     {0x4F, 0},   {0xB0, 0},   {0xBA, 0},    {0xBB, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(kEbcdicReadTable[c.code], static_cast<uint8_t>(c.ascii)) << int(c.code);
    // Every printable character written reads back as itself.
    for (int ch = ' '; ch < 127; ++ch) {
        EXPECT_EQ(kEbcdicReadTable[kEbcdicWriteTable[ch]], ch) << ch;
    }
    EXPECT_EQ(kEbcdicWriteTable[0x1C], 0x22);
    EXPECT_EQ(kEbcdicWriteTable[0x1E], 0x35);
    EXPECT_EQ(kEbcdicWriteTable[0x13], 0);
}

TEST_F(ChannelTest, EiaTablesAgreeOnLettersDigitsAndSigns) {
    for (const char* p = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ%+-./,"; *p; ++p) {
        const uint8_t code = kEiaWriteTable[static_cast<uint8_t>(*p)];
        // 0 stands for "no code" in the write table, so going on with it would test the wrong read
        // entry.
        ASSERT_NE(code, 0) << *p;
        EXPECT_EQ(kEiaReadTable[code], static_cast<uint8_t>(*p)) << *p;
        // Bit 0x10 is the parity channel, and a code must read the same with it set: '1' is both
        // 0x01 and 0x11.
        EXPECT_EQ(kEiaReadTable[code | 0x10], static_cast<uint8_t>(*p)) << *p;
    }
    EXPECT_EQ(kEiaWriteTable['x'], kEiaWriteTable['X']);
    EXPECT_EQ(kEiaWriteTable['*'], 0x80);
    EXPECT_EQ(kEiaReadTable[0x81], 0);
}

TEST_F(ChannelTest, BlockTextKeepsTheFirstCharactersOfALongBlock) {
    std::string block(kBlockTextLimit + 500, '1');
    // This '7' lies far beyond the limit. Finding it at the back of the kept text shows that once
    // the text is full, its last place goes on taking the newest character.
    block.back() = '7';
    Open("X" + block + "*");
    // The check for -1 also ends the loop: past the end of the file TakeChar goes on returning -1
    // and '*' would not come.
    for (int c = TakeChar(); c != '*'; c = TakeChar()) ASSERT_NE(c, -1);
    ASSERT_EQ(gBlockText.size(), kBlockTextLimit);
    EXPECT_EQ(gBlockText.front(), 'X');
    EXPECT_EQ(gBlockText.back(), '7');
}

TEST_F(ChannelTest, ABlockTextLeftInTheBufferOutlivesItsRefills) {
    Open("X12Y34D01*" + std::string(300000, '7') + "Y5*");
    ASSERT_TRUE(CanReadBufferDirectly());
    // Takes the next n bytes as a block straight from the buffer, as the
    // Gerber reader does.
    auto takeBlock = [](std::size_t n) {
        ASSERT_GE(EnsureCodedLookahead(n), n);
        // The position is read after the lookahead call, because that call may move the unread
        // bytes and leave an earlier pointer stale.
        const uint8_t* block = gChannelInput.pos;
        TakeBufferedBlock(block, block + n, block + n);
    };
    takeBlock(9);
    EXPECT_EQ(gBlockText.Text(), "X12Y34D01");
    // The unread bytes are moved to the start of the buffer, which grows.
    ASSERT_GE(EnsureCodedLookahead(200000), 200000u);
    EXPECT_EQ(gBlockText.Text(), "X12Y34D01");
    EXPECT_EQ(gBlockText.back(), '1');
    // A character the scanner keeps follows the block's.
    ASSERT_TRUE(SeekCodedChannel(0));
    // A seek leaves the block text as it was, so it has to be cleared by hand before the next
    // block. The "X127" below relies on the same behaviour.
    gBlockText.Clear();
    takeBlock(6);
    EXPECT_EQ(TakeChar(), 'D');
    EXPECT_EQ(gBlockText.Text(), "X12Y34D");
    // A seek reads other bytes into the buffer.
    ASSERT_TRUE(SeekCodedChannel(0));
    gBlockText.Clear();
    takeBlock(3);
    // Offset 10 is the first '7', just after the ten bytes of "X12Y34D01*". Taking it leaves
    // 299999 for the last check.
    ASSERT_TRUE(SeekCodedChannel(10));
    EXPECT_EQ(TakeChar(), '7');
    EXPECT_EQ(gBlockText.Text(), "X127");
    EXPECT_EQ(ScanAll(), std::string(299999, '7') + "Y5*");
}

TEST_F(ChannelTest, PeekAndPushBack) {
    Open("ab c*D");
    EXPECT_EQ(PeekChar(), 'A');
    EXPECT_EQ(PeekChar(), 'A');
    // The rest starts after the peeked 'A', is filtered like taken characters (the space is gone)
    // and stops before the '*'. Nothing is consumed, as the next TakeChar still gives 'A'.
    EXPECT_EQ(PeekRestOfBlock(100), "BC");
    EXPECT_EQ(TakeChar(), 'A');
    // The '?' marks the reading position: the text taken so far is before it and the unread rest
    // of the block after it.
    EXPECT_EQ(FaultyBlockText(), "A?BC");
    EXPECT_EQ(TakeChar(), 'B');
    EXPECT_EQ(TakeChar(), 'C');
    EXPECT_EQ(TakeChar(), '*');
    EndBlockText();
    EXPECT_EQ(TakeChar(), 'D');
    EXPECT_EQ(TakeChar(), -1);
    EXPECT_EQ(TakeChar(), -1);
}

TEST_F(ChannelTest, SeekResumesAtAnOffset) {
    std::string text(600000, 'x');
    text += "G01*";
    Open(text);
    for (int i = 0; i < 300000; ++i) ReadCodedChar();
    EXPECT_EQ(CodedChannelOffset(), 300000);
    ASSERT_TRUE(SeekCodedChannel(600000));
    EXPECT_EQ(CodedChannelOffset(), 600000);
    EXPECT_EQ(ScanAll(), "G01*");
}

TEST_F(ChannelTest, OnlyRegularFilesAreOpenedForReading) {
    EXPECT_FALSE(OpenCodedChannel(folder.Path().c_str(), "rb", kAsciiCode, false));
    const std::string fifo = folder / "pipe";
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
    // channel that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(OpenCodedChannel(fifo.c_str(), "rb", kAsciiCode, false));
    EXPECT_FALSE(OpenCodedChannel((folder / "missing").c_str(), "rb", kAsciiCode, false));
    EXPECT_FALSE(IsCodedChannelOpen());
}

TEST_F(ChannelTest, CodedOutputIsTranslatedAndReadsBack) {
    const std::string path = folder / "out.plt";
    ASSERT_TRUE(OpenCodedChannel(path.c_str(), "wb", kEbcdicCode, false));
    EXPECT_TRUE(PrintCodedLine("X%dY%d%s", 100, -25, "D01*"));
    EXPECT_TRUE(PutCodedString(std::string(300, 'A').c_str()));
    ASSERT_TRUE(CloseCodedChannel());
    const std::string bytes = testsupport::TempFolder::Read(path);
    // "X100Y-25D01*" is 12 characters, and PrintCodedLine adds a CR and an LF, which makes 14.
    // PutCodedString adds nothing to its 300.
    ASSERT_EQ(bytes.size(), 14u + 300u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0xE7);  // X
    EXPECT_EQ(static_cast<uint8_t>(bytes[12]), 0x0D);
    EXPECT_EQ(static_cast<uint8_t>(bytes[13]), 0x25);
    ASSERT_TRUE(OpenCodedChannel(path.c_str(), "rb", kEbcdicCode, true));
    std::string back;
    for (int i = 0; i < 10; ++i) back.push_back(static_cast<char>(ReadCodedChar()));
    EXPECT_EQ(back, "X100Y-25D0");
}

}  // namespace
