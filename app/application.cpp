/*
 * Starts and ends the program and carries the window placement, view flags and folders between the
 * settings store and memory. InitInstance builds the document, then the frame, opens a file or a
 * new document, and only then calls TransferPersistence, which needs the frame to hand it the
 * placement. A loaded window rectangle passes through ClampToScreens when a user-interface backend
 * exists. The same method, called with load false, writes the values back under the same names.
 * The version functions derive the short prefix kept in gVersionPrefix from the build's version
 * text.
 */
#include "app/application.h"

#include <algorithm>
#include <cstring>

#include "app/document.h"
#include "app/options_file.h"
#include "app/recent_files.h"
#include "app/startup.h"
#include "app/ui/layer_list.h"
#include "app/ui/view_window.h"
#include "display/view_flags.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "formats/report_file.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/ui/backend.h"

#ifndef ORBISECT_VERSION
#error "the build sets ORBISECT_VERSION"
#endif

namespace app {

CQ4815App* gApp = nullptr;
char gVersionPrefix[8] = "";
std::string gStartupDirectory;

namespace {

constexpr platform::SettingsRoot kUser = platform::SettingsRoot::CurrentUser;
// The size of a desktop icon: a window's left and top edge are kept at least
// this far inside the screens.
constexpr int kIconSize = 32;

std::string SectionKey(const char* section) {
    return std::string(kProgramSettingsKey) + "\\" + section;
}

// A value the store does not hold yields the fallback, so callers pass what should stay in force
// on a first start.
int ReadInt(const char* section, const char* name, int fallback) {
    return platform::GetSettingInt(kUser, SectionKey(section), name).value_or(fallback);
}

// A missing value and a stored empty text look the same to the callers.
std::string ReadString(const char* section, const char* name) {
    return platform::GetSettingString(kUser, SectionKey(section), name).value_or("");
}

void WriteInt(const char* section, const char* name, int value) {
    platform::SetSettingInt(kUser, SectionKey(section), name, value);
}

void WriteString(const char* section, const char* name, const std::string& value) {
    platform::SetSettingString(kUser, SectionKey(section), name, value);
}

}  // namespace

// A saved position on a screen that is gone must not put the window out of
// reach: the left and top edges are kept inside the screens that exist, and
// at least an icon's size before their right and bottom ends. The window
// keeps its size (no larger than the screens), so a moved corner does not
// stretch it far past them.
ui::Rect ClampToScreens(const ui::Rect& rect, const std::vector<ui::Rect>& screens) {
    if (screens.empty()) return rect;
    // The union starts from a real screen, not from zero: with a single screen beginning at x =
    // 100, a start at zero would let the window sit at 0 to 99, where nothing shows.
    int left = screens.front().x, top = screens.front().y;
    int right = screens.front().Right(), bottom = screens.front().Bottom();
    for (const ui::Rect& screen : screens) {
        left = std::min(left, screen.x);
        top = std::min(top, screen.y);
        right = std::max(right, screen.Right());
        bottom = std::max(bottom, screen.Bottom());
    }
    ui::Rect out = rect;
    // The max comes last so that the left and top limits win. On one screen 1920 wide, a saved x
    // of 3000 becomes 1888 and a saved x of -500 becomes 0.
    out.x = std::max(left, std::min(rect.x, right - kIconSize));
    out.y = std::max(top, std::min(rect.y, bottom - kIconSize));
    // The union of the screens may hold a corner that no screen shows.
    const bool shown = std::any_of(screens.begin(), screens.end(), [&](const ui::Rect& s) {
        return out.x >= s.x && out.x < s.Right() && out.y >= s.y && out.y < s.Bottom();
    });
    // With screens of 1920 x 1080 at (0, 0) and 1280 x 720 at (1920, 0), the corner (2000, 900)
    // lies in the union but below the second screen, so the window goes to the first screen's
    // corner.
    if (!shown) {
        out.x = screens.front().x;
        out.y = screens.front().y;
    }
    out.width = std::min(rect.width, right - left);
    out.height = std::min(rect.height, bottom - top);
    return out;
}

CQ4815App::CQ4815App() { gApp = this; }

// The frame goes before the document, and gApp is cleared last, so code run by either destructor
// still finds the application object.
CQ4815App::~CQ4815App() {
    frame_.reset();
    document_.reset();
    if (gApp == this) gApp = nullptr;
}

bool CQ4815App::InitInstance(const std::vector<std::string>& args) {
    if (!StartApp()) return false;
    InitVersionPrefix();
    TransferOptionsFile(kOptionsFileRead);
    engine::ApplyUnitSystem();
    RecentFiles().Load();

    document_ = std::make_unique<CQ4815Doc>();
    frame_ = std::make_unique<CMainFrame>();
    if (!frame_->Create()) return false;
    AttachLayerList(*frame_);

    // Only the first argument is opened. When a file is named, the startup folder is not applied,
    // and the current folder stays as that document left it.
    const bool fileNamed = !args.empty();
    bool ok;
    if (fileNamed) {
        ok = document_->OpenDocumentFile(args.front());
    } else {
        ok = document_->OnNewDocument();
    }
    if (!ok) return false;
    TransferPersistence(true, !fileNamed);
    frame_->SetAcceptsFiles(true);
    frame_->SetDropHandler(
        [](const std::vector<std::string>& paths, ui::Point) { OpenDroppedDocuments(paths); });
    ui::AttachPeers(*frame_);
    // Keys typed at start go to the view, as they do after any click in it.
    FocusView();
    return true;
}

int CQ4815App::ExitInstance() {
    TransferOptionsFile(kOptionsFileWrite);
    RecentFiles().Save();
    return 0;
}

void CQ4815App::SetBusy(bool busy) {
    if (busy) {
        engine::SuspendDrawing(true);
        // The flag is a plain value, not a count: the first SetBusy(false) enables the window
        // again, however many busy calls came before it.
        mainWindowEnabled = 0;
        if (frame_) frame_->Enable(false);
    } else {
        engine::SuspendDrawing(false);
        // This must come before Enable(true), because the frame refuses to be enabled while the
        // flag is 0.
        mainWindowEnabled = 1;
        if (frame_) {
            frame_->Enable(true);
            frame_->SetFocus();
        }
    }
}

void CQ4815App::TransferPersistence(bool load, bool applyStartupDirectory) {
    const char* P = kPersistenceSection;
    if (load) {
        // The present placement supplies the fallback for each value read below, so settings that
        // are missing leave the window as it was created.
        WindowPlacement placement = frame_ ? frame_->GetPlacement() : WindowPlacement{};
        placement.flags = ReadInt(P, "flags", placement.flags);
        // Only 3 survives loading; another stored value, such as 2, becomes 1.
        placement.showCmd = ReadInt(P, "showCmd", placement.showCmd) == 3 ? 3 : 1;
        ui::Rect& r = placement.normal;
        // The store holds the edges, not the size, and all four are read before r is overwritten,
        // since r supplies their fallbacks. Edges 100 and 900 give a width of 800.
        const int x1 = ReadInt(P, "x1", r.x), y1 = ReadInt(P, "y1", r.y);
        const int x2 = ReadInt(P, "x2", r.Right()), y2 = ReadInt(P, "y2", r.Bottom());
        r = ui::Rect{x1, y1, x2 - x1, y2 - y1};
        // Stored edges that coincide or are reversed give a size below 1. ClampToScreens only
        // limits a size from above, so the default must be put in first.
        if (r.width < 1) r.width = WindowPlacement{}.normal.width;
        if (r.height < 1) r.height = WindowPlacement{}.normal.height;
        if (ui::HasBackend()) r = ClampToScreens(r, ui::GetBackend().ScreenRects());
        if (frame_) frame_->SetPlacement(placement);

        display::SetViewFlags(true, static_cast<std::uint8_t>(ReadInt(P, "ViewFlags", 1)));
        formats::gReportFileName = ReadString(kSettingsSection, "ReportFile");
        gStartupDirectory = ReadString(kSettingsSection, "StartupDirectory");
        // gStartupDirectory has to be loaded by now, because mode 2 uses it. Modes other than 1
        // and 2 leave the current folder alone.
        if (applyStartupDirectory) {
            switch (engine::gOptions.gStartupDirMode()) {
                case 1:
                    platform::SetCurrentFolder(ReadString(kSettingsSection, "LastUsedDirectory"));
                    break;
                case 2:
                    platform::SetCurrentFolder(gStartupDirectory);
                    break;
                default:
                    break;
            }
        }
        return;
    }
    // Without a frame the default placement is written over the stored one, so saving belongs
    // before the frame is destroyed.
    const WindowPlacement placement = frame_ ? frame_->GetPlacement() : WindowPlacement{};
    WriteInt(P, "flags", placement.flags);
    WriteInt(P, "showCmd", placement.showCmd);
    WriteInt(P, "x1", placement.normal.x);
    WriteInt(P, "y1", placement.normal.y);
    WriteInt(P, "x2", placement.normal.Right());
    WriteInt(P, "y2", placement.normal.Bottom());
    WriteInt(P, "ViewFlags", display::SetViewFlags(false, 0));
    WriteString(kSettingsSection, "ReportFile", formats::gReportFileName);
    WriteString(kSettingsSection, "StartupDirectory", gStartupDirectory);
    // The current folder is stored only in the mode that reads it back; in other modes the earlier
    // stored value stays.
    if (engine::gOptions.gStartupDirMode() == 1)
        WriteString(kSettingsSection, "LastUsedDirectory", platform::CurrentFolder());
}

const char* ProgramFileVersion() { return ORBISECT_VERSION; }

std::string ProgramVersionString(const char* key) {
    if (std::strcmp(key, "FileVersion") == 0 || std::strcmp(key, "ProductVersion") == 0)
        return ORBISECT_VERSION;
    if (std::strcmp(key, "ProductName") == 0) return kApplicationName;
    if (std::strcmp(key, "CompanyName") == 0) return "Quorvin";
    if (std::strcmp(key, "LegalCopyright") == 0) return "Copyright (C) Quorvin";
    return "?";
}

// "12.345.6" gives "12.345"; "1234.567.8" first gives the eight characters "1234.567" and is then
// cut to "1234.56".
std::string VersionPrefixOf(const std::string& version) {
    std::string prefix = version;
    const std::size_t first = version.find('.');
    if (first != std::string::npos) {
        const std::size_t second = version.find('.', first + 1);
        if (second != std::string::npos) prefix = version.substr(0, second);
    }
    if (prefix.size() > 7) prefix.resize(7);
    return prefix;
}

void InitVersionPrefix() {
    const std::string prefix = VersionPrefixOf(ProgramFileVersion());
    // The extra byte is the terminating zero. With at most 7 characters from VersionPrefixOf, the
    // copy never exceeds the 8 bytes of gVersionPrefix.
    std::memcpy(gVersionPrefix, prefix.c_str(), prefix.size() + 1);
}

void ResetApplicationState() {
    gStartupDirectory.clear();
    InitVersionPrefix();
}

}  // namespace app
