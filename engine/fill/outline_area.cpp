/*
 * Computes ring areas as the cross-product sum over the edges' end points, corrected for each arc
 * edge by the segment between chord and arc. PolygonArea takes the first outline of the chain as
 * the boundary and subtracts the others.
 */
#include "engine/fill/outline_area.h"

#include <cmath>

namespace engine {

double OutlineArea(const Outline& outline) {
    if (outline.WordCount() == 0) return 0.0;
    double twice = 0.0, segments = 0.0;
    uint32_t index = 0;
    // The walk ends when NextEdge sets index back to 0; the guard bounds it should that not
    // happen.
    for (uint32_t guard = 0; guard < outline.VertexCount(); ++guard) {
        OutlineEdge e;
        outline.NextEdge(e, index);
        const Point a = e.Start(), b = e.End();
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        if (e.IsArc()) {
            const double r = e.arc.radius;
            const double cross = static_cast<double>(e.arc.start.x) * e.arc.end.y -
                                 static_cast<double>(e.arc.end.x) * e.arc.start.y;
            const double dot = static_cast<double>(e.arc.start.x) * e.arc.end.x +
                               static_cast<double>(e.arc.start.y) * e.arc.end.y;
            // The angle between the radius vectors, 0 to pi: a quarter turn gives pi / 2, and 3 *
            // pi / 2 when the arc runs the other way.
            double theta = std::atan2(std::fabs(cross), dot);
            const bool counterClockwise = (e.flags & kArcFlagCounterClockwise) != 0;
            // A piece runs the short way round unless its sense says otherwise.
            if ((cross > 0) != counterClockwise && cross != 0)
                theta = 2 * 3.141592653589793 - theta;
            const double segment = 0.5 * r * r * (theta - std::sin(theta));
            segments += counterClockwise ? segment : -segment;
        }
        if (index == 0) break;
    }
    return twice / 2 + segments;
}

double PolygonArea(const Polygon& polygon) {
    double area = 0.0;
    for (const Outline* o = polygon.first; o != nullptr; o = o->next) {
        const double a = std::fabs(OutlineArea(*o));
        area += (o == polygon.first) ? a : -a;
    }
    return area;
}

}  // namespace engine
