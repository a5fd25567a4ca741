#pragma once
// Building a job in a test without a reader: apertures, elements put
// straight into a bank through the working register, and the elements of a
// bank's list read back. A fixture inherits JobBuilder to call these by name.
#include <cstdint>
#include <vector>

#include "engine/geometry/arc.h"
#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"

namespace engine {
class Polygon;
}

namespace testsupport {

struct JobBuilder {
    // Defines the D code as a round aperture; returns its slot.
    static int DefineRound(int dcode, std::int32_t diameter);
    // Defines the D code with a shape of the type, size x and size y; returns its slot.
    static int DefineShape(int dcode, std::uint8_t type, std::int32_t x, std::int32_t y = 0);
    // The apertures of the suites' small test files: D10 round 0.010 inch and
    // D11 square 0.020 inch.
    static void DefineTestApertures();

    // One element into the bank's list of the layer (a failed insertion fails the test).
    static void AddPad(int bank, int layer, int slot, std::int32_t x, std::int32_t y);
    static void AddPad(int bank, int layer, int slot, const engine::Point& p) {
        AddPad(bank, layer, slot, p.x, p.y);
    }
    static void AddTrace(int bank, int layer, int slot, const engine::Segment& s);
    static void AddArc(int bank, int layer, int slot, const engine::ArcRecord& arc);
    // The database takes the polygon over.
    static void AddPolygon(int bank, int layer, engine::Polygon* polygon,
                           std::uint32_t aperture = 0);

    // Nodes of the top-level blocks of one list (not weighted), of every kind or of one.
    static int CountNodes(int bank, int layer);
    static int CountNodes(int bank, int layer, int kind);
    static int CountBlocks(int bank, int layer);
    // The pad points and the trace segments of one list, block by block in list order.
    static std::vector<engine::Point> PadPoints(int bank, int layer);
    static std::vector<engine::Segment> TraceSegments(int bank, int layer);
};

}  // namespace testsupport
