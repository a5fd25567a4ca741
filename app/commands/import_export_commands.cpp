// File > Import and File > Export, and the Gerber Options sheet the Layers
// Table's button asks for.
#include "app/commands/command_groups.h"
#include "app/document.h"
#include "app/import/aperture_conversion.h"
#include "app/import/export_env_file.h"
#include "app/import/import_files.h"
#include "app/import/option_pages.h"
#include "app/ui/main_frame.h"
#include "engine/core/messages.h"
#include "formats/load_driver.h"
#include "platform/ui/property_sheet.h"

namespace app {

namespace {

void OnFileImport(CommandId id) {
    CImportFiles chooser(id);
    chooser.RunImport();
}

void OnImportFromLayers(CommandId) {
    const int marked = formats::MarkLayersToReload();
    if (marked > 0) formats::LoadFilesIntoLayers(1, marked);
    NoteChangeIfRedrawPending();
}

void OnImportApertures(CommandId) { ImportAperturesInteractively(nullptr); }

void OnGerberOptions(CommandId) { RunGerberOptionsSheet(); }

void OnExportApertures(CommandId) { app::OnExportApertures(); }

// No writer of these formats exists yet: their options can be set, and the
// export itself says it is not available.
void OnExportMda(CommandId) {
    CMdaOptions options;
    ui::PropertySheet sheet("MDA Autoplot Export", gMainFrame);
    sheet.AddPage(options);
    if (sheet.DoModal() != ui::IDOK) return;
    options.StoreOptions();
    engine::ShowMessage(true, "The MDA Autoplot export is not available");
}

void OnExportDrill(CommandId) {
    CDrillFormat format;
    CExportDrillOptions options;
    ui::PropertySheet sheet("Drill Export", gMainFrame);
    sheet.AddPage(format);
    sheet.AddPage(options);
    if (sheet.DoModal() != ui::IDOK) return;
    format.StoreOptions();
    options.StoreOptions();
    engine::ShowMessage(true, "The drill export is not available");
}

}  // namespace

CommandRows ImportExportCommandRows() {
    return {
        {kImportGerberCommand, kImportGerberCommand, OnFileImport, nullptr},
        {kImportDrillCommand, kImportDrillCommand, OnFileImport, nullptr},
        {kImportHpglCommand, kImportHpglCommand, OnFileImport, nullptr},
        {kImportJobCommand, kImportJobCommand, OnFileImport, nullptr},
        {kImportFromLayersCommand, kImportFromLayersCommand, OnImportFromLayers, nullptr},
        {kImportAperturesCommand, kImportAperturesCommand, OnImportApertures, nullptr},
        {kGerberOptionsCommand, kGerberOptionsCommand, OnGerberOptions, nullptr},
        {kExportMdaCommand, kExportMdaCommand, OnExportMda, nullptr},
        {kExportDrillCommand, kExportDrillCommand, OnExportDrill, nullptr},
        {kExportAperturesCommand, kExportAperturesCommand, OnExportApertures, nullptr},
    };
}

}  // namespace app
