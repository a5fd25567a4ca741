#include "display/scan/round_shapes.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "display/scan/ellipse_walk.h"
#include "display/scan/thick_arc.h"
#include "display/span_writers.h"
#include "engine/core/view_state.h"

namespace display {

namespace {

struct EllipseSlot {
    std::int32_t rx = 0;
    std::int32_t ry = 0;
    std::int32_t max = 0;

    void Set(std::int32_t x, std::int32_t y) {
        rx = std::max(x, 0);
        ry = std::max(y, 0);
        max = std::max(rx, ry);
    }
    bool IsWide() const { return max > kNarrowEllipseLimit; }
};

constinit thread_local EllipseSlot gOuter;  // slot 0
constinit thread_local EllipseSlot gHole;   // slot 1

// The half-widths of rows ry .. 1 of the narrow outer ellipse, as its walk
// from the top ends them (index: the row's distance from the centre). Pads
// and pens repeat a few radii, so the walk runs once per radius.
struct RowTable {
    std::int32_t rx = -1;
    std::int32_t ry = -1;
    std::vector<std::int64_t> halves;

    void Make(std::int32_t x, std::int32_t y) {
        if (x != rx || y != ry) Build(x, y);
    }

    [[gnu::noinline]] void Build(std::int32_t x, std::int32_t y) {
        EllipseWalk<std::int64_t> walk;
        walk.SetRadii(x, y);
        walk.Start(0, y);
        halves.assign(static_cast<std::size_t>(y) + 1, 0);
        while (walk.y >= 1) {
            const std::int64_t row = walk.y;
            halves[static_cast<std::size_t>(row)] = walk.EndRow();
        }
        rx = x;
        ry = y;
    }
};
constinit thread_local RowTable gOuterRows;

// The rows of a RowTable read like a walk from the top.
struct TableWalk {
    const std::int64_t* halves;
    std::int64_t y;
    std::int64_t EndRow() { return halves[y--]; }
};

// The hole walk: valid for rows visited in order of decreasing distance from
// the hole centre since the last BeginHoleRows.
constinit thread_local EllipseWalk<std::int64_t> gHoleWalk;
constinit thread_local EllipseWalk<WideInt> gWideHoleWalk;
constinit thread_local std::int64_t gHoleHalf = 0;  // half-width found for the last row walked
constinit thread_local engine::Point gHoleCentre;

// Half-widths of the outer row being emitted and of the row emitted before it
// (read by the outline stage).
constinit thread_local std::int64_t gRowHalf = 0;
constinit thread_local std::int64_t gPrevRowHalf = 0;

std::int64_t ClientWidth() { return engine::gClientSize.x; }
std::int64_t ClientHeight() { return engine::gClientSize.y; }

// The farthest row distance from cy that can be visible.
std::int64_t FarthestVisibleRow(std::int64_t cy) { return std::max(ClientHeight() - cy, cy); }

// Emits the rows of the walk from its current row down to row 1 as row pairs
// about (cx, cy), cut to columns L..R and to the rows the spans can reach,
// each span through emit(y, x1, x2). False when the rows left those rows (no
// later row can be reached).
template <typename Walk, typename Emit>
bool EmitWalkRows(Walk& walk, std::int64_t cx, std::int64_t cy, std::int64_t left,
                  std::int64_t right, int part, const RowSpan& rows, Emit&& emit) {
    while (walk.y >= 1) {
        const std::int64_t y = walk.y;
        const std::int64_t k = walk.EndRow();
        gPrevRowHalf = gRowHalf;
        gRowHalf = k;
        if (cx - k > right || cx + k < left) continue;
        if (cy - y > rows.last || cy + y < rows.first) return false;
        const auto x1 = static_cast<std::int32_t>(std::max(cx - k, left));
        const auto x2 = static_cast<std::int32_t>(std::min(cx + k, right));
        if (cy - y >= rows.first && part != kLowerHalf)
            emit(static_cast<std::int32_t>(cy - y), x1, x2);
        if (cy + y <= rows.last && part != kUpperHalf)
            emit(static_cast<std::int32_t>(cy + y), x1, x2);
    }
    return true;
}

// Where the ellipse's spans end up: straight in the layer mask (no hole, the
// default filter), cut around the narrow hole and then straight in the layer
// mask, or through gSpanSink.
enum class EllipseRoute { kLayerMask, kHoleInLayerMask, kSpanSink };

// The route, and the rows the spans can reach: those of the final writer when
// gSpanSink is that writer or one of the hole stages with a filter of this
// module's, else the drawing area's.
EllipseRoute ChooseEllipseRoute(RowSpan& rows) {
    const SpanSink sink = gSpanSink;
    const bool stage = sink == NoHoleStage || sink == HoleWalkStage || sink == WideHoleWalkStage ||
                       sink == RingOutlineStage;
    const bool knownFilter =
        gHoleSpanFilter == CutSpanAroundHole || gHoleSpanFilter == ArcQuadrantFilter;
    rows = WritableRows(stage && knownFilter ? gBaseSpanSink : sink);
    if (sink == LayerMaskSpan) return EllipseRoute::kLayerMask;
    if (gHoleSpanFilter != CutSpanAroundHole || gBaseSpanSink != LayerMaskSpan)
        return EllipseRoute::kSpanSink;
    if (sink == NoHoleStage) return EllipseRoute::kLayerMask;
    return sink == HoleWalkStage ? EllipseRoute::kHoleInLayerMask : EllipseRoute::kSpanSink;
}

// Starts a walk of the slot's ellipse centred on row cy: at the top for
// narrow ellipses, at the farthest visible row for wide ones. Returns x0.
template <typename T>
std::int64_t StartWalk(EllipseWalk<T>& walk, const EllipseSlot& slot, std::int64_t cy) {
    walk.SetRadii(slot.rx, slot.ry);
    if (slot.IsWide()) {
        const std::int64_t d0 = FarthestVisibleRow(cy);
        if (d0 < slot.ry) {
            const std::int64_t x0 = WideWalkStartX(slot.rx, slot.ry, d0);
            walk.Start(x0, d0);
            return x0;
        }
    }
    walk.Start(0, slot.ry);
    return 0;
}

template <typename T>
std::int64_t HoleHalfWidthAt(EllipseWalk<T>& walk, std::int64_t d) {
    while (walk.y >= d && walk.y >= 1) gHoleHalf = walk.EndRow();
    return gHoleHalf;
}

// The span less the pixels strictly between cx - h and cx + h (cx the hole
// centre), each part left through write(y, x1, x2).
template <typename Write>
void CutAroundHole(std::int32_t y, std::int32_t x1, std::int32_t x2, std::int32_t h,
                   Write&& write) {
    const std::int64_t inner = std::int64_t(gHoleCentre.x) - h;  // last pixel kept on the left
    const std::int64_t outer = std::int64_t(gHoleCentre.x) + h;  // first pixel kept on the right
    if (h < 1 || x2 <= inner || outer <= x1) {
        write(y, x1, x2);
        return;
    }
    if (x1 <= inner) write(y, x1, static_cast<std::int32_t>(inner));
    if (outer <= x2) write(y, static_cast<std::int32_t>(outer), x2);
}

// The hole's h for row y (the half-width plus 1, so the hole's own pixels go).
template <typename T>
std::int32_t HoleWalkH(EllipseWalk<T>& walk, std::int32_t y) {
    const std::int64_t d = std::abs(std::int64_t(y) - gHoleCentre.y);
    if (d == 0) return gHole.rx + 1;
    if (d > gHole.ry || gHole.max == 0) return -1;
    return static_cast<std::int32_t>(HoleHalfWidthAt(walk, d) + 1);
}

}  // namespace

constinit thread_local HoleSpanFilter gHoleSpanFilter = CutSpanAroundHole;

void SetEllipse(std::int32_t rx, std::int32_t ry) { gOuter.Set(rx, ry); }

void SetHoleEllipse(std::int32_t rx, std::int32_t ry) {
    gHole.Set(rx, ry);
    if (gHole.max == 0)
        gSpanSink = NoHoleStage;
    else if (gHole.rx < gOuter.rx && gHole.ry < gOuter.ry)
        gSpanSink = gHole.IsWide() ? WideHoleWalkStage : HoleWalkStage;
    else
        gSpanSink = RingOutlineStage;
}

bool BeginHoleRows(std::int32_t cx, std::int32_t cy) {
    gHoleCentre = {cx, cy};
    if (!gHole.IsWide()) {
        gHoleHalf = StartWalk(gHoleWalk, gHole, cy);
        return true;
    }
    const std::int64_t x0 = StartWalk(gWideHoleWalk, gHole, cy);
    gHoleHalf = x0;
    return !(std::int64_t(cx) + x0 > ClientWidth() && cx < x0);
}

void BeginEllipseOutline(std::int32_t cx, std::int32_t cy) {
    gHoleCentre = {cx, cy};
    gSpanSink = RingOutlineStage;
}

namespace {

template <typename Emit>
void RasteriseEllipseRows(std::int64_t cx, std::int64_t cy, std::int64_t left, std::int64_t right,
                          int part, const RowSpan& rows, Emit&& emit) {
    gRowHalf = 0;
    gPrevRowHalf = 0;
    bool visible;
    if (gOuter.IsWide()) {
        EllipseWalk<WideInt> walk;
        StartWalk(walk, gOuter, cy);
        visible = EmitWalkRows(walk, cx, cy, left, right, part, rows, emit);
    } else {
        gOuterRows.Make(gOuter.rx, gOuter.ry);
        TableWalk walk{gOuterRows.halves.data(), gOuter.ry};
        visible = EmitWalkRows(walk, cx, cy, left, right, part, rows, emit);
    }
    if (!visible) return;

    const std::int64_t rx = gOuter.rx;
    gPrevRowHalf = gRowHalf;
    gRowHalf = rx;
    if (cx - rx > right || cx + rx < left || cy < rows.first || cy > rows.last) return;
    emit(static_cast<std::int32_t>(cy), static_cast<std::int32_t>(std::max(cx - rx, left)),
         static_cast<std::int32_t>(std::min(cx + rx, right)));
}

}  // namespace

void RasteriseEllipse(std::int32_t cx, std::int32_t cy, int part) {
    const std::int64_t w = ClientWidth();
    const std::int64_t rx = gOuter.rx;
    if (cx < -rx || cx - rx > w) return;
    std::int64_t left = 0, right = w;
    if (part == kRightHalf && cx > 0) left = std::min<std::int64_t>(cx, w);
    if (part == kLeftHalf && cx < w) right = std::max<std::int64_t>(cx, 0);

    RowSpan rows;
    const EllipseRoute route = ChooseEllipseRoute(rows);
    MaskBuffer& mask = gLayerMask;
    const auto write = [&mask](std::int32_t y, std::int32_t x1, std::int32_t x2) {
        mask.SetHeldSpan(y, x1, x2);
    };
    if (route == EllipseRoute::kLayerMask) {
        RasteriseEllipseRows(cx, cy, left, right, part, rows, write);
    } else if (route == EllipseRoute::kHoleInLayerMask) {
        RasteriseEllipseRows(cx, cy, left, right, part, rows,
                             [&write](std::int32_t y, std::int32_t x1, std::int32_t x2) {
                                 CutAroundHole(y, x1, x2, HoleWalkH(gHoleWalk, y), write);
                             });
    } else {
        RasteriseEllipseRows(
            cx, cy, left, right, part, rows,
            [](std::int32_t y, std::int32_t x1, std::int32_t x2) { EmitSpan(y, x1, x2); });
    }
}

void CutSpanAroundHole(std::int32_t y, std::int32_t x1, std::int32_t x2, std::int32_t h) {
    CutAroundHole(y, x1, x2, h, [](std::int32_t y, std::int32_t x1, std::int32_t x2) {
        EmitBaseSpan(y, x1, x2);
    });
}

void NoHoleStage(std::int32_t y, std::int32_t x1, std::int32_t x2) {
    gHoleSpanFilter(y, x1, x2, -1);
}

void HoleWalkStage(std::int32_t y, std::int32_t x1, std::int32_t x2) {
    gHoleSpanFilter(y, x1, x2, HoleWalkH(gHoleWalk, y));
}

void WideHoleWalkStage(std::int32_t y, std::int32_t x1, std::int32_t x2) {
    gHoleSpanFilter(y, x1, x2, HoleWalkH(gWideHoleWalk, y));
}

void RingOutlineStage(std::int32_t y, std::int32_t x1, std::int32_t x2) {
    const std::int64_t h = gPrevRowHalf == 0 ? 0 : std::min(gPrevRowHalf + 1, gRowHalf);
    gHoleSpanFilter(y, x1, x2, static_cast<std::int32_t>(h));
}

engine::Point HoleCentre() { return gHoleCentre; }

engine::Point EllipseRadii() { return {gOuter.rx, gOuter.ry}; }

void ResetRoundShapeState() {
    gOuter = {};
    gOuterRows = {};
    gHole = {};
    gHoleWalk = {};
    gWideHoleWalk = {};
    gHoleHalf = 0;
    gHoleCentre = {};
    gRowHalf = 0;
    gPrevRowHalf = 0;
    gHoleSpanFilter = CutSpanAroundHole;
}

}  // namespace display
