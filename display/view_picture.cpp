#include "display/view_picture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "display/drawing_area.h"
#include "display/drawing_lock.h"
#include "display/layer_painter.h"
#include "display/paint_threads.h"
#include "display/span_writers.h"
#include "display/view_dc.h"
#include "display/viewport.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/geometry/transform.h"
#include "engine/job/block_index.h"

namespace display {

namespace {

// Rows beyond a band whose elements are still painted with it: more than any
// rounding between an element's extent in the world and its pixels.
constexpr std::int32_t kBandMarginRows = 4;

// The visible window cut to the world rows of the band and its margins, so
// that the enumerator culls every block and element the band cannot show.
engine::Segment BandWindow(const engine::Segment& visible, std::int32_t top, std::int32_t rows) {
    const std::int32_t upper = ScreenToWorld(0, top - kBandMarginRows).y;
    const std::int32_t lower = ScreenToWorld(0, top + rows + kBandMarginRows).y;
    engine::Segment band = visible;
    band.y1 = std::max(visible.y1, std::min(lower, upper));
    band.y2 = std::min(visible.y2, std::max(lower, upper));
    return band.y1 <= band.y2 ? band : visible;
}

// One band of the area into surface (made the band's size), on a painting
// thread: its state set for the band from the calling thread's inputs, then
// painted as PaintViewPicture paints the area.
std::uint64_t PaintBandOnThisThread(const BandPaintInputs& inputs, const PaintBand& band,
                                    platform::Surface& surface) {
    const engine::Point size = gDrawingAreaSize;
    if (surface.Width() != size.x || surface.Height() != band.rows)
        surface.Resize(size.x, band.rows);
    engine::gClientSize = inputs.clientSize;
    engine::SetPointTransform(inputs.pointTransform);
    gPaintBand = band;
    gLayerMask.SetSize(size.x, band.rows);
    gLayerMask.firstRow = band.top;
    platform::DrawingContext dc(surface);
    if (!EnsureMaskFits(gLayerMask)) {
        dc.FillRect(0, 0, surface.Width(), surface.Height(), engine::gOptions.gColorPalette()[0]);
        return 0;
    }
    engine::gVisibleWindow = BandWindow(inputs.visible, band.top, band.rows);
    BeginViewPaint(&dc, true);
    UseLayerMaskSpans();
    const std::uint64_t used = PaintAllLayers();
    gViewDC = nullptr;
    return used;
}

// The bands on the painting threads, each handed to take on its thread.
std::uint64_t PaintBandsThen(
    const std::vector<PaintBand>& bands,
    const std::function<void(std::size_t, const platform::Surface&)>& take) {
    const BandPaintInputs inputs = CurrentBandPaintInputs();
    // Every band clears its own user abort; this one is the calling thread's.
    engine::ClearUserAbort();
    return PaintBandsOnThreads(
        bands,
        [&inputs](const PaintBand& band, platform::Surface& surface) {
            return PaintBandOnThisThread(inputs, band, surface);
        },
        take);
}

// The bands on the painting threads, each copied into rows of target from
// picture row firstRow on.
std::uint64_t PaintBandsInto(platform::Surface& target, std::int32_t firstRow,
                             const std::vector<PaintBand>& bands) {
    return PaintBandsThen(bands, [&](std::size_t i, const platform::Surface& surface) {
        const PaintBand& band = bands[i];
        for (std::int32_t y = 0; y < band.rows; ++y) {
            std::copy(surface.Row(y), surface.Row(y) + surface.Width(),
                      target.Row(band.top - firstRow + y));
        }
    });
}

}  // namespace

std::uint64_t PaintViewPicture(platform::DrawingContext& dc,
                               const std::function<void()>& overlays) {
    if (engine::gDrawingSuspend != 0) {
        engine::gRedrawPending = 1;
        return 0;
    }
    struct PaintContextScope {
        ~PaintContextScope() { gViewDC = nullptr; }
    };
    DrawingLock lock;
    PaintContextScope context;
    // The whole area on threads: each band erases its own rows.
    const bool threaded = gPaintBand.rows == 0 && PaintsOnThreads(dc.Width(), dc.Height());
    BeginViewPaint(&dc, !threaded);
    engine::gRedrawPending = 0;
    // Built here, before any band starts, and only read by the bands; a
    // picture painted in bands refreshes them once for all its bands.
    if (gPaintBand.rows == 0) engine::RefreshBlockIndexes();
    UseLayerMaskSpans();
    std::uint64_t used = 0;
    if (!threaded) {
        used = PaintAllLayers();
    } else {
        // One band per thread: every band looks at every block of the job, so
        // more bands would cost more than the balance they bring.
        const std::int32_t threads = PaintThreadCount();
        const std::int32_t rows =
            std::max(kMinThreadedRows / 2, (dc.Height() + threads - 1) / threads);
        used = PaintBandsInto(dc.Target(), 0, CutIntoBands(0, dc.Height(), rows));
    }
    if (overlays) {
        // A band painted on this thread let go of the context.
        gViewDC = &dc;
        PrepareXorPen();
        overlays();
    }
    return used;
}

bool PaintViewPictureInBands(std::int32_t bandRows, const BandSink& sink) {
    return PaintAreaInBands(
        bandRows, [](platform::DrawingContext& dc) { PaintViewPicture(dc); }, sink);
}

bool PaintViewPictureOnThreads(std::int32_t bandRows, const ThreadBandSink& take) {
    const engine::Point size = gDrawingAreaSize;
    if (size.x <= 0 || size.y <= 0) return true;
    const std::vector<PaintBand> bands = CutIntoBands(0, size.y, std::clamp(bandRows, 1, size.y));
    std::atomic<bool> taken{true};
    const auto hand = [&](std::size_t i, const platform::Surface& surface) {
        if (!take(bands[i], surface)) taken.store(false, std::memory_order_relaxed);
    };
    if (engine::gDrawingSuspend != 0) {
        // Nothing is painted while the lock is held: blank bands, as one
        // thread hands them.
        engine::gRedrawPending = 1;
        platform::Surface blank;
        for (std::size_t i = 0; i < bands.size(); ++i) {
            blank.Resize(size.x, bands[i].rows);
            hand(i, blank);
        }
        return taken.load();
    }
    DrawingLock lock;
    engine::gRedrawPending = 0;
    engine::RefreshBlockIndexes();
    PaintBandsThen(bands, hand);
    return taken.load();
}

bool PaintAreaInBands(std::int32_t bandRows,
                      const std::function<void(platform::DrawingContext& dc)>& paint,
                      const BandSink& sink) {
    const engine::Point size = gDrawingAreaSize;
    if (size.x <= 0 || size.y <= 0) return true;
    bandRows = std::clamp(bandRows, 1, size.y);
    const engine::Segment visible = engine::gVisibleWindow;
    // The area, its mask and its window as they were, whatever ends the run.
    struct Restore {
        engine::Point size;
        engine::Segment visible;
        ~Restore() {
            gPaintBand = PaintBand{};
            gLayerMask.firstRow = 0;
            gLayerMask.SetSize(size.x, size.y);
            engine::gVisibleWindow = visible;
        }
    } restore{size, visible};
    // On one thread: each band's own surface and mask on every thread would
    // add to the memory that painting in bands keeps small.
    engine::RefreshBlockIndexes();
    platform::Surface band(size.x, bandRows);
    bool completed = true;
    for (std::int32_t top = 0; top < size.y && completed; top += bandRows) {
        const std::int32_t rows = std::min(bandRows, size.y - top);
        if (rows != band.Height()) band.Resize(size.x, rows);
        gPaintBand = PaintBand{top, rows};
        gLayerMask.SetSize(size.x, rows);
        gLayerMask.firstRow = top;
        engine::gVisibleWindow = BandWindow(visible, top, rows);
        platform::DrawingContext dc(band);
        paint(dc);
        completed = sink(band, rows);
    }
    return completed;
}

bool ShowWorldWindow(const engine::Segment& window) {
    const double w = static_cast<double>(window.x2) - window.x1;
    const double h = static_cast<double>(window.y2) - window.y1;
    const engine::Point size = engine::gClientSize;
    if (!(w > 0.0) || !(h > 0.0) || size.x <= 0 || size.y <= 0) return false;
    EnsureBaseScale();
    if (!(gBaseScale.x > 0.0) || !(gBaseScale.y > 0.0)) return false;
    const double s = std::min(size.x / w, size.y / h);
    // Pixel c of the client centre shows the world centre; its middle lies
    // half a pixel beyond c.
    const double midX = (static_cast<double>(window.x1) + window.x2) / 2.0;
    const double midY = (static_cast<double>(window.y1) + window.y2) / 2.0;
    const double cx = midX + (gClientCentre.x + 0.5 - size.x / 2.0) / s;
    const double cy = midY - (gClientCentre.y + 0.5 - size.y / 2.0) / s;
    if (!(std::fabs(cx) <= 2147483647.0) || !(std::fabs(cy) <= 2147483647.0)) return false;
    return SetZoomAndCentre(s / gBaseScale.x, static_cast<std::int32_t>(std::nearbyint(cx)),
                            static_cast<std::int32_t>(std::nearbyint(cy)));
}

}  // namespace display
