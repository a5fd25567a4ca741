/*
 * Turns coordinate text into integers under several number formats and checks the value, the
 * result code and the character at which reading stops. The fixture's Read applies a format,
 * writes the text to a file and opens it as the coded channel, so the reader works on global state
 * that is reset around each test. The later tests drive that state directly: the scale from file
 * digits to internal units, the program's own Gerber format and its flag bits.
 */
#include "formats/gerber/number_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "formats/channel/block_scanner.h"
#include "formats/channel/coded_channel.h"
#include "tests/platform/temp_folder.h"

namespace {

using namespace formats;

class NumberFormatTest : public ::testing::Test {
  protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        ResetCodedChannelState();
        ResetNumberFormatState();
        engine::ResetProgramOptionsState();
        engine::ResetUnitsState();
    }

    // Reads one coordinate from text in the format.
    CoordinateRead Read(const NumberFormat& format, const std::string& text, int64_t* value) {
        // Cleared before the format is applied: with the flag set, ApplyReaderFormat would store
        // the format as the program's Gerber format too.
        gReaderFormat.usesProgramFormat = false;
        ApplyReaderFormat(format);
        // The same file is rewritten and reopened for each text. The channel stays open on return,
        // so a caller can use TakeChar or PeekChar to see where the digits ended.
        const std::string path = folder.Write("n.txt", text);
        EXPECT_TRUE(OpenCodedChannel(path.c_str(), "rb", kAsciiCode, false));
        return ReadCoordinateDigits(value);
    }

    testsupport::TempFolder folder;
};

// Without the leading-zeros flag a short number is padded on the right to 2 + 4 = 6 digits, so 15
// becomes 150000; with the flag, as in kLeading24, it stays 15.
constexpr NumberFormat kTrailing24{kAbsoluteFormat, 2, 4};
constexpr NumberFormat kLeading24{kLeadingZerosOmitted | kAbsoluteFormat, 2, 4};

TEST_F(NumberFormatTest, CoordinatesInEveryForm) {
    struct Case {
        NumberFormat format;
        const char* text;
        int64_t value;
        int next;  // the character left pushed back
    };
    // A decimal point replaces the zero padding by a scale of 10^4: 1.23455 is 12345.5 and rounds
    // to 12346, while 1.23454999 is 12345.4999 and rounds to 12345.
    const std::vector<Case> cases = {
        {kTrailing24, "15*", 150000, '*'},  // omitted trailing zeros: 15 inch
        {kLeading24, "15*", 15, '*'},
        {kTrailing24, "-000015Y", -15, 'Y'},
        {kLeading24, "+2500D", 2500, 'D'},
        {kLeading24, "1.5*", 15000, '*'},      // decimal point: 4 decimals
        {kLeading24, "1.23456*", 12346, '*'},  // excess digits rounded
        {kLeading24, "1.23455*", 12346, '*'},  // halves away from zero
        {kLeading24, "-1.23455*", -12346, '*'},
        {kLeading24, "1.23454999*", 12345, '*'},
        {kTrailing24, ".5*", 5000, '*'},
        {kLeading24, "0.000100000000000000000000000000009*", 1, '*'},
    };
    for (const Case& c : cases) {
        int64_t value = 0;
        ASSERT_EQ(Read(c.format, c.text, &value), CoordinateRead::Value) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(TakeChar(), c.next) << c.text;
    }
}

TEST_F(NumberFormatTest, NumbersBeyondACoordinateSaturateAsTooLarge) {
    int64_t value = 0;
    const std::string huge = std::string(10000, '9') + "Y1*";
    EXPECT_EQ(Read(kLeading24, huge, &value), CoordinateRead::TooLarge);
    EXPECT_EQ(TakeChar(), 'Y');  // every digit was consumed
    // Seven digits cannot be padded to the six of a 2.4 format, so the count alone makes this too
    // large.
    EXPECT_EQ(Read(kTrailing24, "1234567*", &value), CoordinateRead::TooLarge);
    EXPECT_EQ(Read(kLeading24, "999999999999*", &value), CoordinateRead::TooLarge);
    // The largest signed 32-bit integer is still a value. Its ten digits exceed the format's six,
    // but without right padding the size decides and not the count.
    EXPECT_EQ(Read(kLeading24, "2147483647*", &value), CoordinateRead::Value);
    EXPECT_EQ(value, 2147483647);
    EXPECT_EQ(Read(NumberFormat{0x02, 6, 6}, "1*", &value), CoordinateRead::TooLarge);  // 10^11
    EXPECT_EQ(Read(kLeading24, "-*", &value), CoordinateRead::NoDigits);
}

// The reader of coordinates in the buffer against the one through the
// scanner: every count of digits up to past the most a format holds, each
// kind of byte the scanner passes after them, with and without signs.
TEST_F(NumberFormatTest, BufferedCoordinatesAgreeWithTheScanner) {
    const NumberFormat formats[] = {kLeading24, kTrailing24, NumberFormat{kAbsoluteFormat, 6, 6},
                                    NumberFormat{kAbsoluteFormat, 7, 8},
                                    NumberFormat{kLeadingZerosOmitted, 0, 0}};
    const std::string digits = "9081726354453627189";
    int accepted = 0;
    for (const NumberFormat& format : formats) {
        for (std::size_t n = 0; n <= 17; ++n) {
            for (const char* sign : {"", "-", "+"}) {
                for (const char* after : {"Y1*", "*", ".5*", "D01*", "%*", "/*"}) {
                    const std::string text = sign + digits.substr(0, n) + after;
                    SCOPED_TRACE(text);
                    int64_t general = 0;
                    const CoordinateRead read = Read(format, text, &general);
                    // The scanner's pushed-back byte and how far it read.
                    const int next = PeekChar();
                    std::string padded = text;
                    padded.resize(text.size() + 32, '*');
                    const auto* start = reinterpret_cast<const uint8_t*>(padded.data());
                    // The digits begin with 9, so no text here reads as -1; a reader that reports
                    // success without storing a value is caught.
                    int64_t buffered = -1;
                    const uint8_t* end = ReadBufferedCoordinate(start, &buffered);
                    // Null means the buffered reader declined. That is accepted only where the
                    // scanner found no value either, or where a decimal point follows the digits.
                    if (end == nullptr) {
                        EXPECT_TRUE(read != CoordinateRead::Value || std::string(after)[0] == '.');
                        continue;
                    }
                    ++accepted;
                    EXPECT_EQ(read, CoordinateRead::Value);
                    EXPECT_EQ(buffered, general);
                    // Exactly the sign and the digits are consumed: "-908Y1*" must end 4 bytes in,
                    // at the Y.
                    EXPECT_EQ(end - start, static_cast<std::ptrdiff_t>(strlen(sign) + n));
                    EXPECT_EQ(*end, static_cast<uint8_t>(next));
                }
            }
        }
    }
    // The loops try 5 x 18 x 3 x 6 = 1620 texts. Without this bound, a buffered reader that
    // declined every one with a value before a decimal point, and few others, could go unnoticed.
    EXPECT_GT(accepted, 200);
}

TEST_F(NumberFormatTest, ScaleFollowsDecimalsAndUnitSystems) {
    gReaderFormat.usesProgramFormat = false;
    ApplyReaderFormat(NumberFormat{0x02, 2, 4});
    EXPECT_DOUBLE_EQ(gReaderFormat.scale, 100.0);  // 0.0001 inch = 100 micro-inches
    ApplyReaderFormat(NumberFormat{0x06, 3, 3});
    EXPECT_NEAR(gReaderFormat.scale, 39.370078740157477, 1e-9);  // 0.001 mm in micro-inches
    engine::gOptions.gUnitIndex() = 3;
    engine::ApplyUnitSystem();
    UpdateReaderScale();
    EXPECT_DOUBLE_EQ(gReaderFormat.scale, 100.0);  // 0.001 mm = 100 x 10 nm
    // Three decimals now count in inches: 0.001 inch is 25.4 micrometres, or 2540 units of 10 nm.
    // The base scale of 2 doubles that to 5080, and a raw 3 becomes 15240.
    SetReaderMetric(false);
    EXPECT_DOUBLE_EQ(gReaderFormat.scale, 2540.0);
    gReaderFormat.baseScale = 2.0;
    UpdateReaderScale();
    EXPECT_DOUBLE_EQ(gReaderFormat.scale, 5080.0);
    EXPECT_EQ(ScaleRawValue(3), 15240);
}

TEST_F(NumberFormatTest, TheProgramsFormatTakesChangesWhenInUse) {
    gReaderFormat.usesProgramFormat = true;
    ApplyReaderFormat(NumberFormat{0x05, 3, 3});
    EXPECT_EQ(ProgramGerberFormat(), (NumberFormat{0x05, 3, 3}));
    gReaderFormat.usesProgramFormat = false;
    ApplyReaderFormat(NumberFormat{0x02, 2, 4});
    EXPECT_EQ(ProgramGerberFormat(), (NumberFormat{0x05, 3, 3}));
    // Shows that the reader did take the second format: 0x02 lacks the leading-zeros bit that 0x05
    // has. The digit count is 6 for both 3.3 and 2.4.
    EXPECT_TRUE(gReaderFormat.padRight);
    EXPECT_EQ(gReaderFormat.maxDigits, 6);
}

TEST_F(NumberFormatTest, FlagBitsAreSetAndCleared) {
    struct Case {
        uint8_t flags;
        bool on;
        uint8_t bits;
        uint8_t result;
    };
    const Case cases[] = {
        {0x00, true, 0x05, 0x05},  {0x0B, true, 0x04, 0x0F}, {0x0F, false, 0x06, 0x09},
        {0x09, false, 0x06, 0x09}, {0xF0, true, 0x00, 0xF0},
    };
    for (const Case& c : cases) {
        uint8_t flags = c.flags;
        EXPECT_EQ(SetFlagBits(&flags, c.on, c.bits), c.result);
        EXPECT_EQ(flags, c.result);
    }
    // The program's input format: only the flags change.
    StoreProgramGerberFormat(NumberFormat{0x0B, 3, 5});
    SetGerberFormatFlags(true, kMetricFormat);
    EXPECT_EQ(ProgramGerberFormat(), (NumberFormat{0x0F, 3, 5}));
    // Clearing both bits at once takes 0x0F to 0x06, leaving the absolute and metric bits and the
    // digit counts 3 and 5 alone.
    SetGerberFormatFlags(false, kLeadingZerosOmitted | kMultiQuadrantFormat);
    EXPECT_EQ(ProgramGerberFormat(), (NumberFormat{0x06, 3, 5}));
}

}  // namespace
