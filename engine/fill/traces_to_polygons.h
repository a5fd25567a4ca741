// Chains of traces and arcs drawn with polygon-outline apertures (F traces)
// become polygon elements. Per layer, three passes follow the chains of the
// outline apertures of polarity 0, 1 (POEX) and 2 (POIN) end to end through a
// quadtree of the element ends; each closed chain becomes an outline. The
// outlines are then paired: the largest remaining outline of polarity 0 or
// POEX is a boundary, the largest outlines inside it (not POEX, and not inside
// a hole already taken) its holes; what lies inside a hole waits for its own
// turn as a boundary. POIN outlines inside no boundary are dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"
#include "engine/paths/quadtree.h"
#include "engine/polygons/outline.h"
#include "engine/polygons/polygon.h"

namespace engine {

// Receives each new polygon; the receiver owns it.
using PolygonCallback = void (*)(Polygon* polygon);

// The outlines of one TracesToPolygons run and the box around all of them.
struct OutlineCollector {
    std::vector<std::unique_ptr<Outline>> outlines;
    Segment box = EmptyBox();
};

// The polarity pass under way (0, 1, 2).
extern int8_t gOutlinePass;
// The collector of the run under way, or null.
extern OutlineCollector* gOutlineCollector;
// Set only while F To Polygons runs: the trace and arc nodes used by outlines.
extern std::vector<const void*>* gConvertedNodes;
// End point of the first open chain met (x = 0x7FFFFFFF while every chain closed).
extern Point gOpenChainPoint;
// Elements in the outline blocks of the pass.
extern uint32_t gPassElementCount;

// Outline class from flag bits 16-17: pass 0 gives 1, pass 1 gives 2, pass 2 gives 0.
int OutlineClass(const Outline& outline);

// The chain's entries in order as one outline, the pass in its flags, a copy
// in the collector. A chain entry holds the end at which the chain entered
// the element; an entry without element is a straight gap edge to its point.
// False (nothing stored) when the chain does not enclose an area: fewer than 3
// vertices, or a straight ring of zero area.
bool BuildOutlineFromChain(OutlineCollector* collector, const std::vector<TraceEndItem>& chain);

// Links the layer's F traces and arcs in sourceBank end to end into outlines,
// matches holes to their boundaries and passes each polygon to callback, with
// targetBank as insertion bank. The source elements stay untouched, and the
// bank globals and apply range are put back afterwards. False (no polygon
// delivered) when walking the bank failed.
bool TracesToPolygons(uint32_t tolerance, int8_t sourceBank, int8_t targetBank, int layer,
                      PolygonCallback callback);

// The load driver's end of an outline capture: the traces and arcs captured
// in the staging bank above gInsertionBank on the current layer become
// polygons handed to the sink; those that formed no polygon move into
// gInsertionBank unchanged. True when the conversion ran.
bool ConvertCapturedOutlines(PolygonCallback sink);

void ResetTracesToPolygonsState();

}  // namespace engine
