// The row filler: each row across a polygon gets the events where it crosses
// the polygon's edges and the clearance intervals of circuit elements; the
// span rule turns them into spans, and each span long enough becomes a trace
// of the fill aperture.
//
// A row covers the closed polygon: a point of the row is inside when it is
// inside the area just above or just below the row, so horizontal edges on
// the row, the bottom and the top row of a box included, are covered, and
// hole edges belong to the filled area.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/geometry/polygon_node.h"
#include "engine/geometry/segment.h"

namespace engine {

class FillObstacles;

enum FillEventKind : uint8_t {
    kEventObstacleStart = 0,
    kEventObstacleEnd = 1,
    kEventCrossing = 2,
    kEventCancelledStart = 4,
    kEventCancelledEnd = 5,
    kEventSpanStart = 8,
    kEventSpanEnd = 9,
};

// Sides of a crossing: the edge continues above the row, below it, or both.
enum FillCrossingSide : uint8_t {
    kCrossesAbove = 0x01,
    kCrossesBelow = 0x02,
};

struct FillSpanEvent {
    int32_t x = 0;
    int32_t owner = 0;  // the edge or obstacle that made it
    uint8_t kind = kEventCrossing;
    uint8_t sides = 0;  // crossings: FillCrossingSide bits
};

// x ascending; at equal x a crossing before any other kind; then owner, then kind.
bool CompareFillEvents(const FillSpanEvent& a, const FillSpanEvent& b);

struct FillSpan {
    int32_t x1 = 0;
    int32_t x2 = 0;
};

// The crossings of the row with every edge of the node and its subtree
// (holes and islands) whose box spans y.
void AddPolygonRowEvents(const PolygonNode& node, int32_t y, std::vector<FillSpanEvent>& events);
// Spans of the sorted events: inside the polygon (odd crossings above or
// below the row) and inside no obstacle interval. Coincident ends cancel:
// zero-length spans vanish and touching spans merge.
void SpansAroundObstacles(const std::vector<FillSpanEvent>& sorted, std::vector<FillSpan>& spans);
// The same with the polygon alone.
inline void SpansEvenOdd(const std::vector<FillSpanEvent>& sorted, std::vector<FillSpan>& spans) {
    SpansAroundObstacles(sorted, spans);
}

// Inserts the trace (x1, y) - (x2, y) of the fill aperture into staging bank
// 2 on gTargetLayer, turned back when a rotation is active and snapped to the
// fill grid; zero-length traces are not inserted.
void EmitFillTrace(int32_t x1, int32_t x2, int32_t y);
// Inserts a trace of the fill aperture along an edge (outline drawing).
void EmitFillSegment(Segment s);

// The pitch of the rows of a frame (at least 1, and at most a million rows
// however low the fill's pitch), and how many rows FillRows makes in it.
double RowPitchOf(const Segment& frame);
int64_t RowCountOf(const Segment& frame);

// The rows of one polygon from the frame's low y upwards at the row pitch,
// the last at or below the high y. obstacles may be null.
void FillRows(const PolygonNode& node, const Segment& frame, const FillObstacles* obstacles,
              int pass);

// Whether the fill runs rotated (set while the passes at an angle run).
extern bool gFillRotated;

}  // namespace engine
