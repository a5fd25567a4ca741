// Break Traces and Break Traces And Replace: the traces and arcs that cross
// the tools' rectangle are cut at its edges (half an aperture outside it when
// selecting, half an aperture inside when deleting), and what lies on the
// window side is selected or deleted. Polygons are left alone.
#pragma once

#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"

namespace app {

// Runs over the visible elements of the apply range with the rectangle of
// the frame band; deleteInside deletes what lies inside instead
// of selecting what lies on the window side. The caller's undo step holds the
// changes. True when any element was changed or deleted.
bool ClipSelectionToToolRectangle(bool deleteInside);
// The same with the rectangle given.
bool ClipSelectionToRectangle(const engine::Segment& rect, bool deleteInside);

// The frame put around every element of the active layers (the current
// layer, or the visible ones in All mode), apertures included, grown by the
// margin on each side when one is given. False, the frame unchanged, when
// those layers hold nothing or the margin leaves no box.
bool SurroundActiveLayersWithFrame(const engine::Point* margin);

}  // namespace app
