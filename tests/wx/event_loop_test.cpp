// The event loop of the wx backend: timers, posted commands, quitting with a
// code, and the pump of waiting key presses that long computations poll.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/ui/backend.h"
#include "platform/ui/dialog.h"
#include "platform/ui/resources.h"
#include "tests/wx/x_driver.h"

namespace {

class Ticker : public ui::Window {
  public:
    Ticker() : ui::Window(ui::WindowKind::Window, 1, nullptr) {}
    std::vector<int> ticks;
    std::vector<int> commands;
    void OnTimer(int timerId) override {
        ticks.push_back(timerId);
        ui::Backend& backend = ui::GetBackend();
        // Timer 1 ends itself from its own handler after three ticks.
        if (timerId == 1 && std::count(ticks.begin(), ticks.end(), 1) == 3)
            backend.KillTimer(*this, 1);
        if (timerId == 2) {
            backend.KillTimer(*this, 2);
            backend.Quit(42);
        }
    }
    bool HandleCommand(int commandId) override {
        commands.push_back(commandId);
        return true;
    }
};

TEST(WindowEventLoop, TimersTickUntilKilledAndPostsRunInOrder) {
    ui::Backend& backend = ui::GetBackend();
    Ticker ticker;
    Ticker forgotten;
    backend.SetTimer(ticker, 1, 10);
    backend.SetTimer(ticker, 2, 400);
    backend.PostCommand(&ticker, 7);
    backend.PostCommand(&ticker, 8);
    backend.PostCommand(&forgotten, 9);
    // A window going away takes its posted commands and timers with it.
    backend.SetTimer(forgotten, 3, 10);
    backend.ForgetWindow(forgotten);
    EXPECT_EQ(backend.RunEventLoop(), 42);
    EXPECT_EQ(std::count(ticker.ticks.begin(), ticker.ticks.end(), 1), 3);
    EXPECT_EQ(ticker.ticks.back(), 2);
    EXPECT_EQ(ticker.commands, (std::vector<int>{7, 8}));
    EXPECT_TRUE(forgotten.ticks.empty());
    EXPECT_TRUE(forgotten.commands.empty());
}

constexpr const char* kTemplate = R"(
dialog 9201 "Busy Window"
  static - "Working..."
  row align end
    button IDCANCEL "Cancel"
)";

TEST(WindowEventLoop, WaitingKeyIsSeenWithoutBeingTakenThenDispatched) {
    ui::ResourceModel model;
    ASSERT_TRUE(ui::ParseResources(kTemplate, "busy.res", model));
    ui::SetResources(std::move(model));
    ui::Backend& backend = ui::GetBackend();
    ui::Dialog dialog(9201);
    ASSERT_TRUE(dialog.Create());
    // Let the window come up.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
    while (std::chrono::steady_clock::now() < until) {
        backend.PumpOneEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The program is busy: the press waits in the queue.
    ASSERT_EQ(wxtest::Drive({"wait:Busy Window", "key:Escape"}), 0);
    std::optional<ui::Key> waiting;
    for (int i = 0; i < 100 && !waiting; ++i) {
        waiting = backend.PeekKeyDown();
        if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(waiting.has_value());
    EXPECT_EQ(*waiting, ui::Key::Escape);
    // Looking did not take it.
    EXPECT_EQ(backend.PeekKeyDown(), std::optional<ui::Key>(ui::Key::Escape));
    // Dispatched, Escape cancels the dialog.
    for (int i = 0; i < 200 && dialog.IsOpen(); ++i) backend.PumpOneEvent();
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(dialog.Result(), ui::IDCANCEL);
    ui::ResetResources();
}

}  // namespace
