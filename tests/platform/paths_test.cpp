#include "platform/core/paths.h"

#include <gtest/gtest.h>

#include "tests/platform/temp_folder.h"

using namespace platform;
using testsupport::TempFolder;

namespace {

class PathsTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetCurrentFolderState(); }
    void TearDown() override { ResetCurrentFolderState(); }
    TempFolder temp;
};

TEST(NameHelpers, SplitNamesOfBothConventions) {
    struct Case {
        const char* path;
        const char* fileName;
        const char* folder;
        std::size_t dot;  // npos: no extension
    };
    const Case cases[] = {
        {"a/top.gbr", "top.gbr", "a", 5},
        {"C:\\A.B\\FILE", "FILE", "C:\\A.B", std::string::npos},
        {".\\FILE", "FILE", ".", std::string::npos},
        {"/top.gbr", "top.gbr", "/", 4},
        {"C:top.x.gbr", "top.x.gbr", "C:", 7},
        {"dir/..", "..", "dir", std::string::npos},
        {"plain", "plain", "", std::string::npos},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileNameOf(c.path), c.fileName);
        EXPECT_EQ(FolderOf(c.path), c.folder);
        EXPECT_EQ(ExtensionDot(c.path), c.dot);
    }
    EXPECT_TRUE(IsAbsoluteName("C:\\x"));
    EXPECT_TRUE(IsAbsoluteName("\\x"));
    EXPECT_FALSE(IsAbsoluteName("x\\y"));
    EXPECT_EQ(JoinPath("/a/", "/b"), "/a/b");
    EXPECT_EQ(JoinPath("", "b"), "b");
}

TEST_F(PathsTest, CurrentFolderIsStateNotTheProcessDirectory) {
    const std::string processDir = CurrentFolder();
    ASSERT_TRUE(SetCurrentFolder(temp.Path()));
    EXPECT_EQ(CurrentFolder(), temp.Path());
    EXPECT_EQ(std::filesystem::current_path().string(), processDir);
    EXPECT_EQ(AbsolutePath("x/y.gbr"), temp.Path() + "/x/y.gbr");
    EXPECT_EQ(AbsolutePath("/abs"), "/abs");
    // A folder that does not exist is refused and the current one kept.
    EXPECT_FALSE(SetCurrentFolder("no-such-folder"));
    EXPECT_EQ(CurrentFolder(), temp.Path());
}

TEST_F(PathsTest, ResolvesBackslashNamesWithoutRegardToCase) {
    const std::string onDisk = temp.Write("sub/file.gbr", "x");
    const std::string job = temp.Write("job.env", "");
    EXPECT_EQ(ResolveNameFromFile("SUB\\File.GBR", job), onDisk);
    EXPECT_EQ(ResolveNameInFolder("sub/file.gbr", temp.Path()), onDisk);
    EXPECT_EQ(ResolveNameInFolder(".\\SUB\\.\\FILE.gbr", temp.Path()), onDisk);
}

TEST_F(PathsTest, ExactNameWinsOverOtherCase) {
    const std::string lower = temp.Write("top.gbr", "a");
    const std::string upper = temp.Write("TOP.GBR", "b");
    EXPECT_EQ(ResolveNameInFolder("TOP.GBR", temp.Path()), upper);
    EXPECT_EQ(ResolveNameInFolder("top.gbr", temp.Path()), lower);
    // Neither matches exactly: the first in byte order is taken.
    EXPECT_EQ(ResolveNameInFolder("Top.Gbr", temp.Path()), upper);
}

TEST_F(PathsTest, FullNameFromAnotherSystemIsFoundBesideTheNamingFile) {
    const std::string onDisk = temp.Write("drill.drl", "x");
    EXPECT_EQ(ResolveNameInFolder("C:\\JOBS\\BOARD\\DRILL.DRL", temp.Path()), onDisk);
    EXPECT_EQ(ResolveNameInFolder("/no/such/place/drill.drl", temp.Path()), onDisk);
}

TEST_F(PathsTest, UnresolvedNameIsCompletedAgainstTheFolder) {
    EXPECT_EQ(ResolveNameInFolder("MISSING\\X.GBR", temp.Path()), temp.Path() + "/MISSING/X.GBR");
    ASSERT_TRUE(SetCurrentFolder(temp.Path()));
    EXPECT_EQ(ResolveNameInFolder("y.gbr", ""), temp.Path() + "/y.gbr");
}

TEST_F(PathsTest, CreateFoldersMakesParents) {
    const std::string deep = temp / "a/b/c";
    EXPECT_TRUE(CreateFolders(deep));
    EXPECT_TRUE(IsDirectory(deep));
    EXPECT_TRUE(CreateFolders(deep));
    const std::string file = temp.Write("f", "x");
    EXPECT_FALSE(CreateFolders(file + "/sub"));
}

}  // namespace
