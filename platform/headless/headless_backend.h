// The backend of tests and the batch driver: every window stays in memory,
// modal things are answered by the script and everything shown is recorded.
//
//     headless::HeadlessBackend& ui = headless::Install();
//     ui.GetScript().AnswerDialog({{{{1001, ""}, "1500"}}, {{ui::IDOK, ""}}});
//     ... run the code that opens the dialog ...
//     EXPECT_EQ(ui.GetRecord().LastBoxText(), "...");
//
// A modal dialog takes the next dialog answer: its values are set through the
// same model calls a user's typing and clicking cause, then its buttons are
// pressed, so data exchange and its failure path run as on screen. A failure
// keeps the dialog open for the answer's next press; a dialog left open when
// the presses run out, or opened with no answer at all, is cancelled (and
// recorded), so no run waits for input that will not come. Code that opens
// dialogs again and again with no answer left (a loop that only ends on OK)
// is stopped by ScriptExhausted after kUnansweredLimit of them in a row.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/core/print_page.h"
#include "platform/headless/record.h"
#include "platform/headless/script.h"
#include "platform/ui/backend.h"
#include "platform/ui/dialog.h"
#include "platform/ui/view_window.h"

namespace headless {

class ScriptExhausted : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class HeadlessBackend : public ui::Backend {
  public:
    static constexpr int kUnansweredLimit = 100;

    Script& GetScript() { return script_; }
    Record& GetRecord() { return record_; }

    // ---- ui::Backend ----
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
    bool IsKeyDown(ui::Key key) override { return script_.IsKeyDown(key); }
    std::optional<ui::Key> PeekKeyDown() override;
    void PumpOneEvent() override;
    void SetWaitCursor(bool on) override;
    void Beep(ui::BeepKind kind) override { beeps_.push_back(kind); }
    std::vector<ui::Rect> ScreenRects() override { return screens_; }
    ui::ScreenDensity GetScreenDensity() override { return density_; }
    void MovePointer(ui::Window&, ui::Point at) override { pointer_ = at; }
    ui::Point PointerScreenPosition() override { return pointer_; }
    int RunEventLoop() override;
    void Quit(int exitCode) override;
    // The printer dialog is the next file answer: the pages go to PATH-N.png,
    // or to one PDF document when the path ends in ".pdf" or the printer is
    // set to PDF; no answer cancels the job. Print Preview writes them alike.
    bool RunPrintJob(ui::Printout& printout, bool preview, ui::Window* owner) override;
    void RunPrintSetup(ui::Window* owner) override;

    // ---- Test controls ----
    // Runs the posted commands (and those they post) in order.
    void RunPostedCommands();
    int PostedCount() const { return static_cast<int>(posted_.size()); }
    // The timers that run: window, id and interval.
    struct Timer {
        ui::Window* window;
        int id;
        int milliseconds;
    };
    const std::vector<Timer>& Timers() const { return timers_; }
    // Calls OnTimer of every running timer once.
    void FireTimers();
    // The modeless dialogs shown now.
    const std::vector<ui::Dialog*>& Modeless() const { return modeless_; }
    bool WaitCursor() const { return waitCursor_; }
    // The screens ScreenRects gives (one of 1024x768 at first).
    void SetScreens(std::vector<ui::Rect> screens) { screens_ = std::move(screens); }
    // The density GetScreenDensity gives (96 pixels per inch at first).
    void SetScreenDensity(const ui::ScreenDensity& density) { density_ = density; }
    // The client pixel the pointer was last moved to.
    ui::Point Pointer() const { return pointer_; }
    const std::vector<ui::BeepKind>& Beeps() const { return beeps_; }

    // The printer of RunPrintJob: a page of 8.5 x 11 inches at 300 dots per
    // inch at first, written as PNG pages.
    struct Printer {
        platform::PrinterFacts facts;
        bool pdf = false;
    };
    Printer& GetPrinter() { return printer_; }
    static Printer DefaultPrinter();

    // Paints the view as a backend does when it shows it: a surface of the
    // view's client size, filled by its OnPaint.
    static platform::Surface PaintView(ui::ViewWindow& view);

    // Sets the answer's values in the dialog and presses its buttons, as
    // RunModal does (also for a modeless dialog that is open).
    void ApplyAnswer(ui::Dialog& dialog, const DialogAnswer& answer);

  private:
    void ScriptError(const std::string& text);
    int RunWizard(ui::PropertySheet& sheet);
    void RunFirstPosted();
    // extend: a further value for an extended list already given one in the
    // same answer, which adds its item to the selection.
    void SetValue(ui::Dialog& dialog, const ControlValue& value, bool extend = false);

    Script script_;
    Record record_;
    std::vector<std::pair<ui::Window*, int>> posted_;
    std::vector<Timer> timers_;
    std::vector<ui::Dialog*> modeless_;
    std::vector<ui::BeepKind> beeps_;
    int unanswered_ = 0;  // dialogs opened in a row without an answer
    bool waitCursor_ = false;
    std::vector<ui::Rect> screens_{ui::Rect{0, 0, 1024, 768}};
    ui::ScreenDensity density_;
    ui::Point pointer_;
    bool quit_ = false;
    int exitCode_ = 0;
    Printer printer_ = DefaultPrinter();
};

// Installs a new headless backend and returns it.
HeadlessBackend& Install();
// The installed backend when it is headless, else a programming error.
HeadlessBackend& Installed();
// The installed headless backend's script and record.
Script& GetScript();
Record& GetRecord();

}  // namespace headless
