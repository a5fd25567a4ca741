/*
 * Gathers the pads, traces and arcs near a polygon and tells the row filler which x interval of a
 * row each one blocks. Collect walks the visible elements: a filter first works out the size class
 * of a block, then the callbacks turn each element into the fill frame and keep it if its grown
 * box overlaps the polygon's frame. The callbacks take no arguments, so they share their target,
 * frame and current size through file-level variables. The result is sorted by low y, and
 * AddRowEvents then moves through it as the rows climb.
 */
#include "engine/fill/fill_obstacles.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/apertures/aperture_table.h"
#include "engine/core/numeric.h"
#include "engine/core/program_options.h"
#include "engine/fill/fill_state.h"
#include "engine/geometry/arc.h"
#include "engine/geometry/line.h"
#include "engine/geometry/transform.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_database.h"

namespace engine {

namespace {

// Diagonal of a square with side 1.
constexpr double kSquareRootOfTwo = 1.4142135623730951;

// Set only while Collect walks the elements; the filter and the callbacks write through it, so one
// collection must end before another starts.
FillObstacles* gCollecting = nullptr;
Segment gCollectFrame;
// Index of the current block's size class. ComputeObstacleSize sets it and AddObstacle reads it,
// so the filter has to accept a block before its elements are visited.
uint16_t gBlockSize = 0;

// The sum is made in 64 bits and then limited, so a huge aperture or clearance cannot wrap to a
// small or negative size.
int32_t ClampedSum(int64_t a, int64_t b) { return ClampToInt32(a + b); }

uint16_t FindOrAddSize(std::vector<FillSizeEntry>& sizes, const FillSizeEntry& e) {
    // Searches from the newest entry back, and a match shares its index instead of adding a
    // duplicate.
    for (std::size_t i = sizes.size(); i-- > 0;) {
        const FillSizeEntry& s = sizes[i];
        if (s.halfWidth == e.halfWidth && s.halfHeight == e.halfHeight && s.kind == e.kind &&
            s.shape == e.shape) {
            return static_cast<uint16_t>(i);
        }
    }
    sizes.push_back(e);
    return static_cast<uint16_t>(sizes.size() - 1);
}

// The size class of a block's aperture; false for outline apertures and polygons.
bool ComputeObstacleSize(ElementBlock* block) {
    if (block->kind > kArcKind || !IsApertureSlot(block->aperture)) return false;
    const ApertureShape& shape = gApertureSlots[block->aperture].shape;
    if (shape.type == kPolygonOutlineShape) return false;
    const ApertureExtent ext = shape.Extent();
    // Rows are centre lines of traces, so half the fill width is added to the wanted gap.
    const int64_t clearance = int64_t{gFill.halfWidth} + gOptions.gFillObstacleClearance();
    FillSizeEntry e;
    e.kind = block->kind == kPadKind ? 0 : 1;
    if (e.kind == 1) {
        // Only the aperture's width counts for traces and arcs, and both halves get the same
        // value; RowObstacleInterval uses it as the distance from the centre line.
        const Point half = HalfExtent(static_cast<uint32_t>(std::max(ext.width, 0)), 0);
        e.halfWidth = e.halfHeight = ClampedSum(half.x, clearance);
        e.shape = shape.type == kSquareShape ? kObstacleRectangle : kObstacleRound;
        gBlockSize = FindOrAddSize(gCollecting->sizes, e);
        return true;
    }
    double w = std::max(ext.width, 0), h = std::max(ext.height, 0);
    uint8_t cls = kObstacleRectangle;
    // Values 0 to 3 are handled as quarter turns. Above that the angle is free, and a pad is
    // replaced by a circle: a rectangle of 300 by 400 gets the diameter 500, its diagonal, so its
    // corners stay covered at any angle.
    const bool anyAngle = gFillRotated && gRotationQuarterTurns > 3;
    if (anyAngle) {
        cls = kObstacleRound;
        if (shape.type == kSquareShape) {
            w = std::nearbyint(w * kSquareRootOfTwo);
        } else if (shape.type == kRectangleShape || shape.type == kRoundedRectangleShape) {
            w = std::nearbyint(std::hypot(w, h));
        } else {
            w = std::max(w, h);
        }
        h = w;
    } else {
        switch (shape.type) {
            case kRoundShape:
            case kThermalShape:
            case kNcToolShape:
                cls = kObstacleRound;
                h = w;
                break;
            case kRectangleShape:
            case kCustomShape:
            case kRoundedRectangleShape:
                cls = kObstacleRectangle;
                break;
            case kObroundShape:
            case kDrawnObroundShape:
                // An obround with equal sides has no straight part and is simply a circle.
                if (w == h) {
                    cls = kObstacleRound;
                } else {
                    cls = w > h ? kObstacleObroundX : kObstacleObroundY;
                }
                break;
            default:
                cls = kObstacleRectangle;
                h = w;
                break;
        }
        // An odd number of quarter turns exchanges the sides: an obround of 200 by 100 becomes 100
        // by 200, and its class has to change with it.
        if (gFillRotated && (gRotationQuarterTurns & 1) && w != h) {
            std::swap(w, h);
            if (cls == kObstacleObroundX) {
                cls = kObstacleObroundY;
            } else if (cls == kObstacleObroundY) {
                cls = kObstacleObroundX;
            }
        }
    }
    // Converting a double beyond the uint32_t range is undefined, so the sides are limited to 4e9
    // first.
    const Point half = HalfExtent(static_cast<uint32_t>(std::min(w, 4e9)),
                                  static_cast<uint32_t>(std::min(h, 4e9)));
    e.halfWidth = ClampedSum(half.x, clearance);
    e.halfHeight = ClampedSum(half.y, clearance);
    e.shape = cls;
    gBlockSize = FindOrAddSize(gCollecting->sizes, e);
    return true;
}

Point ToFillFrame(Point p) {
    // Uses the rotation that was applied to the polygons, so elements and polygon edges can be
    // compared in one frame.
    if (gFillRotated) gRotateTransform(p);
    return p;
}

void AddObstacle(const Segment& geometry) {
    const FillSizeEntry& size = gCollecting->sizes[gBlockSize];
    Segment box;
    // Only the box is put in order; the stored geometry keeps the ends as they came, and the row
    // test works for either direction.
    box.AssignNormalized(geometry);
    box.Grow(size.halfWidth, size.halfHeight);
    if (!box.Overlaps(gCollectFrame)) return;
    gCollecting->items.push_back(FillObstacle{geometry, box.y1, box.y2, gBlockSize});
}

ApplyAction CollectPad() {
    const auto* pad = static_cast<const PadNode*>(gCursor.node);
    const Point p = ToFillFrame(Point{pad->x, pad->y});
    AddObstacle(Segment{p.x, p.y, p.x, p.y});
    return ApplyAction::Keep;
}

void AddTraceObstacle(const Segment& s) {
    const Point a = ToFillFrame(s.Start()), b = ToFillFrame(s.End());
    AddObstacle(Segment{a.x, a.y, b.x, b.y});
}

ApplyAction CollectTrace() {
    AddTraceObstacle(static_cast<const TraceNode*>(gCursor.node)->segment);
    return ApplyAction::Keep;
}

ApplyAction CollectArc() {
    const ArcRecord& arc = static_cast<const ArcNode*>(gCursor.node)->arc;
    // Each chord becomes an obstacle of its own with the arc's size class, already set for the
    // block.
    ArcToChords(arc, true, FillArcChordAngle(arc), AddTraceObstacle);
    return ApplyAction::Keep;
}

// Starts inverted, so it reads as empty until something is added. Several additions merge into one
// interval without a gap, which is right for the convex shapes used here.
struct RowRange {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void Add(double a, double b) {
        lo = std::min(lo, a);
        hi = std::max(hi, b);
    }
    bool Empty() const { return lo > hi; }
};

// The row's interval inside a circle.
void AddCircle(RowRange& r, double cx, double cy, double radius, double y) {
    const double dy = std::fabs(y - cy);
    if (dy > radius) return;
    const double s = std::sqrt(radius * radius - dy * dy);
    r.Add(cx - s, cx + s);
}

// The row's interval inside a convex polygon (corners in ring order).
void AddConvex(RowRange& r, const double (*c)[2], int n, double y) {
    for (int i = 0; i < n; ++i) {
        const double* p = c[i];
        const double* q = c[(i + 1) % n];
        if (p[1] == y) r.Add(p[0], p[0]);
        // A strict change of sign means the two y values differ, so the division cannot be by
        // zero. Corners exactly on the row were added above, which also covers an edge lying along
        // it.
        if ((p[1] - y) * (q[1] - y) < 0) {
            const double x = p[0] + (y - p[1]) * (q[0] - p[0]) / (q[1] - p[1]);
            r.Add(x, x);
        }
    }
}

}  // namespace

void FillObstacles::Collect(const Segment& frame) {
    items.clear();
    sizes.clear();
    // The row cursor must go back to the start, because the next polygon begins again at its own
    // low y.
    first_ = 0;
    gCollecting = this;
    gCollectFrame = frame;
    ElementCallbacks callbacks;
    callbacks.byKind[kPadKind] = CollectPad;
    callbacks.byKind[kTraceKind] = CollectTrace;
    callbacks.byKind[kArcKind] = CollectArc;
    ApplyToVisibleElementsFiltered(false, callbacks, ComputeObstacleSize);
    gCollecting = nullptr;
    std::stable_sort(items.begin(), items.end(),
                     [](const FillObstacle& a, const FillObstacle& b) { return a.lowY < b.lowY; });
}

bool FillObstacles::RowObstacleInterval(const FillObstacle& o, int32_t y, int32_t& x1,
                                        int32_t& x2) const {
    const FillSizeEntry& size = sizes[o.size];
    const double hw = size.halfWidth, hh = size.halfHeight, yy = y;
    RowRange r;
    const double ax = o.geometry.x1, ay = o.geometry.y1, bx = o.geometry.x2, by = o.geometry.y2;
    if (size.kind == 0) {
        const double dy = std::fabs(yy - ay);
        switch (size.shape) {
            case kObstacleRound:
                AddCircle(r, ax, ay, hw, yy);
                break;
            case kObstacleRectangle:
                if (dy <= hh) r.Add(ax - hw, ax + hw);
                break;
            case kObstacleObroundX:
                // With halves of 150 and 50 the end circles have radius 50 and centres 100 to
                // either side; the merged range fills the stretch between them.
                AddCircle(r, ax - (hw - hh), ay, hh, yy);
                AddCircle(r, ax + (hw - hh), ay, hh, yy);
                break;
            default:  // taller than wide
                if (dy <= hh - hw) {
                    r.Add(ax - hw, ax + hw);
                } else {
                    // Beyond the straight flanks only the nearer end cap counts. With halves of 50
                    // and 150, a row 120 above the centre is 20 from the cap's centre, giving
                    // sqrt(2500 - 400), about 45.8 to each side.
                    AddCircle(r, ax, ay + (yy > ay ? hh - hw : hw - hh), hw, yy);
                }
                break;
        }
    } else {
        const double d = hw;
        const double dx = bx - ax, dyv = by - ay;
        const double len = std::hypot(dx, dyv);
        // A trace without length has no direction to divide by, so it is a circle or an upright
        // square.
        if (len == 0) {
            if (size.shape == kObstacleRound) {
                AddCircle(r, ax, ay, d, yy);
            } else if (std::fabs(yy - ay) <= d) {
                r.Add(ax - d, ax + d);
            }
        } else {
            const double ux = dx / len * d, uy = dyv / len * d;  // along the trace, length d
            const double nx = -uy, ny = ux;                      // across it
            // Square ends reach d beyond the trace, round ends are left to the two circles. For a
            // trace from (0, 0) to (100, 0) with d = 10, row 5 is blocked from -10 to 110 with
            // square ends, and from -9 to 109 after rounding with round ones.
            const double ex = size.shape == kObstacleRound ? 0 : ux,
                         ey = size.shape == kObstacleRound ? 0 : uy;
            const double band[4][2] = {{ax - ex + nx, ay - ey + ny},
                                       {bx + ex + nx, by + ey + ny},
                                       {bx + ex - nx, by + ey - ny},
                                       {ax - ex - nx, ay - ey - ny}};
            AddConvex(r, band, 4, yy);
            if (size.shape == kObstacleRound) {
                AddCircle(r, ax, ay, d, yy);
                AddCircle(r, bx, by, d, yy);
            }
        }
    }
    if (r.Empty()) return false;
    // Rounding goes outwards on both sides so that the clearance is never cut short, and the limit
    // of 4e9 keeps the cast to int64_t in range.
    x1 = ClampToInt32(static_cast<int64_t>(std::floor(std::max(r.lo, -4e9))));
    x2 = ClampToInt32(static_cast<int64_t>(std::ceil(std::min(r.hi, 4e9))));
    return true;
}

void FillObstacles::AddRowEvents(int32_t y, std::vector<FillSpanEvent>& events) const {
    while (first_ < items.size() && items[first_].highY < y) ++first_;
    // The list is sorted by low y, so the first obstacle starting above the row ends the search.
    for (std::size_t i = first_; i < items.size() && items[i].lowY <= y; ++i) {
        const FillObstacle& o = items[i];
        // The cursor stops at the first obstacle still in reach, so shorter ones behind a tall one
        // may already have ended and are skipped here.
        if (o.highY < y) continue;
        int32_t x1 = 0, x2 = 0;
        if (!RowObstacleInterval(o, y, x1, x2)) continue;
        const int32_t owner = static_cast<int32_t>(i);
        events.push_back(FillSpanEvent{x1, owner, kEventObstacleStart, 0});
        events.push_back(FillSpanEvent{x2, owner, kEventObstacleEnd, 0});
    }
}

}  // namespace engine
