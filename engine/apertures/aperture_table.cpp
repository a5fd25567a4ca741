/*
 * Keeps a sorted array of D code numbers that point into a fixed array of slots, so an aperture
 * keeps its slot index while its place in the order shifts. Defining a code looks it up, takes a
 * free slot when it is absent, then inserts the directory entry; releasing a slot undoes this and
 * frees its shape data. The slot's D code and its directory entry must agree, which is why the
 * insert and remove helpers also adjust the current position. Selection copies a slot's shape into
 * per-thread state for drawing, and that copy borrows the slot's blocks.
 */
#include "engine/apertures/aperture_table.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "engine/apertures/tool_table.h"
#include "engine/core/messages.h"
#include "engine/core/units.h"
#include "engine/geometry/segment.h"
#include "engine/job/element_register.h"

namespace engine {

// One place more than the number of D codes, so the terminator still has room behind 2000 entries.
std::array<DCodeEntry, kMaxDCodes + 1> gDCodeDirectory;
int32_t gDCodeCount = 0;
std::array<ApertureSlot, kMaxDCodes + 1> gApertureSlots;
int32_t gCurrentDCodeEntry = 0;
int32_t gLastDefinedSlot = kPolygonSlot;
int32_t gTargetDCode = 0;
int32_t gTargetSlot = kPolygonSlot;
int32_t gApertureRoundStep = 0;
// Each thread has its own selected aperture, while the directory and slots are shared by all
// threads.
constinit thread_local ApertureShape gCurrentAperture;
constinit thread_local ApertureExtent gCurrentApertureExtent;

namespace {

constexpr int kNoNumberError = 7;  // "More than 2000 D Codes needed"

// Overwrites the pointers without freeing anything, so owned shape data must be released first.
void ClearSlot(ApertureSlot& slot) { slot = ApertureSlot{}; }

}  // namespace

void ResetApertureTableState() {
    for (int i = 0; i < kMaxDCodes; ++i) {
        // Blocks are freed; the tool chains go with the tool table below.
        ApertureShape& shape = gApertureSlots[i].shape;
        // Dropping the link first lets the release proceed without unlinking the shape from a
        // chain that is about to be reset anyway.
        shape.linkedToTool = false;
        ReleaseShapeData(&shape);
        ClearSlot(gApertureSlots[i]);
    }
    // The pseudo-slot owns no blocks, so it is overwritten without a release. Its type stays
    // undefined until ResetApertureTable sets it.
    ClearSlot(gApertureSlots[kPolygonSlot]);
    gDCodeDirectory.fill(DCodeEntry{});
    gDCodeCount = 0;
    gCurrentDCodeEntry = 0;
    gLastDefinedSlot = kPolygonSlot;
    gTargetDCode = 0;
    gTargetSlot = kPolygonSlot;
    gApertureRoundStep = 0;
    // A plain overwrite is enough because the selected shape only borrows blocks from the shape it
    // was copied from.
    gCurrentAperture = ApertureShape{};
    gCurrentApertureExtent = ApertureExtent{};
    ResetToolTableState();
}

// ---- Directory ----------------------------------------------------------------------

bool HasRoomForDCode() { return gDCodeCount < kMaxDCodes; }

// Linear scan with a result from 0 to gDCodeCount. With codes 10, 11 and 20, asking for 15 gives
// position 2 and asking for 30 gives 3, the terminator's place.
int DCodeDirectoryLowerBoundPosition(int dcode) {
    int position = 0;
    while (position < gDCodeCount && gDCodeDirectory[position].dcode < dcode) ++position;
    return position;
}

DCodeEntry* DCodeDirectoryLowerBound(int dcode) {
    return &gDCodeDirectory[DCodeDirectoryLowerBoundPosition(dcode)];
}

int DCodeDirectoryPosition(int dcode) {
    const int position = DCodeDirectoryLowerBoundPosition(dcode);
    return (position < gDCodeCount && gDCodeDirectory[position].dcode == dcode) ? position
                                                                                : gDCodeCount;
}

int DCodeSlotIndex(int dcode) {
    const int position = DCodeDirectoryPosition(dcode);
    return position < gDCodeCount ? gDCodeDirectory[position].slot : kPolygonSlot;
}

// The look-up answers 2000 for an unknown code, so the test against kMaxDCodes turns that answer
// into null and never hands out the pseudo-slot.
ApertureSlot* FindDCode(int dcode) {
    const int index = DCodeSlotIndex(dcode);
    return index < kMaxDCodes ? &gApertureSlots[index] : nullptr;
}

bool IsApertureSlotIndex(int index) { return index >= 0 && index <= kPolygonSlot; }
bool IsApertureSlot(int index) { return index >= 0 && index < kMaxDCodes; }

ApertureSlot* ApertureSlotOf(int index) { return &gApertureSlots[index]; }

int ApertureSlotIndex(const ApertureSlot* slot) {
    return static_cast<int>(slot - gApertureSlots.data());
}

ApertureShape* ApertureShapeOf(int index) { return &gApertureSlots[index].shape; }

// Works on integer addresses because the shape may lie outside the slot array, where pointer
// subtraction is undefined. The remainder test rejects an address inside the array that is not the
// start of a slot's shape.
int SlotIndexOfShape(const ApertureShape* shape) {
    const auto address = reinterpret_cast<std::uintptr_t>(shape);
    const auto first = reinterpret_cast<std::uintptr_t>(&gApertureSlots[0].shape);
    if (address < first) return kPolygonSlot;
    const std::uintptr_t offset = address - first;
    const std::uintptr_t index = offset / sizeof(ApertureSlot);
    if (index >= static_cast<std::uintptr_t>(kMaxDCodes) || offset % sizeof(ApertureSlot) != 0)
        return kPolygonSlot;
    return static_cast<int>(index);
}

bool IsApertureBlanked(int index) {
    return IsApertureSlotIndex(index) && gApertureSlots[index].shape.type == kBlankedShape;
}

uint32_t ApertureSlot::UseCount() const {
    // Summed in 64 bits, since three 32-bit counters can overflow 32 bits; the result is then
    // capped at UINT32_MAX.
    const uint64_t sum = uint64_t{padUses} + traceUses + arcUses;
    return static_cast<uint32_t>(std::min<uint64_t>(sum, UINT32_MAX));
}

uint32_t ApertureUseCount(int index) {
    return IsApertureSlot(index) ? gApertureSlots[index].UseCount() : 0;
}

int CurrentDCode() {
    // The current position may equal gDCodeCount, when the directory is empty or the requested
    // code was above all the defined ones; that reads as D code 0.
    return gCurrentDCodeEntry < gDCodeCount ? gDCodeDirectory[gCurrentDCodeEntry].dcode : 0;
}

ApertureSlot* CurrentApertureSlot() {
    return gCurrentDCodeEntry < gDCodeCount
               ? &gApertureSlots[gDCodeDirectory[gCurrentDCodeEntry].slot]
               : nullptr;
}

DCodeIterator DCodeIterator::StartAt(int dcode) {
    DCodeIterator it;
    it.next = DCodeDirectoryLowerBoundPosition(dcode);
    return it;
}

// The iterator remembers a position, not a D code. Releasing the slot just returned moves the
// following entry down into its place, and the next call would then skip it.
bool DCodeIterator::Next() {
    if (next < 0 || next >= gDCodeCount) return false;
    current = &gApertureSlots[gDCodeDirectory[next].slot];
    ++next;
    return true;
}

bool DCodeIterator::NextWithFlags(uint16_t mask) {
    if (mask == 0) return Next();
    while (Next()) {
        if (current->flags & mask) return true;
    }
    return false;
}

bool DCodeIterator::NextUsed() {
    while (Next()) {
        if (current->UseCount() > 0 && current->shape.type != kBlankedShape) return true;
    }
    return false;
}

namespace {

bool InsertDirectoryEntry(int dcode, int slot) {
    if (dcode == 0 || gDCodeCount >= kMaxDCodes) {
        ReportError(kNoNumberError);
        return false;
    }
    const int position = DCodeDirectoryLowerBoundPosition(dcode);
    // Keeps the current D code on its entry: with position 3 current, an insert at 1 makes it 4.
    // In an empty directory the position is not moved, so a current position of 0 lands on the
    // first code defined.
    if (gCurrentDCodeEntry >= position && gDCodeCount > 0) ++gCurrentDCodeEntry;
    // The tail moves up one place, the terminator with it.
    std::copy_backward(gDCodeDirectory.begin() + position,
                       gDCodeDirectory.begin() + gDCodeCount + 1,
                       gDCodeDirectory.begin() + gDCodeCount + 2);
    gDCodeDirectory[position] = DCodeEntry{dcode, slot};
    // The narrowing to 16 bits relies on callers having limited the number to 9999.
    gApertureSlots[slot].dcode = static_cast<int16_t>(dcode);
    ++gDCodeCount;
    return true;
}

void RemoveDirectoryEntry(int dcode, int slot) {
    const int position = DCodeDirectoryLowerBoundPosition(dcode);
    // The slot must match as well as the number, so releasing a slot with a stale D code cannot
    // remove an entry that belongs to another slot.
    if (position >= gDCodeCount || gDCodeDirectory[position].dcode != dcode ||
        gDCodeDirectory[position].slot != slot) {
        return;
    }
    // Removing the current entry itself makes the one before it current, or the one after it when
    // the first entry is removed.
    if (gCurrentDCodeEntry >= position && gCurrentDCodeEntry > 0) --gCurrentDCodeEntry;
    // The range includes the terminator, which therefore ends up right behind the last remaining
    // entry.
    std::copy(gDCodeDirectory.begin() + position + 1, gDCodeDirectory.begin() + gDCodeCount + 1,
              gDCodeDirectory.begin() + position);
    --gDCodeCount;
}

// The first free slot, cleared and carrying the D code; -1 when none.
int AllocateSlot() {
    for (int i = 0; i < kMaxDCodes; ++i) {
        if (gApertureSlots[i].IsFree()) {
            // A free slot may still hold shape data, which has to be released before the clearing
            // loses its pointers.
            ReleaseShapeData(&gApertureSlots[i].shape);
            ClearSlot(gApertureSlots[i]);
            // The slot still counts as free until InsertDirectoryEntry writes its D code; a second
            // call before that returns the same index.
            return i;
        }
    }
    return -1;
}

}  // namespace

// ---- Use counts ------------------------------------------------------------------------

namespace {

// Null for the polygon kind, so callers must filter that kind out before they use the pointer.
uint32_t* UseCounter(int slot, int kind) {
    ApertureSlot& s = gApertureSlots[slot];
    switch (kind) {
        case kPadUse:
            return &s.padUses;
        case kTraceUse:
            return &s.traceUses;
        case kArcUse:
            return &s.arcUses;
        default:
            return nullptr;
    }
}

bool IsUseTarget(int slot, int kind) {
    return IsApertureSlotIndex(slot) && kind >= kPadUse && kind <= kPolygonUse;
}

}  // namespace

bool AddApertureUses(int slot, int kind, uint32_t count) {
    if (!IsUseTarget(slot, kind)) return false;
    if (slot == kPolygonSlot || kind == kPolygonUse) return true;
    // The room left is compared before adding, so the sum cannot wrap: at UINT32_MAX - 15, adding
    // 32 gives UINT32_MAX. Once capped, the counter no longer tracks the exact number, and later
    // removals count down from the cap.
    uint32_t* counter = UseCounter(slot, kind);
    *counter = (UINT32_MAX - *counter < count) ? UINT32_MAX : *counter + count;
    return true;
}

bool RemoveApertureUses(int slot, int kind, uint32_t count) {
    if (!IsUseTarget(slot, kind)) return false;
    if (slot == kPolygonSlot || kind == kPolygonUse) return true;
    uint32_t* counter = UseCounter(slot, kind);
    *counter = (*counter < count) ? 0 : *counter - count;
    return true;
}

void ClearAllApertureUses() {
    for (ApertureSlot& slot : gApertureSlots) slot.padUses = slot.traceUses = slot.arcUses = 0;
}

void ClearApertureFlags(uint16_t mask) {
    for (int i = 0; i < kMaxDCodes; ++i) {
        // The complement is computed as int, hence the cast back to the 16 bits of the flags.
        if (!gApertureSlots[i].IsFree()) gApertureSlots[i].flags &= static_cast<uint16_t>(~mask);
    }
}

// ---- Slots ------------------------------------------------------------------------------

void ApertureSlot::Release() {
    padUses = traceUses = arcUses = 0;
    const int index = ApertureSlotIndex(this);
    // Must run before the D code is zeroed, because the entry is found by that number. Flags and
    // transcodeLink survive a release and are cleared when the slot is next allocated.
    if (dcode != 0 && IsApertureSlot(index)) RemoveDirectoryEntry(dcode, index);
    dcode = 0;
    ReleaseShapeData(&shape);
}

// Only the two type fields change; sizes and owned data stay, and RealType still tells what the
// shape owns. Type 5 becomes type 9 with saved type 5, and the next call restores 5. A shape
// without a valid type is left as it is.
void ApertureSlot::ToggleBlank() {
    if (shape.type == kBlankedShape) {
        shape.type = shape.savedType;
        shape.savedType = kUndefinedShape;
    } else if (IsValidShapeType(shape.type)) {
        shape.savedType = shape.type;
        shape.type = kBlankedShape;
    }
}

bool ApertureSlot::SetShape(const ApertureShape& src, bool raw) {
    return shape.Assign(src, raw, dcode);
}

bool ApertureSlot::AssignShape(const ApertureShape& src) {
    // An equal shape keeps its present blocks, which avoids a needless release and copy.
    if (shape.Equals(src)) return true;
    if (SetShape(src, false)) return true;
    // The D code stays defined after a failed copy; only its shape is lost.
    ReleaseShapeData(&shape);
    return false;
}

bool ApertureSlot::ModifyCopy(
    const std::function<bool(ApertureSlot& copy, ApertureSlot& original)>& callback) {
    ApertureSlot copy = *this;
    // The slot copy shares the original's blocks, so its shape is emptied without a release and
    // then filled by a raw Assign, which gives it data of its own and leaves an NC tool unlinked.
    copy.shape = ApertureShape{};
    if (!copy.shape.Assign(shape, true, dcode)) return false;
    const bool result = callback(copy, *this);
    // The copy's blocks end here. A callback that wants to keep the changed shape must assign it
    // to the original, not copy the struct.
    ReleaseShapeData(&copy.shape);
    return result;
}

bool ApertureSlot::Transform() { return shape.Transform(); }

bool ScaleApertureSlot(ApertureSlot* slot) {
    if (slot->shape.Scale()) return true;
    ReportError(75, static_cast<int>(slot->dcode));
    return false;
}

int32_t ApertureSmallerExtent(int index) {
    return IsApertureSlotIndex(index) ? SmallerExtentSide(gApertureSlots[index].shape) : 0;
}

// ---- Defining D codes --------------------------------------------------------------------

bool CheckDCodeNumber(int dcode) {
    if (IsValidDCodeNumber(dcode)) return true;
    ReportError(18, dcode);
    return false;
}

bool DefineDCode(int* slotIndex, int dcode) {
    // NextFreeDCode answers 0 when no number is left, so passing its result straight in reports
    // the full table rather than an invalid number.
    if (dcode == 0) {
        ReportError(kNoNumberError);
        return false;
    }
    if (dcode < 0 || dcode > 9999) {
        ReportError(18, dcode);
        return false;
    }
    // An existing D code is returned with its shape, flags and uses untouched. On failure
    // slotIndex is not written.
    const int existing = DCodeSlotIndex(dcode);
    if (existing < kMaxDCodes) {
        *slotIndex = existing;
        return true;
    }
    const int slot = HasRoomForDCode() ? AllocateSlot() : -1;
    if (slot < 0) {
        ReportError(kNoNumberError);
        return false;
    }
    // Nothing has to be undone when the insert fails, since the slot without a D code is still
    // free.
    if (!InsertDirectoryEntry(dcode, slot)) return false;
    *slotIndex = slot;
    return true;
}

bool DefineDCodeChecked(int dcode) {
    if (!CheckDCodeNumber(dcode)) return false;
    int slot = kPolygonSlot;
    if (!DefineDCode(&slot, dcode)) return false;
    // Written only on success; after a failure it still names the slot of an earlier definition.
    gLastDefinedSlot = slot;
    return true;
}

ApertureSlot* DefineDCodeSlot(int dcode) {
    int slot = kPolygonSlot;
    return DefineDCode(&slot, dcode) ? &gApertureSlots[slot] : nullptr;
}

bool DefineDCodeInSlot(int slot, int dcode) {
    if (!IsApertureSlot(slot) || !gApertureSlots[slot].IsFree() || !IsValidDCodeNumber(dcode) ||
        DCodeSlotIndex(dcode) < kMaxDCodes)
        return false;
    ReleaseShapeData(&gApertureSlots[slot].shape);
    ClearSlot(gApertureSlots[slot]);
    return InsertDirectoryEntry(dcode, slot);
}

int DefineDCodeOrAbort(int dcode, JumpPoint guard) {
    if (!DefineDCodeChecked(dcode)) AbortTo(guard, -1);
    return gLastDefinedSlot;
}

bool DefineDCodeShape(int dcode, const ApertureShape& shape) {
    ApertureSlot* slot = DefineDCodeSlot(dcode);
    return slot != nullptr && slot->AssignShape(shape);
}

bool RedefineDCodeConfirmed(int dcode, const ApertureShape& shape) {
    ApertureSlot* slot = DefineDCodeSlot(dcode);
    if (slot == nullptr) return false;
    // A D code just created has no uses, so the question arises only for one that existed before,
    // and declining leaves the table unchanged.
    if (slot->UseCount() > 0 && !slot->shape.Equals(shape) &&
        !AskContinuePrintf("D%d is used and will be changed", dcode)) {
        return false;
    }
    return slot->AssignShape(shape);
}

bool DefineTargetDCodeShape(const ApertureShape& shape,
                            const DefinitionConflictCallback& callback) {
    ApertureShape copy;
    // Works on an owned copy because validation may drop its hole and the callback may change it,
    // while the caller's shape must stay as it is.
    if (!copy.Assign(shape, true, gTargetDCode)) return false;
    bool ok = false;
    ApertureSlot* slot = DefineDCodeSlot(gTargetDCode);
    if (slot != nullptr && ValidateShapeForDCode(gTargetDCode, &copy)) {
        int answer = 1;
        // Asked only when the slot already has a defined shape; otherwise the default answer 1
        // assigns directly. The callback gets the slot pointer by reference and may redirect the
        // definition or set it to null, which counts as failure.
        if (slot->shape.type != kUndefinedShape && callback) answer = callback(slot, &copy);
        if (answer == 0 || slot == nullptr) {
            ok = false;
        } else if (answer != 1) {
            // The slot keeps its shape, but readers must still learn which slot their definition
            // ended up in.
            gTargetSlot = ApertureSlotIndex(slot);
            ok = true;
        } else {
            ok = slot->AssignShape(copy);
            gTargetSlot = ApertureSlotIndex(slot);
        }
    }
    // Both success and failure pass here, so the copy's blocks are freed whatever the callback
    // answered.
    ReleaseShapeData(&copy);
    return ok;
}

namespace {

bool IsDCodeDefined(int dcode) { return DCodeDirectoryPosition(dcode) < gDCodeCount; }

}  // namespace

int NextFreeDCode(int from) {
    if (!HasRoomForDCode()) return 0;
    int candidate = 10;
    for (int i = 0; i < gDCodeCount; ++i) {
        const int dcode = gDCodeDirectory[i].dcode;
        // Stops at the first gap that also lies past from. With codes 10, 11 and 15 and from 10,
        // the candidate goes 10, 11, 12 and 15 ends the loop, giving 12. With codes 10, 11 and 20
        // and from 15, the candidate stops at 12 and the maximum gives 15.
        if (dcode > candidate && dcode > from) break;
        candidate = dcode + 1;
    }
    const int result = std::max(from, candidate);
    if (result < 10000) return result;
    // Past 9999: the lowest unused number from the lowest valid one.
    for (int dcode = MinDCodeNumber(); dcode < 10000; ++dcode) {
        if (!IsDCodeDefined(dcode)) return dcode;
    }
    return 0;
}

int NextFreeOrReusableDCode(int from) {
    const int free = NextFreeDCode(from);
    if (free != 0) return free;
    for (int i = 0; i < gDCodeCount; ++i) {
        const ApertureSlot& slot = gApertureSlots[gDCodeDirectory[i].slot];
        // A slot with a transcode link is still part of a running read, so its D code is not
        // offered even without uses. The slot is not released here; the caller gets a number that
        // is still defined.
        if (slot.UseCount() == 0 && slot.transcodeLink == nullptr) return gDCodeDirectory[i].dcode;
    }
    return 0;
}

// ---- Current D code and selection ----------------------------------------------------------

void SetCurrentDCode(int dcode) {
    if (dcode == 0) return;
    // A D code that is not defined selects the next higher one: with 10 and 20 defined, 15 makes
    // 20 current.
    gCurrentDCodeEntry = DCodeDirectoryLowerBoundPosition(dcode);
}

void SetCurrentDCodeOfElement(const ElementRegister* element) {
    if (element != nullptr) SetCurrentDCode(element->DCodeNumber());
}

bool SelectDCode(int dcode) {
    // The definition comes first because inserting an entry shifts positions; the lower bound
    // taken afterwards is the exact entry.
    if (!DefineDCodeChecked(dcode)) return false;
    SetCurrentDCode(dcode);
    return true;
}

bool SelectApertureShape(const ApertureShape* shape) {
    // A plain copy that shares the source's blocks, so the aperture must be selected again after
    // its slot is released or redefined. The copy happens even for an undefined shape, while the
    // extent and half size are then left to the caller.
    gCurrentAperture = *shape;
    if (shape->type == kUndefinedShape) return false;
    gCurrentApertureExtent = shape->Extent();
    gApertureHalfSize = HalfExtent(static_cast<uint32_t>(gCurrentApertureExtent.width),
                                   static_cast<uint32_t>(gCurrentApertureExtent.height));
    return true;
}

bool SelectAperture(const ApertureSlot* slot) {
    if (slot != nullptr && SelectApertureShape(&slot->shape)) return true;
    // Zeroed so that the size of an earlier selection cannot be used by mistake. With a null slot
    // gCurrentAperture itself keeps the earlier shape.
    gCurrentApertureExtent = ApertureExtent{};
    gApertureHalfSize = Point{0, 0};
    return false;
}

int SelectApertureOrAbort(JumpPoint guard, const ApertureSlot* slot) {
    if (!SelectAperture(slot)) {
        ReportError(50, slot != nullptr ? static_cast<int>(slot->dcode) : 0);
        AbortTo(guard, -1);
    }
    // Reached only with a valid slot; this relies on AbortTo not returning.
    return slot->dcode;
}

int SelectDCodeApertureOrAbort(JumpPoint guard, int dcode) {
    const ApertureSlot* slot = FindDCode(dcode);
    if (slot == nullptr) {
        ReportError(50, dcode);
        AbortTo(guard, -1);
    }
    return SelectApertureOrAbort(guard, slot);
}

// Changes only the half size; the selected aperture and its extent stay, and an index out of range
// leaves everything as it was.
void SetApertureHalfSize(int index) {
    if (!IsApertureSlotIndex(index)) return;
    const ApertureExtent e = gApertureSlots[index].shape.Extent();
    gApertureHalfSize = HalfExtent(static_cast<uint32_t>(e.width), static_cast<uint32_t>(e.height));
}

// ---- Maintenance ---------------------------------------------------------------------------

void ResetApertureTable() {
    while (gDCodeCount > 0) gApertureSlots[gDCodeDirectory[gDCodeCount - 1].slot].Release();
    // Slots that carry a D code without an entry (a renumbering left behind).
    for (int i = 0; i < kMaxDCodes; ++i) {
        // Also catches free slots that still hold a shape.
        if (!gApertureSlots[i].IsFree() || gApertureSlots[i].shape.type != kUndefinedShape) {
            gApertureSlots[i].Release();
        }
    }
    // Follows the releases, because releasing an NC-tool shape looks for it in its tool's chain.
    ResetToolTable();
    int slot = kPolygonSlot;
    // All slots are free at this point, so D10 gets slot 0 and directory position 0.
    DefineDCode(&slot, 10);
    gCurrentDCodeEntry = 0;
    ApertureShape& pseudo = gApertureSlots[kPolygonSlot].shape;
    pseudo = ApertureShape{};
    pseudo.type = kPolygonSlotShape;
}

int DeleteDCodesByFlags(uint8_t mask, uint8_t value) {
    int released = 0;
    int position = 0;
    while (position < gDCodeCount) {
        ApertureSlot& slot = gApertureSlots[gDCodeDirectory[position].slot];
        // The mask has 8 bits, so only the low byte of the flags can be tested. Mask 0x03 with
        // value 0x01 picks generated slots without the delete mark; a value with bits outside the
        // mask matches nothing. When all the codes match, the highest one stays.
        if (gDCodeCount > 1 && (slot.flags & mask) == value) {
            // The position is not advanced, because the removal moves the next entry into it.
            slot.Release();
            ++released;
        } else {
            ++position;
        }
    }
    return released;
}

}  // namespace engine
