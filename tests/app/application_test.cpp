// The application object: the settings kept across a restart, the window
// placement kept on the screens, the version strings, Restore Defaults and
// the UNDO Memory dialog.
#include "app/application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/commands/command_table.h"
#include "app/dialogs/about_box.h"
#include "app/dialogs/undo_memory.h"
#include "app/options_file.h"
#include "app/ui/layer_list.h"
#include "display/view_flags.h"
#include "engine/core/dialog_hooks.h"
#include "engine/core/program_options.h"
#include "engine/job/undo.h"
#include "formats/report_file.h"
#include "platform/ui/tool_bar.h"
#include "tests/app/program_fixture.h"

namespace {

using namespace app;
namespace fs = std::filesystem;

// Starts and quits the program within one process to check what passes from one run to the next.
// Globals keep their values across such a restart, so a test has to change them in between before
// it can credit the settings file.
class ApplicationTest : public testsupport::ProgramTest {
  protected:
    std::string SettingsFile() const { return folder / "config/Quorvin/current-user.settings"; }
};

TEST_F(ApplicationTest, PlacementViewFlagsAndReportFileSurviveARestart) {
    ASSERT_TRUE(Start());
    WindowPlacement placement;
    placement.showCmd = 3;
    placement.normal = ui::Rect{40, 60, 500, 400};
    application->MainFrame()->SetPlacement(placement);
    // The flag is 1 by default, as the corrupt-settings test shows, so 0 is a value that a lost
    // setting could not produce.
    display::SetViewFlags(true, 0);
    formats::gReportFileName = "/tmp/report.txt";
    Quit();
    // Both globals are moved away from the saved values while no program runs; finding 0 and the
    // file name again then proves that they were read back.
    display::SetViewFlags(true, 1);
    formats::gReportFileName.clear();

    ASSERT_TRUE(Start());
    const WindowPlacement back = application->MainFrame()->GetPlacement();
    EXPECT_EQ(back.showCmd, 3);
    EXPECT_EQ(back.normal, (ui::Rect{40, 60, 500, 400}));
    EXPECT_EQ(display::gViewFlags, 0);
    EXPECT_EQ(formats::gReportFileName, "/tmp/report.txt");
}

TEST_F(ApplicationTest, TheLayersBarListsTheJobsLayersUntilTheFrameGoes) {
    const std::string job = std::string(ORBISECT_SOURCE_DIR) + "/samples/sample.bin";
    ASSERT_TRUE(Start({job}));
    ASSERT_NE(gLayerList, nullptr);
    gLayerList->Refresh();
    const ui::ListBox& list = gLayerList->List();
    // The list has a row for each possible layer, whatever the job holds, so its length is fixed
    // and the last label is "99 ".
    ASSERT_EQ(list.Count(), kLayerRows);
    EXPECT_EQ(list.TextAt(0), "01*");
    EXPECT_EQ(list.TextAt(1), "02 ");
    EXPECT_EQ(list.TextAt(kLayerRows - 1), "99 ");
    Quit();
    // The pointer has to be cleared along with the window, because it is a global that code may
    // test after the frame is gone.
    EXPECT_EQ(gLayerList, nullptr);
}

TEST_F(ApplicationTest, AMinimisedWindowReopensNormal) {
    ASSERT_TRUE(Start());
    WindowPlacement placement;
    // 2 is the minimised state. It is turned into 1 on the way through the settings, so the
    // program does not come back hidden; 3 is kept, as the restart test shows.
    placement.showCmd = 2;
    application->MainFrame()->SetPlacement(placement);
    Quit();
    ASSERT_TRUE(Start());
    EXPECT_EQ(application->MainFrame()->GetPlacement().showCmd, 1);
}

TEST_F(ApplicationTest, ACorruptSettingKeepsItsDefault) {
    fs::create_directories(folder / "config/Quorvin");
    std::ofstream settings(SettingsFile());
    // One good value between two bad ones: ViewFlags has the number type but no number, and y1 has
    // the string type. Each is judged by itself, so x1 is still taken as 70.
    settings << "[Software\\Quorvin\\Orbisect\\Persistance]\n"
                "ViewFlags=i:banana\n"
                "x1=i:70\n"
                "y1=s:not a number\n";
    // Closing flushes the text to disk; Start would otherwise read an empty or partial file.
    settings.close();
    // Set to the opposite of the default, so that the 1 expected below shows the default being
    // applied and not an old value left standing.
    display::SetViewFlags(true, 0);
    ASSERT_TRUE(Start());
    EXPECT_EQ(display::gViewFlags, 1);
    const ui::Rect r = application->MainFrame()->GetPlacement().normal;
    EXPECT_EQ(r.x, 70);
    EXPECT_EQ(r.y, WindowPlacement{}.normal.y);
}

TEST_F(ApplicationTest, APlacementIsKeptOnTheScreensThatExist) {
    const std::vector<ui::Rect> one = {{0, 0, 1024, 768}};
    const std::vector<ui::Rect> two = {{0, 0, 1024, 768}, {1024, 0, 1280, 1024}};
    struct Case {
        ui::Rect saved;
        const std::vector<ui::Rect>* screens;
        ui::Rect expected;
    };
    // In the second row the corner stops 32 before each end: 1024 - 32 = 992 and 768 - 32 = 736.
    // In the last row the union of the screens is 2304 by 1024, so y = 900 lies inside it; but the
    // first screen ends at 768 and the second begins at x = 1024, beyond the window's right end at
    // 500. No screen shows it, and it goes to 0, 0.
    const Case cases[] = {
        // Inside: unchanged.
        {{100, 50, 400, 300}, &one, {100, 50, 400, 300}},
        // Beyond the right and bottom ends: moved back to an icon's size
        // before them, keeping its size.
        {{2000, 900, 400, 300}, &one, {992, 736, 400, 300}},
        // Larger than the screens: cut to their size.
        {{0, 0, 3000, 2000}, &one, {0, 0, 1024, 768}},
        // On a second screen that is there now.
        {{1500, 100, 400, 300}, &two, {1500, 100, 400, 300}},
        // Left of and above every screen.
        {{-900, -50, 400, 300}, &one, {0, 0, 400, 300}},
        // In the corner of the screens' union that no screen shows.
        {{100, 900, 400, 300}, &two, {0, 0, 400, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.saved.x << "," << c.saved.y);
        EXPECT_EQ(ClampToScreens(c.saved, *c.screens), c.expected);
    }
}

TEST_F(ApplicationTest, TheVersionPrefixIsMajorAndMinor) {
    EXPECT_EQ(VersionPrefixOf("6.3.2"), "6.3");
    EXPECT_EQ(VersionPrefixOf("6"), "6");
    EXPECT_EQ(VersionPrefixOf("6.3"), "6.3");
    // The result is limited to seven characters, so the minor part is cut off here and the dot
    // stays.
    EXPECT_EQ(VersionPrefixOf("123456.789.1"), "123456.");
    InitVersionPrefix();
    EXPECT_EQ(std::string(gVersionPrefix), VersionPrefixOf(ORBISECT_VERSION));
    EXPECT_STREQ(ProgramFileVersion(), ORBISECT_VERSION);
    EXPECT_EQ(ProgramVersionString("FileVersion"), ORBISECT_VERSION);
    // An unknown key gives a question mark instead of an empty string.
    EXPECT_EQ(ProgramVersionString("NoSuchKey"), "?");
}

TEST_F(ApplicationTest, AboutShowsTheProgramsVersion) {
    ASSERT_TRUE(Start());
    CAboutBox about;
    // Create builds the dialog without running it, so its texts can be read directly; Destroy has
    // to follow by hand.
    ASSERT_TRUE(about.Create());
    EXPECT_EQ(about.GetText(), "About Orbisect");
    EXPECT_EQ(about.StaticItem(kAboutVersionStatic).GetText(),
              std::string("Orbisect Version ") + ORBISECT_VERSION);
    about.Destroy();
}

TEST_F(ApplicationTest, RestoreDefaultsDeletesTheOptionsFileAndExitWritesNone) {
    ASSERT_TRUE(Start());
    Quit();
    // Proves that a normal exit writes the file; without this, its absence at the end would say
    // nothing.
    ASSERT_TRUE(fs::exists(OptionsFilePath()));

    ASSERT_TRUE(Start());
    ASSERT_EQ(app::DispatchCommand(kRestoreDefaultsCommand), CommandOutcome::kRan);
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"Defaults will be restored after you restart Orbisect"});
    EXPECT_FALSE(fs::exists(OptionsFilePath()));
    // The exit after Restore Defaults must skip its usual saving, or it would write the old
    // options back and undo the command.
    Quit();
    EXPECT_FALSE(fs::exists(OptionsFilePath()));
}

TEST_F(ApplicationTest, WithoutABrowserTheHomePageTellsWhatIsMissing) {
    ASSERT_TRUE(Start());
    const char* old = std::getenv("PATH");
    // Copied into a string because setenv may invalidate the pointer getenv returned.
    const std::string kept = old != nullptr ? old : "";
    // No folder of the path holds xdg-open.
    ::setenv("PATH", folder.Path().c_str(), 1);
    OnHomePage();
    ::setenv("PATH", kept.c_str(), 1);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"You need to install an Internet browser"});
}

class UndoMemoryTest : public ApplicationTest {};

TEST_F(UndoMemoryTest, TheLimitIsShownInKilobytesAndStoredInBytes) {
    ASSERT_TRUE(Start());
    engine::gOptions.gUndoLimit() = 1000;  // 0.976... kilobytes, shown cut to 0.97
    // 3584 bytes, and 3584 / 1024 = 3.50 in the dialog.
    engine::gUndoBytes = 3 * 1024 + 512;
    CUndoMemory dialog(false);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.EditItem(kUndoLimitEdit).GetText(), "0.97");
    EXPECT_EQ(dialog.StaticItem(kUndoCurrentStatic).GetText(), "3.50");
    EXPECT_EQ(dialog.StaticItem(kUndoNoteStatic).GetText(), "For no undo, set \"Limit\" to 0.");
    dialog.Destroy();
    // The usage was made up for the display and is taken back before the limit is changed below.
    engine::gUndoBytes = 0;

    AnswerTexts({{kUndoLimitEdit, "0.5"}});
    EXPECT_TRUE(AskUndoMemoryLimit(false));
    // 0.5 * 1024 bytes.
    EXPECT_EQ(engine::gOptions.gUndoLimit(), 512);
}

TEST_F(UndoMemoryTest, NegativeAndTooLargeLimitsAreRefused) {
    ASSERT_TRUE(Start());
    for (const char* entry : {"-1", "1000001"}) {
        SCOPED_TRACE(entry);
        // BoxTexts is compared as a complete list, so the message of the first entry must not
        // remain for the second.
        Record().Clear();
        engine::gOptions.gUndoLimit() = 2048;
        AnswerTexts({{kUndoLimitEdit, entry}});
        EXPECT_FALSE(AskUndoMemoryLimit(false));
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Enter a number between 0 and 1000000."});
        EXPECT_EQ(engine::gOptions.gUndoLimit(), 2048);
    }
    // Both ends are taken.
    AnswerTexts({{kUndoLimitEdit, "1000000"}});
    EXPECT_TRUE(AskUndoMemoryLimit(false));
    // 1000000 * 1024 = 1024000000, which still fits a signed 32-bit number.
    EXPECT_EQ(engine::gOptions.gUndoLimit(), 1024000000);
    AnswerTexts({{kUndoLimitEdit, "0"}});
    EXPECT_TRUE(AskUndoMemoryLimit(false));
    EXPECT_EQ(engine::gOptions.gUndoLimit(), 0);
}

TEST_F(UndoMemoryTest, OpenedWhenFullItWarnsAndTakesTheAskChoice) {
    ASSERT_TRUE(Start());
    engine::gOptions.gUndoAskWhenFull() = 1;
    // True opens the dialog as the engine does when the memory is full: the warning picture and
    // another note replace the usual text.
    CUndoMemory dialog(true);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.PictureItem(kUndoIconPicture).Image(), "exclamation");
    EXPECT_EQ(dialog.StaticItem(kUndoNoteStatic).GetText(),
              "Limit has been exceeded. Current operation will not be undoable.");
    EXPECT_EQ(dialog.ButtonItem(kUndoAskCheck).GetCheck(), 1);
    dialog.Destroy();

    headless::DialogAnswer answer;
    // Clears the check box before OK is pressed; the option set to 1 above must then become 0.
    answer.values.push_back({{kUndoAskCheck, ""}, "0"});
    answer.presses.push_back({ui::IDOK, ""});
    Script().AnswerDialog(answer);
    // Goes through the engine's hook instead of calling the dialog, so the connection between the
    // two is tested as well.
    EXPECT_TRUE(engine::AskUndoMemoryLimitHook(true));
    EXPECT_EQ(engine::gOptions.gUndoAskWhenFull(), 0);
}

}  // namespace
