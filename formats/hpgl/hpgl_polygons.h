// The HPGL polygon buffer: polygon mode, rectangles and wedges, their
// outlines (EP, EA, ER, EW) and their fills through the fill engine (FP, RA,
// RR, WG).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/geometry/point.h"
#include "formats/hpgl/hpgl_drawing.h"

namespace formats {

// One edge of a sub-polygon: a line to a point, or an arc about a centre.
struct HpglEdge {
    engine::Point to;
    engine::Point centre;
    double sweep = 0.0;  // degrees; 0 for a line
    bool arc = false;
    bool penDown = false;
};

struct HpglSubPolygon {
    engine::Point start;
    std::vector<HpglEdge> edges;
};

struct HpglCircle {
    engine::Point centre;
    int32_t radius = 0;
};

// The buffer as sub-polygons (each closed back to its start) and circles.
void DecodeHpglPolygonBuffer(std::vector<HpglSubPolygon>& polygons,
                             std::vector<HpglCircle>& circles);

// ---- Polygon mode ------------------------------------------------------------------------------

// PM0: a fresh buffer whose first record is a vertex at the current position.
void EnterHpglPolygonMode();
// PM1: the next point starts a new sub-polygon.
void CloseHpglSubPolygon();
// PM2 (and IN): position and pen state as they were at PM0.
void LeaveHpglPolygonMode();
// Records made at the current position in polygon mode.
void RecordHpglVertex(const engine::Point& p);
void RecordHpglArc(double sweep, const engine::Point& centre);
void RecordHpglCircle(const engine::Point& centre, int32_t radius);

// ---- Shapes ------------------------------------------------------------------------------------

// The rectangle from the current position to the corner: a fresh buffer (RA,
// RR), or its outline drawn (EA, ER).
void BufferHpglRectangle(const engine::Point& corner);
void DrawHpglRectangle(const engine::Point& corner);
// A pie slice centred on the current position: out along the radius at
// startAngle, round by sweep, and back to the centre. WG buffers it, EW draws it.
void BufferHpglWedge(int32_t radius, double startAngle, double sweep);
void DrawHpglWedge(int32_t radius, double startAngle, double sweep, const HpglChords& chords);

// EP: each sub-polygon drawn from its first point as recorded (pen as
// recorded) and closed back to it; circles drawn whole.
void DrawHpglPolygonBuffer();
// FP: nothing with option 0x20 or without a pen; otherwise the sub-polygons
// and circles (arcs cut into chords of the chord angle) become the fill
// engine's outlines, filled with the pen's aperture: solid rows (spacing the
// pen width less 1 mil) for fill types 1, 2, 5 and 6, hatches at the FT
// spacing and angle for type 3, cross hatches (a second pass at 90 degrees)
// for type 4. The fills of one read make at most kMaxHpglFillTraces traces:
// the fill that would pass them is dropped with the bad-data question.
void FillHpglPolygonBuffer();
inline constexpr int64_t kMaxHpglFillTraces = 1000000;

}  // namespace formats
