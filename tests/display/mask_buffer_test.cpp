// The mask record: geometry, allocation, span writers, trimming, inversion,
// the direct pixel writers, and the drawing area that sizes the masks.
#include "display/mask_buffer.h"

#include <gtest/gtest.h>

#include <vector>

#include "display/drawing_area.h"
#include "display/span_writers.h"
#include "tests/display/display_fixture.h"

namespace displaytest {
namespace {

// Checks the bit mask that the painters write to, one bit per pixel with the leftmost pixel in a
// byte's high bit. SetSize only computes geometry, Allocate supplies the array, and Fits tells
// whether the two agree, so a mask needs both before it can be written. The later tests go through
// the global layer and stamp masks, where the drawing area sets the size and allocates again when
// the array is too small. Coordinates given as a size are the last column and row, so an area of
// 31 x 0 has 32 columns and one row.
class MaskBufferTest : public DisplayTest {};

// Copies the first bytes of a row so that a whole pattern can be compared at once. The count must
// not exceed bytesPerRow.
std::vector<std::uint8_t> RowBytes(const MaskBuffer& m, std::uint32_t y, std::uint32_t n) {
    return std::vector<std::uint8_t>(m.Row(y), m.Row(y) + n);
}

TEST_F(MaskBufferTest, SetSizeGivesTheRecordsGeometry) {
    struct Case {
        std::int32_t w, h;
        std::uint32_t width, height, bytesPerRow, size;
    };
    // The width is w + 32 rounded down to a multiple of 32, a row takes width / 8 + 4 bytes, and
    // there are h + 1 rows. For 100 x 50 that is 128, 20 and 51, so 1020 bytes. Going from 31 to
    // 32 adds a full 32 columns, and -1 gives a mask with no rows.
    const Case cases[] = {
        {100, 50, 128, 51, 20, 1020},
        {0, 0, 32, 1, 8, 8},
        {31, 0, 32, 1, 8, 8},
        {32, 9, 64, 10, 12, 120},
        {1920, 1080, 1952, 1081, 248, 268088},
        {-1, -1, 0, 0, 4, 0},
    };
    for (const Case& c : cases) {
        MaskBuffer m;
        m.SetSize(c.w, c.h);
        EXPECT_EQ(m.width, c.width) << c.w << "x" << c.h;
        EXPECT_EQ(m.height, c.height) << c.w << "x" << c.h;
        EXPECT_EQ(m.bytesPerRow, c.bytesPerRow) << c.w << "x" << c.h;
        EXPECT_EQ(m.size, c.size) << c.w << "x" << c.h;
        EXPECT_EQ(m.bytesPerRow % 4, 0u);
        EXPECT_EQ(m.data, nullptr);  // sizing leaves the data alone
    }
}

TEST_F(MaskBufferTest, AllocateAddsOneByteAndFreeForgetsTheArray) {
    MaskBuffer m;
    ASSERT_TRUE(m.Allocate(1020));
    EXPECT_EQ(m.capacity, 1021u);
    ASSERT_NE(m.data, nullptr);
    m.SetSize(100, 50);
    // The geometry needs 51 rows of 20 bytes, exactly the 1020 asked for, so the spare byte is not
    // needed to fit.
    EXPECT_TRUE(m.Fits());
    m.Free();
    EXPECT_EQ(m.data, nullptr);
    EXPECT_EQ(m.capacity, 0u);
    EXPECT_EQ(m.size, 0u);
    // Size and capacity are both 0 now, so comparing them is not enough: a mask without an array
    // does not fit.
    EXPECT_FALSE(m.Fits());
}

TEST_F(MaskBufferTest, SpanWritersUseTheBitEdgeTables) {
    struct Case {
        std::int32_t x1, x2;
        std::vector<std::uint8_t> set;    // first bytes of a clear row after the set writer
        std::vector<std::uint8_t> clear;  // first bytes of a full row after the clear writer
    };
    // For columns 6 to 17, byte 0 keeps its last two bits (0x03), byte 1 is full, and byte 2
    // starts with columns 16 and 17 (0xC0). The clear column holds the complement of each byte.
    const Case cases[] = {
        {3, 5, {0x1C, 0x00, 0x00}, {0xE3, 0xFF, 0xFF}},
        {0, 7, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0xFF}},
        {7, 8, {0x01, 0x80, 0x00}, {0xFE, 0x7F, 0xFF}},
        {6, 17, {0x03, 0xFF, 0xC0}, {0xFC, 0x00, 0x3F}},
        {9, 9, {0x00, 0x40, 0x00}, {0xFF, 0xBF, 0xFF}},
        {5, 4, {0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}},  // empty span
    };
    for (const Case& c : cases) {
        MaskBuffer m;
        ASSERT_TRUE(m.Allocate(64));
        m.SetSize(40, 1);
        m.SetSpan(1, c.x1, c.x2);
        EXPECT_EQ(RowBytes(m, 1, 3), c.set) << c.x1 << ".." << c.x2;
        EXPECT_EQ(RowBytes(m, 0, 3), (std::vector<std::uint8_t>{0, 0, 0}));
        // Filling the row first makes visible which bits the clear writer leaves alone.
        std::fill_n(m.Row(1), m.bytesPerRow, 0xFF);
        m.ClearSpan(1, c.x1, c.x2);
        EXPECT_EQ(RowBytes(m, 1, 3), c.clear) << c.x1 << ".." << c.x2;
    }
}

TEST_F(MaskBufferTest, SpansOutsideTheMaskNeverReachPastIt) {
    MaskBuffer m;
    ASSERT_TRUE(m.Allocate(3 * 8));
    m.SetSize(31, 2);  // 8 bytes per row, 3 rows
    // Row -1 would start 8 bytes before the array and row 3 at byte 24, just past the mask, so
    // both spans must be dropped whole.
    m.SetSpan(-1, 0, 100);
    m.SetSpan(3, 0, 100);
    for (std::uint32_t i = 0; i < m.size; ++i) EXPECT_EQ(m.data[i], 0) << i;
    // A span past the row's end stops at the row's last bit.
    m.SetSpan(1, -50, 1000);
    EXPECT_EQ(RowBytes(m, 1, 8), std::vector<std::uint8_t>(8, 0xFF));
    EXPECT_EQ(RowBytes(m, 0, 8), std::vector<std::uint8_t>(8, 0x00));
    EXPECT_EQ(RowBytes(m, 2, 8), std::vector<std::uint8_t>(8, 0x00));
    // A mask sized beyond its allocation writes only the rows the array holds.
    m.SetSize(31, 10);
    // SetSize does not allocate: 11 rows of 8 bytes are now claimed, but the array has 25 bytes.
    // Row 5 would start at byte 40, so the span is dropped and reading the pixel gives false.
    m.SetSpan(5, 0, 7);
    EXPECT_FALSE(m.Pixel(0, 5));
}

TEST_F(MaskBufferTest, TrimCountsRowsUpToTheLastSetBit) {
    MaskBuffer m;
    ASSERT_TRUE(m.Allocate(1020));
    m.SetSize(100, 50);
    EXPECT_EQ(m.Trim(), 0u);
    m.SetPixel(0, 0);  // the first byte of row 0 only
    EXPECT_EQ(m.Trim(), 1u);
    EXPECT_EQ(m.rowsUsed, 1u);
    m.SetPixel(159, 37);  // the last bit of the row's slack
    // The bit sits in the last byte of row 37, so a scan that stopped at the nominal 128 columns
    // would miss it.
    EXPECT_EQ(m.Trim(), 38u);
    m.SetPixel(0, 50);
    EXPECT_EQ(m.Trim(), 51u);
    platform::MonoBitmap bitmap;
    ASSERT_TRUE(m.MakeBitmap(bitmap));
    // The bitmap covers the whole row, slack included: 20 bytes make 160 columns. Its height is
    // the number of rows in use.
    EXPECT_EQ(bitmap.width, 160);
    EXPECT_EQ(bitmap.height, 51);
    EXPECT_EQ(bitmap.bytesPerRow, 20);
    EXPECT_TRUE(bitmap.Bit(159, 37));
    m.Clear();
    // An empty mask still makes a bitmap successfully, but one without data, so callers have to
    // look at the data before they transfer it.
    ASSERT_TRUE(m.MakeBitmap(bitmap));
    EXPECT_EQ(bitmap.data, nullptr);
    EXPECT_EQ(m.rowsUsed, 0u);
}

TEST_F(MaskBufferTest, InvertComplementsEveryByteInUse) {
    MaskBuffer m;
    ASSERT_TRUE(m.Allocate(1020));
    m.SetSize(100, 50);
    m.SetSpan(3, 10, 20);
    m.Invert();
    EXPECT_FALSE(m.Pixel(15, 3));
    EXPECT_TRUE(m.Pixel(9, 3));
    // The last bit of byte 1019 shows that inversion takes in the slack as well. The spare byte
    // after it must stay 0.
    EXPECT_TRUE(m.Pixel(159, 50));
    EXPECT_EQ(m.data[1020], 0);  // the byte beyond size stays
    m.Invert();
    EXPECT_TRUE(m.Pixel(15, 3));
    EXPECT_FALSE(m.Pixel(9, 3));
}

TEST_F(MaskBufferTest, ColumnAndSteepLineWritersFollowTheirErrorTerm) {
    ASSERT_TRUE(AllocateMasks(64));
    ResizeDrawingArea(31, 15, 0);
    // The last argument is the number of steps after the first pixel, so 3 sets four pixels.
    SetColumnInMask(4, 2, 3);  // rows 2..5
    for (std::int32_t y = 0; y < 16; ++y) EXPECT_EQ(gLayerMask.Pixel(4, y), y >= 2 && y <= 5) << y;
    gLayerMask.Clear();
    SetColumnInMask(4, 14, 10);  // cut at the last row
    EXPECT_TRUE(gLayerMask.Pixel(4, 15));
    EXPECT_EQ(gLayerMask.Trim(), 16u);
    gLayerMask.Clear();

    // From (0, 0) to (2, 5): a = 2 dx, n = dy, b = 2 (dx - dy).
    SteepLineInMask(0, 0, 4, 5, -6, 1);
    const Point expected[] = {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}};
    int count = 0;
    for (std::int32_t y = 0; y < 16; ++y) {
        for (std::int32_t x = 0; x < 32; ++x) count += gLayerMask.Pixel(x, y) ? 1 : 0;
    }
    EXPECT_EQ(count, 6);
    for (const Point& p : expected) EXPECT_TRUE(gLayerMask.Pixel(p.x, p.y)) << p.x << "," << p.y;
    gLayerMask.Clear();
    // Adding 0 never brings the error term up to 0, so the direction of -1 has no effect and rows
    // 1 to 3 of column 7 are set.
    SteepLineInMask(7, 1, 0, 2, 0, -1);  // a = 0: a column
    EXPECT_TRUE(gLayerMask.Pixel(7, 1));
    EXPECT_TRUE(gLayerMask.Pixel(7, 3));
    EXPECT_FALSE(gLayerMask.Pixel(7, 4));
}

TEST_F(MaskBufferTest, SpanSinksReachTheirMasks) {
    ASSERT_TRUE(AllocateMasks(64));
    ResizeDrawingArea(63, 3, 0);
    // The stamp mask is sized by hand because no stamp is prepared here, and EnsureMaskFits then
    // supplies an array for that size.
    gStampMask.SetSize(63, 3);
    ASSERT_TRUE(EnsureMaskFits(gStampMask));
    UseLayerMaskSpans();
    gSpanSink(1, 2, 4);
    EXPECT_TRUE(gLayerMask.Pixel(3, 1));
    // Choosing the layer mask sets the base sink along with the current one. The stamp writers are
    // called directly and leave both alone.
    EXPECT_EQ(gBaseSpanSink, gSpanSink);
    StampSpanWriter(true)(2, 0, 9);
    EXPECT_TRUE(gStampMask.Pixel(9, 2));
    StampSpanWriter(false)(2, 3, 5);
    EXPECT_FALSE(gStampMask.Pixel(4, 2));
    EXPECT_TRUE(gStampMask.Pixel(6, 2));
}

TEST_F(MaskBufferTest, ScreenMasksHoldAScreenSizedArea) {
    engine::ScopedHook screen(ScreenPixelSizeHook, [] { return Point{1000, 700}; });
    ASSERT_TRUE(AllocateScreenMasks());
    // This comes to 89604 bytes, while a 1000 x 700 area takes 701 rows of 132 bytes, 92532 in
    // all. The capacities are therefore checked against a sized probe and not against this figure.
    EXPECT_EQ(gScreenMaskBytes, (1024u * 700u + 32u) / 8u);
    MaskBuffer probe;
    probe.SetSize(1000, 700);
    EXPECT_GE(gLayerMask.capacity, probe.size);
    EXPECT_GE(gStampMask.capacity, probe.size);
}

TEST_F(MaskBufferTest, DrawingAreaGrowingPastTheMaskAllocatesItAgain) {
    ASSERT_TRUE(AllocateMasks(100));
    ResizeDrawingArea(1920, 1080, 0);
    EXPECT_TRUE(gLayerMask.Fits());
    EXPECT_GE(gLayerMask.capacity, gLayerMask.size);
    EXPECT_EQ(gClientSize, (Point{1920, 1080}));
    EXPECT_EQ(gDrawingAreaSize, (Point{1920, 1080}));
    EXPECT_EQ(gClientCentre, (Point{960, 540}));
    // The client size names the last column and row, so row 1080 and column 1920 are still inside
    // the mask.
    gLayerMask.SetSpan(1080, 0, 1920);
    EXPECT_TRUE(gLayerMask.Pixel(1920, 1080));
    EXPECT_EQ(gLayerMask.Trim(), 1081u);
    EXPECT_TRUE(shell.Shown().empty()) << shell.Transcript();
}

TEST_F(MaskBufferTest, MemoryLimitSquaresTheDrawingArea) {
    ASSERT_TRUE(AllocateMasks(100));
    // A limit of 1 MB is 8 x 1024 x 1024 bits, and a square of that many pixels has sides of about
    // 2896.3.
    ResizeDrawingArea(10000, 10000, 1);           // 12.5 MB of mask against 1 MB
    EXPECT_EQ(gClientSize, (Point{2896, 2896}));  // rint(sqrt(8) x 1024)
    EXPECT_EQ(gClientCentre, (Point{1448, 1448}));
    // The size is worked out from the new request alone, so the earlier cut leaves no trace. These
    // 800,000 pixels need about 100 KB.
    ResizeDrawingArea(1000, 800, 1);  // within the limit: kept
    EXPECT_EQ(gClientSize, (Point{1000, 800}));
    SetDrawingArea(200, 100, 5000, -7000, 0);
    EXPECT_EQ(gViewCentre, (Point{5000, -7000}));
}

}  // namespace
}  // namespace displaytest
