/*
 * Fills the About box from the program's name and version strings, and on request shows the path
 * and version of the loaded conversion library.
 */
#include "app/dialogs/about_box.h"

#include "app/application.h"
#include "app/dialogs/dialog_helpers.h"
#include "app/import/kestrelite_library.h"
#include "app/ui/main_frame.h"
#include "engine/core/messages.h"
#include "platform/core/paths.h"

namespace app {

CAboutBox::CAboutBox() : ui::Dialog(kAboutTemplate, gMainFrame) {}

bool CAboutBox::OnInitDialog() {
    FormatWindowText(*this, {kApplicationName});
    FormatDlgItemText(*this, kAboutVersionStatic, {kApplicationName, ProgramFileVersion()});
    FormatDlgItemText(
        *this, kAboutCopyrightStatic,
        {ProgramVersionString("LegalCopyright"), ProgramVersionString("CompanyName")});
    return ui::Dialog::OnInitDialog();
}

void CAboutBox::OnCommand(int id, ui::Notify code) {
    // Handled entirely here, so the About box stays open behind the component list.
    if (id == kAboutMoreButton && code == ui::Notify::Clicked) {
        engine::ShowMessagePrintf(true, "Components:\n\n %s", ComponentVersionList().c_str());
        return;
    }
    ui::Dialog::OnCommand(id, code);
}

std::string ComponentVersionList() {
    // The one component is the conversion library ("KestreLite"); its file
    // name carries its version.
    LoadKestreliteLibrary();
    // Read only after the load attempt above. An empty path is taken as no library loaded and
    // gives an empty list rather than a line without a name.
    const std::string& path = KestreliteLibraryFile();
    if (path.empty()) return std::string();
    const std::string version = LibraryVersionFromFileName(platform::FileNameOf(path));
    // A file name that yields no version still gets its line, marked "unknown".
    return path + ".......Version:" + (version.empty() ? "unknown" : version) + "\n";
}

void OnAppAbout() {
    CAboutBox about;
    about.DoModal();
}

}  // namespace app
