/*
 * Computes bounding boxes by starting from an empty box and widening it with the boxes stored in
 * the blocks, without reading single elements. ExtendBoxByBlockList does the work for one list and
 * calls itself for step-and-repeat blocks; the two layer functions choose which lists to feed it.
 * ValidateBox runs last, because the box must stay recognisably empty while lists are still being
 * added.
 */
#include "engine/job/extents.h"

#include "engine/apertures/aperture_table.h"
#include "engine/core/numeric.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_table.h"
#include "engine/job/staging_banks.h"
#include "engine/job/step_repeat.h"

namespace engine {

namespace {

void IncludeCorners(Segment& box, const Segment& other) {
    box.Include(other.x1, other.y1);
    box.Include(other.x2, other.y2);
}

struct ExtentContext {
    Segment* box;
    bool growByAperture;
    bool skipScratch;
};

// Returns false in all cases, since a true would end the walk before the remaining banks were
// added.
bool ExtendBoxVisitor(int bank, int layer, void* ctx) {
    auto* c = static_cast<ExtentContext*>(ctx);
    if (c->skipScratch && IsLayerScratch(layer)) return false;
    ExtendBoxByBlockList(*c->box, gBanks[bank][layer], c->growByAperture, true);
    return false;
}

}  // namespace

bool ForEachShownLayerBank(LayerTestFn layerTest, ShownBankVisitor visitor, void* ctx,
                           bool selectedOnly) {
    for (int layer = 1; layer <= gHighestLayerShown; ++layer) {
        if (layerTest && !layerTest(layer)) continue;
        if ((gVisibilityMask & kShowSelected) && visitor(kSelectedBank, layer, ctx)) return true;
        if (!selectedOnly && (gVisibilityMask & kShowUnselected) &&
            visitor(kUnselectedBank, layer, ctx)) {
            return true;
        }
    }
    return false;
}

void ExtendBoxByBlockList(Segment& box, const ElementBlock* list, bool growByAperture,
                          bool shownOnly) {
    for (const ElementBlock* block = list; block; block = block->next) {
        if (block->kind == kStepRepeatKind) {
            const StepRepeatBlock* repeat = block->Repeat();
            // The nested list gets a box of its own, because the copies' span applies to it and
            // not to what box already holds.
            Segment nested = EmptyBox();
            ExtendBoxByBlockList(nested, repeat->nested, growByAperture, shownOnly);
            // An empty nested box has no real corners, so stretching or including it would add
            // area where there are no elements.
            if (nested.IsEmpty()) continue;
            AddStepRepeatSpan(nested, repeat->level);
            IncludeCorners(box, nested);
            continue;
        }
        if (shownOnly && !block->IsShown()) continue;
        if (!block->box.IsNormalized()) continue;
        // Grown as a copy; the block's stored box stays without the aperture.
        Segment grown = block->box;
        if (growByAperture && block->kind != kPolygonKind) {
            const ApertureExtent extent = ApertureShapeOf(block->aperture)->Extent();
            grown.GrowBy(HalfExtent(static_cast<uint32_t>(extent.width),
                                    static_cast<uint32_t>(extent.height)));
        }
        IncludeCorners(box, grown);
    }
}

// With x from 0 to 100, a span of 300 gives 0 to 400 and a span of -300 gives -300 to 100. The
// sums are made in 64 bits and then clamped, so a large span stops at the int32 limit instead of
// wrapping.
void AddStepRepeatSpan(Segment& box, const StepRepeatLevel& level) {
    const int64_t spanX = level.SpanX();
    const int64_t spanY = level.SpanY();
    if (spanX >= 0) {
        box.x2 = ClampToInt32(box.x2 + spanX);
    } else {
        box.x1 = ClampToInt32(box.x1 + spanX);
    }
    if (spanY >= 0) {
        box.y2 = ClampToInt32(box.y2 + spanY);
    } else {
        box.y1 = ClampToInt32(box.y1 + spanY);
    }
}

Segment& LayerExtent(Segment& out, int layer, bool growByAperture, bool shownOnly) {
    out.SetEmpty();
    // Any other layer number skips the banks and ends as the box of an empty layer.
    if (IsDataLayer(layer)) {
        for (int bank : {kUnselectedBank, kSelectedBank}) {
            if (shownOnly && !IsBankShown(bank)) continue;
            ExtendBoxByBlockList(out, gBanks[bank][layer], growByAperture, shownOnly);
        }
    }
    out.ValidateBox();
    return out;
}

Segment& LayersExtent(Segment& out, LayerTestFn layerTest, bool growByAperture, bool selectedOnly,
                      bool skipScratch) {
    out.SetEmpty();
    ExtentContext ctx{&out, growByAperture, skipScratch};
    ForEachShownLayerBank(layerTest, ExtendBoxVisitor, &ctx, selectedOnly);
    out.ValidateBox();
    return out;
}

}  // namespace engine
