#include "wizard/conversion_dialogs.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "convert/conversion_state.h"
#include "convert/units_keywords.h"
#include "platform/core/launch.h"
#include "platform/core/paths.h"
#include "platform/core/text_file.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/standard_ids.h"
#include "wizard/library_dialog_helpers.h"
#include "wizard/library_resources.h"

namespace wizard {

namespace {

constexpr int kContentLines = 300;

}  // namespace

std::string FileContentText(const std::string& path, int maxLines) {
    platform::TextFile file;
    if (!file.Open(path, "r")) return "";
    std::string text, line;
    int n = 0;
    while (n < maxLines && file.ReadLine(line)) {
        for (const std::string& piece : LinePieces(line)) {
            if (n++ >= maxLines) break;
            text += piece + "\r\n";
        }
    }
    return text;
}

CDlgDCodes4Thru9::CDlgDCodes4Thru9() : ui::Dialog(LibraryResource(144)) {}
void CDlgDCodes4Thru9::DoDataExchange(ui::DataExchange& dx) { ui::DdxRadio(dx, 1040, choice); }

CDlgApertureWheelSize::CDlgApertureWheelSize() : ui::Dialog(LibraryResource(130)) {}
void CDlgApertureWheelSize::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxRadio(dx, 1003, wheelIndex);
}

CDlgApertureListUnits::CDlgApertureListUnits() : ui::Dialog(LibraryResource(186)) {}

bool CDlgApertureListUnits::OnInitDialog() {
    const std::string name(platform::FileNameOf(listPath));
    SetText("Units used in " + name);
    StaticItem(1259).SetText("File content of " + name);
    ui::ListBox& units = ListItem(1207);
    for (int i = 0; i < convert::kUnitsCount; ++i) units.AddString(convert::UnitsNames[i]);
    units.SetCurSel(unitsIndex);
    // A stream of the dialog's own: the conversion's input stays where it is.
    EditItem(1258).SetText(FileContentText(listPath, kContentLines));
    return true;
}

void CDlgApertureListUnits::OnOK() {
    const int row = ListItem(1207).GetCurSel();
    // The caller needs units: OK waits for a choice.
    if (row < 0) return;
    unitsIndex = row;
    EndDialog(ui::IDOK);
}

CDlgSelectApertureList::CDlgSelectApertureList() : ui::Dialog(LibraryResource(137)) {}

bool CDlgSelectApertureList::OnInitDialog() {
    StaticItem(1043).SetText(listPath + " contains multiple aperture lists.");
    ui::ComboBox& lists = ComboItem(1015);
    for (const std::string& name : names) lists.AddString(name);
    lists.SetCurSel(names.empty() ? -1 : 0);
    return true;
}

void CDlgSelectApertureList::OnOK() {
    const int row = ComboItem(1015).GetCurSel();
    if (row < 0) return;
    selectedIndex = row;
    EndDialog(ui::IDOK);
}

CDlgSpecifyApertureList::CDlgSpecifyApertureList() : ui::Dialog(LibraryResource(140)) {}

bool CDlgSpecifyApertureList::OnInitDialog() {
    StaticItem(1017).SetText("Please specify the Aperture File that defines apertures for " +
                             gerberPath + ".");
    ui::ListBox& list = ListItem(1018);
    for (const std::string& candidate : candidates) list.AddString(candidate);
    list.SetCurSel(list.Count() > 0 ? 0 : -1);
    ShowSelected();
    return true;
}

void CDlgSpecifyApertureList::ShowSelected() {
    const ui::ListBox& list = ListItem(1018);
    if (list.GetCurSel() < 0) return;
    const std::string path = list.TextAt(list.GetCurSel());
    const std::string full = platform::JoinPath(platform::FolderOf(gerberPath), path);
    platform::TextFile probe;
    if (!probe.Open(full, "r")) return;
    EditItem(1260).SetText(FileContentText(full, kContentLines));
    StaticItem(1259).SetText("File content of " + full);
}

void CDlgSpecifyApertureList::OnCommand(int id, ui::Notify code) {
    if (id == 1018 && code == ui::Notify::SelChange) {
        ShowSelected();
        return;
    }
    ui::Dialog::OnCommand(id, code);
}

void CDlgSpecifyApertureList::OnOK() {
    const ui::ListBox& list = ListItem(1018);
    if (list.GetCurSel() < 0) return;
    chosenPath = list.TextAt(list.GetCurSel());
    EndDialog(ui::IDOK);
}

CDlgProgressWindow::CDlgProgressWindow(int templateId, int textId)
    : ui::Dialog(templateId), textId_(textId) {}

void CDlgProgressWindow::SetLine(const std::string& text) {
    if (IsOpen()) StaticItem(textId_).SetText(text);
}

void CDlgProgressWindow::OnCancel() {
    convert::gCancelRequested = true;
    Show(false);
}

CDlgViewFile::CDlgViewFile(std::string path)
    : ui::Dialog(LibraryResource(154)), path_(std::move(path)) {}

bool CDlgViewFile::OnInitDialog() {
    SetText(path_);
    EditItem(1001).SetText(FileContentText(path_, 5000));
    return true;
}

void ViewImportFile(const std::string& path) {
    const char* visual = std::getenv("VISUAL");
    const char* editor = std::getenv("EDITOR");
    const bool hasEditor =
        (visual != nullptr && *visual != '\0') || (editor != nullptr && *editor != '\0');
    if (hasEditor) {
        // The editor gets a read-only copy, so that the folder's file stays as it came.
        std::error_code error;
        const std::filesystem::path copy =
            std::filesystem::temp_directory_path(error) /
            ("kestrelite-view-" + std::string(platform::FileNameOf(path)));
        std::filesystem::remove(copy, error);
        if (std::filesystem::copy_file(path, copy, error)) {
            std::filesystem::permissions(copy, std::filesystem::perms::owner_read, error);
            if (platform::StartProgram(platform::TextEditorCommand(copy.string()))) return;
        }
    }
    CDlgViewFile viewer(path);
    viewer.DoModal();
}

}  // namespace wizard
