// The wx implementation of the model's Backend.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/backend.h"

// Gives the model its way to the wx toolkit: requests arrive through the virtual functions of
// ui::Backend, while the private members keep what must last between two calls, such as timers,
// posted commands and the main loop. The loop class is named here without its definition, because
// a pointer needs no more and users of this header then need no wx header.
class wxGUIEventLoop;

namespace wxui {

class WxBackend : public ui::Backend {
  public:
    WxBackend();
    ~WxBackend() override;

    std::unique_ptr<ui::WindowPeer> CreatePeer(ui::Window& window) override;
    int RunModal(ui::Dialog& dialog) override;
    void EndModal(ui::Dialog& dialog, int result) override;
    void ShowModeless(ui::Dialog& dialog) override;
    void HideModeless(ui::Dialog& dialog) override;
    int RunPropertySheet(ui::PropertySheet& sheet) override;
    int ShowMessageBox(const ui::MessageBoxRequest& request) override;
    ui::FileChooserResult ChooseFiles(const ui::FileChooserRequest& request) override;
    ui::FolderChooserResult ChooseFolder(const ui::FolderChooserRequest& request) override;
    ui::ColourChooserResult ChooseColour(const ui::ColourChooserRequest& request) override;
    int TrackPopupMenu(const ui::Menu& menu, ui::Point at, ui::Window* owner) override;
    void SetTimer(ui::Window& window, int timerId, int milliseconds) override;
    void KillTimer(ui::Window& window, int timerId) override;
    void ForgetWindow(ui::Window& window) override;
    void PostCommand(ui::Window* target, int commandId) override;
    bool IsKeyDown(ui::Key key) override;
    std::optional<ui::Key> PeekKeyDown() override;
    void PumpOneEvent() override;
    void SetWaitCursor(bool on) override;
    void Beep(ui::BeepKind kind) override;
    std::vector<ui::Rect> ScreenRects() override;
    ui::ScreenDensity GetScreenDensity() override;
    void MovePointer(ui::Window& window, ui::Point at) override;
    ui::Point PointerScreenPosition() override;
    int RunEventLoop() override;
    void Quit(int exitCode) override;
    // printing.cpp: the toolkit's printer dialog or preview window, and its page set-up.
    bool RunPrintJob(ui::Printout& printout, bool preview, ui::Window* owner) override;
    void RunPrintSetup(ui::Window* owner) override;

  private:
    // Incomplete here, so the constructor and destructor of WxBackend have to be defined where
    // Timers is complete; unique_ptr cannot delete it otherwise.
    struct Timers;
    struct Post {
        std::uint64_t serial;
        ui::Window* target;
        int commandId;
    };
    // Takes the serial instead of a pointer or index into posts_, since both of those can go stale
    // when the vector grows or loses an entry.
    void RunPost(std::uint64_t serial);

    std::unique_ptr<Timers> timers_;
    std::vector<Post> posts_;
    std::uint64_t lastPost_ = 0;
    bool busy_ = false;
    wxGUIEventLoop* mainLoop_ = nullptr;
    // A copy of this shared pointer stays readable after the backend is destroyed, which a plain
    // bool member would not.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace wxui
