/*
 * Keeps a job's apertures intact while a file redefines their D codes or drill tool sizes.
 * ResolveDCodeConflict and SetDrillToolSize send the incoming shape to another slot; transcodeLink
 * either leads from a clashing slot to its substitute or chains the pending tool slots from
 * gTranscodePending. The kSlotMarked flag decides which substitutes stay, so CompleteTranscoding
 * must run after the data are read; it settles the pending tools, then the links, and clears the
 * flags last.
 */
#include "engine/apertures/transcoding.h"

#include <vector>

#include "engine/apertures/aperture_service.h"
#include "engine/apertures/tool_table.h"
#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"

namespace engine {

ApertureSlot* gTranscodePending = nullptr;
uint8_t gTranscodeHappened = 0;
int32_t gTranscodeCount = 0;

Hook<const char*()> OperationLabelHook("OperationLabel",
                                       [] { return static_cast<const char*>(nullptr); });
Hook<bool(bool, const char*)> OpenOrCloseReportHook("OpenOrCloseReport",
                                                    [](bool, const char*) { return false; });
Hook<void(const char*)> ReportPutsHook("ReportPuts", [](const char*) {});

namespace {

constexpr int kTooManyToolsError = 55;
constexpr int kNoSlotError = 7;
constexpr uint8_t kFindAnyElseNext = 3;
// The D code a pending NC-tool slot carries until it gets its number.
constexpr int16_t kPendingToolDCode = 1;

// The first free slot, cleared, carrying the D code but not entered in the
// directory; null when every slot is taken.
ApertureSlot* TakeSlotOutsideDirectory(int dcode) {
    for (int i = 0; i < kMaxDCodes; ++i) {
        ApertureSlot& slot = gApertureSlots[i];
        if (!slot.IsFree()) continue;
        ReleaseShapeData(&slot.shape);
        slot = ApertureSlot{};
        slot.dcode = static_cast<int16_t>(dcode);
        return &slot;
    }
    return nullptr;
}

// A fresh slot carries the code of the slot it clashed with, so the code alone proves nothing: the
// directory must lead from it back to this very slot.
bool IsInDirectory(const ApertureSlot* slot) {
    return !slot->IsFree() && DCodeSlotIndex(slot->dcode) == ApertureSlotIndex(slot);
}

// The first used aperture of equal shape from the lowest D code that is
// neither linked nor pending renumbering.
ApertureSlot* FindUsedEqualAperture(const ApertureShape& shape) {
    DCodeIterator it = DCodeIterator::StartAt(0);
    while (it.Next()) {
        const ApertureSlot& s = *it.current;
        if (s.transcodeLink == nullptr && s.UseCount() > 0 &&
            (s.flags & kSlotRenumberPending) == 0 && s.shape.Equals(shape)) {
            return it.current;
        }
    }
    return nullptr;
}

// An NC-tool slot that just got its number goes back into a tool chain: its
// own tool while that still has the slot's diameter, else a tool of equal
// size or a free one.
void RelinkToolSlot(ApertureSlot* slot) {
    ApertureShape& shape = slot->shape;
    UnlinkApertureFromTool(&shape);
    const int tool = shape.sizeY;
    // Linking with a nonzero diameter resizes the whole tool, so the slot returns to its tool only
    // when that changes nothing. A slot of 80000 whose tool now has 100000 goes to
    // LinkShapeToDrillTool instead.
    if (IsValidToolNumber(tool) &&
        (shape.sizeX == 0 || ToolSizes[tool] == static_cast<uint32_t>(shape.sizeX))) {
        LinkApertureToTool(&shape, kKeepToolType);
    } else {
        LinkShapeToDrillTool(&shape, kKeepToolType);
    }
}

void ReportTranscodedTool(int oldTool, int newTool) {
    BeginTranscodeReport();
    ReportPutsHook(FormatText("T%-3d --> T%d\n", oldTool, newTool).c_str());
}

}  // namespace

bool IsAutoTranscodeOn() { return (gOptions.gToolOptions() & kAutoTranscodeOption) != 0; }

void ResetTranscodingState() {
    ApertureSlot* pending = gTranscodePending;
    gTranscodePending = nullptr;
    while (pending != nullptr) {
        // The list runs through transcodeLink, which is about to be cleared, so the next slot is
        // read first.
        ApertureSlot* next = pending->transcodeLink;
        pending->transcodeLink = nullptr;
        DropTranscodedSlot(pending);
        pending = next;
    }
    gTranscodeHappened = 0;
    gTranscodeCount = 0;
}

// ---- Definitions ------------------------------------------------------------------------

bool DefineTargetDCodeWithTranscode(const ApertureShape* shape, bool autoTranscode) {
    if (!autoTranscode) return DefineTargetDCodeShape(*shape, nullptr);
    return DefineTargetDCodeShape(*shape, [](ApertureSlot*& slot, ApertureShape* incoming) {
        return ResolveDCodeConflict(&slot, incoming);
    });
}

int ResolveDCodeConflict(ApertureSlot** slot, const ApertureShape* incoming) {
    ApertureSlot* current = *slot;
    if (current->shape.Equals(*incoming)) {
        ResolveTranscodeLink(current);
        return -1;
    }
    if (incoming->type == kNcToolShape) {
        ApertureSlot* resized = SetDrillToolSize(current, incoming->sizeX, incoming->sizeY);
        // A different slot comes back only when the new size went to a pending slot, which already
        // holds the size and tool, hence -1.
        if (resized != current) {
            *slot = resized;
            return -1;
        }
    }
    // Nothing uses the slot and it is not marked as a substitute, so the incoming shape may simply
    // overwrite it.
    if (current->UseCount() == 0 && (current->flags & kSlotRenumberPending) == 0) return 1;
    if (current->transcodeLink != nullptr) {
        if (current->transcodeLink->shape.Equals(*incoming)) return -1;
        // A slot has room for one link, so the substitute for a previous shape is numbered or
        // dropped before the field is reused.
        ResolveTranscodeLink(current);
    }
    gTranscodeHappened = 1;
    if (ApertureSlot* existing = FindUsedEqualAperture(*incoming)) {
        current->transcodeLink = existing;
        // While the flag is set, a clash on the substitute's own D code is redirected even if its
        // use count is 0, and FindUsedEqualAperture passes it over.
        existing->flags |= kSlotRenumberPending;
        *slot = existing;
        return -1;
    }
    // The fresh slot has the file's D code but stays out of the directory, which still leads to
    // the current slot; returning 1 asks the caller to put the shape in it.
    ApertureSlot* fresh = TakeSlotOutsideDirectory(current->dcode);
    if (fresh == nullptr) return 0;
    current->transcodeLink = fresh;
    fresh->flags |= kSlotRenumberPending;
    *slot = fresh;
    return 1;
}

// ---- Drill tools ----------------------------------------------------------------------------

ApertureSlot* FindPendingToolSlot(int tool) {
    for (ApertureSlot* s = gTranscodePending; s != nullptr; s = s->transcodeLink) {
        if (s->shape.sizeY == tool) return s;
    }
    return nullptr;
}

ApertureSlot* SetDrillToolSize(ApertureSlot* slot, int size, int tool) {
    if (!IsValidToolNumber(tool) || size < 0) return slot;
    if (ToolSizes[tool] == static_cast<uint32_t>(size)) return slot;
    if (IsAutoTranscodeOn()) {
        // A tool that already has a pending slot gets no second one; the next size change goes
        // into the same slot.
        if (ApertureSlot* pending = FindPendingToolSlot(tool)) {
            pending->shape.sizeX = size;
            return pending;
        }
        if (ToolHoleCount(tool) > 0) {
            // Tool 5 at 100000 with holes, asked for 80000, keeps its size. The new slot records
            // size 80000 and tool 5 but joins no tool chain, so ApplyToolSize does not reach it.
            ApertureSlot* fresh = TakeSlotOutsideDirectory(kPendingToolDCode);
            if (fresh == nullptr) AbortTo<gAbortJump>(-1);
            fresh->shape.type = kNcToolShape;
            fresh->shape.savedType = kUndefinedShape;
            fresh->shape.sizeX = size;
            fresh->shape.sizeY = tool;
            fresh->shape.extra = kKeepToolType;
            fresh->flags |= kSlotRenumberPending;
            fresh->transcodeLink = gTranscodePending;
            gTranscodePending = fresh;
            return fresh;
        }
    }
    // Without the option, or when the tool has no holes, the table entry itself changes and
    // SetTool carries the size to the chained shapes.
    SetTool(tool, static_cast<uint32_t>(size), kKeepToolType);
    return slot;
}

ApertureSlot* ResolveDrillToolAperture(ApertureSlot* current, int value) {
    if (current != nullptr) return SetDrillToolSize(current, value, current->shape.sizeY);
    // Looked up before the aperture table, so that after a size change the tool number selects the
    // slot with the new diameter rather than the old aperture.
    if (ApertureSlot* pending = FindPendingToolSlot(value)) return pending;
    ApertureShape wanted;
    wanted.type = kNcToolShape;
    wanted.savedType = kUndefinedShape;
    wanted.sizeX = 0;  // any diameter: the tool's own
    wanted.sizeY = value;
    wanted.extra = kKeepToolType;
    int slot = kPolygonSlot;
    if (!IsValidToolNumber(value) ||
        !FindOrCreateAperture(&slot, &wanted, kFindAnyElseNext, gOptions.gFirstNewDCode(), false) ||
        !IsApertureSlot(slot)) {
        AbortTo<gAbortJump>(-1);
    }
    return &gApertureSlots[slot];
}

// ---- Completion --------------------------------------------------------------------------------

bool PlaceTranscodedSlot(int firstNewDCode, ApertureSlot* slot) {
    const int dcode = NextFreeOrReusableDCode(firstNewDCode);
    if (dcode == 0) {
        ReportError(kNoSlotError);
        return false;
    }
    // A reused number gives up its unused definition first.
    if (ApertureSlot* reused = FindDCode(dcode)) reused->Release();
    // The table's own insertion places the entry (and keeps the current D code
    // on its entry); the entry is then pointed at this slot.
    int placeholder = kPolygonSlot;
    if (!DefineDCode(&placeholder, dcode)) return false;
    gDCodeDirectory[DCodeDirectoryPosition(dcode)].slot = ApertureSlotIndex(slot);
    // The directory entry now leads to slot, so the code is taken off the placeholder and the two
    // do not both carry it.
    gApertureSlots[placeholder].dcode = 0;
    slot->dcode = static_cast<int16_t>(dcode);
    return true;
}

void DropTranscodedSlot(ApertureSlot* slot) {
    slot->transcodeLink = nullptr;
    slot->flags = 0;
    slot->Release();
}

void ResolveTranscodeLink(ApertureSlot* slot) {
    ApertureSlot* link = slot->transcodeLink;
    if (link == nullptr) return;
    slot->transcodeLink = nullptr;
    link->flags &= static_cast<uint16_t>(~kSlotRenumberPending);
    // Determined before placement, because PlaceTranscodedSlot enters the slot in the directory
    // and would make it look like an old one.
    const bool isNew = !IsInDirectory(link);
    if ((link->flags & kSlotMarked) != 0) {
        if (isNew) {
            if (!PlaceTranscodedSlot(10, link)) return;
            if (link->shape.type == kNcToolShape) RelinkToolSlot(link);
        }
        ReportTranscodedDCode(slot->dcode, link->dcode);
    } else if (isNew) {
        // An existing aperture that went unmarked just loses its pending flag; only a slot made
        // during the read is discarded.
        DropTranscodedSlot(link);
    }
}

int CompleteTranscoding() {
    bool toolsExhausted = false;
    ApertureSlot* pending = gTranscodePending;
    gTranscodePending = nullptr;
    while (pending != nullptr) {
        ApertureSlot* next = pending->transcodeLink;
        pending->transcodeLink = nullptr;
        if ((pending->flags & kSlotMarked) == 0) {
            DropTranscodedSlot(pending);
        } else {
            pending->flags &= static_cast<uint16_t>(~kSlotRenumberPending);
            PlaceTranscodedSlot(gOptions.gFirstNewDCode(), pending);
            const int tool = toolsExhausted ? 0 : FirstUnusedTool(1);
            if (tool != 0) {
                // The report needs the old tool number, so it is written before size Y is
                // replaced. Linking then gives the new tool the slot's diameter: a slot of 80000
                // for tool 5 may become tool 9, with tool 9 set to 80000.
                ReportTranscodedTool(pending->shape.sizeY, tool);
                pending->shape.sizeY = tool;
                LinkApertureToTool(&pending->shape, kKeepToolType);
            } else if (!toolsExhausted) {
                // The slot keeps its own diameter outside the tool table rather
                // than resizing the holes of its old tool.
                ReportError(kTooManyToolsError);
                // Set at the first failure, so the error is reported once and later slots skip the
                // search.
                toolsExhausted = true;
            }
        }
        pending = next;
    }
    if (gTranscodeHappened) {
        gTranscodeHappened = 0;
        // Settling a link can insert directory entries, so the slots are gathered first instead of
        // changing the directory under the iterator.
        std::vector<ApertureSlot*> slots;
        slots.reserve(static_cast<size_t>(gDCodeCount));
        DCodeIterator it = DCodeIterator::StartAt(0);
        while (it.Next()) slots.push_back(it.current);
        for (ApertureSlot* s : slots) ResolveTranscodeLink(s);
    }
    ClearApertureFlags(kSlotMarked | kSlotRenumberPending);
    return EndTranscodeReport();
}

// ---- Report lines
// ----------------------------------------------------------------------------------

void BeginTranscodeReport() {
    // Counted even without a label, so CompleteTranscoding still returns the number of
    // renumberings when no report section is opened.
    ++gTranscodeCount;
    if (const char* label = OperationLabelHook()) {
        OpenOrCloseReportHook(true, FormatText("Transcoding '%s'", label).c_str());
    }
}

void ReportTranscodedDCode(int oldCode, int newCode) {
    BeginTranscodeReport();
    ReportPutsHook(FormatText("D%-4d --> D%d\n", oldCode, newCode).c_str());
}

int EndTranscodeReport() {
    const int count = gTranscodeCount;
    gTranscodeCount = 0;
    if (OperationLabelHook() != nullptr) {
        // Tool lines count too: one D line and two T lines give 3. With an error pending the
        // section closes without a summary.
        if (count > 0 && gLastError == 0) {
            OpenOrCloseReportHook(
                false, FormatText("\x06%d D Codes transcoded in last operation", count).c_str());
        } else {
            OpenOrCloseReportHook(false, nullptr);
        }
    }
    return count;
}

}  // namespace engine
