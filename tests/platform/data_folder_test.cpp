/*
 * Checks that program data files are looked up in a folder named data beside the executable's own
 * folder, unless an override names another. The override and the current folder are process-wide
 * state, so the tests set them, look names up, then reset them for whichever test runs next.
 */
#include "platform/core/data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/paths.h"
#include "tests/platform/temp_folder.h"

using namespace platform;
using testsupport::TempFolder;

namespace {

TEST(DataFolder, FoundBesideTheExecutable) {
    ResetDataFolderState();
    const std::string exe = ExecutableFolder();
    ASSERT_FALSE(exe.empty());
    // Test programs live in <build>/bin, and the build makes <build>/data.
    EXPECT_EQ(FileNameOf(exe), "bin");
    EXPECT_EQ(ProgramDataFolder(), JoinPath(FolderOf(exe), "data"));
}

TEST(DataFolder, OverrideAndReset) {
    OverrideProgramDataFolder("/opt/fonts");
    EXPECT_EQ(ProgramDataFolder(), "/opt/fonts");
    ResetDataFolderState();
    EXPECT_NE(ProgramDataFolder(), "/opt/fonts");
}

// Program files come from the data folder only: never from PATH or the current folder.
TEST(DataFolder, FindFileOnPathSearchesOnlyTheDataFolder) {
    TempFolder temp;
    const std::string font = temp.Write("data/simplex.fnt", "font");
    temp.Write("cwd/other.fnt", "x");
    temp.Write("bin/onpath.fnt", "x");
    OverrideProgramDataFolder(temp / "data");
    ASSERT_TRUE(SetCurrentFolder(temp / "cwd"));
    // Copied into a string because the setenv below may invalidate the pointer getenv returned.
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (temp / "bin").c_str(), 1);

    std::string name = "C:\\FONTS\\SIMPLEX.FNT";
    // The drive, folders and letter case do not hinder the match with simplex.fnt; only a true
    // second argument replaces the name with the path found.
    EXPECT_TRUE(FindFileOnPath(name, false));
    EXPECT_EQ(name, "C:\\FONTS\\SIMPLEX.FNT");
    EXPECT_TRUE(FindFileOnPath(name, true));
    EXPECT_EQ(name, font);
    std::string out;
    EXPECT_TRUE(PathInProgramDir("elsewhere/simplex.fnt", out));
    EXPECT_EQ(out, font);

    // The first two exist, in the current folder and on PATH, yet must not be found, and a failed
    // lookup leaves the name as it was.
    for (const char* absent : {"other.fnt", "onpath.fnt", "none.fnt", ""}) {
        std::string n = absent;
        EXPECT_FALSE(FindFileOnPath(n, true)) << absent;
        EXPECT_EQ(n, absent);
    }
    ::setenv("PATH", savedPath.c_str(), 1);
    ResetCurrentFolderState();
    ResetDataFolderState();
}

}  // namespace
