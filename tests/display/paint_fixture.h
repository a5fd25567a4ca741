#pragma once
// A clean job, loader and display for the painting suites: files are loaded
// through the import driver, the view is set up over a surface of a given
// size and scale, and the picture is painted as the view's paint does it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "display/display_hooks.h"
#include "display/drawing_area.h"
#include "display/element_rasteriser.h"
#include "display/frame_marking.h"
#include "display/layer_painter.h"
#include "display/mask_blit.h"
#include "display/scan/polygon_fill.h"
#include "display/scan/round_shapes.h"
#include "display/scan/thick_arc.h"
#include "display/scan/vertex_ring.h"
#include "display/view_picture.h"
#include "display/viewport.h"
#include "platform/core/drawing_context.h"
#include "platform/core/surface.h"
#include "tests/formats/load_fixture.h"

namespace painttest {

using namespace engine;
using namespace display;

// Internal units per inch of an inch job.
inline constexpr double kUnitsPerInch = 1000000.0;

class PaintTest : public loadtest::LoadTest {
  protected:
    void ResetModules() override { ResetDisplayModules(); }

    // A w x h picture at the given pixels per inch (both axes), zoom 1,
    // centred on (cx, cy), on a black background.
    void SetUpPicture(std::int32_t w, std::int32_t h, double pixelsPerInch, std::int32_t cx = 0,
                      std::int32_t cy = 0) {
        surface = std::make_unique<platform::Surface>(w, h, 0);
        dc = std::make_unique<platform::DrawingContext>(*surface);
        ASSERT_TRUE(AllocateMasks(64));
        gPixelsPerMm = PointD{pixelsPerInch / 25.4, pixelsPerInch / 25.4};
        ResizeDrawingArea(w, h, 0);
        gViewCentre = Point{cx, cy};
        UpdateBaseScale();
        SetZoom(1.0);
        UpdateVisibleWindow();
    }

    // The picture painted again from the background.
    std::uint64_t Paint() { return PaintViewPicture(*dc); }

    // The picture painted in bands of bandRows rows, put together in a
    // surface of the picture's size.
    platform::Surface PaintInBands(std::int32_t bandRows) {
        platform::Surface whole(surface->Width(), surface->Height(), 0x123456);
        std::int32_t top = 0;
        const bool completed = PaintViewPictureInBands(
            bandRows, [&](const platform::Surface& band, std::int32_t rows) {
                EXPECT_EQ(band.Width(), whole.Width());
                for (std::int32_t y = 0; y < rows && top + y < whole.Height(); ++y) {
                    std::copy(band.Row(y), band.Row(y) + band.Width(), whole.Row(top + y));
                }
                top += rows;
                return true;
            });
        EXPECT_TRUE(completed);
        EXPECT_EQ(top, whole.Height());
        return whole;
    }

    platform::Colour At(std::int32_t x, std::int32_t y) const { return surface->Pixel(x, y); }

    // Pixels of the picture that differ from the background.
    std::int64_t InkCount() const {
        std::int64_t n = 0;
        for (platform::Colour c : surface->Pixels()) n += c != 0 ? 1 : 0;
        return n;
    }

    std::unique_ptr<platform::Surface> surface;
    std::unique_ptr<platform::DrawingContext> dc;
};

}  // namespace painttest
