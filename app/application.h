// The program's application object: the start-up order, the options file's
// life (read at start, written at exit), the window placement, view flags and
// paths kept in the settings store, the application's own commands and the
// busy mode that keeps the main window disabled during long work.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ui/main_frame.h"

namespace app {

class CQ4815Doc;

inline constexpr const char* kApplicationName = "Orbisect";

// The settings store's sections of the program.
inline constexpr const char* kPersistenceSection = "Persistance";
inline constexpr const char* kSettingsSection = "Settings";

class CQ4815App {
  public:
    // Sets gApp.
    CQ4815App();
    // Destroys the frame and the document; clears gApp.
    ~CQ4815App();
    CQ4815App(const CQ4815App&) = delete;
    CQ4815App& operator=(const CQ4815App&) = delete;

    // Start-up, in order: rounding mode, version prefix, options file, unit
    // system, recent files, the document and the frame, the file of the
    // command line (args: the words after the program's name) or a new
    // document, the persistence. False ends the program.
    bool InitInstance(const std::vector<std::string>& args);
    // Writes the options file (unless Restore Defaults was chosen) and the
    // recent-file list; returns the exit code.
    int ExitInstance();

    // Busy: drawing suspended and the main window disabled; not busy: drawing
    // resumed, the window enabled and focused. Calls must pair.
    void SetBusy(bool busy);
    // Loads or saves the placement, the view flags and the paths of the
    // settings store; applyStartupDirectory chooses the startup folder.
    void TransferPersistence(bool load, bool applyStartupDirectory);

    CMainFrame* MainFrame() const { return frame_.get(); }
    CQ4815Doc* Document() const { return document_.get(); }

    // 0 while the application is busy; the frame refuses to be enabled then.
    unsigned char mainWindowEnabled = 1;

  private:
    std::unique_ptr<CQ4815Doc> document_;
    std::unique_ptr<CMainFrame> frame_;
};

// The application object; null when none exists.
extern CQ4815App* gApp;

// The major.minor part of the program's version ("6.3" of "6.3.2"; the whole
// text when it has no second '.'), at most 7 characters.
extern char gVersionPrefix[8];
// Setup > Startup Directory > Choose...: the folder chosen.
extern std::string gStartupDirectory;

// The version of the build ("1.2.3"), set once in the build.
const char* ProgramFileVersion();
// One value of the program's version block: "FileVersion", "ProductName",
// "CompanyName", "LegalCopyright" ...; "?" for a key without a value.
std::string ProgramVersionString(const char* key);
// The major.minor prefix of a version text, cut to 7 characters.
std::string VersionPrefixOf(const std::string& version);
// gVersionPrefix from ProgramFileVersion.
void InitVersionPrefix();

// The commands of the application (the command table calls them).
void OnHomePage();
void OnRestoreDefaults();
void OnFileNew();
void OnFileOpen();
void OnAppExit();

// The rectangle moved so that its left and top edges lie inside the screens
// and at least an icon's size before their right and bottom ends; its size is
// kept, but no larger than the screens.
ui::Rect ClampToScreens(const ui::Rect& rect, const std::vector<ui::Rect>& screens);

// The application module back to its initial state.
void ResetApplicationState();

}  // namespace app
