/*
 * Checks the path helpers in two groups: pure text edits on names with either '/' or '\' as
 * separator, and lookups that touch the disk. The lookups and the completion of relative names
 * depend on one shared value, the program's current folder, which SetCurrentFolder changes without
 * moving the process's own directory. Tests that use it therefore go through a fixture that resets
 * it and supplies a temporary folder. Names written on another system are matched to files on disk
 * by trying the exact spelling first, then other case, then the bare file name beside the file
 * that named them.
 */
#include "platform/core/paths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "tests/platform/temp_folder.h"

using namespace platform;
using testsupport::TempFolder;

namespace {

// Resets the current folder on both sides of a test, so that no test sees a folder set by an
// earlier one. TearDown runs before the members are destroyed, so the state has let go of temp's
// path by the time temp ends.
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
    // The dot is an index into the whole path, not the file name: in "C:top.x.gbr" the last dot is
    // at 7. A drive prefix without a separator counts as the folder, and the dots of ".." are no
    // extension.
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
    // Read straight after the reset, when the current folder is still the process's directory; the
    // comparison below relies on that.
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
    // The second argument is the file that contains the name, and the search starts in that file's
    // folder, so job.env itself need only lie beside "sub".
    EXPECT_EQ(ResolveNameFromFile("SUB\\File.GBR", job), onDisk);
    EXPECT_EQ(ResolveNameInFolder("sub/file.gbr", temp.Path()), onDisk);
    EXPECT_EQ(ResolveNameInFolder(".\\SUB\\.\\FILE.gbr", temp.Path()), onDisk);
}

TEST_F(PathsTest, ExactNameWinsOverOtherCase) {
    // Both files can exist together only where the file system tells case apart. Capitals sort
    // before small letters in byte order, which makes TOP.GBR the choice for the mixed spelling.
    const std::string lower = temp.Write("top.gbr", "a");
    const std::string upper = temp.Write("TOP.GBR", "b");
    EXPECT_EQ(ResolveNameInFolder("TOP.GBR", temp.Path()), upper);
    EXPECT_EQ(ResolveNameInFolder("top.gbr", temp.Path()), lower);
    // Neither matches exactly: the first in byte order is taken.
    EXPECT_EQ(ResolveNameInFolder("Top.Gbr", temp.Path()), upper);
}

TEST_F(PathsTest, FullNameFromAnotherSystemIsFoundBesideTheNamingFile) {
    const std::string onDisk = temp.Write("drill.drl", "x");
    // The folders in the name do not exist here, so only its last part counts: DRILL.DRL is looked
    // for in temp, again without regard to case, and finds drill.drl.
    EXPECT_EQ(ResolveNameInFolder("C:\\JOBS\\BOARD\\DRILL.DRL", temp.Path()), onDisk);
    EXPECT_EQ(ResolveNameInFolder("/no/such/place/drill.drl", temp.Path()), onDisk);
}

TEST_F(PathsTest, UnresolvedNameIsCompletedAgainstTheFolder) {
    // With no match the result is still a usable full path: separators become '/', but the
    // spelling keeps its case.
    EXPECT_EQ(ResolveNameInFolder("MISSING\\X.GBR", temp.Path()), temp.Path() + "/MISSING/X.GBR");
    ASSERT_TRUE(SetCurrentFolder(temp.Path()));
    // An empty folder argument stands for the current folder.
    EXPECT_EQ(ResolveNameInFolder("y.gbr", ""), temp.Path() + "/y.gbr");
}

TEST_F(PathsTest, PathsRelativeToTheCurrentFolder) {
    const std::string jobs = temp / "JOBS";
    ASSERT_TRUE(CreateFolders(jobs));
    ASSERT_TRUE(SetCurrentFolder(jobs));
    // Unlike CurrentFolder, this form ends in a separator, so a file name can be appended
    // directly.
    EXPECT_EQ(CurrentDirectoryPath(), jobs + "/");

    const std::string inside = jobs + "/A/B.GBR";
    EXPECT_STREQ(PathRelativeToCurrentDir(inside.c_str()), "A/B.GBR");
    // Anything not below the current folder comes back unchanged, including a name that is already
    // relative and the empty one.
    for (const char* outside : {"D:\\X.GBR", "/X.GBR", "", "A/B.GBR"}) {
        EXPECT_STREQ(PathRelativeToCurrentDir(outside), outside);
    }
    // A folder whose name only starts like the current one is not inside it.
    const std::string sibling = jobs + "2/X.GBR";
    EXPECT_STREQ(PathRelativeToCurrentDir(sibling.c_str()), sibling.c_str());

    EXPECT_EQ(MakeAbsolutePath("A/B.GBR"), jobs + "/A/B.GBR");
    // A leading separator or a drive letter makes a name complete, even "c:x.gbr" with no
    // separator after the colon. An empty name stays empty and does not turn into the current
    // folder.
    for (const char* unchanged : {"\\B.GBR", "/B.GBR", "C:\\X.GBR", "c:x.gbr", ""}) {
        EXPECT_EQ(MakeAbsolutePath(unchanged), unchanged);
    }
}

TEST(StripPrefix, WholePrefixCaseSensitive) {
    struct Case {
        const char* prefix;
        const char* text;
        const char* rest;
    };
    // The prefix is removed whole or not at all: "/jo" is shorter than "/jobs/" and stays, while a
    // text equal to the prefix leaves "".
    const Case cases[] = {
        {"/jobs/", "/jobs/a.gbr", "a.gbr"},
        {"/jobs/", "/JOBS/a.gbr", "/JOBS/a.gbr"},
        {"/jobs/", "/jo", "/jo"},
        {"", "abc", "abc"},
        {"/jobs/", "", ""},
        {"/jobs/", "/jobs/", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(StripPrefix(c.prefix, c.text), c.rest) << c.prefix << " " << c.text;
}

TEST(FileNames, ExtensionsComeOnlyFromTheFileName) {
    struct Case {
        const char* path;
        int dot;                // index of the extension's dot, -1: FindExtension gives the NUL
        const char* extension;  // ExtensionOf
    };
    // "trailing." and "noext" both have an empty extension, but only the first has a dot, at index
    // 8; FindExtension tells them apart where ExtensionOf cannot.
    const Case cases[] = {
        {".\\FILE", -1, ""},  {"C:\\A.B\\FILE", -1, ""}, {"C:/A.B/FILE.GBR", 11, "GBR"},
        {"X.gbr", 1, "gbr"},  {"x.gbr.bak", 5, "bak"},   {"noext", -1, ""},
        {"trailing.", 8, ""}, {"dir/..", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_STREQ(ExtensionOf(c.path), c.extension);
        const char* dot = FindExtension(c.path);
        // The result points into the caller's own string and is never null: without an extension
        // it is the terminating NUL, where one could be appended.
        EXPECT_EQ(dot, c.dot < 0 ? c.path + std::strlen(c.path) : c.path + c.dot);
    }
    char path[] = "C:\\A.B\\FILE";
    // sizeof counts the NUL, so subtracting 1 gives its position.
    EXPECT_EQ(FindExtension(path), path + sizeof(path) - 1);
    // The wanted extension may be given with or without its dot, and is compared as a whole,
    // ignoring case.
    EXPECT_TRUE(HasExtension("X.GBR", "gbr"));
    EXPECT_TRUE(HasExtension("X.GBR", ".Gbr"));
    EXPECT_FALSE(HasExtension("X.GBRX", "gbr"));
    EXPECT_FALSE(HasExtension("C:\\A.GBR\\X", "gbr"));
}

TEST(FileNames, ExtensionEdits) {
    struct Case {
        const char* what;
        const char* path;
        // Lambdas without captures convert to this plain function pointer, which lets each row
        // carry its own edit.
        void (*edit)(std::string&);
        const char* result;
    };
    // SetExtensionLastChar keeps at most two letters of the extension and puts the new one after
    // them: GBR, GB and GBRX all give GB1, G gives G1 and no extension gives ".1".
    // SetNumberedExtension pads to two digits, so 3 becomes "03". ReplaceFileName uses only the
    // file name of its argument and ignores that folder. AppendPathSeparator leaves "C:" alone,
    // since "C:\" would mean the drive's root, and drops a final "." but not "..".
    const Case cases[] = {
        {"replace", "a/top.gbr", [](std::string& p) { ReplaceExtension(p, "drl"); }, "a/top.drl"},
        {"replace dotted", "top", [](std::string& p) { ReplaceExtension(p, ".env"); }, "top.env"},
        {"remove", "top.gbr", [](std::string& p) { ReplaceExtension(p, nullptr); }, "top"},
        {"folder dot", "C:\\A.B\\FILE", [](std::string& p) { ReplaceExtension(p, "env"); },
         "C:\\A.B\\FILE.env"},
        {"default kept", "top.gbr", [](std::string& p) { AddDefaultExtension(p, "env"); },
         "top.gbr"},
        {"default added", "top", [](std::string& p) { AddDefaultExtension(p, "env"); }, "top.env"},
        {"numbered", "out.gbr", [](std::string& p) { SetNumberedExtension(p, 3); }, "out.03"},
        {"numbered 12", "out", [](std::string& p) { SetNumberedExtension(p, 12); }, "out.12"},
        {"third letter", "X.GBR", [](std::string& p) { SetExtensionLastChar(p, '1'); }, "X.GB1"},
        {"two letters", "X.GB", [](std::string& p) { SetExtensionLastChar(p, '1'); }, "X.GB1"},
        {"one letter", "X.G", [](std::string& p) { SetExtensionLastChar(p, '1'); }, "X.G1"},
        {"none", "X", [](std::string& p) { SetExtensionLastChar(p, '1'); }, "X.1"},
        {"long", "X.GBRX", [](std::string& p) { SetExtensionLastChar(p, '1'); }, "X.GB1"},
        {"file name", "C:\\JOBS\\A.GBR",
         [](std::string& p) { ReplaceFileName(p, "D:\\OTHER\\B.DRL"); }, "C:\\JOBS\\B.DRL"},
        {"separator added", "/jobs", [](std::string& p) { AppendPathSeparator(p); }, "/jobs/"},
        {"separator kept", "C:\\JOBS\\", [](std::string& p) { AppendPathSeparator(p); },
         "C:\\JOBS\\"},
        {"drive", "C:", [](std::string& p) { AppendPathSeparator(p); }, "C:"},
        {"final dot", "/jobs/.", [](std::string& p) { AppendPathSeparator(p); }, "/jobs/"},
        {"parent kept", "/jobs/..", [](std::string& p) { AppendPathSeparator(p); }, "/jobs/../"},
    };
    for (const Case& c : cases) {
        std::string path = c.path;
        c.edit(path);
        EXPECT_EQ(path, c.result) << c.what;
    }
    std::string out;
    MakePathWithExtension(out, "a/job.bin", "env");
    EXPECT_EQ(out, "a/job.env");
}

// Names without a leading '/' are looked up against the program's current
// folder, as files are opened, never against the process's directory.
TEST_F(PathsTest, FileSystemQueriesTakeRelativeNamesAgainstTheCurrentFolder) {
    temp.Write("jobs/top.gbr", "x");
    ASSERT_TRUE(SetCurrentFolder(temp.Path()));
    EXPECT_TRUE(FileExists("jobs/top.gbr"));
    EXPECT_TRUE(IsDirectory("jobs"));
    EXPECT_FALSE(IsDirectory("jobs/top.gbr"));
    // The file exists only under jobs; subfolders are not searched.
    EXPECT_FALSE(FileExists("top.gbr"));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(IsDirectory(""));
    EXPECT_TRUE(CreateFolders("made/here"));
    EXPECT_TRUE(std::filesystem::is_directory(temp / "made/here"));
    // The standard library resolves this name against the process's directory, so it shows that
    // nothing was created there.
    EXPECT_FALSE(std::filesystem::exists("made"));
}

TEST_F(PathsTest, CanonicalPathGivesOneNameForOneFile) {
    const std::string file = temp.Write("a/top.gbr", "x");
    std::filesystem::create_directory_symlink(temp / "a", temp / "link");
    // The expected name comes from the standard library, because the temporary folder may itself
    // be reached through a link.
    const std::string real = std::filesystem::canonical(file).string();
    EXPECT_EQ(CanonicalPath(temp / "link/top.gbr"), real);
    EXPECT_EQ(CanonicalPath(temp / "a/../a/./top.gbr"), real);
    ASSERT_TRUE(SetCurrentFolder(temp / "a"));
    EXPECT_EQ(CanonicalPath("top.gbr"), real);
    // A name that does not exist yet keeps its missing part.
    EXPECT_EQ(CanonicalPath("new/x.gbr"),
              std::filesystem::canonical(temp / "a").string() + "/new/x.gbr");
}

TEST_F(PathsTest, RemoveFileSaysWhetherAFileWent) {
    temp.Write("jobs/old.env", "x");
    ASSERT_TRUE(SetCurrentFolder(temp / "jobs"));
    EXPECT_TRUE(RemoveFile("old.env"));
    EXPECT_FALSE(std::filesystem::exists(temp / "jobs/old.env"));
    // The file is already gone, so a second removal reports false.
    EXPECT_FALSE(RemoveFile("old.env"));
    EXPECT_FALSE(RemoveFile(""));
    EXPECT_FALSE(RemoveFile(temp / "jobs"));  // a folder, even an empty one, stays
    EXPECT_TRUE(IsDirectory(temp / "jobs"));
}

TEST_F(PathsTest, CreateFoldersMakesParents) {
    const std::string deep = temp / "a/b/c";
    EXPECT_TRUE(CreateFolders(deep));
    EXPECT_TRUE(IsDirectory(deep));
    // Folders that already exist count as success, so callers need not check first.
    EXPECT_TRUE(CreateFolders(deep));
    const std::string file = temp.Write("f", "x");
    // A plain file stands where a parent folder is needed, so creation fails.
    EXPECT_FALSE(CreateFolders(file + "/sub"));
}

}  // namespace
