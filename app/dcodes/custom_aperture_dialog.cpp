/*
 * Turns the elements inside the frame into a custom aperture, and runs the dialog that edits the
 * custom header of one aperture shape. The dialog works on the shape it was given: the header
 * found through CustomOf fills the type and name fields, OK writes them back, and Build Shape puts
 * a newly built block in the shape. The build walks the layers one by one, runs the fill engine on
 * each and has the Gerber definition reader feed the builder. It borrows the current layer, the
 * apply range and the definition builder as globals, and resets them after its guards whether or
 * not the build worked.
 */
#include "app/dcodes/custom_aperture_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/commands/command_table.h"
#include "app/commands/move_copy_selection.h"
#include "app/dcodes/custom_aperture_unbuild.h"
#include "app/dcodes/dcode_shapes.h"
#include "app/dcodes/dcode_table.h"
#include "app/dialogs/file_dialogs.h"
#include "app/dialogs/layer_choice_dialog.h"
#include "app/document.h"
#include "display/pan.h"
#include "engine/apertures/aperture_service.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/primitives.h"
#include "engine/apertures/shape_primitives.h"
#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/fill/fill_engine.h"
#include "engine/geometry/transform.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_database.h"
#include "engine/job/element_register.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/rectangle_fill.h"
#include "engine/job/staging_banks.h"
#include "engine/job/undo.h"
#include "formats/gerber/aperture_definition.h"
#include "formats/gerber/aperture_files.h"
#include "formats/gerber/block_reader.h"
#include "formats/gerber/parameters.h"
#include "formats/load_driver.h"
#include "platform/core/paths.h"
#include "platform/ui/controls.h"

namespace app {

// The list rows are added in this order, and ShowHeader and OnOK use the row number as the source
// kind, so the order must stay in step with the stored kinds.
const char* const CustomApertureSourceNames[4] = {"MEMPAK", "MDA", "GerberX", "Subfigure"};

using engine::ApertureShape;
using engine::Point;

engine::CustomAperture BuildCustomApertureFromSelection(engine::PrimitiveBuilder* builder,
                                                        bool autocenter) {
    // The builder must have been initialised by the caller. Without a header the function returns
    // a null aperture before it has changed a global.
    if (builder == nullptr || builder->Header().IsNull()) return {};
    engine::CustomAperture result;
    const int32_t currentLayer = engine::gCurrentLayer;
    // The guards are nested: the inner one ends an abort of the work and hands its code to the
    // outer one, so the lines after the outer guard run after a failure too.
    const int code = engine::GuardWork([&] {
        const int aborted = engine::GuardAbort([&] {
            builder->Header().InitHeader(engine::kCreatorScreen, 0, "<Screen>");
            engine::PrimitiveList list = builder->Header().List();
            // Starts from an empty list, so that primitives left from an earlier use of the
            // builder do not join the new shape.
            list.SetLength(0);
            list.SetCount(0);
            list.SetSummary(0);
            if (autocenter) {
                const Point centre = VisibleDataCentre();
                display::GoToCoordinates(centre.x, centre.y);
            }
            formats::TestAndSetGerberWarning(0);
            // The D code being edited may not be drawn into its own shape.
            engine::gTargetDCode =
                formats::gEditedAperture != nullptr ? formats::gEditedAperture->dcode : 0;
            engine::LayerIterator layers;
            layers.StartSelected(engine::kUnselectedBank);
            // Selected elements count too: in all-layers mode the walk goes up to
            // the highest layer of either bank.
            if (engine::gAllLayersMode != 0)
                layers.last = std::max(
                    layers.last, std::clamp(engine::gHighestLayer[engine::kSelectedBank], 0, 99));
            while (layers.Next()) {
                if (!engine::IsLayerVisible(layers.current)) continue;
                engine::gCurrentLayer = layers.current;
                engine::SetApplyRangeToCurrentLayer();
                engine::RunFillEngine(engine::kFillModeSearch, 0, 0);
                formats::gDefinitionBuilder = builder;
                // The result is held back until the fill engine's free run below is done. Aborting
                // straight from a failed read would skip that run for this layer.
                const bool read =
                    formats::ReadApertureDefinitions(formats::kSelectionApertureInOperation);
                engine::RunFillEngine(engine::kFillModeFree, 0, 0);
                if (!read) engine::AbortTo<engine::gWorkAbortJump>(-1);
            }
            const engine::CustomAperture block = builder->Finish();
            // This return leaves result null while the guard's code stays 0, so the caller gets a
            // null aperture and error 21 is not followed by a second message.
            if (block.IsNull()) {
                engine::ReportError(21);
                return;
            }
            engine::ShowResult("Shape primitives: Paint=%d Scratch=%d",
                               static_cast<int>(builder->paintCount),
                               static_cast<int>(builder->scratchCount));
            result = block;
        });
        if (aborted != 0) engine::AbortTo<engine::gWorkAbortJump>(aborted);
    });
    // The walk set the current layer to each layer it read. The layer has to be back before
    // UpdateApplyRange is called.
    engine::gCurrentLayer = currentLayer;
    engine::UpdateApplyRange();
    formats::gDefinitionBuilder = nullptr;
    if (code != 0) {
        engine::ReportError(code);
        return {};
    }
    return result;
}

// ---- The dialog ------------------------------------------------------------------------------

CCustomApertureDialog::CCustomApertureDialog(ApertureShape* shape)
    : ui::Dialog(kCustomApertureTemplate, nullptr), shape_(shape) {}

// A shape without a custom header shows no type and an empty name. A kind above 3 shows as the
// last row, so kind 7 selects row 3.
void CCustomApertureDialog::ShowHeader() {
    const engine::CustomAperture header = engine::CustomOf(*shape_);
    ui::ComboBox& types = ComboItem(kCustomTypeCombo);
    types.SetCurSel(header.IsNull() ? -1 : std::min<int>(header.SourceKind(), 3));
    EditItem(kCustomFileEdit).SetText(header.IsNull() ? std::string() : header.Name());
}

bool CCustomApertureDialog::OnInitDialog() {
    ui::ComboBox& types = ComboItem(kCustomTypeCombo);
    // The rows must be in the list before ShowHeader can select one of them.
    for (const char* name : CustomApertureSourceNames) types.AddString(name);
    ShowHeader();
    return ui::Dialog::OnInitDialog();
}

void CCustomApertureDialog::OnOK() {
    engine::CustomAperture header = engine::CustomOf(*shape_);
    if (!header.IsNull()) {
        // A type typed into the list's edit field counts as the item it names.
        const ui::ComboBox& types = ComboItem(kCustomTypeCombo);
        // A typed type leaves no row selected, so the text is looked up. If that gives no row from
        // 0 to 3, the stored type stays as it was.
        int kind = types.GetCurSel();
        if (kind < 0) kind = types.FindExact(-1, types.GetText());
        if (kind >= 0 && kind < 4) header.SetSourceKind(static_cast<uint8_t>(kind));
        // Longer names are cut to their first 30 characters before they reach the header.
        const std::string name = EditItem(kCustomFileEdit).GetText().substr(0, 30);
        header.SetName(name.c_str());
    }
    EndDialog(ui::IDOK);
}

// The new block lives in the builder, so the builder is freed last, after SetCustomShape has dealt
// with the block. The header fields are shown again because a build starts a new header.
void CCustomApertureDialog::BuildShape() {
    engine::WaitCursorScope wait;
    engine::SuspendDrawing(true);
    engine::PrimitiveBuilder builder;
    if (builder.Init()) {
        const bool autocenter = engine::AskYesNoQuestion("Autocenter");
        const engine::CustomAperture block = BuildCustomApertureFromSelection(&builder, autocenter);
        if (engine::SetCustomShape(shape_, block)) MarkDocumentModified();
    }
    engine::SuspendDrawing(false);
    ShowHeader();
    builder.Free();
}

// Works on formats::gEditedAperture, not on shape_. The two false arguments ask for one copy at
// the cursor, outside table mode. Cancelling the layer choice returns before the undo step is
// opened.
void CCustomApertureDialog::MakePrimitives() {
    CLayerChoiceDialog choose(kMakeLayerActiveCommand, "Primitives Start");
    if (choose.DoModal() != ui::IDOK) return;
    engine::ClearStatus();
    engine::BracketUndoStep(true);
    gCustomApertureAction = kReplaceWithPrimitives;
    const bool ok = RunCustomApertureOperation(false, false);
    engine::NoteDocumentChange(ok, true);
    engine::BracketUndoStep(false);
}

void CCustomApertureDialog::OnCommand(int id, ui::Notify code) {
    if (code != ui::Notify::Clicked) {
        ui::Dialog::OnCommand(id, code);
        return;
    }
    switch (id) {
        case kCustomBrowseButton: {
            CFileBrowse browse("Browse Files", EditItem(kCustomFileEdit).GetText().c_str(), "",
                               false);
            if (browse.DoModal() == ui::IDOK)
                EditItem(kCustomFileEdit)
                    .SetText(platform::PathRelativeToCurrentDir(browse.PathName().c_str()));
            return;
        }
        case kBuildShapeButton:
            // A subfigure aperture takes its figure from the file it names, so no primitives are
            // built into it here.
            if (IsSubfigureShape(*shape_)) {
                engine::ShowErrorBox("Cannot build for a 'Subfigure' type");
                return;
            }
            BuildShape();
            return;
        case kMakePrimitivesButton:
            MakePrimitives();
            return;
        default:
            ui::Dialog::OnCommand(id, code);
    }
}

}  // namespace app
