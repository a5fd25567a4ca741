// Bulk operations on the selected D codes of the D Code Table (rotate,
// round, swell, grow, scale, transcode into a range), Unique Shapes, and the
// core that gives elements another aperture, which the document's command
// for the selected elements shares.
#pragma once

#include <cstdint>

#include "engine/apertures/aperture_shape.h"
#include "engine/job/dcode_range.h"
#include "engine/job/element_callbacks.h"

namespace app {

class CDCodeTable;

enum DCodeOperation : int {
    kTranscodeOperation = 0,
    kRotate90Operation = 1,
    kSwellOperation = 2,
    kGrowOperation = 3,
    kScaleDimOperation = 4,
    kScaleAreaOperation = 5,
    kRoundOperation = 6,
};

// Internal units: Swell, Grow and the swell of a transcoding.
extern int32_t gSwellAmount;
extern double gScaleFactor;
extern engine::NumberRange gTranscodeRange;
extern int32_t gUniqueShapeTolerance;
// Set by TranscodeCurrentDCode when elements moved.
extern uint8_t gTranscodeMoved;
// The slot the replaced elements came from: -1 none yet, -2 more than one.
extern int32_t gReplaceSourceSlot;

// The operation on the slots of the table's selected rows.
void RunDCodeOperation(CDCodeTable* table, int code);
// The operation on the slots marked 0x0020; the number of D codes changed.
int ApplyDCodeOperation(int code);

// Unique Shapes: D codes of matching shapes merged into the first of them.
void MergeDuplicateShapes();
bool ShapesMatch(const engine::ApertureShape* a, const engine::ApertureShape* b);

bool TranscodeCurrentDCode(int newDCode);
bool MoveElementsToLastDefined();
// The elements of fromSlot on all layers get keepSlot.
void MoveElementsBetweenDCodes(int keepSlot, int fromSlot);
bool PrepareReplace(bool anyAperture);
engine::ApplyAction ReplaceElementAperture();
bool FinishReplace();
// The selected visible pads, traces and arcs get gLastDefinedSlot, as one undo step.
void TranscodeSelectedElements();

void ResetDCodeOperationsState();

}  // namespace app
