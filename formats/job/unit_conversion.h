// Converting the job in memory between the inch and the metric unit system:
// elements, apertures, drill tools and the length-valued settings.
#pragma once

#include <cstdint>

namespace engine {
struct ElementBlock;
class Outline;
}  // namespace engine

namespace formats {

// After gUnitIndex was changed. When the new unit system is the current one
// only the derived unit values follow. With ask, a job that holds data asks
// "Convert existing data"; no restores the previous unit and converts nothing.
// Otherwise the unit scale becomes 254:100 (inch to metric) or 100:254, with
// the point transform, and every element, aperture, tool and length setting
// is converted. Called by the units setting (ask) and the job reader (not).
void ConvertExistingData(bool ask);

// The block list converted with the point transform: pads, both trace ends,
// arcs (refitted), polygon outlines (cleaned of repeated vertices); traces
// that became a point and arcs whose fit fails are removed and uncounted,
// emptied blocks freed; step-and-repeat steps transformed.
void ConvertBlockListUnits(engine::ElementBlock** list);
// Every defined D code scaled by gUnitScale; each one that cannot be scaled
// reports error 75 and keeps its size (the others are still converted). Then
// the tool sizes, given to their NC-tool shapes. Returns how many failed.
int ConvertAperturesAndTools();
// The length-valued settings: options lengths, points and rectangles, the
// view points, the spare length of the job.
void ConvertSettingsUnits();
// The ten lengths at offsets 132..168 of the options; with withExtra also
// the length at 184.
void ScaleOptionBlock(bool withExtra);

// gPointTransform (a scaling by gUnitScale) on every point and centre of the
// outline, and the radius of every arc vertex scaled with them; the box is
// not updated.
void ScaleOutlineByUnitScale(engine::Outline& outline);

}  // namespace formats
