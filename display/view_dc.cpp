// The view's drawing context and the drawing helpers on it.
#include "display/view_dc.h"

#include "display/drawing_area.h"
#include "display/mask_blit.h"
#include "display/mask_buffer.h"
#include "display/viewport.h"
#include "engine/core/program_options.h"

namespace display {

// Each thread has its own context pointer, while gCrossPenIndex below is shared by all threads.
constinit thread_local platform::DrawingContext* gViewDC = nullptr;
std::uint8_t gCrossPenIndex = 0;

engine::Hook<platform::DrawingContext*()> ViewContextHook("ViewContext",
                                                          []() -> platform::DrawingContext* {
                                                              return nullptr;
                                                          });

engine::Hook<void()> ViewDrawnHook("ViewDrawn", [] {});

// BeginViewPaint, which clears the layer mask, runs only when a context is newly taken; one
// already in place keeps its mask. gViewDC may still be null afterwards, so callers test it again.
// ViewDrawnHook is called either way.
void EnsureViewDC() {
    if (gViewDC == nullptr) {
        if (platform::DrawingContext* dc = ViewContextHook()) BeginViewPaint(dc, false);
    }
    ViewDrawnHook();
}

// Only the pointer is dropped; the context itself is not destroyed.
void ReleaseViewDC() { gViewDC = nullptr; }

void BeginViewPaint(platform::DrawingContext* dc, bool erase) {
    gDirectBlit = 1;
    gDrawColor = engine::gOptions.gColorPalette()[0];
    if (erase) ReleaseViewDC();
    gViewDC = dc;
    // Cleared before the null test, so even a paint without a context starts with an empty mask.
    gLayerMask.Clear();
    if (dc == nullptr) return;
    const engine::Point size{dc->Width(), dc->Height()};
    // A band's context is only as high as the band. With a drawing area of 800 by 600 and a band
    // of 100 rows, 800 by 100 is the expected size and must not trigger a resize.
    const engine::Point expected =
        gPaintBand.rows > 0 ? engine::Point{gDrawingAreaSize.x, gPaintBand.rows} : gDrawingAreaSize;
    if (size != expected) {
        ResizeDrawingArea(size.x, size.y, 0);
        // The rows the old size did not cover may hold pixels of an earlier,
        // larger use of the array.
        gLayerMask.Clear();
        UpdateVisibleWindow();
        UpdateCursorPixel();
    }
    if (erase) dc->FillRect(0, 0, dc->Width(), dc->Height(), gDrawColor);
    PrepareXorPen();
    dc->SetTextColour(gDrawColor);
}

void BeginErasedViewPaint() {
    if (platform::DrawingContext* dc = ViewContextHook()) BeginViewPaint(dc, true);
}

void PrepareXorPen() {
    if (gViewDC == nullptr) return;
    gViewDC->SetPenMode(platform::PenMode::Xor);
    // The mask with 1 keeps the index inside the two-entry colour table.
    gViewDC->SetPen(kCrossPenColours[gCrossPenIndex & 1]);
}

void GridDot(std::int32_t x, std::int32_t y) {
    EnsureViewDC();
    if (gViewDC != nullptr) gViewDC->SetPixel(x, y, kGridDotColour);
}

void CrossLines(std::int32_t x, std::int32_t y, const engine::Segment& clip) {
    EnsureViewDC();
    if (gViewDC == nullptr) return;
    gViewDC->MoveTo(clip.x1, y);
    gViewDC->LineTo(clip.x2 + 1, y);
    gViewDC->MoveTo(x, clip.y1);
    gViewDC->LineTo(x, clip.y2 + 1);
}

void DrawCurrentLine() {
    if (gViewDC == nullptr) return;
    gViewDC->MoveTo(gLinePixels.x1, gLinePixels.y1);
    gViewDC->LineTo(gLinePixels.x2, gLinePixels.y2);
}

// Clipping comes first, so an invisible line neither takes a context nor calls ViewDrawnHook.
// DrawCurrentLine takes no context itself, hence EnsureViewDC before it.
void DrawClippedCurrentLine() {
    if (!ClipSegmentToScreen()) return;
    EnsureViewDC();
    DrawCurrentLine();
}

}  // namespace display
