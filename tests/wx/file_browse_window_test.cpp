// The browse chooser on the real windows: GTK's file chooser opens on the
// initial name with its accept button relabelled "OK", and Enter takes the
// name as the headless run's chosen path would be.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/dialogs/file_dialogs.h"
#include "app/startup.h"
#include "platform/ui/backend.h"
#include "tests/wx/x_driver.h"

namespace {

TEST(FileBrowseWindowTest, TheChooserOpensOnTheNameAndEnterTakesIt) {
    ASSERT_TRUE(app::StartApp());
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "orbisect-browse-window-test";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "inner2.gbr";
    std::FILE* out = std::fopen(file.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs("G04 empty*\nM02*\n", out);
    std::fclose(out);

    app::CFileBrowse browse("Layer 2 Name", file.c_str(), nullptr, false);
    ASSERT_EQ(browse.AcceptLabel(), "&OK");
    // The chooser selects the name once it has read the folder, which takes
    // a while on a loaded machine. Should Enter find nothing to take, the
    // Escape after it ends the chooser, so that the test fails, not hangs.
    wxtest::XDriver driver({"wait:Layer 2 Name", "sleep:3",
                            "shot:" + wxtest::ScreenshotPath("file_browse"), "key:Return",
                            "sleep:2", "key:Escape"});
    ASSERT_TRUE(driver.Started());
    EXPECT_EQ(browse.DoModal(), ui::IDOK);
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_EQ(browse.PathName(), file.string());
    std::filesystem::remove_all(folder);
    app::ResetAppModules();
}

}  // namespace
