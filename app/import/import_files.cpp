/*
 * Runs the import choosers and their option dialogs and passes the chosen files on to the loaders.
 * The command id picks the title, filter, reader and options of a chooser. Choices travel through
 * engine and formats globals: the constructor sets the reader or clears the translation, the
 * options may change these settings while the chooser is open, and RunImport starts the loading
 * after OK. Gerber, drill and HPGL files go to ImportChosenFiles, a job file to ImportJob.
 */
#include "app/import/import_files.h"

#include <memory>
#include <string>

#include "app/commands/name_layers_from_list.h"
#include "app/dialogs/data_checks.h"
#include "app/dialogs/file_filter.h"
#include "app/dialogs/file_name_list.h"
#include "app/document.h"
#include "app/import/export_env_file.h"
#include "app/import/option_pages.h"
#include "app/ui/main_frame.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/geometry/transform.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "formats/job/job_import.h"
#include "formats/load_driver.h"
#include "platform/core/paths.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/property_sheet.h"

namespace app {

// 1 when the last accepted options gave an origin for the job, 0 when it goes in without an
// offset. It only preselects the dialog's choice; the offset itself is in engine::gTranslation.
std::uint8_t gJobImportOriginChoice = 0;

namespace {

enum : int {
    kJobLayerCombo = 1897,
    kJobOriginChoice = 1898,
    kJobOriginX = 1900,
    kJobOriginY = 1901,
};

constexpr int kLayerHigherThan99Error = 10;

struct ImportKind {
    int command;
    const char* title;
    bool severalFiles;
};

constexpr ImportKind kImportKinds[] = {
    {kImportGerberCommand, "Import Gerber Files", true},
    {kImportDrillCommand, "Import Drill Files", true},
    {kImportHpglCommand, "Import HPGL Files", true},
    {kImportJobCommand, "Import Job Files", false},
};

// An unknown command is treated as a Gerber import, as it is in the switches on the command in
// this file.
const ImportKind& KindOf(int command) {
    for (const ImportKind& kind : kImportKinds) {
        if (kind.command == command) return kind;
    }
    return kImportKinds[0];
}

std::string FilterOf(int command) {
    switch (command) {
        case kImportDrillCommand:
            return BuildFileFilter(true, {{"Drill Files", "*.dr?"}});
        case kImportHpglCommand:
            return BuildFileFilter(true, {{"HPGL Files", "*.hp*"}});
        case kImportJobCommand:
            return BuildFileFilter(false, {{"Job Files", "*.bin"}});
        default:
            return BuildFileFilter(
                true, {{"Gerber Files", "*.gb?;*.ge?;*.pho"}, {"Quorvin Env", "*.env"}});
    }
}

void MarkNamedLayer(int layer) { engine::MarkLayer(layer); }

}  // namespace

// ---- The chooser ---------------------------------------------------------------------------

CImportFiles::CImportFiles(int commandId)
    : CTemplateFileDialog(kFileOptionsTemplate, true, nullptr, nullptr, FilterOf(commandId).c_str(),
                          KindOf(commandId).severalFiles ? kFileMultipleSelection : 0u),
      commandId_(commandId) {
    SetTitle(KindOf(commandId).title);
    // This happens on construction, so it holds even if the chooser is cancelled. A job import has
    // no reader to set; it clears the translation instead, so that an offset from an earlier
    // import does not shift this job when its options are never opened.
    switch (commandId) {
        case kImportDrillCommand:
            formats::gReaderKind = formats::kDrillReader;
            break;
        case kImportHpglCommand:
            formats::gReaderKind = formats::kHpglReader;
            break;
        case kImportJobCommand:
            engine::gTranslation = engine::Point{0, 0};
            break;
        default:
            formats::gReaderKind = formats::kGerberReader;
            break;
    }
}

bool CImportFiles::RunImport() {
    if (DoModal() != ui::IDOK) return false;
    // The destination layer is read after the chooser closes, because the job options can change
    // it while the chooser is open.
    if (commandId_ == kImportJobCommand)
        return ImportJob(PathName().c_str(), engine::gDestinationLayer);
    CFileNameList list;
    list.FromFileDialog(*this);
    return ImportChosenFiles(&list);
}

void CImportFiles::OnChildCommand(int id, ui::Notify code) {
    if (id == kFileOptionsButton && code == ui::Notify::Clicked) OnOptions();
}

void CImportFiles::OnOptions() {
    switch (commandId_) {
        case kImportHpglCommand:
            RunHpglOptionsSheet();
            break;
        case kImportDrillCommand:
            RunDrillOptionsSheet();
            break;
        case kImportJobCommand:
            AskJobImportOptions();
            break;
        default:
            // The sheet opens from the frame's queue, over the chooser.
            engine::PostFrameCommand(kGerberOptionsCommand);
            break;
    }
}

// ---- Import Job Options ---------------------------------------------------------------------

CImportJobOptions::CImportJobOptions() : ui::Dialog(kImportJobOptionsTemplate, gMainFrame) {
    // The choice is brought to 0 or 1, the two positions of the radio group.
    originChoice = gJobImportOriginChoice != 0 ? 1 : 0;
    // The origin starts at the cursor, converted from internal to user units. AskJobImportOptions
    // converts the accepted values back.
    x = engine::gCursorPos.x / engine::gUnitsPerUserUnit;
    y = engine::gCursorPos.y / engine::gUnitsPerUserUnit;
}

bool CImportJobOptions::OnInitDialog() {
    layers_ = std::make_unique<CLayerComboBox>(ComboItem(kJobLayerCombo));
    // Proposes a layer that needs no merging with existing elements: with destination layer 3, and
    // layers 3 and 4 in use, it is 5. When no layer up to 99 is empty the proposal is 99, which
    // may hold elements.
    layer = FirstEmptyLayerFrom(engine::gDestinationLayer);
    layers_->Fill(false, layer, 1);
    return ui::Dialog::OnInitDialog();
}

void CImportJobOptions::OnCommand(int id, ui::Notify code) {
    // layers_ is null until OnInitDialog has made it, so an earlier notification goes to the base
    // class.
    if (id == kJobLayerCombo && code == ui::Notify::SelChange && layers_ != nullptr) {
        layers_->OnSelChange();
        return;
    }
    ui::Dialog::OnCommand(id, code);
}

void CImportJobOptions::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxRadio(dx, kJobOriginChoice, originChoice);
    ui::DdxText(dx, kJobOriginX, x);
    ui::DdxText(dx, kJobOriginY, y);
    DdvCoordinate(dx, kJobOriginX, x);
    DdvCoordinate(dx, kJobOriginY, y);
    if (dx.IsSaving()) {
        // The list starts at layer 1, so index 0 means layer 1. Without a selection the index is
        // negative and the proposed layer stays.
        const int index = ComboItem(kJobLayerCombo).GetCurSel();
        if (index >= 0) layer = index + 1;
    }
}

bool AskJobImportOptions() {
    CImportJobOptions options;
    if (options.DoModal() != ui::IDOK) return false;
    // Globals are written only after OK, so cancelling keeps the earlier destination, choice and
    // offset.
    engine::gDestinationLayer = options.layer;
    gJobImportOriginChoice = options.originChoice == 1 ? 1 : 0;
    // Cleared first, so that going back to the choice without an origin also drops the offset of
    // an earlier answer.
    engine::gTranslation = engine::Point{0, 0};
    if (gJobImportOriginChoice == 1)
        engine::gTranslation = engine::UserToInternalPoint(options.x, options.y);
    return true;
}

// ---- Reading the chosen files ---------------------------------------------------------------

bool ImportChosenFiles(const CFileNameList* list) {
    // An empty list is a failure and leaves the layer marks untouched.
    if (list == nullptr || list->Count() == 0) return false;
    // A single file takes the single-file import, with mode 1 for an ordinary one, and skips the
    // marking and naming of layers below.
    if (list->Count() == 1)
        return ImportOneFile(platform::PathRelativeToCurrentDir(list->Paths().front().c_str()), 1);
    // Marks left from earlier work would otherwise stand beside those set for the files of this
    // import.
    engine::ClearLayerMarks();
    const int first = engine::gCurrentLayer;
    // NameLayersFromList returns the layer after the last one it named, so the difference is the
    // number of files that got a layer. Five files from layer 97 on take 97, 98 and 99; the result
    // is 100 and named is 3.
    const int named = NameLayersFromList(*list, MarkNamedLayer, first) - first;
    const bool ok = named > 0 && formats::LoadFilesIntoLayers(1, named);
    // The files past layer 99 have no layer to go to: say so rather than
    // leave them out unnoticed.
    if (named < list->Count()) {
        // The files that did get a layer have been through the loader by now, so false here does
        // not mean that nothing was imported. In the example of five files, three were handed over
        // and two left out.
        engine::ReportError(kLayerHigherThan99Error);
        return false;
    }
    return ok;
}

bool ImportJob(const char* path, int firstLayer) {
    return formats::ImportJobFile(path, firstLayer);
}

// ---- Option sheets --------------------------------------------------------------------------

bool RunGerberOptionsSheet() {
    // The pages are declared before the sheet and so outlive it, as the sheet is given them by
    // reference.
    CImportGerberFormat format;
    ImportGerberInterpret interpret;
    CImportGerberOptions features;
    ui::PropertySheet sheet("Gerber Options", gMainFrame);
    sheet.AddPage(format);
    sheet.AddPage(interpret);
    sheet.AddPage(features);
    if (sheet.DoModal() != ui::IDOK) return false;
    // Pages store their settings only after OK, so a cancelled sheet changes none of the options.
    format.StoreOptions();
    interpret.StoreOptions();
    features.StoreOptions();
    return true;
}

bool RunDrillOptionsSheet() {
    CDrillFormat format;
    CImportDrillOptions options;
    ui::PropertySheet sheet("Drill Options", gMainFrame);
    sheet.AddPage(format);
    sheet.AddPage(options);
    // The same rule as for the Gerber sheet: both pages store, or neither does.
    if (sheet.DoModal() != ui::IDOK) return false;
    format.StoreOptions();
    options.StoreOptions();
    return true;
}

bool RunHpglOptionsSheet() {
    CImportHpglOptions options;
    ui::PropertySheet sheet("HPGL Options", gMainFrame);
    sheet.AddPage(options);
    if (sheet.DoModal() != ui::IDOK) return false;
    options.StoreOptions();
    return true;
}

// Resets only the remembered choice; the destination layer and the translation belong to the
// engine and are left as they are.
void ResetImportFilesState() { gJobImportOriginChoice = 0; }

}  // namespace app
