/*
 * Surveys the selected bank layer by layer and sums up what it holds. SurveySelection starts one
 * Walk per layer, and WalkList goes down that layer's blocks, recursing into step-and-repeat
 * blocks, and adds its findings to the one shared survey. The extent and the single shown element
 * are worked out around those walks, from the block lists and from the per-layer counts.
 */
#include "app/commands/selection_survey.h"

#include "engine/job/element_block.h"
#include "engine/job/element_database.h"
#include "engine/job/extents.h"
#include "engine/job/layer_table.h"
#include "engine/job/staging_banks.h"

namespace app {

namespace {

// State for one layer's walk: shownSeen starts again at 0 for each layer, while survey refers to
// the result that all layers add to.
struct Walk {
    SelectionSurvey& survey;
    int layer;
    bool shownLayer;
    std::uint64_t shownSeen = 0;
    const engine::ElementBlock* lastBlock = nullptr;
    const void* lastNode = nullptr;
};

// The first level met is kept, and a later one that differs sets mixedLevels. A null level means
// the element lies directly in the layer's list.
void NoteLevel(SelectionSurvey& s, const engine::StepRepeatLevel* level) {
    if (level == nullptr) {
        s.outsideLevel = true;
        return;
    }
    if (!s.level) {
        s.level = *level;
    } else if (!(*s.level == *level)) {
        s.mixedLevels = true;
    }
}

void WalkList(Walk& w, const engine::ElementBlock* list, std::uint64_t copies,
              const engine::StepRepeatLevel* level) {
    for (const engine::ElementBlock* block = list; block; block = block->next) {
        if (block->IsStepRepeat()) {
            const engine::StepRepeatBlock* repeat = block->Repeat();
            // Copies multiply on the way down: 3 pads in a level of 4 copies inside one of 6 count
            // as 3 * 24 = 72. The elements are credited to the innermost level.
            WalkList(w, repeat->nested, copies * repeat->level.Copies(), &repeat->level);
            continue;
        }
        std::uint64_t n = 0;
        for (const void* node = block->first; node; node = engine::NextNode(block->kind, node)) {
            ++n;
            w.lastNode = node;
        }
        // An empty block is passed over before the visibility test, so it cannot set hiddenPart.
        if (n == 0) continue;
        if (!w.shownLayer || !block->IsShown()) {
            w.survey.hiddenPart = true;
            continue;
        }
        SelectionSurvey& s = w.survey;
        const std::uint64_t weighted = n * copies;
        switch (block->kind) {
            case engine::kPadKind:
                s.pads += weighted;
                break;
            case engine::kTraceKind:
                s.traces += weighted;
                break;
            case engine::kArcKind:
                s.arcs += weighted;
                break;
            default:
                s.polygons += weighted;
                break;
        }
        s.layers.insert(w.layer);
        if (block->kind != engine::kPolygonKind) s.apertures.insert(block->aperture);
        // The aperture belongs to the block, but the attribute is read from each node, hence this
        // second pass over shown blocks.
        for (const void* node = block->first; node; node = engine::NextNode(block->kind, node)) {
            engine::ElementRegister element;
            element.kind = block->kind;
            engine::LoadElementFromNode(element, node);
            s.attributes.insert(element.attribute);
        }
        NoteLevel(s, level);
        w.shownSeen += weighted;
        w.lastBlock = block;
    }
}

}  // namespace

SelectionSurvey SurveySelection() {
    SelectionSurvey survey;
    const bool selectedShown = (engine::gVisibilityMask & engine::kShowSelected) != 0;
    std::uint64_t shown = 0;
    const engine::ElementBlock* onlyBlock = nullptr;
    const void* onlyNode = nullptr;
    int onlyLayer = 0;
    for (int layer = 1; layer <= engine::gHighestLayer[engine::kSelectedBank]; ++layer) {
        const engine::ElementBlock* list = engine::gBanks[engine::kSelectedBank][layer];
        if (list == nullptr) continue;
        Walk walk{survey, layer, selectedShown && engine::IsLayerVisible(layer)};
        WalkList(walk, list, 1, nullptr);
        // A weighted count of 1 means one block with one node in one copy, so that block's first
        // node is the element.
        if (walk.shownSeen == 1 && walk.lastBlock != nullptr && !walk.lastBlock->IsStepRepeat()) {
            onlyBlock = walk.lastBlock;
            onlyNode = walk.lastBlock->first;
            onlyLayer = layer;
        }
        shown += walk.shownSeen;
        if (walk.shownLayer) engine::ExtendBoxByBlockList(survey.extent, list, true, true);
    }
    survey.extent.ValidateBox();
    // Several layers may each have offered a candidate; the total decides. One element on layer 2
    // and one on layer 5 make 2, and only stays empty.
    if (shown == 1 && onlyBlock != nullptr) {
        engine::ElementRegister element;
        // The node pointer carries no type, so the kind is set before the load.
        element.kind = onlyBlock->kind;
        element.layer = static_cast<std::uint32_t>(onlyLayer);
        element.aperture = onlyBlock->aperture;
        engine::LoadElementFromNode(element, onlyNode);
        survey.only = element;
    }
    return survey;
}

}  // namespace app
