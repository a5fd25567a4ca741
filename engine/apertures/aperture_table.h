// Apertures: a number-sorted directory of the D codes in use, 2000 slots
// holding shape, flags and use counts, and the current aperture chosen for
// drawing and output.
//
// Slots 0..1999 hold apertures; a slot is free when its D code is 0. Slot 2000
// is the polygon pseudo-slot (shape type 18) that polygon blocks carry; no D
// code names it, and it is also the "no slot" answer of the look-ups. Slot
// indexes that come from files or other modules are checked where they arrive
// (IsApertureSlotIndex); ApertureSlotOf itself does not check.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/apertures/aperture_shape.h"
#include "engine/core/abort.h"
#include "engine/geometry/point.h"

namespace engine {

inline constexpr int kMaxDCodes = 2000;
inline constexpr int kPolygonSlot = 2000;
inline constexpr int32_t kDirectoryTerminator = 0x7FFFFFFF;

enum ApertureSlotFlag : uint16_t {
    kSlotGenerated = 0x0001,        // created for data that needed an aperture
    kSlotDeleteMark = 0x0002,       // marked for deletion
    kSlotMarked = 0x0020,           // touched by the current operation
    kSlotRenumberPending = 0x0040,  // took over a definition during transcoding
    kSlotPolarity = 0x0100,         // polygon-outline aperture of a polarity change
};

struct ElementRegister;

struct DCodeEntry {
    int32_t dcode = kDirectoryTerminator;
    int32_t slot = kPolygonSlot;
};

struct ApertureSlot {
    int16_t dcode = 0;  // 0: free slot
    uint16_t flags = 0;
    uint32_t padUses = 0;
    uint32_t traceUses = 0;
    uint32_t arcUses = 0;
    ApertureShape shape;
    // While a read renumbers D codes: the slot taking this code's new
    // definition; also the chain link of the pending NC-tool slots.
    ApertureSlot* transcodeLink = nullptr;

    bool IsFree() const { return dcode == 0; }
    uint32_t UseCount() const;

    // Use counts 0, directory entry removed (the current D code stays on its
    // entry), D code 0, shape released and undefined.
    void Release();
    // Blanks (type 9, the type kept as saved type) or unblanks the shape.
    void ToggleBlank();
    // True when the shape already equals src or the copy succeeds; a failed
    // copy leaves the shape undefined.
    bool AssignShape(const ApertureShape& src);
    // ApertureShape::Assign with the slot's D code as the polygon-outline default.
    bool SetShape(const ApertureShape& src, bool raw);
    // callback(copy, original) on a copy of the slot whose shape owns its own
    // data; the copy's data is released afterwards.
    bool ModifyCopy(
        const std::function<bool(ApertureSlot& copy, ApertureSlot& original)>& callback);
    // ApertureShape::Transform of the slot's shape.
    bool Transform();
};

// ---- Module state -----------------------------------------------------------------

extern std::array<DCodeEntry, kMaxDCodes + 1> gDCodeDirectory;
extern int32_t gDCodeCount;
extern std::array<ApertureSlot, kMaxDCodes + 1> gApertureSlots;
// The user's current D code: a position in the directory that moves with its
// entry when entries are inserted or removed before it.
extern int32_t gCurrentDCodeEntry;
// Slot left by DefineDCodeChecked and the find-or-create search (2000 none).
extern int32_t gLastDefinedSlot;
// The D code that aperture-definition readers define next, and the slot that
// received that definition.
extern int32_t gTargetDCode;
extern int32_t gTargetSlot;
// The rounding step of RoundShapeToStep, in internal units.
extern int32_t gApertureRoundStep;
// The aperture being drawn or written and its outer extent (half of it,
// rounded up, lives in gApertureHalfSize with the geometry globals).
extern thread_local ApertureShape gCurrentAperture;
extern thread_local ApertureExtent gCurrentApertureExtent;

// The state before the first ResetApertureTable: an empty directory (only its
// terminator), every slot free, the tool table zeroed.
void ResetApertureTableState();

// ---- Directory and look-up ----------------------------------------------------------

bool HasRoomForDCode();
// Position of the D code's entry, or gDCodeCount when absent.
int DCodeDirectoryPosition(int dcode);
// First entry whose D code is >= dcode (the terminator at worst).
DCodeEntry* DCodeDirectoryLowerBound(int dcode);
int DCodeDirectoryLowerBoundPosition(int dcode);
// Slot index of the D code, 2000 when not defined.
int DCodeSlotIndex(int dcode);
ApertureSlot* FindDCode(int dcode);
// 0..2000: a slot of the table or the polygon pseudo-slot.
bool IsApertureSlotIndex(int index);
// 0..1999: a slot that can hold an aperture.
bool IsApertureSlot(int index);
ApertureSlot* ApertureSlotOf(int index);
int ApertureSlotIndex(const ApertureSlot* slot);
ApertureShape* ApertureShapeOf(int index);
// The slot whose shape this is, 2000 for a shape outside the slots.
int SlotIndexOfShape(const ApertureShape* shape);
bool IsApertureBlanked(int index);
// pads + traces + arcs (0 for an index outside 0..1999).
uint32_t ApertureUseCount(int index);
// The D code of the current entry (0 when the directory is empty).
int CurrentDCode();
ApertureSlot* CurrentApertureSlot();

struct DCodeIterator {
    int32_t next = 0;
    ApertureSlot* current = nullptr;

    // Starts at the first entry with a D code >= dcode.
    static DCodeIterator StartAt(int dcode);
    bool Next();
    // Next until the current slot's flags share a bit with mask (0: Next).
    bool NextWithFlags(uint16_t mask);
    // Next until a slot with uses that is not blanked.
    bool NextUsed();
};

// ---- Use counts --------------------------------------------------------------------
// The element database updates these on every insert and delete, counting
// step-and-repeat copies. Polygons are not counted; calls for the polygon
// pseudo-slot or kind are accepted and do nothing.

enum ApertureUseKind : int { kPadUse = 0, kTraceUse = 1, kArcUse = 2, kPolygonUse = 3 };

// Adds count uses of the kind (saturating). False for a slot index outside
// 0..2000 or a kind outside 0..3.
bool AddApertureUses(int slot, int kind, uint32_t count);
// Removes count uses (never below 0). False as for AddApertureUses.
bool RemoveApertureUses(int slot, int kind, uint32_t count);
// Every use count of every slot back to 0.
void ClearAllApertureUses();

// Clears the flag bits of every defined slot.
void ClearApertureFlags(uint16_t mask);

// ---- Defining D codes ----------------------------------------------------------------

// IsValidDCodeNumber, else error 18 "Invalid D Code number: %d" and false.
bool CheckDCodeNumber(int dcode);
// Finds the D code's slot or creates it (first free slot, cleared, undefined
// shape, entry inserted at its place); stores its index. Full table: error 7
// "More than 2000 D Codes needed" and false. D code 0: error 7; a number
// outside 1..9999: error 18.
bool DefineDCode(int* slotIndex, int dcode);
// CheckDCodeNumber, then DefineDCode into gLastDefinedSlot.
bool DefineDCodeChecked(int dcode);
ApertureSlot* DefineDCodeSlot(int dcode);
// Gives the free slot the D code (not defined yet), with an undefined shape;
// false when the slot is taken, the D code exists or the number is invalid.
bool DefineDCodeInSlot(int slot, int dcode);
// DefineDCodeChecked and its slot index; on failure leaves through the jump
// point with -1.
int DefineDCodeOrAbort(int dcode, JumpPoint guard);
// DefineDCode, then ApertureSlot::AssignShape.
bool DefineDCodeShape(int dcode, const ApertureShape& shape);
// As DefineDCodeShape, but when the D code is used and its shape differs,
// first asks "D%d is used and will be changed"; false when the user declines.
bool RedefineDCodeConfirmed(int dcode, const ApertureShape& shape);
// The conflict callback of DefineTargetDCodeShape: 0 fails, 1 assigns the
// incoming shape, anything else keeps what the slot (possibly replaced) holds.
using DefinitionConflictCallback = std::function<int(ApertureSlot*& slot, ApertureShape* incoming)>;
// The readers' definition of gTargetDCode.
bool DefineTargetDCodeShape(const ApertureShape& shape, const DefinitionConflictCallback& callback);
// The smallest unused number at least from and 10 (with D codes below 10 the
// search starts from them); 0 when the directory is full. Never 10000 or more:
// past 9999 the search starts again from the lowest valid number.
int NextFreeDCode(int from);
// NextFreeDCode, or with a full directory the first D code without uses and
// without a transcode link; 0 when none.
int NextFreeOrReusableDCode(int from);

// ---- Slots and shapes ----------------------------------------------------------------

// ApertureShape::Scale of the slot's shape; error 75 "Can't scale D%d" when it fails.
bool ScaleApertureSlot(ApertureSlot* slot);
// The smaller side of a slot's extent.
int32_t ApertureSmallerExtent(int index);

// ---- Current D code and selection -------------------------------------------------------

// gCurrentDCodeEntry = the lower bound of dcode; 0 leaves it unchanged.
void SetCurrentDCode(int dcode);
// The same with the D code of the element's aperture (none for a polygon).
void SetCurrentDCodeOfElement(const ElementRegister* element);
// DefineDCodeChecked, then SetCurrentDCode.
bool SelectDCode(int dcode);
// Copies the shape to gCurrentAperture; false for an undefined shape; else the
// extent and the half size follow.
bool SelectApertureShape(const ApertureShape* shape);
// SelectApertureShape of the slot's shape; a null slot or an undefined shape
// gives a zero extent and half size, and false.
bool SelectAperture(const ApertureSlot* slot);
// SelectAperture and the slot's D code; on failure error 50 "D%d is unmapped"
// and a jump to the guard with -1.
int SelectApertureOrAbort(JumpPoint guard, const ApertureSlot* slot);
int SelectDCodeApertureOrAbort(JumpPoint guard, int dcode);
// gApertureHalfSize = HalfExtent of the slot's extent.
void SetApertureHalfSize(int index);

// ---- Maintenance ------------------------------------------------------------------------

// Releases every D code, defines D10 undefined and current, resets the tools
// (size 100000, unset) and gives the pseudo-slot type 18.
void ResetApertureTable();
// Releases every slot whose flags AND mask equal value, never the last D code;
// returns how many.
int DeleteDCodesByFlags(uint8_t mask, uint8_t value);

}  // namespace engine
