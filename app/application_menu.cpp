// The application's menu commands: New, Open, Exit, the home page and
// Restore Defaults.
#include "app/application.h"
#include "app/dialogs/file_dialogs.h"
#include "app/document.h"
#include "app/options_file.h"
#include "app/recent_files.h"
#include "engine/core/messages.h"
#include "platform/core/launch.h"
#include "platform/core/settings.h"
#include "platform/ui/backend.h"

namespace app {

namespace {

constexpr const char* kOpenFilter =
    "Job files (*.bin)|*.bin|Quorvin Env (*.env)|*.env|All Files (*.*)|*.*|";
constexpr const char* kDefaultHomePage = "https://orbisect.quorvin.example/";

}  // namespace

void OnFileNew() {
    if (gDocument != nullptr) gDocument->NewDocument();
}

void OnFileOpen() {
    if (gDocument == nullptr) return;
    CFileDialog chooser(true, "bin", "", kOpenFilter, 0);
    if (chooser.DoModal() != ui::IDOK) return;
    gDocument->OpenDocumentFile(chooser.PathName());
}

void OnAppExit() {
    if (gMainFrame != nullptr) gMainFrame->HandleCommand(ui::IDCLOSE);
}

void OnHomePage() {
    // The address is a setting; the browser is the desktop's, started with
    // the address as its one argument.
    const std::string address =
        platform::GetSettingString(platform::SettingsRoot::CurrentUser,
                                   std::string(kProgramSettingsKey) + "\\" + kSettingsSection,
                                   "HomePage")
            .value_or(kDefaultHomePage);
    if (!platform::OpenWithDesktop(address))
        engine::ShowFormattedError("You need to install an Internet browser");
}

void OnRestoreDefaults() {
    TransferOptionsFile(kOptionsFileDelete);
    engine::ShowMessagePrintf(true, "Defaults will be restored after you restart %s",
                              kApplicationName);
}

}  // namespace app
