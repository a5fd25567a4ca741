/*
 * Turns a wanted shape into a slot of the aperture table, by finding a matching one or defining a
 * new one. A request is first rounded to its step; its mode then picks a search over the D codes
 * (equal shape, nearest size or same type) and, for some modes, where a new definition goes on a
 * miss. The outcome is left in gLastDefinedSlot too, with kPolygonSlot standing for none. Slots
 * made here are marked generated and counted until the flags are cleared. The rest writes shapes
 * as short texts for messages and supplies them through the hooks.
 */
#include "engine/apertures/aperture_service.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/apertures/aperture_hooks.h"
#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/units.h"

namespace engine {

uint32_t gNewDCodeCount = 0;
int32_t gOutlineApertureSlots[2] = {kPolygonSlot, kPolygonSlot};

namespace {

constexpr int kLowestGeneratedDCode = 10;
constexpr int kHighestDCode = 9999;

// A slot with a transcode link is passed over by the searches and is not reused either.
bool IsUsable(const ApertureSlot& slot) { return slot.transcodeLink == nullptr; }

// The slot of the D code's directory entries from fromDCode upward, in order,
// whose shape satisfies the test.
template <typename Test>
ApertureSlot* FirstSlotFrom(int fromDCode, uint16_t mask, Test&& test) {
    // Callers that want no filter on the flags pass a mask of 0.
    DCodeIterator it = DCodeIterator::StartAt(fromDCode);
    while (it.NextWithFlags(mask)) {
        if (IsUsable(*it.current) && test(*it.current)) return it.current;
    }
    return nullptr;
}

// Nearest slot of the wanted type: distance max(|dX|, |dY|) (dY 0 when the
// type's size Y is not a length); ties go to the higher D code; 0 ends the
// search. notLarger admits only slots no larger than the shape in X and Y,
// at any distance; otherwise the distance must be within the tolerance.
ApertureSlot* FindNearest(const ApertureShape& wanted, bool notLarger, int32_t tolerance) {
    const bool checkY = !ShapeTypeHas(wanted.type, kSizeYExempt);
    ApertureSlot* best = nullptr;
    int64_t bestDistance = 0;
    DCodeIterator it = DCodeIterator::StartAt(0);
    while (it.Next()) {
        const ApertureSlot& slot = *it.current;
        if (slot.shape.type != wanted.type || !IsUsable(slot)) continue;
        if (notLarger && (slot.shape.sizeX > wanted.sizeX || slot.shape.sizeY > wanted.sizeY))
            continue;
        // The difference of two int32 sizes may not fit in 32 bits, so it is taken in 64.
        const int64_t dx = std::llabs(int64_t{slot.shape.sizeX} - wanted.sizeX);
        const int64_t dy = checkY ? std::llabs(int64_t{slot.shape.sizeY} - wanted.sizeY) : 0;
        const int64_t distance = std::max(dx, dy);
        if (!notLarger && distance > tolerance) continue;
        // The <= lets a later D code win a tie: for a wanted size of 100 with tolerance 20, D12 at
        // 90 and D15 at 110 are both 10 away, and D15 is taken.
        if (best == nullptr || distance <= bestDistance) {
            best = it.current;
            bestDistance = distance;
            if (distance == 0) break;
        }
    }
    return best;
}

// A slot that a new definition may take without losing anything: free, or
// without uses and holding a generated or an undefined shape.
bool IsReusableSlot(const ApertureSlot& slot) {
    if (slot.IsFree()) return true;
    if (slot.UseCount() != 0 || !IsUsable(slot)) return false;
    // An unused slot with a defined shape but no generated mark is kept, since a file or the user
    // may have made it.
    return (slot.flags & kSlotGenerated) != 0 || slot.shape.type == kUndefinedShape;
}

// The first D code from firstDCode upward that is not defined or whose slot is
// reusable; the slot index (defined when needed), or -1 when none is left.
int FirstUnusedSlot(int firstDCode) {
    for (int dcode = std::max(firstDCode, kLowestGeneratedDCode); dcode <= kHighestDCode; ++dcode) {
        const int index = DCodeSlotIndex(dcode);
        // An index below kMaxDCodes means the D code already has a slot, which is taken only when
        // reusable; otherwise the D code is still undefined and gets a new slot below.
        if (index < kMaxDCodes) {
            if (!IsReusableSlot(gApertureSlots[index])) continue;
            return index;
        }
        if (!HasRoomForDCode()) return -1;
        int slot = kPolygonSlot;
        return DefineDCode(&slot, dcode) ? slot : -1;
    }
    return -1;
}

int NextFreeSlot(int firstDCode) {
    const int dcode = NextFreeDCode(std::max(firstDCode, kLowestGeneratedDCode));
    // 0 means that no D code is left.
    if (dcode == 0) return -1;
    int slot = kPolygonSlot;
    return DefineDCode(&slot, dcode) ? slot : -1;
}

void ReportMiss(const char* verb, const ApertureShape& shape) {
    ReportError(94, verb, DescribeApertureText(shape));
}

}  // namespace

// The request comes by value, so rounding changes the sizes of this copy only; the thermal block
// behind its pointer is still the caller's until it is copied below. After the search either found
// or created is set, or neither, and the common end turns that into the slot index or the miss.
bool FindOrMakeAperture(int* outSlot, ApertureRequest request) {
    // Reset first, so that a failed request leaves no slot of an earlier one behind.
    gLastDefinedSlot = kPolygonSlot;
    // RoundShapeToStep reads the step from this global, so it must be set before the call below.
    gApertureRoundStep = request.roundStep;
    const uint8_t mode = request.mode;
    ApertureShape& wanted = request.shape;
    ApertureSlot* found = nullptr;
    int created = -1;
    bool searchable = true;

    // The request's shape shares its data block with the caller's shape:
    // rounding works on a copy that owns its block, so that the caller's
    // thermal keeps its own inner diameter and outline.
    struct OwnedCopy {
        // Stays null until the copy has succeeded; from then on the destructor frees the block on
        // every return path.
        ApertureShape* shape = nullptr;
        ~OwnedCopy() {
            if (shape != nullptr) ReleaseShapeData(shape);
        }
    } owned;
    // Needed only when rounding will write into the block: a step below 2 rounds nothing, and the
    // type search skips rounding altogether.
    if (mode != kFindTypeElseNextFree && request.roundStep >= 2 && wanted.thermal != nullptr) {
        const ApertureShape shared = wanted;
        // With the shared pointers dropped, whatever block Assign puts into wanted belongs to this
        // request alone.
        wanted.thermal = nullptr;
        wanted.custom = nullptr;
        wanted.SetUndefined();
        if (!wanted.Assign(shared, true)) {
            if (!request.quiet) ReportMiss("generate", shared);
            return false;
        }
        owned.shape = &wanted;
    }
    // Only 0, a rounded shape that is not usable, stops the search and ends in the miss below; -1
    // means there was nothing to round and the search goes on.
    if (mode != kFindTypeElseNextFree && RoundShapeToStep(&wanted) == 0) searchable = false;

    if (searchable) {
        const auto equal = [&](const ApertureSlot& slot) { return slot.shape.Equals(wanted); };
        switch (mode) {
            case kFindGeneratedElseFirstUnused:
                found = FirstSlotFrom(0, kSlotGenerated, equal);
                if (!found) created = FirstUnusedSlot(request.firstDCode);
                break;
            case kFindNearest:
                found = FindNearest(wanted, false, request.tolerance);
                if (!found) {
                    if (!request.quiet) ReportMiss("find", wanted);
                    // This mode never creates, so it returns here with its own verb in the
                    // message.
                    return false;
                }
                break;
            case kFindNearestNotLarger:
                found = FindNearest(wanted, true, 0);
                break;
            case kFindAnyElseNextFree:
                found = FirstSlotFrom(0, 0, equal);
                if (!found) created = NextFreeSlot(request.firstDCode);
                break;
            case kFindAnyElseFirstUnused:
                found = FirstSlotFrom(0, 0, equal);
                if (!found) created = FirstUnusedSlot(request.firstDCode);
                break;
            case kFindFromElseNextFree:
                found = FirstSlotFrom(request.firstDCode, 0, equal);
                if (!found) created = NextFreeSlot(request.firstDCode);
                break;
            case kFindFromElseFirstUnused:
                found = FirstSlotFrom(request.firstDCode, 0, equal);
                if (!found) created = FirstUnusedSlot(request.firstDCode);
                break;
            case kFindNearestElseFirstUnused:
                found = FindNearest(wanted, false, request.tolerance);
                if (!found) created = FirstUnusedSlot(request.firstDCode);
                break;
            case kFindTypeElseNextFree:
                // Sizes play no part in this match, but a slot created on a miss takes the whole
                // wanted shape.
                found = FirstSlotFrom(request.firstDCode, 0, [&](const ApertureSlot& slot) {
                    return slot.shape.type == wanted.type;
                });
                if (!found) created = NextFreeSlot(request.firstDCode);
                break;
            default:
                break;
        }
    }

    int index = kPolygonSlot;
    if (found != nullptr) {
        index = ApertureSlotIndex(found);
    } else if (created >= 0) {
        ApertureSlot& slot = gApertureSlots[created];
        if (slot.AssignShape(wanted)) {
            // The mark lets mode 0 find the slot again and lets FirstUnusedSlot reuse it once it
            // has no uses.
            slot.flags |= kSlotGenerated;
            ++gNewDCodeCount;
            index = created;
        } else if (slot.UseCount() == 0 && slot.shape.type == kUndefinedShape) {
            // The assignment failed and left nothing in the slot, so it is given back instead of
            // staying as an empty D code.
            slot.Release();
        }
    }
    if (index == kPolygonSlot) {
        if (!request.quiet) ReportMiss("generate", wanted);
        return false;
    }
    gLastDefinedSlot = index;
    if (outSlot != nullptr) *outSlot = index;
    return true;
}

bool FindOrCreateAperture(int* outSlot, const ApertureShape* shape, uint8_t mode, int firstDCode,
                          bool quiet) {
    ApertureRequest request;
    // Copies the pointers to the shape's blocks, not the blocks. With the round step left at 0
    // nothing here writes into them.
    request.shape = *shape;
    request.mode = mode;
    request.firstDCode = firstDCode;
    request.quiet = quiet ? 1 : 0;
    return FindOrMakeAperture(outSlot, request);
}

bool EnsurePolygonOutlineAperture(int firstDCode, int polarity, int id) {
    ApertureShape shape;
    shape.SetUndefined();
    shape.type = kPolygonOutlineShape;
    shape.savedType = kPolygonOutlineShape;
    // This type has no lengths: size X carries the id and size Y the polarity, and Equals lets an
    // id of -1 match any other.
    shape.sizeX = id;
    shape.sizeY = polarity;
    int slot = kPolygonSlot;
    if (!FindOrCreateAperture(&slot, &shape, kFindFromElseNextFree, firstDCode, false))
        return false;
    gOutlineApertureSlots[polarity == 2 ? 1 : 0] = slot;
    return true;
}

ApertureSlot* FindApertureByShape(const ApertureShape* shape, int fromDCode) {
    return FindApertureByShapeWithFlags(shape, fromDCode, 0);
}

ApertureSlot* FindApertureByShapeWithFlags(const ApertureShape* shape, int fromDCode,
                                           uint16_t mask) {
    return FirstSlotFrom(fromDCode, mask,
                         [&](const ApertureSlot& slot) { return slot.shape.Equals(*shape); });
}

// Chooses the text by what the type keeps in its sizes. The outline case must come before the
// general ones, because its size X is an id and would come out wrong if converted to user units.
ApertureSizeTexts DescribeApertureSizes(const ApertureShape& shape) {
    static constexpr const char* kPolarityNames[3] = {"", "POEX", "POIN"};
    char x[64] = "";
    char y[64] = "";
    const int type = shape.type;
    if (type == kBlankedShape || type == kUndefinedShape) return {};
    if (type == kPolygonOutlineShape) {
        // A polarity outside 0..2 would index past the names, so it is shown as an empty text.
        const int polarity = shape.sizeY >= 0 && shape.sizeY <= 2 ? shape.sizeY : 0;
        std::snprintf(x, sizeof x, "%d", shape.sizeX);
        return {x, kPolarityNames[polarity]};
    }
    std::snprintf(x, sizeof x, "%g", InternalToUser(shape.sizeX));
    if (type == kDrawnTargetShape || type == kNcToolShape) {
        // Here size Y is a number and not a length: 5 gives "D5" for a drawn target and "T5" for
        // an NC tool.
        std::snprintf(y, sizeof y, "%c%d", type == kDrawnTargetShape ? 'D' : 'T', shape.sizeY);
    } else if (ShapeTypeHas(type, kSizeYExempt)) {
        std::snprintf(y, sizeof y, "%g", static_cast<double>(shape.sizeY));
    } else {
        std::snprintf(y, sizeof y, "%g", InternalToUser(shape.sizeY));
    }
    return {x, y};
}

char* DescribeAperture(char* buffer, const ApertureShape* shape) {
    const ApertureSizeTexts sizes = DescribeApertureSizes(*shape);
    char text[160];
    // Letter, six columns, a space and six columns make the 14 characters. The widths are
    // minimums, so a longer size pushes the rest to the right and the cut below drops what passes
    // column 14.
    std::snprintf(text, sizeof text, "%c%-6s %-6s", ShapeLetterOf(shape->type), sizes.x.c_str(),
                  sizes.y.c_str());
    const std::size_t length = std::min(std::strlen(text), kApertureDescriptionSize - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return buffer;
}

std::string DescribeApertureText(const ApertureShape& shape) {
    char buffer[kApertureDescriptionSize];
    return DescribeAperture(buffer, &shape);
}

void ReportNewDCodes() { ShowResult("%d new D Code(s) created", static_cast<int>(gNewDCodeCount)); }

void ClearAllApertureFlags() {
    // The mask takes in the generated mark 0x0001, so slots made before this call are no longer
    // found by mode 0, nor reusable merely for having been generated. The count restarts with
    // them.
    ClearApertureFlags(0x00FF);
    gNewDCodeCount = 0;
}

// Until this has run, messages describe shapes with the hook's default, which prints the sizes as
// raw internal numbers.
void InstallApertureServiceHooks() {
    DescribeApertureHook.Set(
        [](const ApertureShape& shape) { return DescribeApertureText(shape); });
    ClearAllApertureFlagsHook.Set([] { ClearAllApertureFlags(); });
}

// Touches only this service's own variables; slot flags and installed hooks stay as they are.
void ResetApertureServiceState() {
    gNewDCodeCount = 0;
    gOutlineApertureSlots[0] = kPolygonSlot;
    gOutlineApertureSlots[1] = kPolygonSlot;
}

}  // namespace engine
