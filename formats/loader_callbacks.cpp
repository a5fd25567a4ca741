#include "formats/loader_callbacks.h"

#include "engine/apertures/aperture_table.h"
#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/staging_banks.h"
#include "engine/polygons/polygon.h"
#include "formats/gerber/block_reader.h"
#include "formats/load_driver.h"
#include "formats/reader_hooks.h"

namespace formats {

int32_t gLoaderApertures[3] = {kNoLoaderAperture, kNoLoaderAperture, kNoLoaderAperture};

namespace {

using engine::ApertureSlot;

bool gCapturing = false;
int gCaptureDCode = 0;  // the outline aperture being captured

void LoaderPad(const engine::Point& p);
void LoaderTrace(const engine::Segment& s);
void LoaderArc(const engine::ArcRecord& arc);
void LoaderPolygon(engine::Polygon* polygon);
void SkipPad(const engine::Point& p);
void SkipTrace(const engine::Segment& s);
void SkipArc(const engine::ArcRecord& arc);
void CapturePad(const engine::Point& p);

void InstallNormalSinks() {
    SetGerberElementSinks(LoaderTrace, LoaderArc, LoaderPad, LoaderPolygon);
}
void InstallSkippingSinks() { SetGerberElementSinks(SkipTrace, SkipArc, SkipPad, nullptr); }
void InstallCaptureSinks() {
    SetGerberElementSinks(LoaderTrace, LoaderArc, CapturePad, LoaderPolygon);
}

// A polygon-outline aperture of a polarity change (POEX 1 or POIN 2).
bool IsOutlineAperture(const ApertureSlot& slot, bool holesOnly) {
    if (!(slot.flags & engine::kSlotPolarity) || slot.shape.type != engine::kPolygonOutlineShape)
        return false;
    return holesOnly ? slot.shape.sizeY == 2 : (slot.shape.sizeY == 1 || slot.shape.sizeY == 2);
}

void StartCapture(int dcode) {
    gCapturing = true;
    gCaptureDCode = dcode;
    engine::gInsertionBank = static_cast<int8_t>(engine::gInsertionBank + 2);
    InstallCaptureSinks();
}

// The captured traces and arcs become polygons of the current layer (or, when
// they cannot, stay as they are in the normal bank); the staging banks are
// emptied.
void FinishCapture() {
    gCapturing = false;
    gCaptureDCode = 0;
    engine::gInsertionBank = static_cast<int8_t>(engine::gInsertionBank - 2);
    ForgetLoaderApertures();
    InstallNormalSinks();
    if (engine::gLastError == 0 && !TracesToPolygonsHook(LoaderPolygon)) {
        engine::MoveBankElementsNoUndo(engine::gInsertionBank, engine::gInsertionBank + 2);
    }
    // The cursor may point into a staged block; it must not outlive it.
    engine::gCursor = engine::ElementLocator{};
    engine::DiscardStagingBanks();
    ForgetLoaderApertures();
}

// The reader selected an aperture while a capture is open: holes (POIN)
// continue it, anything else ends it.
void CheckCapture(int dcode) {
    if (!gCapturing) return;
    const int index = engine::DCodeSlotIndex(dcode);
    if (index < engine::kMaxDCodes && IsOutlineAperture(engine::gApertureSlots[index], true)) {
        gCaptureDCode = dcode;
        return;
    }
    FinishCapture();
}

// Binds the working element to the current D code's aperture for the kind;
// false when the element is to be dropped.
bool PrepareAperture(int kind) {
    const int dcode = gGerber.dcode;
    if (dcode == gLoaderApertures[kind]) return true;
    ForgetLoaderApertures();
    gLoaderApertures[kind] = dcode;
    int index = engine::DefineDCodeOrAbort(dcode, engine::gAbortJump);
    ApertureSlot* slot = &engine::gApertureSlots[index];
    if (slot->transcodeLink != nullptr) {
        slot = slot->transcodeLink;
        index = engine::ApertureSlotIndex(slot);
    }
    engine::gCurrentElement.aperture = static_cast<uint32_t>(index);
    if (!gCapturing && IsOutlineAperture(*slot, false)) {
        StartCapture(dcode);
    } else if (slot->shape.type == engine::kBlankedShape) {
        if (gBlankedAnswer == kBlankedNotAsked) {
            const std::string text = engine::FormatText("Blanked element of D%d", dcode);
            gBlankedAnswer = engine::AskIgnore(text.c_str()) ? kBlankedSkip : kBlankedKeep;
        }
        if (gBlankedAnswer == kBlankedSkip) {
            InstallSkippingSinks();
            return false;
        }
    } else if (!gCapturing) {
        InstallNormalSinks();
    }
    AdvanceLoadLayerIfPending();
    engine::gCurrentElement.layer = static_cast<uint32_t>(engine::gCurrentLayer);
    engine::gCurrentElement.kind = static_cast<uint8_t>(kind);
    engine::SelectInsertionBlock(engine::gCurrentLayer, kind, static_cast<uint32_t>(index));
    slot->flags |= engine::kSlotMarked;
    return true;
}

void LoaderPad(const engine::Point& p) {
    if (PrepareAperture(engine::kPadKind)) engine::AddPadNode(p);
}

void LoaderTrace(const engine::Segment& s) {
    if (PrepareAperture(engine::kTraceKind)) engine::AddTraceNode(s);
}

void LoaderArc(const engine::ArcRecord& arc) {
    if (PrepareAperture(engine::kArcKind)) engine::AddArcNode(arc);
}

void LoaderPolygon(engine::Polygon* polygon) {
    ForgetLoaderApertures();
    AdvanceLoadLayerIfPending();
    engine::SelectInsertionBlock(engine::gCurrentLayer, engine::kPolygonKind,
                                 engine::kPolygonApertureSlot);
    engine::AddPolygonNode(polygon);
}

// Elements of a blanked aperture are dropped while its D code stays the one
// prepared for their kind.
void SkipPad(const engine::Point& p) {
    if (gGerber.dcode != gLoaderApertures[engine::kPadKind]) LoaderPad(p);
}

void SkipTrace(const engine::Segment& s) {
    if (gGerber.dcode != gLoaderApertures[engine::kTraceKind]) LoaderTrace(s);
}

void SkipArc(const engine::ArcRecord& arc) {
    if (gGerber.dcode != gLoaderApertures[engine::kArcKind]) LoaderArc(arc);
}

// Flashes of the outline aperture being captured mean nothing.
void CapturePad(const engine::Point& p) {
    if (gGerber.dcode != gCaptureDCode) LoaderPad(p);
}

}  // namespace

void ForgetLoaderApertures() {
    gLoaderApertures[0] = gLoaderApertures[1] = gLoaderApertures[2] = kNoLoaderAperture;
}

void InstallLoaderSinks() {
    InstallNormalSinks();
    SetGerberDCodeSelectCallback(CheckCapture);
}

bool IsOutlineCaptureActive() { return gCapturing; }

void EndOutlineCapture() {
    if (gCapturing) FinishCapture();
}

void ResetLoaderCallbacksState() {
    ForgetLoaderApertures();
    gCapturing = false;
    gCaptureDCode = 0;
}

}  // namespace formats
