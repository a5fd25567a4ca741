/*
 * Builds a custom aperture from the fill polygons and the job's visible elements, with positions
 * taken relative to the cursor. ReadSelectionAperture adds the polygon list first and then walks
 * the elements twice, with a block filter choosing what each pass sees. The callbacks turn the
 * current element into primitives and pass them to gDefinitionBuilder, which must be set up
 * beforehand. A definition error inside a callback is kept in gSelectionError and raised again
 * once the walker has returned.
 */
#include "formats/gerber/selection_aperture.h"

#include <cstring>
#include <optional>
#include <vector>

#include "engine/apertures/aperture_table.h"
#include "engine/apertures/shape_primitives.h"
#include "engine/core/view_state.h"
#include "engine/geometry/polygon_node.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_register.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "formats/gerber/aperture_definition.h"
#include "formats/gerber/definition_primitives.h"
#include "formats/gerber/macros.h"
#include "formats/gerber/parameters.h"
#include "formats/gerber/primitive_offset.h"

namespace formats {

using namespace engine;

namespace {

constexpr uint8_t kRoundEndedArc = 9;

// The error that stopped the walk (already reported when it is a number
// above 0), 0 none.
int gSelectionError = 0;
// Set around the apply walk so that Add can tell which guard to leave through.
bool gInWalk = false;
// Slot of the aperture being built. UsableBlock refuses blocks drawn with it, since the aperture
// would otherwise contain itself.
int gDefinedSlot = kPolygonSlot;

uint8_t Invert(uint8_t polarity) {
    return polarity == kPaintPolarity ? kScratchPolarity : kPaintPolarity;
}

// An index that is not a layer counts as painted, and the short-circuit keeps it out of the layer
// lookup.
uint8_t LayerPolarity(uint32_t layer) {
    return IsLayerIndex(layer) && IsLayerScratch(static_cast<int32_t>(layer)) ? kScratchPolarity
                                                                              : kPaintPolarity;
}

Point RelativeToCursor(const Point& p) {
    const Point r = p - gCursorPos;
    // Two points within the range can still be too far apart for their difference to fit.
    if (!r.IsInRange()) FailShape(24);
    return r;
}

void Add(CustomPrimitive primitive, uint8_t polarity) {
    if (!gDefinitionBuilder->Add(primitive, polarity).IsNull()) return;
    // A primitive that cannot be added ends the operation: through the
    // operation's guard inside the walk in mode 4, else the definition's.
    if (gInWalk && gDefinitionMode == kSelectionApertureInOperation) AbortTo<gAbortJump>(-1);
    AbortDefinitionQuietly();
}

// An empty record adds nothing and is not treated as an error.
void Add(std::optional<PrimitiveRecord> record) {
    if (record) Add(record->View(), record->View().Polarity());
}

std::vector<Point> RelativeVertices(const Point* points, uint32_t n) {
    std::vector<Point> out;
    out.reserve(n);
    for (uint32_t i = 0; i < n; ++i) out.push_back(RelativeToCursor(points[i]));
    return out;
}

std::vector<Point> OutlineVertices(const Outline& outline) {
    std::vector<Point> out;
    uint32_t index = 0;
    for (uint32_t i = 0; i < outline.VertexCount(); ++i)
        out.push_back(RelativeToCursor(outline.NextPoint(index)));
    return out;
}

// ---- Element callbacks ---------------------------------------------------------------

void PadPrimitives() {
    const ApertureShape& shape = gApertureSlots[gCurrentElement.aperture].shape;
    const uint8_t layerPolarity = LayerPolarity(gCurrentElement.layer);
    const Point at = RelativeToCursor(gCurrentElement.segment.Start());
    // OffsetPrimitive writes into the bytes it is given, so the shape's primitives are copied
    // first; moving them directly would alter the source aperture.
    std::vector<std::vector<uint8_t>> copies;
    ForEachPrimitive(GetShapePrimitives(&shape, false, true), [&](CustomPrimitive p) {
        copies.emplace_back(p.Bytes(), p.Bytes() + p.Size());
        return true;
    });
    for (std::vector<uint8_t>& bytes : copies) {
        CustomPrimitive p(bytes.data());
        if (!OffsetPrimitive(p, at)) FailShape(24);
        // On a scratch layer paint and clear change places, so a pad's hole becomes a painted
        // part.
        const uint8_t polarity =
            layerPolarity == kScratchPolarity ? Invert(p.Polarity()) : p.Polarity();
        Add(p, polarity);
    }
}

void TracePrimitive() {
    const ApertureShape& shape = gApertureSlots[gCurrentElement.aperture].shape;
    const ApertureExtent extent = shape.Extent();
    const uint8_t polarity = LayerPolarity(gCurrentElement.layer);
    Point a = RelativeToCursor(gCurrentElement.segment.Start());
    Point b = RelativeToCursor(gCurrentElement.segment.End());
    if (shape.type == kRoundShape) {
        // A round line without length covers just the round shape itself, so a circle replaces it.
        if (a == b) {
            Add(MakeCircle(polarity, extent.width, a));
        } else {
            Add(LineRecord(kRoundLinePrimitive, polarity, extent.width, a, b));
        }
        return;
    }
    int32_t width = extent.width;
    // Square ends along an axis cover the aperture's extent beyond the ends.
    auto lengthen = [](int32_t& from, int32_t& to, int32_t half) {
        // Points half away from the other end. From 0 to 100 with half 10, half becomes -10 and
        // the ends move to -10 and 110; from 100 to 0 they move to 110 and -10.
        if (from <= to) half = -half;
        from += half;
        to -= half;
    };
    // A trace without length also comes here: a 40 by 20 aperture at 0 becomes a line from -20 to
    // 20 of width 20, which is the aperture's own rectangle. Slanted traces take neither branch
    // and are not lengthened.
    if (a.y == b.y) {
        lengthen(a.x, b.x, extent.width / 2);
        width = extent.height;
    } else if (a.x == b.x) {
        lengthen(a.y, b.y, extent.height / 2);
    }
    // Lengthening can push an end out of range after RelativeToCursor accepted it.
    if (!a.IsInRange() || !b.IsInRange()) FailShape(24);
    Add(LineRecord(kSquareLinePrimitive, polarity, width, a, b));
}

void ArcPrimitive() {
    const ApertureShape& shape = gApertureSlots[gCurrentElement.aperture].shape;
    ArcRecord arc = gCurrentElement.arc;
    arc.centre = RelativeToCursor(arc.centre);
    Add(MakeArc(LayerPolarity(gCurrentElement.layer), shape.Extent().width, arc, kRoundEndedArc));
}

void PolygonPrimitives() {
    const Polygon* polygon = gCurrentElement.polygon;
    if (polygon == nullptr) return;
    const uint8_t polarity = LayerPolarity(gCurrentElement.layer);
    // The first outline is the boundary; those after it are holes and get the opposite polarity.
    bool boundary = true;
    for (const Outline* outline = polygon->first; outline != nullptr; outline = outline->next) {
        Add(OutlineRecord(OutlineVertices(*outline), boundary ? polarity : Invert(polarity), 0.0,
                          kMaxOutlineVertices));
        boundary = false;
    }
}

// Runs one element's part; an error of the definition stops the walk.
ApplyAction Guarded(void (*part)()) {
    try {
        // Must precede part(), which reads the element from gCurrentElement.
        LoadCurrentElementFromCursor();
        part();
        return ApplyAction::Keep;
    } catch (const JumpSignal<gDefinitionAbortJump>& signal) {
        // Catching the signal here keeps it from unwinding through the walker. Signals meant for
        // other guards pass on.
        gSelectionError = signal.Code();
        return ApplyAction::Stop;
    }
}

ApplyAction OnPad() { return Guarded(PadPrimitives); }
ApplyAction OnTrace() { return Guarded(TracePrimitive); }
ApplyAction OnArc() { return Guarded(ArcPrimitive); }
ApplyAction OnPolygon() { return Guarded(PolygonPrimitives); }

// ---- Block filters ---------------------------------------------------------------------

// The shape has a hole or any clear part.
bool HasClearPart(const ApertureShape& shape) {
    const PrimitiveList list = GetShapePrimitives(&shape, false, true);
    return !list.IsNull() && list.Count() != 0 && list.Summary() != 1;
}

// Blocks of outline apertures are skipped; the aperture being defined may not be drawn.
bool UsableBlock(ElementBlock* block) {
    // Returns before block->aperture is looked at, as polygon blocks are not drawn with an
    // aperture.
    if (block->kind == kPolygonKind) return true;
    if (!IsApertureSlot(block->aperture)) return false;
    if (block->aperture == gDefinedSlot) {
        // Further blocks using the same slot are refused without a second report.
        if (gSelectionError == 0) {
            ReportError(82, gTargetDCode);
            gSelectionError = 82;
        }
        return false;
    }
    return gApertureSlots[block->aperture].shape.type != kPolygonOutlineShape;
}

// Together with OtherBlocks this splits the usable blocks in two, with none in both passes;
// polygon blocks belong to the other one.
bool ClearPartBlocks(ElementBlock* block) {
    return UsableBlock(block) && block->kind != kPolygonKind &&
           HasClearPart(gApertureSlots[block->aperture].shape);
}

bool OtherBlocks(ElementBlock* block) {
    return UsableBlock(block) &&
           (block->kind == kPolygonKind || !HasClearPart(gApertureSlots[block->aperture].shape));
}

// ---- The polygon list ---------------------------------------------------------------------

void AddFillPolygons(uint8_t polarity) {
    std::vector<std::optional<PrimitiveRecord>> records;
    ForEachPolygon([&](PolygonNode* node) {
        const uint8_t p = node->boundary != 0 ? polarity : Invert(polarity);
        records.push_back(OutlineRecord(RelativeVertices(node->vertices, node->vertexCount), p, 0.0,
                                        kMaxOutlineVertices));
    });
    // Adding waits until the list has been visited, so a vertex out of range fails before any
    // polygon is in the definition.
    for (std::optional<PrimitiveRecord>& record : records) Add(std::move(record));
}

}  // namespace

void ReadSelectionAperture() {
    if (gDefinitionBuilder == nullptr || gDefinitionBuilder->Header().IsNull())
        AbortDefinitionQuietly();
    gDefinitionName = gDefinitionBuilder->Header().Name();
    gDefinedSlot = DCodeSlotIndex(gTargetDCode);
    gSelectionError = 0;
    AddFillPolygons(LayerPolarity(static_cast<uint32_t>(gCurrentLayer)));

    ElementCallbacks callbacks;
    callbacks.byKind[kPadKind] = OnPad;
    callbacks.byKind[kTraceKind] = OnTrace;
    callbacks.byKind[kArcKind] = OnArc;
    callbacks.byKind[kPolygonKind] = OnPolygon;
    // Shapes with clear parts go first, which puts their holes ahead of the remaining elements in
    // the definition.
    const ApplyBlockFilter passes[2] = {ClearPartBlocks, OtherBlocks};
    for (ApplyBlockFilter filter : passes) {
        gInWalk = true;
        const bool walked = ApplyToVisibleElementsFiltered(true, callbacks, filter);
        gInWalk = false;
        // Tested before walked, so that a known error code is passed on and not lost in the quiet
        // abort.
        if (gSelectionError != 0) AbortTo<gDefinitionAbortJump>(gSelectionError);
        if (!walked) AbortDefinitionQuietly();
    }
}

}  // namespace formats
