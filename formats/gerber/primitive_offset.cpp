/*
 * Shifts a custom-aperture primitive by rewriting its stored points in place, with the primitive's
 * type deciding which words hold points.
 */
#include "formats/gerber/primitive_offset.h"

namespace formats {

using namespace engine;

bool OffsetPrimitive(CustomPrimitive p, const Point& delta) {
    bool ok = true;
    auto move = [&](int word) {
        const Point q = p.PointAt(word) + delta;
        // Once false, ok stays false, but later points are still moved.
        ok = ok && q.IsInRange();
        p.SetPointAt(word, q);
    };
    switch (p.Type()) {
        case kCirclePrimitive:
            move(1);
            break;
        case kRectanglePrimitive:
            move(2);
            break;
        case kSquareLinePrimitive:
        case kRoundLinePrimitive:
            move(1);
            move(3);
            break;
        case kRingPrimitive:
            move(2);
            break;
        case kPolygonPrimitive:
        case kOutlinePolygonPrimitive:
            // Vertices start at word 0 and take two words each, so vertex 3 is at word 6.
            for (int i = 0; i < p.VertexCount(); ++i) move(2 * i);
            break;
        case kArcPrimitive:
        case kSquareArcPrimitive: {
            ArcRecord arc = p.Arc();
            arc.centre = arc.centre + delta;
            ok = arc.centre.IsInRange();
            p.SetArc(arc);
            break;
        }
        default:
            return false;
    }
    return ok;
}

}  // namespace formats
