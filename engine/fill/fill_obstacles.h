// The circuit elements a fill keeps clear of: the visible pads, traces and
// arcs of the apply layer range near the polygon, each with the size class of
// its aperture grown by the clearance (half the fill width plus the obstacle
// clearance setting). Each row meets an obstacle in one x interval.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/fill/fill_rows.h"
#include "engine/geometry/segment.h"

namespace engine {

enum FillShapeClass : uint8_t {
    kObstacleRound = 0,      // pads: round; traces: round-ended band
    kObstacleRectangle = 1,  // pads: rectangle; traces: square-ended band
    kObstacleObroundX = 2,   // obround wider than tall
    kObstacleObroundY = 3,   // obround taller than wide
};

struct FillSizeEntry {
    int32_t halfWidth = 0;   // half width + clearance
    int32_t halfHeight = 0;  // half height + clearance
    uint8_t kind = 0;        // 0 pad, 1 trace
    uint8_t shape = kObstacleRound;
};

struct FillObstacle {
    Segment geometry;  // a pad: its point twice; a trace: its ends
    int32_t lowY = 0;  // the box grown by the clearance
    int32_t highY = 0;
    uint16_t size = 0;  // index of its FillSizeEntry
};

class FillObstacles {
  public:
    std::vector<FillObstacle> items;  // sorted by low y
    std::vector<FillSizeEntry> sizes;

    // The obstacles whose grown box overlaps the frame.
    void Collect(const Segment& frame);
    bool IsEmpty() const { return items.empty(); }
    // An event pair (start, end) for each obstacle the row meets.
    void AddRowEvents(int32_t y, std::vector<FillSpanEvent>& events) const;
    // The x interval in which row y meets the obstacle; false when it misses.
    bool RowObstacleInterval(const FillObstacle& o, int32_t y, int32_t& x1, int32_t& x2) const;

  private:
    // Rows come in increasing y: obstacles before this one are behind them.
    mutable std::size_t first_ = 0;
};

}  // namespace engine
