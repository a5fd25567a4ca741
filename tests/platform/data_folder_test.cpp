#include "platform/core/data_folder.h"

#include <gtest/gtest.h>

#include "platform/core/paths.h"

using namespace platform;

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

}  // namespace
