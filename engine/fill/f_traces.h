// The polygon commands of the selection: F To Polygons (closed chains of
// selected F traces become polygons), Polygons To F (polygons become F
// traces along their outlines) and Swell (polygons offset by a distance).
// Each command is one undo step; its outcome goes to the status pane.
#pragma once

#include <cstdint>

#include "engine/job/element_callbacks.h"

namespace engine {

enum PolygonCommand : int {
    kFTracesToPolygons = 0,
    kPolygonsToFTraces = 1,
    kSwellPolygons = 2,
};

// Gap tolerance of F To Polygons in internal units (its "Tolerance" dialog).
extern uint32_t gPolygonTolerance;
// The Swell distance in internal units (its "Swell" dialog).
extern int32_t gSwellAmount;

// Runs one command on the selected elements of the visible layers. Polygons
// To F expects gOutlineApertureSlots[0] to hold a POEX outline aperture
// (EnsurePolygonOutlineAperture(gFTraceDCode, 1, -1) first).
void ConvertSelectionPolygons(int mode);

// F To Polygons: returns the number of traces and arcs deleted.
uint32_t ConvertFTracesToPolygons(uint32_t tolerance);
// Polygon callbacks of the apply walker (the polygon at gCursor).
ApplyAction PolygonToFTraces();
ApplyAction SwellCurrentPolygon();

void ResetFTracesState();

}  // namespace engine
