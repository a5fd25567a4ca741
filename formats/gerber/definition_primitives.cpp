/*
 * Turns line and outline shapes into primitive records and adds them to the definition under way.
 * The two record builders check and reshape the geometry and return nothing for a degenerate
 * shape, while the two Add functions pass the shared gPrimitivePolarity and append what comes
 * back. A point found out of range goes to FailShape rather than into a record.
 */
#include "formats/gerber/definition_primitives.h"

#include <limits>

#include "engine/apertures/primitives.h"
#include "engine/geometry/cross_segment.h"
#include "engine/geometry/polygon_node.h"
#include "engine/geometry/segment.h"
#include "engine/geometry/transform.h"
#include "formats/gerber/aperture_definition.h"

namespace formats {

using namespace engine;

void RotateAboutOrigin(Point& p, double degrees) {
    if (degrees == 0.0) return;
    ElementTransform{degrees, MirrorAxis::None}.Apply(p);
    if (!p.IsInRange()) FailShape(24);
}

std::optional<PrimitiveRecord> LineRecord(uint8_t type, uint8_t polarity, int32_t width, Point a,
                                          Point b) {
    if (a == b || width <= 0) return std::nullopt;
    const Segment line{a.x, a.y, b.x, b.y};
    const int32_t length = line.Length();
    // A 40 wide line from (0,0) to (10,0) becomes a 10 wide one, 40 long, through (5,0). The old
    // length serves as the new width, so it is measured before the ends are replaced.
    if (type == kSquareLinePrimitive && width > length) {
        Segment cross;
        CrossSegmentOfLine(&cross, width, line);
        const Point mid = MidpointOf(a, b);
        a = mid + cross.Start();
        b = mid + cross.End();
        width = length;
        if (!a.IsInRange() || !b.IsInRange()) FailShape(24);
        if (a == b) return std::nullopt;
    }
    return MakeLine(type, polarity, width, a, b);
}

std::optional<PrimitiveRecord> OutlineRecord(const std::vector<Point>& vertices, uint8_t polarity,
                                             double degrees, int maxVertices) {
    PolygonNode node;
    if (!node.SetVertices(vertices.data(), static_cast<uint32_t>(vertices.size())) ||
        !node.Normalize(0)) {
        return std::nullopt;
    }
    // Counted after Normalize, so dropped vertices do not use up the limit.
    if (node.vertexCount > static_cast<uint32_t>(maxVertices)) FailShape(41);
    // Reversing before the turn is enough, since a rotation keeps the direction of travel.
    if (node.orientation == 0) node.Reverse();
    std::vector<Point> ring(node.vertices, node.vertices + node.vertexCount);
    for (Point& v : ring) RotateAboutOrigin(v, degrees);
    const uint8_t type = node.convex != 0 ? kPolygonPrimitive : kOutlinePolygonPrimitive;
    return MakePolygon(polarity, ring, type);
}

bool AddLinePrimitive(uint8_t type, int32_t width, Point a, Point b) {
    std::optional<PrimitiveRecord> record = LineRecord(type, gPrimitivePolarity, width, a, b);
    if (!record) return false;
    AddDefinitionPrimitive(*record);
    return true;
}

bool AddOutlinePrimitive(const std::vector<Point>& vertices, double degrees) {
    std::optional<PrimitiveRecord> record =
        OutlineRecord(vertices, gPrimitivePolarity, degrees, std::numeric_limits<int>::max());
    if (!record) return false;
    AddDefinitionPrimitive(*record);
    return true;
}

}  // namespace formats
