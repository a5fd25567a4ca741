#include "display/scan/polygon_fill.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "display/scan/span_clip.h"
#include "display/viewport.h"
#include "engine/core/view_state.h"
#include "engine/polygons/outline.h"
#include "engine/polygons/polygon.h"

namespace display {

namespace {

using engine::Point;

constexpr std::int32_t kCrossingSentinel = 0x7FFFFFFF;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTwoPi = 6.283185307179586;

// The shape of the edge that leaves a vertex.
struct EdgeShape {
    bool arc = false;
    std::int32_t cx = 0, cy = 0;
    double rx = 0.0, ry = 0.0;
};

struct ScanVertex {
    std::int32_t x = 0, y = 0;
    EdgeShape edge;          // the edge leaving the vertex
    std::uint32_t next = 0;  // neighbours in the outline (set by PrepareSweep)
    std::uint32_t prev = 0;
};

// An edge crossing the rows between its ends.
struct ScanEdge {
    double low = 0.0, high = 0.0;  // x range
    double x0 = 0.0, y0 = 0.0;     // upper end, or the arc's centre
    int arc = 0;                   // 0 straight; 1 arc right of its centre; -1 arc left of it
    double ratio = 0.0;            // dx / dy, or rx / ry
    double height = 0.0;           // dy, or the y radius

    std::int32_t CrossingAt(std::int64_t row) const {
        const double t = double(row) + 0.5 - y0;
        double x;
        if (arc == 0) {
            x = x0 + std::nearbyint(t * ratio);
        } else {
            const double below = height + t, above = height - t;
            double offset = 0.0;
            if (below > 0.0 && above > 0.0)
                offset = std::nearbyint(std::sqrt(below * above) * ratio);
            x = arc > 0 ? x0 + offset : x0 - offset;
        }
        x = std::clamp(x, low, high);
        return static_cast<std::int32_t>(x);
    }
};

// One outline's vertices: a range of gVertices.
struct OutlineScanTable {
    std::uint32_t begin = 0;
    std::uint32_t count = 0;
};

// An active edge (its start vertex; its ScanEdge is gEdges[id]) with its
// crossing on the current row.
struct ActiveEdge {
    std::int32_t x = 0;
    std::uint32_t id = 0;
};

// Work arrays of one fill, kept between fills so that a paint allocates only
// when a polygon needs more room than any before it. The vertices of all
// outlines are swept in one order by y, so a polygon with many holes costs
// per row only its active edges.
constinit thread_local std::vector<ScanVertex> gVertices;
constinit thread_local std::vector<std::uint64_t> gOrder;  // every vertex as (y, index), sorted
constinit thread_local std::vector<OutlineScanTable> gTables;
constinit thread_local std::vector<ScanEdge> gEdges;     // per edge, built when it becomes active
constinit thread_local std::vector<ActiveEdge> gActive;  // sorted by crossing after each row
constinit thread_local std::vector<std::int32_t>
    gSlotOfEdge;                                   // per edge: its slot in gActive, or -1
constinit thread_local std::uint32_t gCursor = 0;  // the first vertex of gOrder not yet passed

constinit thread_local std::int32_t gScanRowStep = 1;
constinit thread_local ScanHitCallback gScanCallback = nullptr;

void BeginScan() {
    gVertices.clear();
    gTables.clear();
}

void BeginTable() { gTables.push_back({static_cast<std::uint32_t>(gVertices.size()), 0}); }

void EndTable() {
    OutlineScanTable& t = gTables.back();
    t.count = static_cast<std::uint32_t>(gVertices.size()) - t.begin;
    if (t.count < 2) {  // no edge
        gVertices.resize(t.begin);
        gTables.pop_back();
    }
}

// An arc edge from a to b that does not lie in one quadrant of its centre, or
// goes the long way round, gets its axis points as extra vertices so that
// every arc edge the sweep sees is monotone in x and y (the points also widen
// the rows to scan, when given). counterClockwise: the sense as seen on the
// screen.
void AddArcAxisPoints(const Point& a, const Point& b, const EdgeShape& e, bool counterClockwise,
                      engine::Segment* rows) {
    const double ax = double(a.x) - e.cx, ay = double(a.y) - e.cy;
    const double bx = double(b.x) - e.cx, by = double(b.y) - e.cy;
    auto opposite = [](double u, double v) { return (u < 0 && v > 0) || (u > 0 && v < 0); };
    const double cross = ax * by - ay * bx;  // > 0: b lies clockwise of a on the screen
    const bool shortWay = counterClockwise ? cross < 0 : cross > 0;
    if (!opposite(ax, bx) && !opposite(ay, by) && (shortWay || cross == 0)) return;
    if (e.rx <= 0.0 || e.ry <= 0.0) return;

    // Angles in the circle the ellipse is stretched from; clockwise on the
    // screen is increasing angle (y down).
    const double sense = counterClockwise ? -1.0 : 1.0;
    const double ta = std::atan2(ay / e.ry, ax / e.rx);
    double sweep = std::fmod(sense * (std::atan2(by / e.ry, bx / e.rx) - ta) + 2 * kTwoPi, kTwoPi);
    if (sweep <= 0.0) sweep = kTwoPi;
    struct Axis {
        double offset;
        Point p;
    } axes[4];
    int n = 0;
    const Point points[4] = {{static_cast<std::int32_t>(std::nearbyint(e.cx + e.rx)), e.cy},
                             {e.cx, static_cast<std::int32_t>(std::nearbyint(e.cy + e.ry))},
                             {static_cast<std::int32_t>(std::nearbyint(e.cx - e.rx)), e.cy},
                             {e.cx, static_cast<std::int32_t>(std::nearbyint(e.cy - e.ry))}};
    for (int k = 0; k < 4; ++k) {
        const double offset = std::fmod(sense * (k * kHalfPi - ta) + 2 * kTwoPi, kTwoPi);
        if (offset > 1e-9 && offset < sweep - 1e-9) axes[n++] = {offset, points[k]};
    }
    for (int i = 1; i < n; ++i)  // at most four, in the order the arc meets them
        for (int j = i; j > 0 && axes[j].offset < axes[j - 1].offset; --j)
            std::swap(axes[j], axes[j - 1]);
    for (int i = 0; i < n; ++i) {
        gVertices.push_back({axes[i].p.x, axes[i].p.y, e});
        if (rows) rows->Include(axes[i].p);
    }
}

// The outline's vertices into a new table; arc radii through the two scales
// or in world units.
void AddOutline(const engine::Outline& outline, bool scaleRadii, engine::Segment* rows) {
    if (outline.VertexCount() < 2 || outline.WordCount() == 0) return;
    BeginTable();
    std::uint32_t i = 0;
    do {
        const std::uint32_t next = outline.NextIndex(i);
        const Point p = outline.PointAt(i);
        ScanVertex v{p.x, p.y, {}};
        if (outline.IsArcVertex(i)) {
            const std::int32_t radius = static_cast<std::int32_t>(outline.Word(i + 3));
            v.edge.arc = true;
            v.edge.cx = static_cast<std::int32_t>(outline.Word(i + 1));
            v.edge.cy = static_cast<std::int32_t>(outline.Word(i + 2));
            v.edge.rx = scaleRadii ? WorldLengthToPixelsX(radius) : radius;
            v.edge.ry = scaleRadii ? WorldLengthToPixelsY(radius) : radius;
            gVertices.push_back(v);
            const bool ccw = (outline.Word(i + 4) & engine::kArcFlagCounterClockwise) != 0;
            AddArcAxisPoints(p, outline.PointAt(next), v.edge, ccw, rows);
        } else {
            gVertices.push_back(v);
        }
        i = next;
    } while (i != 0);
    EndTable();
}

void AddRing(const PolygonVertex* ring) {
    BeginTable();
    const PolygonVertex* v = ring;
    do {
        gVertices.push_back({v->x, v->y, {}});
        v = v->next;
    } while (v != ring);
    EndTable();
}

// Links every outline's vertices, sorts all vertices by y and clears the
// active edges.
void PrepareSweep() {
    for (const OutlineScanTable& t : gTables)
        for (std::uint32_t k = 0; k < t.count; ++k) {
            ScanVertex& v = gVertices[t.begin + k];
            v.next = t.begin + (k + 1 < t.count ? k + 1 : 0);
            v.prev = t.begin + (k > 0 ? k - 1 : t.count - 1);
        }
    gOrder.resize(gVertices.size());
    for (std::uint32_t i = 0; i < gOrder.size(); ++i)
        gOrder[i] = (std::uint64_t(std::uint32_t(gVertices[i].y) ^ 0x80000000u) << 32) | i;
    std::sort(gOrder.begin(), gOrder.end());
    gSlotOfEdge.assign(gVertices.size(), -1);
    gEdges.resize(gVertices.size());
    gActive.clear();
    gCursor = 0;
}

ScanEdge MakeScanEdge(const ScanVertex& from, const ScanVertex& to, const ScanVertex& upper,
                      const ScanVertex& lower) {
    ScanEdge e;
    e.low = std::min(from.x, to.x);
    e.high = std::max(from.x, to.x);
    const EdgeShape& shape = from.edge;
    if (shape.arc) {
        e.x0 = shape.cx;
        e.y0 = shape.cy;
        e.arc = (from.x < shape.cx || to.x < shape.cx) ? -1 : 1;
        e.height = shape.ry;
        e.ratio = shape.ry > 0.0 ? shape.rx / shape.ry : 0.0;
    } else {
        e.x0 = upper.x;
        e.y0 = upper.y;
        e.height = double(lower.y) - upper.y;
        e.ratio = (double(lower.x) - upper.x) / e.height;
    }
    return e;
}

// The edge leaving vertex id becomes active at its upper end.
void Activate(std::uint32_t id, bool upperIsStart) {
    if (gSlotOfEdge[id] >= 0) return;
    const ScanVertex& from = gVertices[id];
    const ScanVertex& to = gVertices[from.next];
    gSlotOfEdge[id] = static_cast<std::int32_t>(gActive.size());
    gEdges[id] = upperIsStart ? MakeScanEdge(from, to, from, to) : MakeScanEdge(from, to, to, from);
    gActive.push_back({0, id});
}

void Deactivate(std::uint32_t id) {
    const std::int32_t slot = gSlotOfEdge[id];
    if (slot < 0) return;
    gActive[slot] = gActive.back();
    gSlotOfEdge[gActive[slot].id] = slot;
    gActive.pop_back();
    gSlotOfEdge[id] = -1;
}

// Passes every vertex at or above the row: each of its two edges becomes
// active when its other end lies below the row and inactive when it lies
// above; horizontal edges never become active.
void AdvanceVertices(std::int64_t row) {
    while (gCursor < gOrder.size() && gVertices[std::uint32_t(gOrder[gCursor])].y <= row) {
        const auto v = static_cast<std::uint32_t>(gOrder[gCursor++]);
        const ScanVertex& vertex = gVertices[v];
        const std::int64_t nextY = gVertices[vertex.next].y, prevY = gVertices[vertex.prev].y;
        if (nextY > row)
            Activate(v, true);
        else if (nextY < row)
            Deactivate(v);
        if (prevY > row)
            Activate(vertex.prev, false);
        else if (prevY < row)
            Deactivate(vertex.prev);
    }
}

// Every active edge's crossing with the row, the edges sorted by it. From
// row to row the order barely changes, so an insertion sort is linear.
void UpdateCrossings(std::int64_t row) {
    for (ActiveEdge& a : gActive) a.x = gEdges[a.id].CrossingAt(row);
    for (std::size_t i = 1; i < gActive.size(); ++i) {
        if (gActive[i - 1].x <= gActive[i].x) continue;
        ActiveEdge moving = gActive[i];
        std::size_t j = i;
        for (; j > 0 && gActive[j - 1].x > moving.x; --j) {
            gActive[j] = gActive[j - 1];
            gSlotOfEdge[gActive[j].id] = static_cast<std::int32_t>(j);
        }
        gActive[j] = moving;
        gSlotOfEdge[moving.id] = static_cast<std::int32_t>(j);
    }
}

// The sweep over rows first..last (step rows apart): emit(row, x1, x2) per
// span of the even-odd rule (an odd last crossing pairs with the sentinel
// 0x7FFFFFFF) while the span starts at or left of maxStart; emit returns true
// to stop. Returns whether it stopped.
template <typename Emit>
bool SweepRows(std::int64_t first, std::int64_t last, std::int64_t step, std::int64_t maxStart,
               Emit&& emit) {
    PrepareSweep();
    for (std::int64_t row = first; row <= last; row += step) {
        AdvanceVertices(row);
        if (gActive.empty()) continue;
        UpdateCrossings(row);
        const std::size_t n = gActive.size();
        for (std::size_t i = 0; i < n; i += 2) {
            const std::int32_t x1 = gActive[i].x;
            if (x1 > maxStart) break;
            const std::int32_t x2 = i + 1 < n ? gActive[i + 1].x : kCrossingSentinel;
            if (emit(static_cast<std::int32_t>(row), x1, x2)) return true;
        }
    }
    return false;
}

// Rows of a pixel box in the drawing area: y1 .. y2 - 1.
void FillPixelRows(const engine::Segment& box) {
    const std::int64_t first = std::max<std::int64_t>(box.y1, 0);
    const std::int64_t last =
        std::min<std::int64_t>(std::int64_t(box.y2) - 1, engine::gClientSize.y);
    if (first > last || gTables.empty()) return;
    SweepRows(first, last, 1, engine::gClientSize.x,
              [](std::int32_t row, std::int32_t x1, std::int32_t x2) {
                  FillSpanClipped(row, x1, x2);
                  return false;
              });
}

}  // namespace

void FillOutline(const engine::Outline& outline) {
    BeginScan();
    engine::Segment rows = outline.box;
    AddOutline(outline, true, &rows);
    FillPixelRows(rows);
}

void FillPolygonWithHoles(const engine::Polygon& polygon) {
    if (!polygon.first) return;
    if (!polygon.first->next) {
        FillOutline(*polygon.first);
        return;
    }
    BeginScan();
    engine::Segment rows = polygon.first->box;
    for (const engine::Outline* o = polygon.first; o; o = o->next)
        AddOutline(*o, true, o == polygon.first ? &rows : nullptr);
    FillPixelRows(rows);
}

void FillRingEvenOdd(const PolygonVertex* ring) {
    if (!ring) return;
    engine::Segment box = engine::EmptyBox();
    const PolygonVertex* v = ring;
    do {
        box.Include(v->x, v->y);
        v = v->next;
    } while (v != ring);
    BeginScan();
    AddRing(ring);
    FillPixelRows(box);
    const std::int64_t h = engine::gClientSize.y;
    v = ring;
    do {
        if (v->y == v->next->y && v->y >= 0 && v->y <= h)
            FillSpanClipped(v->y, std::min(v->x, v->next->x), std::max(v->x, v->next->x));
        v = v->next;
    } while (v != ring);
}

void SetScanSearch(std::int32_t rowStep, ScanHitCallback callback) {
    gScanRowStep = rowStep > 0 ? rowStep : 1;
    gScanCallback = callback;
}

bool ScanPolygonForHit(const engine::Polygon& polygon, const engine::Segment& window) {
    if (!polygon.first || !gScanCallback) return false;
    engine::Segment box = polygon.first->box;
    if (!box.Overlaps(window)) return false;
    BeginScan();
    for (const engine::Outline* o = polygon.first; o; o = o->next)
        AddOutline(*o, false, o == polygon.first ? &box : nullptr);
    if (gTables.empty()) return false;
    const std::int64_t first = std::max(box.y1, window.y1);
    const std::int64_t last = std::min<std::int64_t>(std::int64_t(box.y2) - 1, window.y2);
    const std::int32_t x1 = window.x1;
    return SweepRows(first, last, gScanRowStep, window.x2,
                     [x1](std::int32_t row, std::int32_t a, std::int32_t b) {
                         return b >= x1 && gScanCallback(row, a, b);
                     });
}

void ResetPolygonFillState() {
    std::vector<ScanVertex>().swap(gVertices);
    std::vector<std::uint64_t>().swap(gOrder);
    std::vector<OutlineScanTable>().swap(gTables);
    std::vector<ScanEdge>().swap(gEdges);
    std::vector<ActiveEdge>().swap(gActive);
    std::vector<std::int32_t>().swap(gSlotOfEdge);
    gCursor = 0;
    gScanRowStep = 1;
    gScanCallback = nullptr;
}

}  // namespace display
