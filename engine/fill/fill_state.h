// The switches and settings of the polygon fill engine and of the polygon
// search it runs, shared by the search, the grouping and the row filler. One
// fill runs at a time; RunFillEngine sets these at the start of every call.
#pragma once

#include <cstdint>

#include "engine/geometry/arc.h"

namespace engine {

// Methods of a fill run.
inline constexpr uint8_t kFillMethodTargetDCode = 11;  // fill with gTargetDCode (HPGL)
inline constexpr uint8_t kFillMethodSearchOnly = 12;   // search polygons, draw nothing

// Bits of RunFillEngine's flags.
enum FillFlag : uint16_t {
    kFillClearTargets = 0x0001,     // clear the output layers first (method fill)
    kFillNoObstacles = 0x0010,      // no clearances around circuit elements
    kFillDropDuplicates = 0x0020,   // duplicate edges cancel in the polygon search
    kFillSelectSources = 0x0040,    // traces and arcs that formed polygons go to the selected bank
    kFillAddFrameOutline = 0x0100,  // the frame rectangle as one more outline of every polygon ID
};

struct FillSettings {
    uint8_t method = kFillMethodSearchOnly;
    int32_t slot = 0;                // aperture slot of the fill D code
    int32_t width = 0;               // size X of its shape
    int32_t halfWidth = 0;           // width / 2
    int32_t rowPitch = 1;            // distance between rows
    bool solid = false;              // rowPitch <= width: one pass covers the area
    uint16_t flags = 0;              // FillFlag bits
    int32_t minimumSpan = 0;         // shorter spans are not drawn
    int32_t grid = 1;                // coordinates snapped to it when above 1
    bool outlineBoundaries = false;  // draw boundary and island outlines as traces
    bool outlineHoles = false;       // draw hole outlines as traces
    uint8_t elementKind = 1;         // kind of the inserted elements (1 trace)
    bool searchInWindow = true;      // the polygon search keeps to the apply window
    bool progressTexts = true;       // progress texts shown
};

extern FillSettings gFill;

// The row spacing of the next mode-11 fill, set by the HPGL reader (at least 1).
extern int32_t gFillRowSpacing;

// The traces the fills may still make, -1 for no bound: a reader sets it for
// the whole of its read. A pass whose rows alone would pass it (checked
// before the pass) or a row that reaches it leaves the work section with
// kFillBudgetError (error 74, bad data), what was filled left staged.
extern int64_t gFillTracesLeft;
inline constexpr int kFillBudgetError = 74;

// Prepares a fill run with the given flags and minimum span, and the usual
// defaults: search inside the apply window, show progress, fill with traces
// on grid 1.
void SetFillFlags(uint16_t flags, int32_t minimumSpan);

// The chord angle in radians at which arcs become straight edges: 1.5 degrees
// while the engine only searches; while it fills, chords about as long as the
// fill width (never coarser than 1.5 degrees).
double FillArcChordAngle(const ArcRecord& arc);

// The one progress helper of the search, the grouping and the filler: the
// text is shown when progress texts are on and the progress timer allows it
// (always with first), and the user's abort keys are polled each time (an
// abort leaves the work section). With a count the text is "%s (%d)".
void ShowFillProgress(const char* text, bool first);
void ShowFillProgressCount(const char* phase, uint32_t count, bool first);

void ResetFillState();

}  // namespace engine
