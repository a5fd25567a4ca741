// The shell services forwarders and the recording shell itself.
#include "engine/core/shell_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/dialog_hooks.h"
#include "engine/core/view_state.h"
#include "engine/startup.h"
#include "tests/support/recording_shell.h"

using namespace engine;
using testsupport::RecordingShell;
using testsupport::TextKind;

namespace {

// The shell pointer, the abort flag, the redraw flag and the drawing lock are globals shared by
// all tests, so the engine modules are reset before and after each one.
class ShellServicesTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::ResetEngineModules(); }
    void TearDown() override { engine::ResetEngineModules(); }
};

TEST_F(ShellServicesTest, RecordingShellInstallsAndRestores) {
    // The address of the shell in place at the start is kept, because the end of the test must
    // find this same object again.
    ShellServices* before = &Shell();
    {
        RecordingShell outer;
        EXPECT_EQ(&Shell(), &outer);
        {
            // Recording shells nest like a stack. Each one installs itself when built and puts
            // back the one it replaced when destroyed, so they have to go away in the reverse
            // order of their creation.
            RecordingShell inner;
            EXPECT_EQ(&Shell(), &inner);
            SetStatusPaneText("inner");
            EXPECT_EQ(inner.LastStatus(), "inner");
            EXPECT_EQ(outer.Count(TextKind::Status), 0);
        }
        EXPECT_EQ(&Shell(), &outer);
    }
    EXPECT_EQ(&Shell(), before);
    // SetShell returns the shell that was active until now, and a null pointer selects the console
    // shell, so Shell() can still be dereferenced afterwards.
    EXPECT_EQ(SetShell(nullptr), before);
    EXPECT_EQ(&Shell(), &ConsoleShell());
}

TEST_F(ShellServicesTest, PollUserAbortSetsTheFlagOnceTheKeyIsSeen) {
    RecordingShell shell;
    EXPECT_FALSE(PollUserAbort());  // no key queued
    // A count of 0 makes the next poll find the key. The poll uses the key up, which is why
    // clearing the flag is enough for the last call to return false.
    shell.AbortAfterPolls(0);
    EXPECT_TRUE(PollUserAbort());
    EXPECT_EQ(gUserAbort, 1);
    EXPECT_EQ(shell.LastStatus(), "Aborted...");
    EXPECT_EQ(shell.WaitCursorCalls(), 1);
    EXPECT_TRUE(PollUserAbort());  // the flag stays; the key is not seen again
    EXPECT_EQ(shell.Count(TextKind::Status), 1);
    ClearUserAbort();
    EXPECT_FALSE(PollUserAbort());
}

TEST_F(ShellServicesTest, KeyState) {
    RecordingShell shell;
    EXPECT_FALSE(IsShiftCtrlDown());
    shell.SetShiftDown(true);
    EXPECT_TRUE(IsShiftKeyDown());
    // Shift alone is not enough: the combined query is true only while both keys are held.
    EXPECT_FALSE(IsShiftCtrlDown());
    shell.SetCtrlDown(true);
    EXPECT_TRUE(IsCtrlKeyDown());
    EXPECT_TRUE(IsShiftCtrlDown());
}

TEST_F(ShellServicesTest, DocumentNameWithExtension) {
    RecordingShell shell;
    struct Case {
        const char* path;
        const char* ext;
        const char* expected;
    };
    // The extension may come with or without its dot, and null removes the old one. Only the part
    // after the last dot is replaced, so board.v2.bin becomes board.v2.rep.
    const std::vector<Case> cases = {
        {"C:\\jobs\\board.bin", "env", "C:\\jobs\\board.env"},
        {"C:\\jobs\\board.bin", nullptr, "C:\\jobs\\board"},
        {"/home/u/board.v2.bin", ".rep", "/home/u/board.v2.rep"},
        {"/home/u.d/board", "bin", "/home/u.d/board.bin"},  // a dot in a folder is no extension
        {"Untitled", "bin", "Untitled.bin"},
        {"", nullptr, ""},
    };
    for (const Case& c : cases) {
        shell.SetDocumentPath(c.path);
        EXPECT_EQ(DocumentNameWithExtension(c.ext), c.expected) << c.path;
    }
}

TEST_F(ShellServicesTest, DocumentChangeNotes) {
    RecordingShell shell;
    // With false as the first argument nothing is noted, even though the second one is true.
    EXPECT_FALSE(NoteDocumentChange(false, true));
    EXPECT_FALSE(shell.DocumentModified());
    EXPECT_EQ(shell.LayerListRefreshes(), 0);

    EXPECT_TRUE(NoteDocumentChange(true, false));
    EXPECT_TRUE(shell.DocumentModified());
    EXPECT_EQ(shell.LayerListRefreshes(), 0);
    EXPECT_EQ(shell.InvalidateCount(), 0);  // no redraw pending

    // This call brings the layer list refresh that the previous one left out, and it also marks a
    // redraw as pending, so the view is invalidated once.
    NoteDataChange();
    EXPECT_EQ(gRedrawPending, 1);
    EXPECT_EQ(shell.LayerListRefreshes(), 1);
    EXPECT_EQ(shell.InvalidateCount(), 1);
}

TEST_F(ShellServicesTest, BusyDisablesTheWindowAndHoldsTheDrawingLock) {
    RecordingShell shell;
    SetAppBusy(true);
    EXPECT_FALSE(shell.MainWindowEnabled());
    EXPECT_EQ(gDrawingSuspend, 1);
    RequestViewRedraw();  // the paint that follows finds the lock held
    // The count is taken after the request, so the last check depends only on what the release
    // adds and not on how often the view was invalidated while busy.
    const int whileBusy = shell.InvalidateCount();
    SetAppBusy(false);
    EXPECT_TRUE(shell.MainWindowEnabled());
    EXPECT_EQ(gDrawingSuspend, 0);
    EXPECT_EQ(shell.InvalidateCount(), whileBusy + 1);  // the release serves the redraw
}

TEST_F(ShellServicesTest, DialogsAnswerFromTheScript) {
    RecordingShell shell;
    // The answers are used up in order: true goes to the version dialog, false to the undo dialog.
    shell.AnswerNext({true, false});
    shell.envVersionChoice = 2;
    int index = 0;
    EXPECT_TRUE(AskEnvFileVersionHook(index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(AskUndoMemoryLimitHook(true));
    EXPECT_EQ(shell.Texts(TextKind::Dialog),
              (std::vector<std::string>{"Env File Version",
                                        "UNDO Memory (K bytes)\nLimit has been exceeded. Current "
                                        "operation will not be undoable."}));
    // No handler is set yet, so the conversion is refused. Once onAutoConvert is set, it decides
    // from the file name and the index it is given.
    EXPECT_FALSE(AutoConvertApertureFileHook("top.gbr", 0));
    shell.onAutoConvert = [](const char* file, int index) {
        return std::string(file) == "top.gbr" && index == 1;
    };
    EXPECT_TRUE(AutoConvertApertureFileHook("top.gbr", 1));
}

TEST_F(ShellServicesTest, DialogsFallBackToTheWindowlessAnswersWhenTheShellGoes) {
    {
        RecordingShell shell;
        shell.AnswerNext({true});
        EXPECT_TRUE(AskUndoMemoryLimitHook(false));
        EXPECT_TRUE(AskUndoMemoryLimitHook.IsSet());
    }
    // Without an application: the undo dialog and the conversion are
    // cancelled, the version choice keeps its preset.
    EXPECT_FALSE(AskUndoMemoryLimitHook.IsSet());
    EXPECT_FALSE(AskUndoMemoryLimitHook(true));
    EXPECT_FALSE(AutoConvertApertureFileHook("top.gbr", 1));
    int index = 1;
    EXPECT_TRUE(AskEnvFileVersionHook(index));
    EXPECT_EQ(index, 1);
}

}  // namespace
