// Looking up an aperture by shape and adding it when missing (for readers,
// transcoding, rectangle fills and edits), plus polygon-outline apertures,
// the one-line shape description and the per-load aperture flags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/apertures/aperture_table.h"

namespace engine {

// How FindOrMakeAperture searches and what it does on a miss.
enum ApertureSearchMode : uint8_t {
    kFindGeneratedElseFirstUnused = 0,  // equal shape among generated slots; miss: first unused
    kFindNearest = 1,                   // nearest of the type within the tolerance; miss: error 94
    kFindNearestNotLarger = 2,          // nearest of the type not larger in X or Y; miss: fail
    kFindAnyElseNextFree = 3,           // equal shape from D0; miss: next free
    kFindAnyElseFirstUnused = 4,        // equal shape from D0; miss: first unused
    kFindFromElseNextFree = 5,          // equal shape from the first D code; miss: next free
    kFindFromElseFirstUnused = 6,       // equal shape from the first D code; miss: first unused
    kFindNearestElseFirstUnused = 7,    // nearest within the tolerance; miss: first unused
    kFindNothing = 8,                   // no search; fail
    kFindTypeElseNextFree = 9,          // same shape type from the first D code; miss: next free
};

struct ApertureRequest {
    ApertureShape shape;  // the shape wanted (its data is shared, not owned)
    uint8_t mode = 0;     // ApertureSearchMode
    int32_t firstDCode = 10;
    int32_t tolerance = 0;  // internal units
    int32_t roundStep = 0;  // internal units; copied to gApertureRoundStep
    uint8_t quiet = 0;      // no message on a miss
};

// Apertures created by the service since ClearAllApertureFlags.
extern uint32_t gNewDCodeCount;
// Slots of the polygon-outline apertures of polarity POEX (0) and POIN (1);
// kPolygonSlot when none was made.
extern int32_t gOutlineApertureSlots[2];

// Finds or creates an aperture for the request; the slot index goes to
// *outSlot (when not null) and to gLastDefinedSlot (2000 = none). On a miss
// error 94 "Cannot %s shape %s" unless quiet. Created slots take flag 0x0001.
// "First unused" takes a D code that is not defined, or one whose slot has no
// uses and holds a generated or undefined shape: never a definition that a
// file or the user made.
bool FindOrMakeAperture(int* outSlot, ApertureRequest request);
// FindOrMakeAperture with tolerance 0 and round step 0.
bool FindOrCreateAperture(int* outSlot, const ApertureShape* shape, uint8_t mode, int firstDCode,
                          bool quiet);

// A polygon-outline aperture (type 11, size X = id, -1 matching any, size Y =
// polarity 1 POEX or 2 POIN) found or created with mode 5; its slot goes to
// gOutlineApertureSlots[1] for polarity 2, else [0].
bool EnsurePolygonOutlineAperture(int firstDCode, int polarity, int id);

// The first slot from the D code upward whose shape equals the shape and that
// has no transcode link; null when none. The variant takes only slots whose
// flags share a bit with mask.
ApertureSlot* FindApertureByShape(const ApertureShape* shape, int fromDCode);
ApertureSlot* FindApertureByShapeWithFlags(const ApertureShape* shape, int fromDCode,
                                           uint16_t mask);

// The one-line description: the shape's letter and its sizes in 13 columns,
// 14 characters in all. The buffer holds kApertureDescriptionSize bytes.
inline constexpr std::size_t kApertureDescriptionSize = 15;
char* DescribeAperture(char* buffer, const ApertureShape* shape);
// The two sizes of that description, each whole and unpadded: X and Y in user
// units, or what the shape keeps in their place (a tool, a polarity); both
// empty for a blanked or undefined shape.
struct ApertureSizeTexts {
    std::string x;
    std::string y;
};
ApertureSizeTexts DescribeApertureSizes(const ApertureShape& shape);
std::string DescribeApertureText(const ApertureShape& shape);

// "%d new D Code(s) created" with gNewDCodeCount, as a result message.
void ReportNewDCodes();
// Clears flags 0x00FF of every defined slot, and gNewDCodeCount.
void ClearAllApertureFlags();

// Gives the aperture table and the work guard this service's description and
// flag clearing (DescribeApertureHook, ClearAllApertureFlagsHook).
void InstallApertureServiceHooks();

void ResetApertureServiceState();

}  // namespace engine
