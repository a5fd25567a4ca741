// The drawing surface: raster operations, the monochrome blit rule, brushes,
// XOR lines and PNG files.
#include "platform/core/surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/drawing_context.h"
#include "tests/platform/temp_folder.h"

using namespace platform;

namespace {

// Rows of bits written as strings of '0' and '1', packed MSB first.
struct Bits {
    std::vector<std::uint8_t> bytes;
    // Points into bytes, so it is valid only as long as this object keeps its buffer.
    MonoBitmap view;
    // Bit x goes into byte x / 8 under the mask 0x80 >> (x % 8), so "10000001" becomes 0x81. A row
    // string must not be longer than bytesPerRow * 8 characters, because the index would run into
    // the next row.
    Bits(std::initializer_list<const char*> rows, std::int32_t bytesPerRow) {
        const std::int32_t height = static_cast<std::int32_t>(rows.size());
        bytes.assign(static_cast<std::size_t>(bytesPerRow * height), 0);
        std::int32_t y = 0;
        for (const char* row : rows) {
            for (std::int32_t x = 0; row[x] != '\0'; ++x) {
                if (row[x] == '1')
                    bytes[y * bytesPerRow + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
            ++y;
        }
        // The width is that of the padded row, not of the string: "1100" with 4 bytes per row
        // gives 32 columns, the last 28 of them clear.
        view = MonoBitmap{bytes.data(), bytesPerRow * 8, height, bytesPerRow};
    }
};

TEST(SurfaceTest, ColoursKeepTheFileByteOrder) {
    // Red sits in the lowest byte and blue in the third, so 0x12, 0x34, 0x56 give 0x563412.
    EXPECT_EQ(MakeColour(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(RedOf(0x563412), 0x12);
    EXPECT_EQ(GreenOf(0x563412), 0x34);
    EXPECT_EQ(BlueOf(0x563412), 0x56);
}

TEST(SurfaceTest, RasterOperationsCombineAsTheirCodesSay) {
    struct Case {
        RasterOp op;
        Colour expected;
    };
    const Colour d = 0x0F0F33;
    const Colour s = 0x00FF11;
    // Expected values follow bit by bit from d and s. SourceErase is d & ~s: 0x0F0F33 & 0xFF00EE =
    // 0x0F0022. The pattern operations take s as the pattern colour. DestInvert ignores s, and its
    // result keeps the top byte clear.
    const Case cases[] = {
        {RasterOp::SourceCopy, s},           {RasterOp::SourcePaint, 0x0FFF33},
        {RasterOp::SourceAnd, 0x000F11},     {RasterOp::SourceInvert, 0x0FF022},
        {RasterOp::SourceErase, 0x0F0022},   {RasterOp::PatternCopy, s},
        {RasterOp::PatternInvert, 0x0FF022}, {RasterOp::DestInvert, 0xF0F0CC},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ApplyRasterOp(c.op, d, s), c.expected)
            << std::hex << static_cast<std::uint32_t>(c.op);
    }
    EXPECT_EQ(static_cast<std::uint32_t>(RasterOp::SourceErase), 0x220326u);
    EXPECT_EQ(static_cast<std::uint32_t>(RasterOp::PatternInvert), 0x5A0049u);
}

TEST(SurfaceTest, MonochromeBlitMapsOneBitsToOneColourAndZeroBitsToZeroColour) {
    Bits bits({"1100", "0011"}, 4);
    Surface s(4, 2, 0x000100);
    s.BlitMono(0, 0, 4, 2, bits.view, 0, 0, RasterOp::SourceCopy, 0x0000FF, 0x00FF00);
    EXPECT_EQ(s.Pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(s.Pixel(2, 0), 0x00FF00u);
    EXPECT_EQ(s.Pixel(0, 1), 0x00FF00u);
    EXPECT_EQ(s.Pixel(3, 1), 0x0000FFu);

    // OR with a non-black zero colour changes every pixel of the rectangle.
    s.Fill(0x100000);
    // Clear bits cannot be skipped here: 0x100000 | 0x000001 = 0x100001 at (2, 0).
    s.BlitMono(0, 0, 4, 2, bits.view, 0, 0, RasterOp::SourcePaint, 0x0000FF, 0x000001);
    EXPECT_EQ(s.Pixel(0, 0), 0x1000FFu);
    EXPECT_EQ(s.Pixel(2, 0), 0x100001u);
}

TEST(SurfaceTest, MonochromeBlitWithBlackZeroTouchesOnlySetBits) {
    // A long row with bits far apart exercises the skipping of clear words.
    std::vector<std::uint8_t> row(40, 0);
    row[0] = 0x80;   // x = 0
    row[17] = 0x01;  // x = 143
    row[39] = 0x01;  // x = 319
    const MonoBitmap bits{row.data(), 320, 1, 40};
    Surface s(320, 1, 0x000010);
    // XOR with a black zero colour leaves a pixel as it was, so clear bits may be skipped. Set
    // bits give 0x000010 ^ 0xFF0000 = 0xFF0010. The first and last pixels of the row are set, so
    // skipping must not lose either edge.
    s.BlitMono(0, 0, 320, 1, bits, 0, 0, RasterOp::SourceInvert, 0xFF0000, 0);
    for (std::int32_t x = 0; x < 320; ++x) {
        const bool set = x == 0 || x == 143 || x == 319;
        EXPECT_EQ(s.Pixel(x, 0), set ? 0xFF0010u : 0x000010u) << x;
    }
}

TEST(SurfaceTest, MonochromeBlitClipsToBothPicturesAndHonoursTheSourceOffset) {
    Bits bits({"10000001", "01000010"}, 1);
    Surface s(8, 4, 0);
    // From source x = 1, landing one pixel left of and above the picture: what
    // shows is source row 1 from x = 2 at (0, 0).
    s.BlitMono(-1, -1, 8, 2, bits.view, 1, 0, RasterOp::SourcePaint, 0xFFFFFF, 0);
    // Source row 1 has bits at 1 and 6. Bit 6 lands at 6 - 2 = 4, while bit 1 would land at -1 and
    // is cut off.
    for (std::int32_t x = 0; x < 8; ++x) EXPECT_EQ(s.Pixel(x, 0), x == 4 ? 0xFFFFFFu : 0u) << x;
    // Two rows starting at y = -1 cover only -1 and 0, so row 1 stays untouched.
    for (std::int32_t x = 0; x < 8; ++x) EXPECT_EQ(s.Pixel(x, 1), 0u) << x;
    // Past the right and bottom edges nothing wraps.
    Surface t(8, 2, 0);
    // Source row 0 has bits at 0 and 7, which land at 2 and 9. The second is outside the width of
    // 8, and source row 1 would fall on y = 2, below the picture.
    t.BlitMono(2, 1, 8, 2, bits.view, 0, 0, RasterOp::SourcePaint, 0xFFFFFF, 0);
    EXPECT_EQ(t.Pixel(2, 1), 0xFFFFFFu);
    for (std::int32_t x = 3; x < 8; ++x) EXPECT_EQ(t.Pixel(x, 1), 0u) << x;
    for (std::int32_t x = 0; x < 8; ++x) EXPECT_EQ(t.Pixel(x, 0), 0u) << x;
}

TEST(SurfaceTest, PatternInvertTwiceRestoresThePicture) {
    Surface s(5, 5, 0x123456);
    // The height of 10 is clipped to rows 1 to 4, and the columns covered are 1 to 3.
    s.PatternBlit(1, 1, 3, 10, 0xFF00FF, RasterOp::PatternInvert);
    EXPECT_EQ(s.Pixel(1, 1), 0x123456u ^ 0xFF00FFu);
    EXPECT_EQ(s.Pixel(3, 4), 0x123456u ^ 0xFF00FFu);
    EXPECT_EQ(s.Pixel(0, 0), 0x123456u);
    EXPECT_EQ(s.Pixel(4, 1), 0x123456u);
    s.PatternBlit(1, 1, 3, 10, 0xFF00FF, RasterOp::PatternInvert);
    EXPECT_EQ(s.Pixel(1, 1), 0x123456u);
    // The colour argument plays no part here: each of the 24 colour bits flips, turning 0x123456
    // into 0xEDCBA9.
    s.PatternBlit(0, 0, 5, 5, 0, RasterOp::DestInvert);
    EXPECT_EQ(s.Pixel(2, 2), 0xEDCBA9u);
}

TEST(SurfaceTest, LinesLeaveOutTheirEndPixelAndXorTwiceErases) {
    Surface s(10, 10, 0);
    // Draws x = 1 to 4. With the end pixel left out, joined segments do not hit their shared
    // corner twice, which under XOR would erase it.
    s.Line(1, 2, 5, 2, 0x00FF00, PenMode::Xor);
    for (std::int32_t x = 0; x < 10; ++x)
        EXPECT_EQ(s.Pixel(x, 2), (x >= 1 && x <= 4) ? 0x00FF00u : 0u) << x;
    s.Line(1, 2, 5, 2, 0x00FF00, PenMode::Xor);
    EXPECT_EQ(s.Pixel(2, 2), 0u);

    // A diagonal visits one pixel per column.
    s.Line(0, 0, 4, 4, 0x0000FF, PenMode::Copy);
    for (std::int32_t i = 0; i < 4; ++i) EXPECT_EQ(s.Pixel(i, i), 0x0000FFu);
    EXPECT_EQ(s.Pixel(4, 4), 0u);
    // A vertical line downwards and a shallow one.
    s.Fill(0);
    // With y falling from 9 to 6 the pixel left out is still the end, 6, and not the start.
    s.Line(3, 9, 3, 6, 0x111111, PenMode::Copy);
    EXPECT_EQ(s.Pixel(3, 9), 0x111111u);
    EXPECT_EQ(s.Pixel(3, 7), 0x111111u);
    EXPECT_EQ(s.Pixel(3, 6), 0u);
    s.Fill(0);
    // The exact height is x / 2, giving 0, 0.5, 1 and 1.5 for the four columns, and halves go to
    // the larger y.
    s.Line(0, 0, 4, 2, 0x111111, PenMode::Copy);
    EXPECT_EQ(s.Pixel(0, 0), 0x111111u);
    EXPECT_EQ(s.Pixel(1, 1), 0x111111u);  // 0.5 rounds up
    EXPECT_EQ(s.Pixel(2, 1), 0x111111u);
    EXPECT_EQ(s.Pixel(3, 2), 0x111111u);  // 1.5 rounds up
}

TEST(SurfaceTest, LineWithFarOffEndsDrawsOnlyItsVisiblePart) {
    Surface s(8, 8, 0);
    // The ends are 4,000,000,000 apart, more than a signed 32-bit difference can hold. XOR also
    // shows that each visible pixel is drawn an odd number of times.
    s.Line(-2000000000, 3, 2000000000, 3, 0xFFFFFF, PenMode::Xor);
    for (std::int32_t x = 0; x < 8; ++x) EXPECT_EQ(s.Pixel(x, 3), 0xFFFFFFu) << x;
    EXPECT_EQ(s.Pixel(0, 2), 0u);
    s.Line(4, -2147483647, 4, 2147483647, 0xFFFFFF, PenMode::Copy);
    EXPECT_EQ(s.Pixel(4, 0), 0xFFFFFFu);
    EXPECT_EQ(s.Pixel(4, 7), 0xFFFFFFu);
}

TEST(SurfaceTest, DrawingContextMapsMonochromeBitsThroughItsColours) {
    Surface s(8, 1, 0x000000);
    DrawingContext dc(s);
    dc.SetBackgroundColour(0x0000FF);
    dc.SetTextColour(0x000000);
    Bits bits({"10100000"}, 1);
    // The colours come from the context: set bits take the background colour and clear bits the
    // text colour. Black text under SourcePaint leaves the pixels of clear bits unchanged.
    dc.BlitMono(0, 0, 8, 1, bits.view, 0, 0, RasterOp::SourcePaint);
    EXPECT_EQ(s.Pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(s.Pixel(1, 0), 0u);
    EXPECT_EQ(s.Pixel(2, 0), 0x0000FFu);
    dc.SetPen(0x00FF00);
    dc.SetPenMode(PenMode::Xor);
    dc.MoveTo(0, 0);
    // Runs from the position set by MoveTo and leaves out x = 3. At x = 0 the XOR gives 0x0000FF ^
    // 0x00FF00 = 0x00FFFF.
    dc.LineTo(3, 0);
    EXPECT_EQ(s.Pixel(0, 0), 0x00FFFFu);
    EXPECT_EQ(s.Pixel(3, 0), 0u);
}

TEST(SurfaceTest, PngFilesKeepEveryPixel) {
    testsupport::TempFolder folder;
    Surface s(3, 2, 0);
    s.SetPixel(0, 0, 0x0000FF);  // red
    s.SetPixel(1, 0, 0x00FF00);  // green
    s.SetPixel(2, 1, 0xFF0000);  // blue
    // Three different channel values reveal a swap of channels made on only one side, writing or
    // reading.
    s.SetPixel(1, 1, 0x102030);
    const std::string path = folder / "picture.png";
    ASSERT_TRUE(s.WritePng(path));
    const std::string bytes = testsupport::TempFolder::Read(path);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    Surface back;
    ASSERT_TRUE(ReadPng(path, back));
    EXPECT_EQ(back.Width(), 3);
    EXPECT_EQ(back.Height(), 2);
    EXPECT_EQ(back.Pixels(), s.Pixels());

    EXPECT_FALSE(ReadPng(folder / "missing.png", back));
    const std::string junk = folder.Write("junk.png", "not a picture");
    EXPECT_FALSE(ReadPng(junk, back));
    // A default-made surface has no pixels, and the PNG format does not allow a width or height of
    // zero.
    EXPECT_FALSE(Surface().WritePng(folder / "empty.png"));
}

}  // namespace
