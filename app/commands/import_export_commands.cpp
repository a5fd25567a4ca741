// File > Import and File > Export, and the Gerber Options sheet the Layers
// Table's button asks for.
#include <string>

#include "app/commands/command_groups.h"
#include "app/dialogs/file_dialogs.h"
#include "app/dialogs/file_filter.h"
#include "app/document.h"
#include "app/import/aperture_conversion.h"
#include "app/import/export_env_file.h"
#include "app/import/import_files.h"
#include "app/import/option_pages.h"
#include "app/ui/main_frame.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "formats/load_driver.h"
#include "formats/writer/rs274_writer.h"
#include "platform/ui/property_sheet.h"

namespace app {

namespace {

// Four import commands share this handler; the id given to the chooser is what tells the file
// kinds apart.
void OnFileImport(CommandId id) {
    CImportFiles chooser(id);
    chooser.RunImport();
}

void OnImportFromLayers(CommandId) {
    const int marked = formats::MarkLayersToReload();
    // The number of marked layers is the upper end of the load, so with none marked there is
    // nothing to load and the call is skipped. The change check after it runs in both cases.
    if (marked > 0) formats::LoadFilesIntoLayers(1, marked);
    NoteChangeIfRedrawPending();
}

void OnImportApertures(CommandId) { ImportAperturesInteractively(nullptr); }

void OnGerberOptions(CommandId) { RunGerberOptionsSheet(); }

// The qualifier is needed: inside this unnamed namespace the plain name finds this handler, which
// takes an id, and hides the function without parameters in app.
void OnExportApertures(CommandId) { app::OnExportApertures(); }

// The visible layers written as Gerber to a chosen file; the writer asks
// before it replaces a file.
void ExportGerber(bool extended) {
    // The document's name with the gbr extension is offered as the file name, and the user may
    // change it.
    const std::string name = engine::DocumentNameWithExtension("gbr");
    CFileDialog chooser(false, "gbr", name.c_str(),
                        BuildFileFilter(false, {{"Gerber Files", "*.gbr"}}).c_str(), 0u);
    chooser.SetTitle(extended ? "Export Gerber Extended" : "Export Basic Gerber");
    if (chooser.DoModal() != ui::IDOK) return;
    // The same flag chose the dialog's title, so the title and the format written cannot differ.
    formats::WriteGerberFile(true, chooser.PathName(), extended);
}

void OnExportBasicGerber(CommandId) { ExportGerber(false); }

// The Gerber Extended Options first: the writer reads them.
void OnExportExtendedGerber(CommandId) {
    // Declared before the sheet and therefore destroyed after it, so the sheet never holds a page
    // that is already gone. The other export handlers keep the same order.
    CExtendedOptions options;
    ui::PropertySheet sheet("Gerber Extended Options", gMainFrame);
    sheet.AddPage(options);
    if (sheet.DoModal() != ui::IDOK) return;
    // Must come before ExportGerber, or the writer would work with the previous options. The
    // options stay stored even if the file chooser is then cancelled.
    options.StoreOptions();
    ExportGerber(true);
}

// No writer of these formats exists yet: their options can be set, and the
// export itself says it is not available.
void OnExportMda(CommandId) {
    CMdaOptions options;
    ui::PropertySheet sheet("MDA Autoplot Export", gMainFrame);
    sheet.AddPage(options);
    if (sheet.DoModal() != ui::IDOK) return;
    // Stored before the message, so the settings made in the sheet are kept although no file
    // results.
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
    // Both pages are stored together after OK, so Cancel drops the changes of both.
    format.StoreOptions();
    options.StoreOptions();
    engine::ShowMessage(true, "The drill export is not available");
}

}  // namespace

// Each row covers a single id. The name OnExportApertures stands for two functions here, and the
// row's handler type selects the one that takes a CommandId.
CommandRows ImportExportCommandRows() {
    return {
        {kImportGerberCommand, kImportGerberCommand, OnFileImport, nullptr},
        {kImportDrillCommand, kImportDrillCommand, OnFileImport, nullptr},
        {kImportHpglCommand, kImportHpglCommand, OnFileImport, nullptr},
        {kImportJobCommand, kImportJobCommand, OnFileImport, nullptr},
        {kImportFromLayersCommand, kImportFromLayersCommand, OnImportFromLayers, nullptr},
        {kImportAperturesCommand, kImportAperturesCommand, OnImportApertures, nullptr},
        {kGerberOptionsCommand, kGerberOptionsCommand, OnGerberOptions, nullptr},
        {kExportBasicGerberCommand, kExportBasicGerberCommand, OnExportBasicGerber, nullptr},
        {kExportExtendedGerberCommand, kExportExtendedGerberCommand, OnExportExtendedGerber,
         nullptr},
        {kExportMdaCommand, kExportMdaCommand, OnExportMda, nullptr},
        {kExportDrillCommand, kExportDrillCommand, OnExportDrill, nullptr},
        {kExportAperturesCommand, kExportAperturesCommand, OnExportApertures, nullptr},
    };
}

}  // namespace app
