/*
 * Lets the user pick an existing folder and, from the same dialog, edit the limits and units of
 * the folder analysis. The tree and the edit box start at the same folder, browsing copies the
 * tree's folder into the edit box, and OK sends the edit's text through CheckFolder before the
 * dialog closes. The settings dialog works directly on the settings object it is given: it reloads
 * that object on opening and persists it on OK.
 */
#include "wizard/select_folder_dialog.h"

#include "convert/directory_exports.h"
#include "convert/file_info.h"
#include "platform/core/paths.h"
#include "platform/ui/backend.h"
#include "platform/ui/data_exchange.h"
#include "wizard/library_resources.h"

namespace wizard {

namespace {

constexpr int kTree = 101;
constexpr int kFolderEdit = 102;
constexpr int kOptions = 103;

}  // namespace

CSelectFolderDialog::CSelectFolderDialog(bool files, std::string initialFolder, ui::Window* parent)
    : ui::Dialog(LibraryResource(184), parent),
      showFiles(files),
      initialFolder_(std::move(initialFolder)) {}

// With current "/jobs", a typed "art/" is joined to "/jobs/art/", loses its last slash for the
// directory test and comes back as "/jobs/art/". The folder is written on success alone, the
// refusal on failure alone.
bool CSelectFolderDialog::CheckFolder(std::string text, const std::string& current,
                                      std::string* folder, std::string* refusal) {
    // Two separators in a row name nothing, but at the very start.
    if (text.find("//", 1) != std::string::npos) {
        *refusal = "Invalid Folder";
        return false;
    }
    if (!text.empty() && text[0] != '/' && !current.empty())
        text = current + (current.back() == '/' ? "" : "/") + text;
    // A lone "/" keeps its slash: without it the text would be empty and the root refused.
    if (text.size() > 1 && text.back() == '/') text.pop_back();
    // An existing file is no folder.
    if (text.empty() || !platform::IsDirectory(text)) {
        *refusal = "Folder does not exist.";
        return false;
    }
    *folder = text == "/" ? text : text + "/";
    return true;
}

bool CSelectFolderDialog::OnInitDialog() {
    SetText(title_);
    EditItem(kTree).SetText(initialFolder_);
    EditItem(kFolderEdit).SetText(initialFolder_);
    return ui::Dialog::OnInitDialog();
}

void CSelectFolderDialog::OnOK() {
    const std::string current = EditItem(kTree).GetText();
    std::string text = EditItem(kFolderEdit).GetText();
    // An emptied edit box stands for the folder shown in the tree.
    if (text.empty()) text = current;
    std::string folder, refusal;
    if (!CheckFolder(text, current, &folder, &refusal)) {
        ui::MessageBox(refusal, std::string(), ui::BoxIcon::Stop, ui::BoxButtons::Ok);
        return;
    }
    chosenFolder_ = folder;
    EndDialog(ui::IDOK);
}

void CSelectFolderDialog::OnCommand(int id, ui::Notify code) {
    if (id == kTree && code == ui::Notify::Change) {
        // The folder browsed to is the one Select takes unless another is typed.
        EditItem(kFolderEdit).SetText(EditItem(kTree).GetText());
        return;
    }
    if (id == kOptions && code == ui::Notify::Clicked) {
        // The dialog edits the global settings in place and persists them itself, so its result
        // needs no handling here.
        CDlgImportDirectoryInfoWindow settings(convert::gImportFileInfo.settings, this);
        settings.DoModal();
        return;
    }
    ui::Dialog::OnCommand(id, code);
}

CDlgImportDirectoryInfoWindow::CDlgImportDirectoryInfoWindow(
    convert::CDlgImportDirectoryInfo& settings, ui::Window* parent)
    : ui::Dialog(LibraryResource(192), parent), settings_(settings) {}

bool CDlgImportDirectoryInfoWindow::OnInitDialog() {
    settings_.PersistSettings(false);
    gerberUnits_ = settings_.gerberUnits;
    drillUnits_ = settings_.drillUnits;
    sameUnits_ = settings_.sameUnits;
    return ui::Dialog::OnInitDialog();
}

void CDlgImportDirectoryInfoWindow::DoDataExchange(ui::DataExchange& dx) {
    // The limits go straight into settings_, so a value refused halfway leaves earlier ones
    // changed until OnOK puts its copy back. The units go through members, which OnOK copies over
    // once the whole exchange has succeeded.
    ui::DdxText(dx, 1242, settings_.maxX);
    ui::DdvMinMaxDouble(dx, settings_.maxX, 0.0, 200.0);
    ui::DdxText(dx, 1244, settings_.maxY);
    ui::DdvMinMaxDouble(dx, settings_.maxY, 0.0, 200.0);
    ui::DdxText(dx, 1241, settings_.minX);
    ui::DdvMinMaxDouble(dx, settings_.minX, 0.0, 200.0);
    ui::DdxText(dx, 1243, settings_.minY);
    ui::DdvMinMaxDouble(dx, settings_.minY, 0.0, 200.0);
    ui::DdxRadio(dx, 1239, gerberUnits_);
    ui::DdxCheck(dx, 1256, sameUnits_);
    ui::DdxRadio(dx, 1240, drillUnits_);
}

void CDlgImportDirectoryInfoWindow::OnOK() {
    // The limits are read into a copy first: a refused one leaves the
    // settings as they were.
    const convert::CDlgImportDirectoryInfo before = settings_;
    if (!UpdateData(true)) {
        settings_ = before;
        return;
    }
    settings_.gerberUnits = gerberUnits_;
    settings_.drillUnits = drillUnits_;
    settings_.sameUnits = sameUnits_;
    settings_.PersistSettings(true);
    EndDialog(ui::IDOK);
}

}  // namespace wizard
