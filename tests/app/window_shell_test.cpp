// The engine's shell services over the window model: the status pane of the
// main frame, boxes and questions, and the abort keys.
#include "app/ui/window_shell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/main_frame.h"
#include "app/ui/message_boxes.h"
#include "app/ui/status_pane.h"
#include "engine/core/shell_services.h"
#include "platform/ui/command_ui.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/tool_bar.h"
#include "tests/app/dialog_fixture.h"

namespace {

using namespace app;

// Drives the engine's shell calls (status text, boxes, key state, abort polling, frame commands)
// against the headless backend and checks what the window model shows. The fixture installs the
// shell, builds a frame with a two-pane status bar and publishes it through gMainFrame, which a
// test may null to cut the pane off. Tests script keys and answers through Script(), call the
// engine, then read Record(), the pane text or a router's count. Hooks and routers outlive a test,
// so a test that installs one takes it out before it ends.
class WindowShellTest : public testsupport::DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        previous_ = InstallWindowShell();
        frame_ = std::make_unique<ui::FrameWindow>(1);
        bar_ = &frame_->AddChild<ui::StatusBar>(2);
        bar_->SetPanes({{0, 300, ""}, {1, 0, ""}});
        bar_->AttachPeer(ui::GetBackend().CreatePeer(*bar_));
        frame_->SetStatusBar(bar_);
        gMainFrame = frame_.get();
        // Zero means the pane is not known to be blank, so the first clearing is painted. A 1 left
        // by an earlier test would suppress it.
        gStatusPaneCleared = 0;
    }
    void TearDown() override {
        // gMainFrame is a bare pointer to the frame this fixture owns, so it must not outlast the
        // fixture.
        gMainFrame = nullptr;
        engine::SetShell(previous_);
        DialogTest::TearDown();
    }

    // The status texts shown in the message pane, in order.
    std::vector<std::string> PaneTexts() {
        std::vector<std::string> texts;
        for (const headless::Entry& entry : Record().Of(headless::Shown::Status)) {
            if (entry.id == kMessagePane) texts.push_back(entry.text);
        }
        return texts;
    }

    static ui::KeyEvent KeyDown(ui::Key key) { return ui::KeyEvent{key, true}; }

    engine::ShellServices* previous_ = nullptr;
    std::unique_ptr<ui::FrameWindow> frame_;
    ui::StatusBar* bar_ = nullptr;
};

TEST_F(WindowShellTest, ClearingThePaneTwiceRepaintsItOnce) {
    // Null and "" both count as clearing. The first call paints "" and sets the flag, the second
    // finds the flag set and paints nothing; a real text resets it, so the next clearing paints
    // again.
    engine::SetStatusPaneText(nullptr);
    engine::SetStatusPaneText("");
    EXPECT_EQ(PaneTexts(), std::vector<std::string>{""});
    engine::SetStatusPaneText("Loading top.gbr");
    engine::SetStatusPaneText(nullptr);
    EXPECT_EQ(PaneTexts(), (std::vector<std::string>{"", "Loading top.gbr", ""}));
    EXPECT_EQ(bar_->PaneText(kMessagePane), "");
    EXPECT_EQ(bar_->PaneText(0), "");
}

TEST_F(WindowShellTest, WithoutAMainFrameOnlyTheFlagFollows) {
    // The text itself is dropped, yet the flag still goes to 0 for a text and 1 for a clearing.
    // That is why the clearing after the frame returns paints nothing.
    gMainFrame = nullptr;
    engine::SetStatusPaneText("lost");
    EXPECT_EQ(gStatusPaneCleared, 0);
    engine::SetStatusPaneText("");
    EXPECT_EQ(gStatusPaneCleared, 1);
    EXPECT_TRUE(PaneTexts().empty());
    gMainFrame = frame_.get();
    engine::SetStatusPaneText(nullptr);
    EXPECT_TRUE(PaneTexts().empty());
}

TEST_F(WindowShellTest, BoxesAndQuestionsGoToMessageBoxesOfTheFrame) {
    // Answers are used up in order: OK for the stop box, then No, Yes and Cancel for the three
    // questions. The two information boxes run without a scripted answer.
    Script().AnswerBox(ui::IDOK);
    Script().AnswerBox(ui::IDNO);
    Script().AnswerBox(ui::IDYES);
    Script().AnswerBox(ui::IDCANCEL);
    engine::Shell().ShowMessageBox(engine::MessageBoxKind::Stop, "Error 10: Layer higher than 99");
    EXPECT_FALSE(engine::Shell().AskYesNo("Continue?"));
    EXPECT_TRUE(engine::Shell().AskYesNo("Continue?"));
    EXPECT_FALSE(engine::Shell().AskOkCancel("Overwrite?"));
    InfoMessageBox(nullptr, "%d layers moved by %s", 3, "1 inch");
    InfoMessageBox("Report", "%s", "done");
    const std::vector<headless::Entry> boxes = Record().Of(headless::Shown::Box);
    ASSERT_EQ(boxes.size(), 6u) << Record().Transcript();
    // AskOkCancel, the fourth box, carries the information icon, unlike the two AskYesNo boxes.
    const ui::BoxIcon icons[] = {ui::BoxIcon::Stop,        ui::BoxIcon::Question,
                                 ui::BoxIcon::Question,    ui::BoxIcon::Information,
                                 ui::BoxIcon::Information, ui::BoxIcon::Information};
    for (size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i].icon, icons[i]) << i;
    EXPECT_EQ(boxes[4].text, "3 layers moved by 1 inch");
    EXPECT_EQ(boxes[5].caption, "Report");
    EXPECT_EQ(boxes[5].text, "done");
}

TEST_F(WindowShellTest, KeyStateComesFromTheBackend) {
    Script().SetKeyDown(ui::Key::Shift, true);
    Script().SetKeyDown(ui::Key::Alt, true);
    EXPECT_TRUE(engine::IsShiftKeyDown());
    EXPECT_FALSE(engine::IsCtrlKeyDown());
    EXPECT_FALSE(engine::IsShiftCtrlDown());
    EXPECT_TRUE(engine::IsAltKeyDown());
    Script().SetKeyDown(ui::Key::Control, true);
    EXPECT_TRUE(engine::IsShiftCtrlDown());
}

TEST_F(WindowShellTest, WithNoKeyWaitingThePollReturnsTheFlagAndLeavesTheCursor) {
    engine::ClearUserAbort();
    EXPECT_FALSE(engine::PollUserAbort());
    EXPECT_FALSE(backend_->WaitCursor());
    engine::gUserAbort = 1;
    EXPECT_TRUE(engine::PollUserAbort());
    EXPECT_FALSE(backend_->WaitCursor());
    EXPECT_TRUE(PaneTexts().empty());
}

TEST_F(WindowShellTest, OtherKeysAreDispatchedAndTheWorkGoesOnEscapeStopsIt) {
    std::vector<ui::Key> dispatched;
    // Returning false lets the key go on to its normal dispatch. The lambda holds a reference to a
    // local vector, so the hook has to be removed before the test returns.
    ui::SetPreDispatchHook([&](const ui::KeyEvent& event) {
        dispatched.push_back(event.key);
        return false;
    });
    engine::ClearUserAbort();
    Script().QueueKey(KeyDown(ui::LetterKey('A')));
    Script().QueueKey(KeyDown(ui::Key::Down));
    EXPECT_FALSE(engine::PollUserAbort());
    EXPECT_EQ(dispatched, (std::vector<ui::Key>{ui::LetterKey('A'), ui::Key::Down}));
    EXPECT_TRUE(backend_->WaitCursor());
    EXPECT_FALSE(Script().HasQueuedKey());

    // Escape ends the poll at once, so B, queued behind it, is neither dispatched nor lost.
    Script().QueueKey(KeyDown(ui::Key::Escape));
    Script().QueueKey(KeyDown(ui::LetterKey('B')));
    EXPECT_TRUE(engine::PollUserAbort());
    EXPECT_EQ(engine::gUserAbort, 1);
    EXPECT_EQ(bar_->PaneText(kMessagePane), "Aborted...");
    EXPECT_TRUE(Script().HasQueuedKey());  // the key after Esc waits for later
    // The flag stays until it is cleared.
    EXPECT_TRUE(engine::PollUserAbort());
    engine::ClearUserAbort();
    ui::SetPreDispatchHook(nullptr);
}

TEST_F(WindowShellTest, CtrlBreakStopsTheWorkToo) {
    engine::ClearUserAbort();
    Script().QueueKey(KeyDown(ui::Key::Cancel));
    EXPECT_TRUE(engine::PollUserAbort());
    engine::ClearUserAbort();
    // A second poll returning false shows that the first one took the key out of the queue; left
    // there, it would abort again.
    EXPECT_FALSE(engine::PollUserAbort());
}

// A router that counts the commands it runs.
class CountingRouter : public ui::CommandRouter {
  public:
    ui::CommandUI Update(int) const override { return {}; }
    // The comma expression counts the call and then yields true, reporting every command as
    // handled. The counter is mutable because Run is const.
    bool Run(int) const override { return ++runs, true; }
    mutable int runs = 0;
};

TEST_F(WindowShellTest, NoCommandRunsWhileAPollDispatchesKeys) {
    CountingRouter router;
    ui::InstallCommandRouter(&router);
    // Starts as true so that the check below also fails if the hook is never called.
    bool ranInside = true;
    ui::SetPreDispatchHook([&](const ui::KeyEvent&) {
        ranInside = ui::RunCommand(57600);  // as an accelerator would
        return true;
    });
    Script().QueueKey(KeyDown(ui::LetterKey('N')));
    EXPECT_FALSE(engine::PollUserAbort());
    EXPECT_FALSE(ranInside);
    EXPECT_EQ(router.runs, 0);
    EXPECT_EQ(ui::InstalledCommandRouter(), &router);
    EXPECT_TRUE(ui::RunCommand(57600));
    EXPECT_EQ(router.runs, 1);
    ui::SetPreDispatchHook(nullptr);
    ui::InstallCommandRouter(nullptr);
}

TEST_F(WindowShellTest, FrameCommandsGoToTheFrameOrArePosted) {
    CountingRouter router;
    ui::InstallCommandRouter(&router);
    // Sending runs the command before the call returns; posting only queues it, so the count stays
    // at 1 until the backend runs its posted commands.
    engine::SendFrameCommand(57600);
    EXPECT_EQ(router.runs, 1);
    engine::PostFrameCommand(57601);
    EXPECT_EQ(router.runs, 1);
    backend_->RunPostedCommands();
    EXPECT_EQ(router.runs, 2);
    ui::InstallCommandRouter(nullptr);
}

}  // namespace
