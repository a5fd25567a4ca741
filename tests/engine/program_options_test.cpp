/*
 * Pins the program options record, a block of 432 bytes whose fields sit at set offsets in
 * little-endian order. The initial image is compared with a table written out here, the accessors
 * are then read and written against the raw bytes, and the bounds of the raw views are tried from
 * both ends. The later tests put values in and out of range and run CheckProgramOptionRanges over
 * them. Tests that use the global gOptions rely on the fixture to reset it, while the range tests
 * work on local records.
 */
#include "engine/core/program_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace {

// gOptions is global, so it is reset on both sides of each test: before, so that the built-in
// values can be expected, and after, so that changed options don't reach other tests in the same
// program.
class ProgramOptionsTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetProgramOptionsState(); }
    void TearDown() override { ResetProgramOptionsState(); }
};

// The built-in values of the record, written out independently of the code
// that builds the initial image: each entry is a value of the given width,
// little-endian, at its offset; all other bytes are zero.
struct ImageEntry {
    std::size_t offset;
    char kind;  // 'b' byte, 'i' int32, 'd' double
    // One type serves the three kinds, since a double holds any byte or 32-bit integer exactly.
    // The kind alone decides how many bytes are written and in which form.
    double value;
};

// Offsets count from the start of the record, header included: the 34 at offset 12 is what
// Version() reads and the 432 at offset 16 is what Size() reads. A changed default or a moved
// field has to be entered here by hand, because nothing in this table is taken from the code under
// test.
const std::vector<ImageEntry> kInitialTable = {
    {0, 'i', static_cast<double>(0xC96B28F9u)},
    {4, 'i', static_cast<double>(0x17AAD29Fu)},
    {12, 'i', 34},
    {16, 'i', 432},
    {32, 'i', 250000},
    {36, 'i', 100},
    {40, 'i', 100000},
    {44, 'i', 0},
    {48, 'd', 11.25},
    {56, 'b', 0},
    {57, 'b', 9},
    {60, 'i', 201},
    {64, 'i', 0},
    {68, 'i', 64},
    {72, 'i', 10000},
    {76, 'i', 10000},
    {80, 'i', 2},
    {84, 'i', 500},
    {96, 'i', 3000},
    {100, 'b', 0x4A},
    {101, 'b', 0x03},
    {104, 'b', 0x0C},
    {108, 'i', 200000},
    {113, 'b', 0x52},
    {114, 'b', 0x10},
    {117, 'b', 0x01},
    {118, 'b', 0x02},
    {119, 'b', 2},
    {120, 'b', 4},
    {124, 'i', 501},
    {128, 'b', 0x1A},
    {132, 'i', 5000},
    {136, 'i', 5000},
    {140, 'i', 5000},
    {144, 'i', 5000},
    {148, 'i', 2500},
    {152, 'i', 4000},
    {156, 'i', 8000},
    {160, 'i', 8000},
    {164, 'i', 4000},
    {168, 'i', 2000},
    {172, 'i', 600},
    {176, 'i', 1000},
    {180, 'i', 32776},
    {184, 'i', 8000},
    {188, 'i', 1},
    {192, 'i', 101},
    {196, 'b', 0x1A},
    {200, 'i', 300},
    {216, 'i', 1000},
    {228, 'd', 90.0},
    {236, 'b', 17},
    {238, 'b', 1},
    {239, 'b', 2},
    {248, 'd', 0.5},
    {256, 'd', 0.1},
    {264, 'd', 1.0},
    {272, 'd', 1.5},
    {280, 'i', 100},
    {284, 'i', 308},
    {296, 'i', 26000000},
    {300, 'i', 20000000},
    {308, 'i', 0x8F0000},
    {312, 'i', 0x007F00},
    {316, 'i', 0x7F7F00},
    {320, 'i', 0x00007F},
    {324, 'i', 0x7F007F},
    {328, 'i', 0x007F7F},
    {332, 'i', 0x4F4F4F},
    {336, 'i', 0xC0C0C0},
    {340, 'i', 0xFF0000},
    {344, 'i', 0x00FF00},
    {348, 'i', 0xFFFF00},
    {352, 'i', 0x0000FF},
    {356, 'i', 0xFF00FF},
    {360, 'i', 0x00FFFF},
    {364, 'i', 0x8080FF},
    {368, 'b', 0x01},
    {372, 'd', 2.0},
    {380, 'd', 1.0},
    {388, 'i', 102400},
    {394, 'b', 0x0B},
    {395, 'b', 2},
    {396, 'b', 3},
    {419, 'b', 1},
    {420, 'd', 1.0},
    {429, 'b', 0x14},
};

std::vector<std::uint8_t> ExpectedInitialImage() {
    // Starting from zeros lets the table leave out fields and gaps that are zero. Entries with the
    // value 0 change nothing here and serve as a record of the layout.
    std::vector<std::uint8_t> image(432, 0);
    for (const ImageEntry& e : kInitialTable) {
        std::uint64_t bits = 0;
        std::size_t width = 1;
        if (e.kind == 'd') {
            const double d = e.value;
            // Copying the bytes gives the bit pattern of the double, where a cast would convert
            // its value: 1.0 has to be stored as 0x3FF0000000000000 and not as 1.
            std::memcpy(&bits, &d, 8);
            width = 8;
        } else {
            // The step through int64 keeps values above the signed 32-bit range, such as
            // 0xC96B28F9, and would turn a negative value into its two's complement form.
            // Converting a negative double straight to an unsigned type would be undefined.
            bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(e.value));
            width = e.kind == 'i' ? 4 : 1;
        }
        // Writing by shifts puts the lowest byte first whatever the byte order of the machine, and
        // has no need of alignment. That matters for doubles at offsets such as 228 or 420, which
        // are not multiples of 8. For 250000 (0x0003D090) at offset 32 the bytes are 90 D0 03 00.
        for (std::size_t i = 0; i < width; ++i)
            image[e.offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    return image;
}

TEST_F(ProgramOptionsTest, InitialImageMatchesTheTableByteForByte) {
    const auto expected = ExpectedInitialImage();
    const auto bytes = gOptions.Bytes();
    // This has to stop the test if it fails, because the loop below indexes up to byte 431 and
    // would read past the end of a shorter record.
    ASSERT_EQ(bytes.size(), 432u);
    for (std::size_t i = 0; i < 432; ++i) {
        // The offset in the message leads straight to the entry in kInitialTable. Several wrong
        // bytes are reported in one run, since EXPECT carries on after a failure.
        EXPECT_EQ(bytes[i], expected[i]) << "offset " << i;
    }
}

// Each named field reads its built-in value: this pins the accessor's offset and width.
TEST_F(ProgramOptionsTest, NamedFieldsReadTheirInitialValues) {
    struct Case {
        const char* name;
        // Returning double lets bytes, 32-bit integers and doubles share one list. The conversion
        // is exact for all of these types, so the comparison below can use plain equality. The
        // record is passed as const, so the cases go through the read-only side of the accessors.
        std::function<double(const ProgramOptions&)> read;
        double expected;
    };
    // Indexed fields show where a block begins. Entry 1 of the palette is the table's value at
    // offset 308 and entry 15 the one at 364, so the palette starts at 304 with 4 bytes an entry.
    // In the same way gJobDimensions()[12] at offset 180 puts the start of that block at 132.
    const std::vector<Case> cases = {
        {"gTextHeight", [](const ProgramOptions& o) { return o.gTextHeight(); }, 250000},
        {"gFillDCode", [](const ProgramOptions& o) { return o.gFillDCode(); }, 100},
        {"gFillLayerPhase", [](const ProgramOptions& o) { return o.gFillLayerPhase(); }, 0},
        {"gFillStepAngle", [](const ProgramOptions& o) { return o.gFillStepAngle(); }, 11.25},
        {"gFillOptions", [](const ProgramOptions& o) { return o.gFillOptions(); }, 0x09},
        {"gNewElementDCode", [](const ProgramOptions& o) { return o.gNewElementDCode(); }, 500},
        {"gFrameMargin.Y", [](const ProgramOptions& o) { return o.gFrameMargin().Y(); }, 0},
        {"gSnapTolerance", [](const ProgramOptions& o) { return o.gSnapTolerance(); }, 3000},
        {"gGridOptions", [](const ProgramOptions& o) { return o.gGridOptions(); }, 0x4A},
        {"gDisplayOptions", [](const ProgramOptions& o) { return o.gDisplayOptions(); }, 0x03},
        {"gUnitIndex", [](const ProgramOptions& o) { return o.gUnitIndex(); }, 0},
        {"gGerberInterpretation", [](const ProgramOptions& o) { return o.gGerberInterpretation(); },
         0x0C},
        {"gExtendedOptionValue", [](const ProgramOptions& o) { return o.gExtendedOptionValue(); },
         200000},
        {"gMdaOptions", [](const ProgramOptions& o) { return o.gMdaOptions(); }, 0x52},
        {"gGerberExportOptions", [](const ProgramOptions& o) { return o.gGerberExportOptions(); },
         0x10},
        {"gDrillExportOptions", [](const ProgramOptions& o) { return o.gDrillExportOptions(); },
         0x01},
        {"DrillFormat.Flags", [](const ProgramOptions& o) { return o.DrillFormat().Flags(); },
         0x02},
        {"DrillFormat.DecimalDigits",
         [](const ProgramOptions& o) { return o.DrillFormat().DecimalDigits(); }, 4},
        {"gFirstNewDCode", [](const ProgramOptions& o) { return o.gFirstNewDCode(); }, 501},
        {"gToolOptions", [](const ProgramOptions& o) { return o.gToolOptions(); }, 0x1A},
        {"gJobDimensions[12]", [](const ProgramOptions& o) { return o.gJobDimensions()[12]; },
         32776},
        {"gJobDimensions[14]", [](const ProgramOptions& o) { return o.gJobDimensions()[14]; }, 1},
        {"gHpglFirstDCode", [](const ProgramOptions& o) { return o.gHpglFirstDCode(); }, 101},
        {"gHpglOptions", [](const ProgramOptions& o) { return o.gHpglOptions(); }, 0x1A},
        {"gFillFirstAngle", [](const ProgramOptions& o) { return o.gFillFirstAngle(); }, 0.0},
        {"gFillSecondAngle", [](const ProgramOptions& o) { return o.gFillSecondAngle(); }, 90.0},
        {"gPolygonTracingMode", [](const ProgramOptions& o) { return o.gPolygonTracingMode(); }, 1},
        {"gFillOutlineDefault", [](const ProgramOptions& o) { return o.gFillOutlineDefault(); }, 2},
        {"gWorkspace.X2", [](const ProgramOptions& o) { return o.gWorkspace().X2(); }, 26000000},
        {"gWorkspace.Y2", [](const ProgramOptions& o) { return o.gWorkspace().Y2(); }, 20000000},
        {"gColorPalette[1]", [](const ProgramOptions& o) { return o.gColorPalette()[1]; },
         0x8F0000},
        {"gColorPalette[15]", [](const ProgramOptions& o) { return o.gColorPalette()[15]; },
         0x8080FF},
        {"gImportAutoFeatures", [](const ProgramOptions& o) { return o.gImportAutoFeatures(); },
         0x01},
        {"gUndoLimit", [](const ProgramOptions& o) { return o.gUndoLimit(); }, 102400},
        {"gGerberInputFormat.Flags",
         [](const ProgramOptions& o) { return o.gGerberInputFormat().Flags(); }, 0x0B},
        {"gGerberInputFormat.IntegerDigits",
         [](const ProgramOptions& o) { return o.gGerberInputFormat().IntegerDigits(); }, 2},
        {"gCalibratedPixelsPerMm[1]",
         [](const ProgramOptions& o) { return o.gCalibratedPixelsPerMm()[1]; }, 0.0},
        {"gPrintScale", [](const ProgramOptions& o) { return o.gPrintScale(); }, 1.0},
        {"gPrintOptions", [](const ProgramOptions& o) { return o.gPrintOptions(); }, 0x14},
        {"Version", [](const ProgramOptions& o) { return o.Version(); }, 34},
        {"Size", [](const ProgramOptions& o) { return o.Size(); }, 432},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.read(gOptions), c.expected) << c.name;
    }
}

TEST_F(ProgramOptionsTest, AccessorsReadAndWriteLittleEndianAtTheirOffsets) {
    // Four different bytes make both the order and the width visible. A value such as 1 would
    // leave three bytes at zero and tell much less.
    gOptions.gTextHeight() = 0x11223344;
    gOptions.gUnitIndex() = 2;
    gOptions.gPrintScale() = -2.5;  // an unaligned double
    // The compound assignments must read, change and write back a single byte: 0x4A | 0x01 is
    // 0x4B, and clearing 0x40 leaves the 0x0B expected below at offset 100.
    gOptions.gGridOptions() |= 0x01;
    gOptions.gGridOptions() &= ~0x40;
    gOptions.gColorPalette()[2] = 0x00A1B2C3u;
    gOptions.gWorkspace().X1() = -7;

    const auto b = gOptions.Bytes();
    EXPECT_EQ(b[32], 0x44);
    EXPECT_EQ(b[33], 0x33);
    EXPECT_EQ(b[34], 0x22);
    EXPECT_EQ(b[35], 0x11);
    EXPECT_EQ(b[102], 2);
    // The bit pattern of -2.5 is 0xC004000000000000, so in little-endian order six zero bytes come
    // first, then 04 and C0.
    const std::uint8_t minus2_5[8] = {0, 0, 0, 0, 0, 0, 0x04, 0xC0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(b[420 + i], minus2_5[i]) << i;
    EXPECT_EQ(b[100], 0x0B);
    EXPECT_EQ(b[312], 0xC3);
    EXPECT_EQ(b[313], 0xB2);
    EXPECT_EQ(b[314], 0xA1);
    EXPECT_EQ(b[315], 0x00);
    // As a 32-bit integer, -7 is 0xFFFFFFF9. The first and last byte together show that all four
    // bytes were written and the sign was extended.
    EXPECT_EQ(b[288], 0xF9);
    EXPECT_EQ(b[291], 0xFF);

    // The accessors hand out a stand-alone reference object and not an int. It can be read by
    // conversion, as here, or through Get(), and both ways must agree.
    int unit = gOptions.gUnitIndex();
    EXPECT_EQ(unit, 2);
    EXPECT_EQ(gOptions.gPrintScale().Get(), -2.5);
    EXPECT_EQ(gOptions.gWorkspace().X1().Get(), -7);

    // A signed byte reads back negative; the block views see the same bytes.
    gOptions.gUnitIndex() = -1;
    // The unit index is one signed byte. Read as unsigned it would come back as 255, and a test
    // for negative values could not work.
    EXPECT_EQ(gOptions.gUnitIndex().Get(), -1);
    gOptions.gFillOptions() = 0x05;
    // The fill parameter block starts at offset 36, so its index 21 is byte 57, the same byte that
    // gFillOptions() has just written.
    EXPECT_EQ(gOptions.gFillParameters()[21], 0x05);
    EXPECT_EQ(gOptions.At<std::int32_t>(40).Get(), 100000);
}

TEST_F(ProgramOptionsTest, ResetRestoresTheInitialImage) {
    // The three writes go through a named field, a block view and the raw body, so the reset is
    // shown to undo changes whichever way they were made.
    gOptions.gTextFont() = 5;
    gOptions.gFillParameters2()[0] = 0xEE;
    gOptions.Body()[400] = 0x77;
    ResetProgramOptionsState();
    // Begin and end come from two separate calls of Bytes(). This needs Bytes() to give access to
    // the record itself, since iterators into two separate copies could not form a range.
    EXPECT_TRUE(std::equal(gOptions.Bytes().begin(), gOptions.Bytes().end(),
                           ProgramOptions::InitialImage().begin()));
}

TEST_F(ProgramOptionsTest, StretchesAndIndexesOutsideTheRecordAreRefused) {
    EXPECT_THROW(gOptions.Stretch(16, 4), std::out_of_range);  // the header is not writable
    // 430 + 3 is 433 and ends one byte past the record. The double in the next check starts inside
    // the record too, but would end at 436.
    EXPECT_THROW(gOptions.Stretch(430, 3), std::out_of_range);
    EXPECT_THROW(gOptions.At<double>(428), std::out_of_range);
    EXPECT_THROW(gOptions.gColorPalette()[16], std::out_of_range);
    EXPECT_EQ(gOptions.Stretch(36, 24).size(), 24u);
    // An empty stretch exactly at the end is allowed, because the limit applies to where the
    // stretch ends and 432 + 0 is still 432.
    EXPECT_EQ(gOptions.Stretch(432, 0).size(), 0u);
}

// Values outside a field's range go back to the initial value; values inside stay.
TEST_F(ProgramOptionsTest, RangeCheckRestoresOnlyTheFieldsOutOfRange) {
    // NaN compares false with everything, so a check written as "value < low or value > high"
    // would let it through. The step angle case needs a check that asks whether the value lies
    // inside the range.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(ProgramOptions&)> set;
        std::function<double(const ProgramOptions&)> read;
        double expected;
    };
    // The cases sit close to the limits, so that a limit moved by one shows up. For the first HPGL
    // D code 9 and 9900 are refused and 9899 is kept; for the step angle both 0 and 90 are
    // refused. The restored value is the field's own default, not zero: the tracing mode goes back
    // to 1 and the undo limit to 102400. An undo limit of 0 is a valid setting and stays.
    const std::vector<Case> cases = {
        {"unit past the table", [](ProgramOptions& o) { o.gUnitIndex() = 4; },
         [](const ProgramOptions& o) { return o.gUnitIndex(); }, 0},
        {"unit negative", [](ProgramOptions& o) { o.gUnitIndex() = -1; },
         [](const ProgramOptions& o) { return o.gUnitIndex(); }, 0},
        {"unit mm kept", [](ProgramOptions& o) { o.gUnitIndex() = 3; },
         [](const ProgramOptions& o) { return o.gUnitIndex(); }, 3},
        {"font 8", [](ProgramOptions& o) { o.gTextFont() = 8; },
         [](const ProgramOptions& o) { return o.gTextFont(); }, 0},
        {"font 7 kept", [](ProgramOptions& o) { o.gTextFont() = 7; },
         [](const ProgramOptions& o) { return o.gTextFont(); }, 7},
        {"drill dialect 3", [](ProgramOptions& o) { o.gDrillDialect() = 3; },
         [](const ProgramOptions& o) { return o.gDrillDialect(); }, 0},
        {"drill dialect 2 kept", [](ProgramOptions& o) { o.gDrillDialect() = 2; },
         [](const ProgramOptions& o) { return o.gDrillDialect(); }, 2},
        {"HPGL first D code 9", [](ProgramOptions& o) { o.gHpglFirstDCode() = 9; },
         [](const ProgramOptions& o) { return o.gHpglFirstDCode(); }, 101},
        {"HPGL first D code 9900", [](ProgramOptions& o) { o.gHpglFirstDCode() = 9900; },
         [](const ProgramOptions& o) { return o.gHpglFirstDCode(); }, 101},
        {"HPGL first D code 9899 kept", [](ProgramOptions& o) { o.gHpglFirstDCode() = 9899; },
         [](const ProgramOptions& o) { return o.gHpglFirstDCode(); }, 9899},
        {"step angle 0", [](ProgramOptions& o) { o.gFillStepAngle() = 0.0; },
         [](const ProgramOptions& o) { return o.gFillStepAngle(); }, 11.25},
        {"step angle NaN", [nan](ProgramOptions& o) { o.gFillStepAngle() = nan; },
         [](const ProgramOptions& o) { return o.gFillStepAngle(); }, 11.25},
        {"step angle 90", [](ProgramOptions& o) { o.gFillStepAngle() = 90.0; },
         [](const ProgramOptions& o) { return o.gFillStepAngle(); }, 11.25},
        {"step angle 22.5 kept", [](ProgramOptions& o) { o.gFillStepAngle() = 22.5; },
         [](const ProgramOptions& o) { return o.gFillStepAngle(); }, 22.5},
        {"fill angle infinite", [](ProgramOptions& o) { o.gFillFirstAngle() = INFINITY; },
         [](const ProgramOptions& o) { return o.gFillFirstAngle(); }, 0.0},
        {"tracing mode 3", [](ProgramOptions& o) { o.gPolygonTracingMode() = 3; },
         [](const ProgramOptions& o) { return o.gPolygonTracingMode(); }, 1},
        {"char code 3", [](ProgramOptions& o) { o.gGerberInputCharCode() = 3; },
         [](const ProgramOptions& o) { return o.gGerberInputCharCode(); }, 0},
        {"startup dir 3", [](ProgramOptions& o) { o.gStartupDirMode() = 3; },
         [](const ProgramOptions& o) { return o.gStartupDirMode(); }, 0},
        {"print range 3", [](ProgramOptions& o) { o.gPrintRange() = 3; },
         [](const ProgramOptions& o) { return o.gPrintRange(); }, 0},
        {"fill D code 9", [](ProgramOptions& o) { o.gFillDCode() = 9; },
         [](const ProgramOptions& o) { return o.gFillDCode(); }, 100},
        {"new element D code 10000", [](ProgramOptions& o) { o.gNewElementDCode() = 10000; },
         [](const ProgramOptions& o) { return o.gNewElementDCode(); }, 500},
        {"drill digits 7 restores the format",
         [](ProgramOptions& o) {
             // The flags are set to a value that differs from the default 0x02 and the digits to
             // one that is refused. Reading the flags back as 0x02 shows that one bad part
             // restores the whole format and not the digits alone.
             o.DrillFormat().Flags() = 0x01;
             o.DrillFormat().DecimalDigits() = 7;
         },
         [](const ProgramOptions& o) { return o.DrillFormat().Flags(); }, 0x02},
        {"Gerber digits 6 kept",
         [](ProgramOptions& o) { o.gGerberInputFormat().IntegerDigits() = 6; },
         [](const ProgramOptions& o) { return o.gGerberInputFormat().IntegerDigits(); }, 6},
        {"undo limit negative", [](ProgramOptions& o) { o.gUndoLimit() = -1; },
         [](const ProgramOptions& o) { return o.gUndoLimit(); }, 102400},
        {"undo off kept", [](ProgramOptions& o) { o.gUndoLimit() = 0; },
         [](const ProgramOptions& o) { return o.gUndoLimit(); }, 0},
        {"print scale 0", [](ProgramOptions& o) { o.gPrintScale() = 0.0; },
         [](const ProgramOptions& o) { return o.gPrintScale(); }, 1.0},
        {"pixels per mm negative",
         [](ProgramOptions& o) {
             // The two factors are judged as a pair. The 4.0 would be accepted beside a good
             // partner, but the negative first factor sends both back to 0.0.
             o.gCalibratedPixelsPerMm()[0] = -3.0;
             o.gCalibratedPixelsPerMm()[1] = 4.0;
         },
         [](const ProgramOptions& o) { return o.gCalibratedPixelsPerMm()[1]; }, 0.0},
        {"pixels per mm kept",
         [](ProgramOptions& o) {
             // The two values differ, so a check that copied one factor over the other would be
             // noticed.
             o.gCalibratedPixelsPerMm()[0] = 3.5;
             o.gCalibratedPixelsPerMm()[1] = 3.75;
         },
         [](const ProgramOptions& o) { return o.gCalibratedPixelsPerMm()[1]; }, 3.75},
        {"workspace not normalised", [](ProgramOptions& o) { o.gWorkspace().X1() = 30000000; },
         [](const ProgramOptions& o) { return o.gWorkspace().X1(); }, 0},
    };
    for (const Case& c : cases) {
        // Each case gets a new record, which starts out with the initial values. A case therefore
        // can't hide behind a field changed by an earlier one, and gOptions is not touched.
        ProgramOptions o;
        o.gTextHeight() = 123456;  // a field with no range, which must survive
        c.set(o);
        CheckProgramOptionRanges(o);
        EXPECT_EQ(c.read(o), c.expected) << c.name;
        // If the check reset the whole record on finding one bad field, the restored values would
        // still look right. The text height would then be 250000 again, and this line would fail.
        EXPECT_EQ(o.gTextHeight().Get(), 123456) << c.name;
    }
}

TEST_F(ProgramOptionsTest, RangeCheckCountsWhatItRestored) {
    ProgramOptions o;
    // The initial values must pass their own range check. Otherwise a restored field would be
    // counted as bad again on the next run.
    EXPECT_EQ(CheckProgramOptionRanges(o), 0);
    // 9 lies past the last unit index and 200 past font 7, so two fields are restored and the
    // count is 2. The comparison that follows shows that the record is then back to the initial
    // image, with no other byte changed.
    o.gUnitIndex() = 9;
    o.gTextFont() = 200;
    EXPECT_EQ(CheckProgramOptionRanges(o), 2);
    EXPECT_TRUE(
        std::equal(o.Bytes().begin(), o.Bytes().end(), ProgramOptions::InitialImage().begin()));
}

}  // namespace
