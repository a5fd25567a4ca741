// The engine's calls into the library's dialogs: every dialog hook of the
// conversion and of the exports is set here to its dialog.
#include <memory>

#include "convert/conversion_hooks.h"
#include "convert/conversion_state.h"
#include "convert/convert_modules.h"
#include "convert/export_hooks.h"
#include "convert/file_info.h"
#include "convert/text_input.h"
#include "platform/core/paths.h"
#include "platform/ui/backend.h"
#include "platform/ui/standard_ids.h"
#include "wizard/conversion_dialogs.h"
#include "wizard/import_dialogs.h"
#include "wizard/library_dialog_helpers.h"
#include "wizard/library_resources.h"
#include "wizard/scan_results.h"
#include "wizard/select_folder_dialog.h"
#include "wizard/template_sheet.h"

namespace wizard {

namespace {

// The one progress window of each kind that may be open.
std::unique_ptr<CDlgProgressWindow> gModifying;
// Empty until the first open and again after CloseProgress, which is what the hooks that set a
// line test for.
std::unique_ptr<CDlgProgressWindow> gExploring;

// An open window of the same kind is destroyed before its object is replaced, so a second open
// without a close leaves one window. The caption is set only once Create has made the window;
// false means it could not be made.
bool OpenProgress(std::unique_ptr<CDlgProgressWindow>& window, int templateId, int textId,
                  const std::string& caption) {
    if (window && window->IsOpen()) window->Destroy();
    window = std::make_unique<CDlgProgressWindow>(templateId, textId);
    if (!window->Create()) return false;
    window->SetText(caption);
    return true;
}

// Does nothing harmful when no window is open, so a close need not be paired with a successful
// open.
void CloseProgress(std::unique_ptr<CDlgProgressWindow>& window) {
    if (window && window->IsOpen()) window->Destroy();
    window.reset();
}

// Takes the hook by reference, because Set has to change the engine's own hook and not a copy.
// Each hook is judged by itself: one set beforehand keeps its answer while the others still get
// their dialogs.
template <typename HookT, typename F>
void SetUnlessSet(HookT& hook, F f) {
    // A hook that is set already (a test's own answer) is left alone.
    if (!hook.IsSet()) hook.Set(f);
}

}  // namespace

// The lambdas capture nothing, so what must outlast a call lives in the two window pointers or in
// the engine's globals. A modal hook builds its dialog, fills the inputs, runs it and, as a rule,
// copies results out only after OK, so that Cancel leaves the caller's values alone. The import
// and open-file hooks differ, as noted there.
void InstallDialogHooks() {
    using namespace convert;
    SetUnlessSet(DCodes4Thru9DialogHook, [] {
        CDlgDCodes4Thru9 dialog;
        // Cancel has an answer of its own, so closing the dialog is not taken for Allow, which is
        // the preset choice 0.
        if (dialog.DoModal() != ui::IDOK) return DCodes4Thru9Answer::Cancel;
        return dialog.choice == 1 ? DCodes4Thru9Answer::Skip : DCodes4Thru9Answer::Allow;
    });
    SetUnlessSet(ApertureListUnitsDialogHook, [](int& unitsIndex) {
        CDlgApertureListUnits dialog;
        // The hook's arguments carry no path, so the list comes from gInputPath, which must name
        // the current report before the engine asks.
        dialog.listPath = gInputPath;
        dialog.unitsIndex = unitsIndex;
        if (dialog.DoModal() != ui::IDOK) return false;
        unitsIndex = dialog.unitsIndex;
        return true;
    });
    SetUnlessSet(ApertureWheelSizeDialogHook, [](int& wheelIndex) {
        CDlgApertureWheelSize dialog;
        dialog.wheelIndex = wheelIndex;
        if (dialog.DoModal() != ui::IDOK) return false;
        wheelIndex = dialog.wheelIndex;
        return true;
    });
    SetUnlessSet(SelectApertureListDialogHook,
                 [](const std::vector<std::string>& names, int& chosen) {
                     CDlgSelectApertureList dialog;
                     dialog.listPath = gInputPath;
                     dialog.names = names;
                     if (dialog.DoModal() != ui::IDOK) return false;
                     // The answer is an index and not a name, so it has meaning only together with
                     // the names passed in.
                     chosen = dialog.selectedIndex;
                     return true;
                 });
    SetUnlessSet(GerberFilesDialogHook,
                 [](const std::string& title, std::vector<std::string>& paths) {
                     ui::FileChooserRequest request;
                     request.title = title.empty() ? "Gerber Files" : title;
                     request.multiple = true;
                     request.filter = "*.*|*.*|*.gbr|*.gbr|*.pho|*.pho||";
                     const ui::FileChooserResult result = ui::GetBackend().ChooseFiles(request);
                     if (!result.ok) return false;
                     // Replaces whatever the caller's list held; the chosen files are not
                     // appended.
                     paths = result.paths;
                     return true;
                 });
    SetUnlessSet(OpenModifyingWindowHook, [](const std::string& text) {
        // Cleared before the window opens, so that a Cancel from earlier work doesn't stop this
        // one at its first step. The exploring window uses the same flag.
        gCancelRequested = false;
        if (OpenProgress(gModifying, LibraryResource(103), 1010, "Modifying Gerber File(s)..."))
            gModifying->SetLine(text);
    });
    SetUnlessSet(SetModifyingWindowTextHook, [](const std::string& text) {
        if (gModifying) gModifying->SetLine(text);
    });
    // Asks only the flag and not the window: false tells the engine that Cancel was requested.
    SetUnlessSet(StepModifyingWindowHook, [] { return !gCancelRequested; });
    SetUnlessSet(CloseModifyingWindowHook, [] { CloseProgress(gModifying); });

    SetUnlessSet(ImportApertureFilesDialogHook, [](ImportApertureFilesChoice& choice) {
        CDlgImportApertureFiles dialog;
        dialog.path = choice.fileName;
        dialog.typeName = choice.typeName;
        dialog.autoLoad = choice.autoLoad;
        const int answer = dialog.DoModal();
        // These two are handed back even on Cancel, because the Options dialog may already have
        // changed the autoload setting or the number of template rows.
        choice.autoLoad = dialog.autoLoad;
        choice.templateRows = dialog.wizardTypeCount;
        if (answer != ui::IDOK) {
            choice.result = ImportApertureFilesChoice::Result::Cancel;
            return;
        }
        choice.result = dialog.useWizard ? ImportApertureFilesChoice::Result::UseWizard
                                         : ImportApertureFilesChoice::Result::Ok;
        // Read together with templateRows: with 2 templates, row 1 is a template and row 5 is
        // built-in type 3. It is -1 when no type was selected.
        choice.selectedRow = dialog.selectedRow;
        choice.rowText = dialog.typeName;
        choice.chosenPath = dialog.path;
    });
    SetUnlessSet(SpecifyApertureListDialogHook,
                 [](const std::string& dataPath, const std::vector<std::string>& names,
                    std::string& chosenName) {
                     CDlgSpecifyApertureList dialog;
                     dialog.gerberPath = dataPath;
                     dialog.candidates = names;
                     if (dialog.DoModal() != ui::IDOK) return false;
                     // The dialog's chosenPath goes back as the name, and only after OK.
                     chosenName = dialog.chosenPath;
                     return true;
                 });
    SetUnlessSet(OpenFileDialogHook, [](const std::string& title, std::string& path) {
        // Cancel and a file that does not exist both answer false; in the second case path already
        // holds the chosen name.
        return ChooseOpenFile(path, title) && platform::FileExists(path);
    });
    SetUnlessSet(SelectFolderDialogHook, [](const std::string& title, std::string& folder) {
        CSelectFolderDialog dialog(false, folder);
        dialog.SetTitle(title);
        if (dialog.DoModal() != ui::IDOK) return false;
        // The folder without the separator the dialog ends it with (but the root).
        folder = dialog.GetFolderPath();
        // "/data/reports/" becomes "/data/reports", while "/" is a single character and stays.
        // This counts on the path ending in a separator, since the last character is dropped
        // unseen.
        if (folder.size() > 1) folder.pop_back();
        return true;
    });
    SetUnlessSet(BrowseForFolderHook, [](const std::string& title, std::string& folder) {
        ui::FolderChooserRequest request;
        request.title = title;
        request.folder = folder;
        const ui::FolderChooserResult result = ui::GetBackend().ChooseFolder(request);
        // A folder it must be: a file of that name is refused.
        if (result.folder.empty() || !platform::IsDirectory(result.folder)) return false;
        folder = result.folder;
        return true;
    });
    SetUnlessSet(ScanResultsDialogHook, [](CFileInfo& info) {
        CDlgScanResults dialog(info);
        return dialog.DoModal() == ui::IDOK;
    });
    SetUnlessSet(BuildFileListsHook, [](CFileInfo& info, bool show) {
        // With show set the lists are presented in the modal dialog and its answer is ignored,
        // unlike in the hook above, where OK matters.
        if (show) {
            CDlgScanResults dialog(info);
            dialog.DoModal();
            return;
        }
        // Without a window the lists are built all the same, from the same info; this ScanLists
        // itself is gone when the hook returns.
        ScanLists lists;
        BuildFileLists(info, lists);
    });
    SetUnlessSet(OpenExploringWindowHook, [](const std::string& caption) {
        // As for the modifying window, an old Cancel is forgotten first. Here the caller also
        // learns whether the window could be made.
        gCancelRequested = false;
        return OpenProgress(gExploring, LibraryResource(185), 1206, caption);
    });
    // Shows the text and polls for Cancel in one call: false means stop. Without a window the text
    // is dropped, but the flag is still answered.
    SetUnlessSet(ShowExploringProgressHook, [](const std::string& text) {
        if (gExploring) gExploring->SetLine(text);
        return !gCancelRequested;
    });
    SetUnlessSet(CloseExploringWindowHook, [] { CloseProgress(gExploring); });
}

}  // namespace wizard
