// The main module's helpers for the library's dialogs.
#include "convert/library_helpers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "convert/export_hooks.h"
#include "platform/core/data_folder.h"
#include "platform/core/hook.h"
#include "tests/convert/export_fixture.h"
#include "tests/platform/temp_folder.h"

namespace {

// Checks the library's error text, folder lookup and folder chooser through their results and the
// messages the fixture records. One test drives the shared errno directly, and the chooser test
// puts a lambda in place of the folder dialog. An answer from that dialog still has to pass the
// chooser's own check.
class LibraryHelpersTest : public exporttest::ExportFixture {};

TEST_F(LibraryHelpersTest, TheSystemsTextForTheLastError) {
    errno = ENOENT;
    convert::ShowSystemError();
    errno = 0;
    convert::ShowSystemError();
    EXPECT_EQ(messages(), (std::vector<std::string>{std::strerror(ENOENT), "Unknown Erorr"}));
}

TEST_F(LibraryHelpersTest, TheLibrarysFolderIsTheFolderOfTheFileHoldingIt) {
    // These suites link the library's code into the test program itself.
    std::string folder;
    ASSERT_TRUE(convert::GetLibraryFolder(folder));
    // Both sides are made canonical so that symbolic links or another spelling of the same folder
    // do not fail the comparison.
    EXPECT_EQ(std::filesystem::canonical(folder),
              std::filesystem::canonical(platform::ExecutableFolder()));
}

TEST_F(LibraryHelpersTest, AFolderChoiceMustNameAnExistingFolder) {
    testsupport::TempFolder temp;
    const std::string file = temp.Write("plain.gbr", "");
    std::string answer;
    // The lambda holds answer by reference, so one hook serves both calls: first a file, which is
    // refused and leaves path at "/start", then a folder.
    platform::ScopedHook choose(convert::BrowseForFolderHook,
                                [&](const std::string& title, std::string& folder) {
                                    EXPECT_EQ(title, "Pick");
                                    folder = answer;
                                    return true;
                                });
    std::string path = "/start";
    answer = file;
    EXPECT_FALSE(convert::BrowseForFolder(path, "Pick"));
    EXPECT_EQ(path, "/start");
    EXPECT_EQ(messages(), std::vector<std::string>{"Selected invalid path."});
    answer = temp.Path();
    EXPECT_TRUE(convert::BrowseForFolder(path, "Pick"));
    EXPECT_EQ(path, temp.Path());
}

}  // namespace
