// The search for closed polygons among the traces and arcs drawn with
// polygon-outline apertures (shape F: size X the polygon ID, size Y the
// polarity 0 none, 1 POEX, 2 POIN). Every trace and arc of one D code becomes
// two edges, one each way; outlines are traced from edge to edge through the
// ends they share and pushed onto gPolygonList.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"

namespace engine {

// Bits of FillEdge::flags.
enum FillEdgeFlag : uint8_t {
    kEdgeUsed = 0x01,
    kEdgeReversed = 0x02,   // the element run the other way
    kEdgeInTrace = 0x04,    // part of the outline being traced
    kEdgeInPolygon = 0x08,  // part of a found polygon (engine flag 64 only)
    kEdgeArc = 0x10,        // the element is an arc (ArcNode)
};

// One direction of one trace or arc.
struct FillEdge {
    uint32_t twin = 0;        // index of the same element run the other way
    Segment edge;             // from (x1, y1) to (x2, y2)
    void* element = nullptr;  // TraceNode or ArcNode
    uint32_t sequence = 0;    // order of collection: the last key of the sort
    uint8_t flags = 0;

    Point From() const { return edge.Start(); }
    Point To() const { return edge.End(); }
};

// Tracing modes.
enum TracingMode : uint8_t {
    kTraceCloseGaps = 0,   // bridge dead ends to the nearest free edge within the gap
    kTraceReportOpen = 1,  // open outlines are recorded and dropped
    kTraceKeepOpen = 2,    // open chains are closed by their last edge
};

struct PolygonSearchState {
    int32_t polygonId = 0;  // the ID under way
    int32_t dcode = 0;      // the D code under way (0: every polarity-0 aperture of the ID)
    uint8_t tracingMode = kTraceReportOpen;
    int64_t gapTolerance = 0;             // mode 0 only
    Point openPoint{kNoPoint, kNoPoint};  // where an open outline was met
    uint8_t openLevel = 0;                // 0 none, 1 a short dead end, 2 otherwise
};

extern PolygonSearchState gPolygonSearch;

// The tracing mode and gap of the run from the settings (gPolygonTracingMode;
// mode 1 with a non-zero gPolygonTolerance becomes mode 0 with that gap, mode
// 0 has no gap limit); the open-outline record and the found flag reset.
void SelectTracingMode();

// The polygons of every ID among the used outline apertures, in increasing ID
// order: per ID each D code of non-zero polarity, then D code 0 for the
// polarity-0 apertures. With a callback the polygons of each ID are handed
// over (with the frame rectangle as one more outline when addFrame) and freed
// afterwards; without one they accumulate in gPolygonList. True when any
// polygon was found.
bool SearchPolygonsOfIds(bool addFrame, const std::function<void()>& callback);
// The polygons of gPolygonSearch's ID and D code, pushed onto gPolygonList.
void SearchPolygons();

// warnOnly: a recorded open outline gives the warning "Open polygon found at
// %s"; true. Otherwise, for an open outline of level 2, or of any level when
// no polygon was found, the view goes to it, the error box shows the same text
// and the result is false; else true.
bool ReportOpenPolygon(bool warnOnly);

void ResetPolygonSearchState();

}  // namespace engine
