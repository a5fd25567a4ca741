// The edge model of the active element, for measuring from an element's edge:
// the origin of the polar read-out moves to the point of the pad's or trace's
// outline that faces the cursor. Also the outline tests that clipping traces
// at pads rests on. Products and squares are formed in 64 bits or doubles.
#pragma once

#include <cstdint>

#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"

namespace app {

// Edge classes of an aperture shape.
enum PadEdgeClass : std::uint8_t {
    kEdgeRound = 0,
    kEdgeRectangle = 1,
    kEdgeObroundX = 2,  // long in x
    kEdgeObroundY = 3,  // long in y
    kEdgeNone = 9,      // the origin stays at the element's point
};

struct PadEdge {
    std::int32_t outerHalfWidth = 0;  // hx
    std::int32_t outerHalfHeight = 0;
    std::int32_t innerHalfWidth = 0;  // half the straight part along x
    std::int32_t innerHalfHeight = 0;
    std::int32_t radius = 0;  // corner (rectangle) or end (round, obround) radius
    double radiusSquared = 0;
    engine::Point centre;
    std::uint8_t edgeClass = kEdgeRound;
};

extern PadEdge gActiveEdge;
extern std::uint8_t gEdgeClass;
// The result point of the intersection helpers.
extern engine::Point gEdgeHit;

// The class of an aperture shape type (ApertureShapeType) with its half
// sizes; strict also turns the shapes that are only treated as rectangles
// into kEdgeNone. False when the class is kEdgeNone.
bool ClassifyPadEdgeShape(std::uint8_t shapeType, bool strict, std::int32_t hx, std::int32_t hy);
// The model's sizes from the half sizes, the corner radius and the class.
PadEdge BuildPadEdge(std::int32_t hx, std::int32_t hy, std::int32_t cornerRadius,
                     std::uint8_t edgeClass, const engine::Point& centre);

// The model of the active element, when it is a pad or a trace; other kinds
// keep the model as it was.
void UpdatePadEdgeModel();
// io's second point is the cursor; its first point becomes the point of the
// active element's outline facing it.
void SnapToActiveEdge(engine::Segment& io);
// Where the line from p toward q meets e's outline, in gEdgeHit; false when
// the line misses the outline or the point lies outside the box of p and q
// (gEdgeHit is set in either case unless the line misses a curve).
bool IntersectLineWithEdge(const engine::Point& p, const engine::Point& q, const PadEdge& e);
// p lies inside the outline (edges included).
bool PointInPadEdge(const engine::Point& p, const PadEdge& e);

void ResetPadEdgeState();

}  // namespace app
