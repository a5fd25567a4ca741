// The IPC-D-356 netlist reader: bare-board test records (80 columns) read
// into layers (test features become pads, conductor segments traces, each
// with its net in the attribute word) or onto the job's existing pads and
// traces (an element takes the net of the record of exactly its geometry and
// layer). Besides the standard records it reads the program's own: a suffix
// line after a feature record (":D<dcode>:<letter>:" or ":T<tool>:..."),
// comments "C$T" (a trace) and "C$V" (a pad), and layer comment lines.
//
// Coordinates and sizes are integers in 0.0001 inch, or 0.001 mm after a
// metric UNITS parameter.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/apertures/aperture_shape.h"
#include "engine/geometry/segment.h"
#include "formats/nets/net_names.h"

namespace formats {

// One netlist point or segment.
struct NetRecord {
    engine::Segment segment;  // a point (x2 = x1, y2 = y1) or the ends in canonical order
    NetId netId = 0;          // 32-bit: the id in gNetNames, or a plain number 0..32767
    uint8_t accessSide = 0;
    uint8_t layer = 0;  // 0 in a search key: any through-hole feature
    uint8_t flags = 0;  // kNetNoConnect, kNetMidpoint
};

inline constexpr uint8_t kNetNoConnect = 0x04;
inline constexpr uint8_t kNetMidpoint = 0x08;

// An aperture collected in the first pass of a read into layers.
struct NetApertureEntry {
    int32_t dcode = 0;  // 0: none given
    engine::ApertureShape shape;
};

// ---- Module state ------------------------------------------------------------------

inline constexpr int kNetAccessCount = 100;
extern std::array<int8_t, kNetAccessCount> gNetLayerMap;    // program layer of each access number
extern std::array<uint8_t, kNetAccessCount> gNetLayerSeen;  // program layers that received elements
extern uint8_t gNetIntoLayers;
extern uint8_t gNetMetric;
extern uint8_t gNetRadianAngles;
extern std::vector<NetRecord> gNetRecords;
extern std::vector<NetApertureEntry> gNetApertureList;

void ResetNetlistReaderState();

// ---- Reading --------------------------------------------------------------------------

// Imports a netlist; true if it ran to the end. displayName is used in
// messages. With intoLayers, access number 0 maps to program layer firstLayer.
// alsoLands adds a pad for every drilled feature that has a feature size.
bool ImportNetlist(const char* path, const char* displayName, bool intoLayers, int firstLayer,
                   bool alsoLands);

// Records the file's units and sets the unit conversion (0.0001 inch or
// 0.001 mm into internal units).
void SetNetUnits(bool metric, bool radianAngles);

// (net id << 6), plus bit 0 unless a midpoint, plus bit 5 for a no-connect
// net or net id 0.
int32_t NetAttribute(NetId id, bool noConnect, bool midpoint);

}  // namespace formats
