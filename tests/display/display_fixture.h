#pragma once
// A clean job and a clean display for the display suites: the job modules and
// the recording shell of the walker fixture, every display module reset, and
// helpers that set up a view of a given size and scale over a surface.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "display/display_hooks.h"
#include "display/drawing_area.h"
#include "display/frame_marking.h"
#include "display/mask_blit.h"
#include "display/mask_buffer.h"
#include "display/span_writers.h"
#include "display/view_dc.h"
#include "display/viewport.h"
#include "engine/core/hook.h"
#include "platform/core/drawing_context.h"
#include "platform/core/surface.h"
#include "tests/engine/job/apply_fixture.h"

namespace displaytest {

using namespace engine;
using namespace display;

class DisplayTest : public applytest::JobTest {
  protected:
    void ResetModules() override { ResetDisplayModules(); }

    // A w x h drawing area centred on (cx, cy) at zoom 1, with pixelsPerUnit
    // screen pixels per internal unit on both axes (an inch job).
    static void SetUpView(std::int32_t w, std::int32_t h, double pixelsPerUnit, std::int32_t cx = 0,
                          std::int32_t cy = 0) {
        constexpr double kInchUnitsPerMm = 39370.07874015748;
        gPixelsPerMm = PointD{pixelsPerUnit * kInchUnitsPerMm, pixelsPerUnit * kInchUnitsPerMm};
        ResizeDrawingArea(w, h, 0);
        gViewCentre = Point{cx, cy};
        UpdateBaseScale();
        SetZoom(1.0);
    }

    // A surface of w x h pixels in the background colour with a context on
    // it, painted into through BeginViewPaint (which sizes the drawing area).
    void BeginSurfacePaint(std::int32_t w, std::int32_t h) {
        surface = std::make_unique<platform::Surface>(w, h, 0x000000);
        dc = std::make_unique<platform::DrawingContext>(*surface);
        ASSERT_TRUE(AllocateMasks(64));
        BeginViewPaint(dc.get(), true);
    }

    // Pixels x1..x2 of rows y1..y2 into the layer mask.
    static void MaskRect(std::int32_t x1, std::int32_t x2, std::int32_t y1, std::int32_t y2) {
        for (std::int32_t y = y1; y <= y2; ++y) gLayerMask.SetSpan(y, x1, x2);
    }

    std::unique_ptr<platform::Surface> surface;
    std::unique_ptr<platform::DrawingContext> dc;
};

}  // namespace displaytest
