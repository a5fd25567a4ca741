// Vertex rings in client pixels: built from node arrays, clipped to the
// drawing area and filled row by row with two integer edge walkers (one down
// each side from the top vertex).
#pragma once

#include <cstdint>

namespace display {

struct PolygonVertex {
    std::int32_t x = 0;
    std::int32_t y = 0;
    PolygonVertex* next = nullptr;
    PolygonVertex* prev = nullptr;
};

// Chains the nodes [first, end) into a closed ring and tidies it: repeated
// points and a closing copy of the first point go, runs along one row keep
// only their ends, and with stepFlag a horizontal step inside a monotone side
// is also reduced (flat tops and bottoms are kept). Returns the vertex where
// the tidying stopped, or null if under two vertices are left.
PolygonVertex* BuildVertexRing(PolygonVertex* first, PolygonVertex* end, bool stepFlag);

// One side of a ring walked row by row (Bresenham).
struct EdgeWalker {
    enum Kind : int { kVertical = 0, kXMajor = 1, kYMajor = 2 };
    std::int32_t rows = 0;  // rows left on the edge
    std::int64_t error = 0;
    std::int64_t increment = 0;
    std::int64_t decrement = 0;
    std::int64_t x = 0;
    std::int32_t step = 0;  // +1 or -1
    int kind = kVertical;
};

// Starts w on the edge from v to target (one row per step). An x-major edge
// walked outwards (outwardStep = its x step: left for the left side, right for
// the right side) first advances x to the outer end of the first row's run.
// Returns x.
std::int64_t EdgeWalkerStart(EdgeWalker& w, const PolygonVertex& v, const PolygonVertex& target,
                             int outwardStep);
// The x of the next row. Returns x.
std::int64_t EdgeWalkerStep(EdgeWalker& w);

// True when y rises and falls only once around the ring (each row meets the
// ring's inside in one run): the rings FillConvexRing fills exactly.
bool IsRowMonotoneRing(const PolygonVertex* ring);

// Fills a convex ring through gSpanSink, top row to bottom row. The ring is
// expected clockwise on the screen; a counter-clockwise ring is walked the
// other way round, and a ring that is not monotone in y is handed to the
// even-odd scan fill, so no ring can make the walkers stray. Spans are kept
// within the drawing area.
void FillConvexRing(PolygonVertex* ring);

// Sutherland-Hodgman clip of the ring to the drawing area (y >= 0, x <= W,
// y <= H, x >= 0 in that order) into a work area that grows as needed; the
// clipped ring, built with the step flag, or null.
PolygonVertex* ClipRingToView(const PolygonVertex* ring);

// ClipRingToView, then FillConvexRing of the result. A ring that is not
// monotone in y is filled by the even-odd scan instead (unclipped: that fill
// clips each row).
void ClipAndFillRing(PolygonVertex* ring);

void ResetVertexRingState();

}  // namespace display
