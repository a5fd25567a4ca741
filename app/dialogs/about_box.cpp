#include "app/dialogs/about_box.h"

#include "app/application.h"
#include "app/dialogs/dialog_helpers.h"
#include "app/ui/main_frame.h"
#include "engine/core/messages.h"
#include "platform/core/shared_library.h"

namespace app {

namespace {

// The components whose versions More... lists: module name and library file.
struct Component {
    const char* module;
    const char* file;
};
constexpr Component kComponents[] = {{"KestreLite", "libkestrelite.so"}};

}  // namespace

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
    if (id == kAboutMoreButton && code == ui::Notify::Clicked) {
        engine::ShowMessagePrintf(true, "Components:\n\n %s", ComponentVersionList().c_str());
        return;
    }
    ui::Dialog::OnCommand(id, code);
}

std::string ComponentVersionList() {
    std::string list;
    for (const Component& component : kComponents) {
        const std::string path = platform::LoadedLibraryPath(component.file);
        if (path.empty()) continue;
        // The library is built with the program, under its one version number.
        list += path + ".......Version:" + ProgramFileVersion() + "\n";
    }
    return list;
}

void OnAppAbout() {
    CAboutBox about;
    about.DoModal();
}

}  // namespace app
