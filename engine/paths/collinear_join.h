// Merges traces that carry on from one another. With both oriented from their
// lower end, a trace whose end is exactly the next one's start and which has
// the same direction absorbs it (extended to its far end, the other deleted),
// over and over, so a line split into pieces ends up as one trace. Merging
// stays within one layer and one aperture.
#pragma once

#include <cstdint>

#include "engine/job/element_callbacks.h"

namespace engine {

// Runs the trace callback over the traces to be joined (the walker of the
// caller's choice); a and b are passed through: the collection gets (a, a),
// the write-back (a, b). False when the walk failed.
using TraceWalker = bool (*)(ElementCallback traceCallback, int a, int b);

// Pseudo-angle difference up to which two traces count as running the same
// way when joining is not exact (0x40000000 is a quarter turn).
inline constexpr uint32_t kJoinAngleTolerance = 0x900000;

// exact: the directions must be parallel and the same way; otherwise within
// kJoinAngleTolerance. The joined traces are rewritten and re-filed (saved for
// undo first; with a non-zero gTargetLayer onto that layer), the absorbed ones
// deleted with an undo record. True when traces were joined. The record
// array is freed at the end, also when an exception passes.
bool JoinCollinearTraces(TraceWalker walker, int a, int b, bool exact);

}  // namespace engine
