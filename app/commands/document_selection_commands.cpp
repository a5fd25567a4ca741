/*
 * Runs the commands that act on the selection as a whole, bound to their ids by the rows at the
 * end. Deletion walks the layers of the selected bank inside one undo bracket. The properties text
 * is built from a single survey of the selection, and names a layer, aperture or net only when
 * there is exactly one. The D code listing has two stages that share a flag bit on the global
 * aperture slots: the command clears and sets the bit, then the modal dialog lists the slots that
 * carry it, so marking has to come before the dialog opens.
 */
#include <string>
#include <vector>

#include "app/commands/command_groups.h"
#include "app/commands/document_selection.h"
#include "app/commands/selection_rule.h"
#include "app/commands/selection_survey.h"
#include "app/ui/bar_readouts.h"
#include "app/ui/net_filter.h"
#include "display/layer_painter.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/shape_types.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/core/units.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_block.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_table.h"
#include "engine/job/staging_banks.h"
#include "engine/job/undo.h"
#include "formats/report_file.h"
#include "platform/ui/backend.h"
#include "platform/ui/controls.h"

namespace app {

namespace {

// Set by MarkApertures and read back by CSelectionDCodes. Nothing here clears it when the dialog
// closes, so each run starts by clearing it.
constexpr std::uint16_t kSelectionDCodeFlag = 0x20;

std::string Pair(const engine::Point& p) { return engine::FormatUserPair(p.x, p.y); }

std::string Length(std::int32_t v) { return engine::FormatUserValueWithUnit(v); }

std::string LevelText(const engine::StepRepeatLevel& level) {
    return engine::FormatText("%u x %u, step %s", level.countX, level.countY,
                              engine::FormatUserPair(level.stepX, level.stepY).c_str());
}

// Describes a selection of one element. A kind other than pad, trace or arc falls through to the
// polygon text.
std::string OnlyElementText(const engine::ElementRegister& e) {
    switch (e.kind) {
        case engine::kPadKind:
            return "**Pad**\nCenter: " + Pair(e.segment.Start());
        case engine::kTraceKind:
            return "**Trace**" +
                   engine::FormatText("\nLength: %s", Length(e.segment.Length()).c_str()) +
                   "\nEndpoints: " + Pair(e.segment.Start()) + ";    " + Pair(e.segment.End());
        case engine::kArcKind: {
            // The element is const here, so the conversion to end points runs on a copy and cannot
            // alter the caller's data.
            engine::ElementRegister arc = e;
            const engine::Segment ends = arc.ArcEndsToSegment();
            // The sweep angle is in radians: pi / 2 is shown as 90.0 degrees.
            const double degrees = e.arc.SweepAngle() * 180.0 / 3.14159265358979323846;
            return "**Arc**\nCenter: " + Pair(e.arc.centre) +
                   engine::FormatText("\nRadius: %s   Chord angle: %.1f degrees",
                                      Length(e.arc.radius).c_str(), degrees) +
                   engine::FormatText("\nLength: %s", Length(e.arc.Length()).c_str()) +
                   "\nEndpoints: " + Pair(ends.Start()) + ";    " + Pair(ends.End());
        }
        default: {
            // Without a first outline there is nothing to measure, so the title stands alone.
            if (e.polygon == nullptr || e.polygon->first == nullptr) return "**Polygon**";
            // The first outline is taken as the outer one and the others are counted as holes, so
            // a polygon of three outlines reads "Holes: 2".
            const engine::Outline& outer = *e.polygon->first;
            const bool arcs = (outer.flags & engine::kOutlineHasArcs) != 0;
            return "**Polygon**" +
                   engine::FormatText("\nOuter: %d vertices. Arcs: %s",
                                      static_cast<int>(outer.VertexCount()), arcs ? "yes" : "no") +
                   engine::FormatText("\nHoles: %d",
                                      static_cast<int>(e.polygon->OutlineCount()) - 1);
        }
    }
}

void RunDelete(CommandId) { OnDeleteSelection(); }

void RunSelectionProperties(CommandId) {
    ui::MessageBox(SelectionPropertiesText(), "Selection Properties", ui::BoxIcon::Information);
}

// Both ids share one row; only the tools id narrows the marking to NC tools.
void RunSelectionDCodes(CommandId id) { OnSelectionDCodes(id == kSelectionToolsCommand); }

void UpdateNeedsShownSelection(CommandId, CommandState& state) {
    state.enabled = HasShownSelection();
}

// Recurses into the nested list of a step-and-repeat block, so an aperture used only inside a
// group is marked as well. Several elements may share a slot; setting the bit again changes
// nothing.
void MarkApertures(const engine::ElementBlock* list, bool toolsOnly) {
    for (const engine::ElementBlock* block = list; block; block = block->next) {
        if (block->IsStepRepeat()) {
            MarkApertures(block->Repeat()->nested, toolsOnly);
            continue;
        }
        // Polygons drop out before the table lookup, so their aperture field is not used as an
        // index.
        if (block->kind == engine::kPolygonKind || !block->IsShown()) continue;
        engine::ApertureSlot& slot = engine::gApertureSlots[block->aperture];
        if (toolsOnly && slot.shape.type != engine::kNcToolShape) continue;
        slot.flags |= kSelectionDCodeFlag;
    }
}

}  // namespace

// The bracket opens before the first layer and closes after the rescan, which makes the deletions
// on all layers one undo step.
unsigned OnDeleteSelection() {
    engine::BracketUndoStep(true);
    std::uint32_t count = 0;
    // The upper bound is read once and the walk goes down, so a change of the highest layer during
    // deletion does not disturb the loop.
    for (int layer = engine::gHighestLayer[engine::kSelectedBank]; layer >= 1; --layer) {
        // Selected elements on layers that are not shown stay in place and are not counted.
        if (!display::IsLayerShownWithData(engine::kSelectedBank, layer)) continue;
        count += engine::DeleteLayerElements(engine::kSelectedBank, layer, true);
    }
    engine::RescanSelectionBanks();
    engine::ReportElementCount("deleted", count);
    // A count of zero is still reported, but only a real deletion is noted as a data change.
    if (count != 0) engine::NoteDataChange();
    engine::BracketUndoStep(false);
    return count;
}

// Adds one section after another and stops after the count when no selected element is shown.
std::string SelectionPropertiesText() {
    const SelectionSurvey s = SurveySelection();
    const std::uint64_t shown = s.Shown();
    std::string text =
        engine::FormatCountPhrase("selected and visible", static_cast<uint32_t>(shown), "element");
    // Comes before the early return, so a selection that is wholly hidden still gets this
    // explanation.
    if (s.hiddenPart) text += "\nPart of the selection is not visible";
    if (shown == 0) return text;
    // Arcs are counted among the traces as well: 3 traces and 2 arcs read "5 traces (2 arcs)". A
    // single element skips this breakdown.
    if (shown > 1) {
        text += engine::FormatText("\n(%d traces (%d arcs), %d polygons, %d pads)",
                                   static_cast<int>(s.traces + s.arcs), static_cast<int>(s.arcs),
                                   static_cast<int>(s.polygons), static_cast<int>(s.pads));
    }
    text += "\n\nLayer: ";
    if (s.layers.size() == 1) {
        const int layer = *s.layers.begin();
        text +=
            std::to_string(layer) + " Board layer: " + std::to_string(engine::BoardLayerOf(layer));
    } else {
        text += "several";
    }
    text += "\nD Code: ";
    // Unlike the layer and net lines, this one tells an empty set ("none") from a set of more than
    // one ("several").
    if (s.apertures.size() == 1) {
        const engine::ApertureSlot& slot = engine::gApertureSlots[*s.apertures.begin()];
        text += std::to_string(slot.dcode) + "   ( " + ApertureLabel(&slot.shape) + " )";
    } else {
        text += s.apertures.empty() ? "none" : "several";
    }
    text += "\nNet: ";
    text += s.attributes.size() == 1 ? FormatAttributeFilter(*s.attributes.begin()) : "several";
    if (s.only) text += "\n" + OnlyElementText(*s.only);
    text += "\n\nLimits: " + engine::FormatRectangle(s.extent);
    if (s.level) {
        text += "\n\nStep and Repeat: ";
        // The conditional binds more loosely than the "or", so either flag alone gives "mixed";
        // the level's figures appear only when both are clear.
        text += s.mixedLevels || s.outsideLevel ? "mixed" : LevelText(*s.level);
    }
    return text;
}

CSelectionDCodes::CSelectionDCodes() : ui::Dialog(kTemplate) {}

bool CSelectionDCodes::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    ui::ListBox& list = ListItem(kList);
    const int current = engine::CurrentDCode();
    for (engine::ApertureSlot* slot : formats::SortedApertureList(kSelectionDCodeFlag)) {
        const int row = list.AddString(engine::FormatText("D%d:   ", slot->dcode) +
                                       ApertureLabel(&slot->shape));
        // The D code travels as the row's data, so OnOK does not have to parse it out of the
        // label.
        list.SetDataAt(row, slot->dcode);
        // If the current D code is not among the marked apertures, no row is selected here.
        if (slot->dcode == current) list.SetCurSel(row);
    }
    return true;
}

void CSelectionDCodes::OnOK() {
    const ui::ListBox& list = ListItem(kList);
    const int row = list.GetCurSel();
    // A negative row means no selection; the dialog then closes with the current D code unchanged.
    if (row >= 0) engine::SetCurrentDCode(static_cast<int>(list.DataAt(row)));
    EndDialog(ui::IDOK);
}

void OnSelectionDCodes(bool toolsOnly) {
    // Marks left from an earlier run would otherwise show up in this list.
    engine::ClearApertureFlags(kSelectionDCodeFlag);
    // With the selection switched off in the view nothing is marked, yet the dialog still opens.
    if ((engine::gVisibilityMask & engine::kShowSelected) != 0) {
        for (int layer = 1; layer <= engine::gHighestLayer[engine::kSelectedBank]; ++layer) {
            if (engine::IsLayerVisible(layer))
                MarkApertures(engine::gBanks[engine::kSelectedBank][layer], toolsOnly);
        }
    }
    CSelectionDCodes dialog;
    dialog.DoModal();
}

// Each row starts with the first and last id it serves, so 33143 and 33144 share a handler.
// Properties has no update function because its text copes with an empty selection.
CommandRows DocumentSelectionCommandRows() {
    return {
        {kDeleteSelectionCommand, kDeleteSelectionCommand, RunDelete, UpdateNeedsShownSelection},
        {kSelectionPropertiesCommand, kSelectionPropertiesCommand, RunSelectionProperties, nullptr},
        {kSelectionDCodesCommand, kSelectionToolsCommand, RunSelectionDCodes,
         UpdateNeedsShownSelection},
    };
}

}  // namespace app
