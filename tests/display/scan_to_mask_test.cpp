// The scan converters writing through the layer mask's span writer: the mask
// holds exactly the pixels of the spans.
#include <algorithm>
#include <cstdint>

#include "display/mask_buffer.h"
#include "display/scan/polygon_fill.h"
#include "display/scan/round_shapes.h"
#include "display/scan/span_clip.h"
#include "display/scan/thick_lines.h"
#include "display/scan/vertex_ring.h"
#include "display/span_writers.h"
#include "display/viewport.h"
#include "tests/display/scan_fixture.h"

namespace display::testing {
namespace {

class ScanToMaskTest : public ScanTest {
  protected:
    void TearDown() override {
        gLayerMask.Free();
        ScanTest::TearDown();
    }
    // Pads, a ring, a clipped ring, a line and a triangle.
    static void DrawScene() {
        SetEllipse(6, 4);
        RasteriseEllipse(8, 6, kWholeEllipse);
        RasteriseEllipse(70, 3, kWholeEllipse);
        SetEllipse(7, 7);
        SetHoleEllipse(3, 3);
        BeginHoleRows(30, 12);
        RasteriseEllipse(30, 12, kWholeEllipse);
        RestoreSpanSink();
        gLinePixels = {-5, 20, 60, 8};
        RunSliceLine();
        PolygonVertex tri[3] = {{50, -4}, {66, 18}, {44, 16}};
        ClipAndFillRing(BuildVertexRing(tri, tri + 3, true));
        FillRectSpans(36, 41, 15, 21, gSpanSink);
        SetEllipse(5, 9);
        RasteriseEllipse(18, 14, kLowerHalf);
    }
    // gLayerMask as a band: picture rows top .. top + rows (the mask holds
    // one row more than asked for), cleared and written by the span writer.
    static void UseBandMask(std::int32_t top, std::int32_t rows) {
        gLayerMask.SetSize(71, rows);
        ASSERT_TRUE(gLayerMask.Allocate(gLayerMask.size));
        gLayerMask.SetSize(71, rows);  // the allocation dropped the size
        gLayerMask.firstRow = top;
        gLayerMask.Clear();
        SetSpanSinks(LayerMaskSpan);
    }
};

TEST_F(ScanToMaskTest, MaskHoldsTheSpansPixels) {
    SetView(71, 23);
    DrawScene();
    const std::vector<std::string> picture = Picture();
    ASSERT_GT(PixelCount(), 300);

    gLayerMask.SetSize(71, 23);
    ASSERT_TRUE(gLayerMask.Allocate(gLayerMask.size));
    gLayerMask.Clear();
    SetSpanSinks(LayerMaskSpan);
    DrawScene();
    for (std::int32_t y = 0; y <= 23; ++y)
        for (std::int32_t x = 0; x < static_cast<std::int32_t>(gLayerMask.width); ++x)
            EXPECT_EQ(gLayerMask.Pixel(x, y), x <= 71 && picture[y][x] == '#') << x << "," << y;
}

// A mask holding a band of the rows gets exactly those rows of the picture,
// wherever the band cuts the shapes (the ring and its hole, the clipped ring,
// the half ellipse): the converters skip the other rows without losing their
// place in the walks.
TEST_F(ScanToMaskTest, ABandMaskHoldsItsRowsOfThePicture) {
    SetView(71, 23);
    DrawScene();
    const std::vector<std::string> picture = Picture();
    for (const std::int32_t top : {0, 3, 9, 12, 17, 22}) {
        for (const std::int32_t rows : {0, 2, 5}) {
            UseBandMask(top, rows);
            DrawScene();
            std::int32_t set = 0;
            for (std::int32_t y = top; y <= std::min(top + rows, 23); ++y) {
                for (std::int32_t x = 0; x <= 71; ++x) {
                    const bool inPicture = picture[y][x] == '#';
                    EXPECT_EQ(gLayerMask.Pixel(x, y), inPicture)
                        << x << "," << y << " band " << top << "+" << rows;
                    set += inPicture ? 1 : 0;
                }
            }
            EXPECT_EQ(gLayerMask.Trim() > 0, set > 0) << "band " << top << "+" << rows;
        }
    }
}

}  // namespace
}  // namespace display::testing
