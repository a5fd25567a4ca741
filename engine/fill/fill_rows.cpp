/*
 * Turns one polygon into horizontal traces, row by row from its low y. For each row the edge
 * crossings of the node and its subtree, and the blocked intervals of obstacles, go into one event
 * list, which is sorted by x and swept into spans. Spans that are long enough are turned back if
 * the fill is rotated, snapped to the grid and added to the staging bank. The sweep relies on the
 * sorting, and the emitter on the slot, grid and target layer set up beforehand.
 */
#include "engine/fill/fill_rows.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/numeric.h"
#include "engine/core/timers.h"
#include "engine/fill/fill_obstacles.h"
#include "engine/fill/fill_state.h"
#include "engine/geometry/transform.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"

namespace engine {

bool gFillRotated = false;

namespace {

constexpr double kMaximumRows = 1000000;

// x of the edge v -> w at row y (y within its y range, the edge not horizontal).
int32_t CrossingX(const Point& v, const Point& w, int32_t y) {
    // At its ends the edge returns the vertex's own x, so two edges sharing a vertex give the same
    // x and are swept together.
    if (y == v.y) return v.x;
    if (y == w.y) return w.x;
    const int64_t dy = int64_t{w.y} - v.y;
    const int64_t dx = int64_t{w.x} - v.x;
    const int64_t t = int64_t{y} - v.y;
    // Rounded to nearest, halves away from zero, with a positive divisor.
    const int64_t num = dx * t * (dy < 0 ? -1 : 1);
    const int64_t den = dy < 0 ? -dy : dy;
    // Half the divisor is added before dividing: from (0, 0) to (5, 2), row 1 gives (5 + 1) / 2 =
    // 3 for the exact 2.5.
    const int64_t q = (num >= 0 ? num + den / 2 : num - den / 2) / den;
    return ClampToInt32(int64_t{v.x} + q);
}

void AddNodeEvents(const PolygonNode& node, int32_t y, std::vector<FillSpanEvent>& events,
                   int32_t& owner) {
    if (node.vertexCount < 3 || y < node.box.y1 || y > node.box.y2) return;
    for (uint32_t i = 0; i < node.vertexCount; ++i) {
        const Point& v = node.vertices[i];
        const Point& w = node.vertices[i + 1];  // the guard after the last vertex is the first
        // Counted before the tests below, so skipped edges use up a number too and no two edges in
        // a row's list share one.
        ++owner;
        // A horizontal edge adds nothing itself; the ends of its neighbours mark where the row is
        // covered.
        if (v.y == w.y) continue;
        const int32_t lo = std::min(v.y, w.y), hi = std::max(v.y, w.y);
        if (y < lo || y > hi) continue;
        uint8_t sides = 0;
        // At an edge's low end only the part above counts, at its high end only the part below.
        // Where two edges meet at a peak, both flip the same side and cancel; where the outline
        // passes on upwards, each flips one side, like a single crossing.
        if (y < hi) sides |= kCrossesAbove;
        if (y > lo) sides |= kCrossesBelow;
        events.push_back(FillSpanEvent{CrossingX(v, w, y), owner, kEventCrossing, sides});
    }
}

void AddTreeEvents(const PolygonNode& node, int32_t y, std::vector<FillSpanEvent>& events,
                   int32_t& owner) {
    AddNodeEvents(node, y, events, owner);
    // Holes and islands feed the same list, so each nested outline flips the parity again: a hole
    // switches the fill off and an island inside it switches it on.
    for (const PolygonNode* c = node.firstChild; c != nullptr; c = c->next)
        AddTreeEvents(*c, y, events, owner);
}

void SnapToFillGrid(Point& p) {
    if (gFill.grid > 1) {
        SnapToMultiple(&p.x, gFill.grid);
        SnapToMultiple(&p.y, gFill.grid);
    }
}

}  // namespace

bool CompareFillEvents(const FillSpanEvent& a, const FillSpanEvent& b) {
    // The sweep takes all events at one x together, so the order of ties does not change the
    // spans; it only gives std::sort, which is not stable, a fixed result.
    if (a.x != b.x) return a.x < b.x;
    const bool ca = a.kind == kEventCrossing, cb = b.kind == kEventCrossing;
    if (ca != cb) return ca;
    if (a.owner != b.owner) return a.owner < b.owner;
    return a.kind < b.kind;
}

void AddPolygonRowEvents(const PolygonNode& node, int32_t y, std::vector<FillSpanEvent>& events) {
    int32_t owner = 0;
    AddTreeEvents(node, y, events, owner);
}

void SpansAroundObstacles(const std::vector<FillSpanEvent>& sorted, std::vector<FillSpan>& spans) {
    spans.clear();
    // Parity of the crossings so far, kept apart for the area just above and just below the row.
    bool above = false, below = false;
    int32_t obstacles = 0;
    bool inside = false;
    int32_t start = 0;
    for (std::size_t i = 0; i < sorted.size();) {
        const int32_t x = sorted[i].x;
        // Every event at this x at once: coincident ends cancel.
        for (; i < sorted.size() && sorted[i].x == x; ++i) {
            const FillSpanEvent& e = sorted[i];
            switch (e.kind) {
                case kEventCrossing:
                    if (e.sides & kCrossesAbove) above = !above;
                    if (e.sides & kCrossesBelow) below = !below;
                    break;
                case kEventObstacleStart:
                    ++obstacles;
                    break;
                case kEventObstacleEnd:
                    --obstacles;
                    break;
                default:
                    break;
            }
        }
        // Judged once per x, after all its events. A polygon from 0 to 100 with an obstacle from
        // 40 to 60 gives the spans 0 to 40 and 60 to 100. Two obstacles meeting at 60 keep the
        // count at 1 there, so no sliver opens between them.
        const bool now = (above || below) && obstacles <= 0;
        if (now && !inside) {
            start = x;
        } else if (!now && inside) {
            spans.push_back(FillSpan{start, x});
        }
        inside = now;
    }
}

void EmitFillSegment(Segment s) {
    if (gFillRotated) {
        s.ForEachPoint([](Point& p) { gUnrotateTransform(p); });
    }
    // Snapping comes after turning back, since the grid belongs to the unturned coordinates, and
    // before the length test, since it can pull both ends onto one point. Such a segment costs
    // nothing from the budget.
    s.ForEachPoint(SnapToFillGrid);
    if (!s.HasLength()) return;
    // Zero means the budget is used up; a negative value is no limit and is never counted down.
    if (gFillTracesLeft == 0) AbortWork(kFillBudgetError);
    if (gFillTracesLeft > 0) --gFillTracesLeft;
    gInsertionBank = kStagingBank;
    if (SelectInsertionBlock(gTargetLayer, kTraceKind, static_cast<uint32_t>(gFill.slot)) == 0)
        return;
    AddTraceNode(s);
}

void EmitFillTrace(int32_t x1, int32_t x2, int32_t y) { EmitFillSegment(Segment{x1, y, x2, y}); }

double RowPitchOf(const Segment& frame) {
    // A polygon gets at most kMaximumRows rows, whatever pitch a file asked for.
    const double height = static_cast<double>(frame.y2) - frame.y1;
    // A height of 5000000 with a pitch of 1 gives ceil(5) = 5, so the rows move apart instead of
    // multiplying.
    return std::max({static_cast<double>(gFill.rowPitch), 1.0, std::ceil(height / kMaximumRows)});
}

int64_t RowCountOf(const Segment& frame) {
    if (frame.y2 < frame.y1) return 0;
    // A height of 10 with a pitch of 4 gives 2 + 1 = 3 rows, at 0, 4 and 8 above the low y.
    return static_cast<int64_t>((static_cast<double>(frame.y2) - frame.y1) / RowPitchOf(frame)) + 1;
}

void FillRows(const PolygonNode& node, const Segment& frame, const FillObstacles* obstacles,
              int pass) {
    std::vector<FillSpanEvent> events;
    std::vector<FillSpan> spans;
    const double pitch = RowPitchOf(frame);
    // The running position is kept apart from y, so snapping a row to the grid does not shift the
    // rows after it.
    double yd = frame.y1;
    int32_t y = frame.y1;
    bool first = true;
    while (y <= frame.y2) {
        if (gFill.progressTexts) {
            const bool due = ProgressTimerDue();
            if (first || due)
                ShowProgressStatus("Filling (%d: %d)", pass,
                                   static_cast<int32_t>(int64_t{y} - frame.y1));
        }
        // Asked on each row, so the user can stop a long fill within a single polygon.
        CheckUserAbort();
        first = false;
        events.clear();
        AddPolygonRowEvents(node, y, events);
        if (obstacles != nullptr) obstacles->AddRowEvents(y, events);
        std::sort(events.begin(), events.end(), CompareFillEvents);
        if (obstacles != nullptr) {
            SpansAroundObstacles(events, spans);
        } else {
            SpansEvenOdd(events, spans);
        }
        for (const FillSpan& s : spans) {
            // The length is taken in 64 bits, as the difference of two far coordinates may not fit
            // in 32.
            if (int64_t{s.x2} - s.x1 >= gFill.minimumSpan) EmitFillTrace(s.x1, s.x2, y);
        }
        yd += pitch;
        const double next = std::nearbyint(yd);
        // Compared while still a double, so a value past the int32_t range ends the loop before it
        // is cast.
        if (next > frame.y2) break;
        y = static_cast<int32_t>(next);
        if (gFill.grid > 1) SnapToMultiple(&y, gFill.grid);
    }
}

}  // namespace engine
