// The main frame's option commands in the headless program: the AutoSave
// timer driven by the test's clock (the backend's timers fired by hand), the
// plotter resolution and the radio groups of the Setup menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/commands/command_table.h"
#include "app/commands/frame_options.h"
#include "app/document.h"
#include "app/ui/main_frame.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/job/element_database.h"
#include "tests/app/program_fixture.h"

namespace {

using namespace app;

// Starts the whole program for each test. Commands go through DispatchCommand, as they would from
// a menu, and the results are read from the globals, the document and the backend's timers.
class FrameOptionCommandsTest : public testsupport::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // program that did not start.
        ASSERT_TRUE(Start());
    }
    // Any outcome other than kRan counts as false.
    static bool Run(CommandId id) { return DispatchCommand(id) == CommandOutcome::kRan; }
};

TEST_F(FrameOptionCommandsTest, AutoSaveSavesATitledModifiedJobEachPeriodAndNoOtherJob) {
    // The shortest period, then the timer started from File > Save Options > AutoSave.
    AnswerTexts({{1001, "2"}});
    // The answer has to be queued before the command, which opens its dialog while it runs.
    ASSERT_TRUE(Run(kAutoSavePeriodCommand));
    ASSERT_TRUE(Run(kToggleAutoSaveCommand));
    EXPECT_TRUE(UpdateCommand(kToggleAutoSaveCommand).checked);
    ASSERT_EQ(backend_->Timers().size(), 1u);
    EXPECT_EQ(backend_->Timers()[0].id, kAutoSaveTimerId);
    // Minutes become milliseconds: 2 * 60000 = 120000.
    EXPECT_EQ(backend_->Timers()[0].milliseconds, 2 * 60000);

    // The saved field is the expected result. It is true only for the row that is both titled and
    // modified.
    struct Case {
        const char* name;
        bool titled;
        bool modified;
        bool saved;
    } cases[] = {
        {"titled and modified", true, true, true},
        {"untitled and modified", false, true, false},
        {"titled and unmodified", true, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file name, job1.bin to job3.bin, so the check for the file cannot
        // find one saved by an earlier case.
        const std::string path = folder / ("job" + std::to_string(++n) + ".bin");
        // The untitled case relies on this to drop the path set by the case before it. The
        // modified flag is set last, so that neither this call nor SetPathName can change it
        // afterwards.
        ASSERT_TRUE(gDocument->OnNewDocument());
        if (c.titled) gDocument->SetPathName(path, false);
        gDocument->SetModifiedFlag(c.modified);
        const size_t choosersBefore = Record().Of(headless::Shown::Chooser).size();

        // The timer only posts the save. The count is therefore read before RunPostedCommands
        // carries it out, and the file and the modified flag are checked after.
        backend_->FireTimers();
        EXPECT_EQ(backend_->PostedCount(), c.saved ? 1 : 0);
        backend_->RunPostedCommands();
        EXPECT_EQ(std::filesystem::exists(path), c.saved);
        // A save clears the flag, while the untitled job stays modified because nothing was
        // written.
        EXPECT_EQ(gDocument->IsModified(), c.modified && !c.saved);
        // An untitled job never brings up Save As.
        EXPECT_EQ(Record().Of(headless::Shown::Chooser).size(), choosersBefore);
    }

    ASSERT_TRUE(Run(kToggleAutoSaveCommand));
    EXPECT_TRUE(backend_->Timers().empty());
    EXPECT_FALSE(UpdateCommand(kToggleAutoSaveCommand).checked);
}

TEST_F(FrameOptionCommandsTest, APeriodOutsideTwoToOneHundredTwentyMinutesIsRefused) {
    // One step outside each end of the range from 2 to 120.
    for (const char* minutes : {"1", "121"}) {
        SCOPED_TRACE(minutes);
        AnswerTexts({{1001, minutes}});
        ASSERT_TRUE(Run(kAutoSavePeriodCommand));
        // Still the period from before the refused answer.
        EXPECT_EQ(MainFrame()->autoSavePeriod, 10);
        ASSERT_FALSE(BoxTexts().empty());
    }
    // A new period waits for the next start of the timer.
    ASSERT_TRUE(Run(kToggleAutoSaveCommand));
    AnswerTexts({{1001, "30"}});
    ASSERT_TRUE(Run(kAutoSavePeriodCommand));
    EXPECT_EQ(MainFrame()->autoSavePeriod, 30);
    ASSERT_EQ(backend_->Timers().size(), 1u);
    // The timer was started at 10 minutes and keeps 600000 ms, although the stored period is now
    // 30.
    EXPECT_EQ(backend_->Timers()[0].milliseconds, 10 * 60000);
}

TEST_F(FrameOptionCommandsTest, PlotterResolutionMarksTheJobOnlyWhenItChanges) {
    ASSERT_TRUE(gDocument->OnNewDocument());
    // The resolution commands have consecutive ids, so the offset from the first is the resolution
    // itself.
    ASSERT_TRUE(Run(kFirstPlotterResolutionCommand + 3));
    EXPECT_EQ(engine::gPlotterResolution, 3);
    EXPECT_TRUE(gDocument->IsModified());
    EXPECT_TRUE(UpdateCommand(kFirstPlotterResolutionCommand + 3).checked);
    EXPECT_FALSE(UpdateCommand(kFirstPlotterResolutionCommand).checked);

    // Cleared by hand, so that a mark set by choosing the same resolution again would be seen.
    gDocument->SetModifiedFlag(false);
    ASSERT_TRUE(Run(kFirstPlotterResolutionCommand + 3));
    EXPECT_FALSE(gDocument->IsModified());
}

TEST_F(FrameOptionCommandsTest, MessagesModeAndStartupDirectoryAreRadioGroups) {
    for (int mode = 0; mode < 3; ++mode) {
        ASSERT_TRUE(Run(kFirstMessagesModeCommand + mode));
        EXPECT_EQ(engine::gMessagesMode, mode);
        // All three items are asked after each choice, which also shows that the previous one lost
        // its mark.
        for (int other = 0; other < 3; ++other)
            EXPECT_EQ(UpdateCommand(kFirstMessagesModeCommand + other).radio, other == mode);
    }
    // Choose...: the mode stays chosen when the chooser is cancelled.
    ASSERT_TRUE(Run(kChooseStartupDirectoryCommand));
    EXPECT_EQ(engine::gOptions.gStartupDirMode(), 2);
    EXPECT_TRUE(UpdateCommand(kChooseStartupDirectoryCommand).radio);
    EXPECT_FALSE(UpdateCommand(kFirstStartupDirectoryCommand).radio);
}

TEST_F(FrameOptionCommandsTest, OptionFlipsToggleTheirBitAndTheCheckMark) {
    // The tool field picks the option byte and bit is the mask in it. The byte matters, because
    // 0x10 is used in both: 32878 flips it in the display options and 32879 in the tool options.
    struct Flip {
        CommandId id;
        bool tool;
        std::uint8_t bit;
    } flips[] = {{33149, true, 0x20},
                 {33214, true, 0x40},
                 {32878, false, 0x10},
                 {32879, true, 0x10},
                 {1335, false, 0x04}};
    for (const Flip& f : flips) {
        SCOPED_TRACE(f.id);
        // A lambda, so that the byte is read afresh at each call and not kept from before the
        // command.
        auto byte = [&] {
            return f.tool ? engine::gOptions.gToolOptions() : engine::gOptions.gDisplayOptions();
        };
        const std::uint8_t before = byte();
        ASSERT_TRUE(Run(f.id));
        // Comparing the whole byte also proves that the other bits stay as they were. With bit
        // 0x20, a byte of 0x10 must become 0x30.
        EXPECT_EQ(byte(), before ^ f.bit);
        EXPECT_EQ(UpdateCommand(f.id).checked, (byte() & f.bit) != 0);
        ASSERT_TRUE(Run(f.id));
        EXPECT_EQ(byte(), before);
    }
}

}  // namespace
