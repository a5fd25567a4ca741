#include "engine/core/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "platform/core/data_folder.h"
#include "platform/core/paths.h"
#include "tests/platform/temp_folder.h"
#include "tests/support/recording_shell.h"

using namespace engine;
using testsupport::RecordingShell;
using testsupport::TempFolder;
using testsupport::TextKind;

namespace {

class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetFilesState();
        ResetMessagesState();
        ResetShellServicesState();
        platform::ResetCurrentFolderState();
        platform::ResetDataFolderState();
    }
    void TearDown() override {
        ResetFilesState();
        platform::ResetCurrentFolderState();
        platform::ResetDataFolderState();
    }

    RecordingShell shell;
    TempFolder temp;
};

TEST_F(FilesTest, PathsRelativeToTheCurrentFolder) {
    const std::string jobs = temp / "JOBS";
    ASSERT_TRUE(platform::CreateFolders(jobs));
    ASSERT_TRUE(platform::SetCurrentFolder(jobs));
    EXPECT_EQ(std::string(CurrentDirectoryPath()), jobs + "/");

    const std::string inside = jobs + "/A/B.GBR";
    EXPECT_STREQ(PathRelativeToCurrentDir(inside.c_str()), "A/B.GBR");
    for (const char* outside : {"D:\\X.GBR", "/X.GBR", "", "A/B.GBR"}) {
        EXPECT_STREQ(PathRelativeToCurrentDir(outside), outside);
    }
    // A folder whose name only starts like the current one is not inside it.
    const std::string sibling = jobs + "2/X.GBR";
    EXPECT_STREQ(PathRelativeToCurrentDir(sibling.c_str()), sibling.c_str());

    EXPECT_EQ(MakeAbsolutePath("A/B.GBR"), jobs + "/A/B.GBR");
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
    const Case cases[] = {
        {".\\FILE", -1, ""},  {"C:\\A.B\\FILE", -1, ""}, {"C:/A.B/FILE.GBR", 11, "GBR"},
        {"X.gbr", 1, "gbr"},  {"x.gbr.bak", 5, "bak"},   {"noext", -1, ""},
        {"trailing.", 8, ""}, {"dir/..", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_STREQ(ExtensionOf(c.path), c.extension);
        const char* dot = FindExtension(c.path);
        EXPECT_EQ(dot, c.dot < 0 ? c.path + std::strlen(c.path) : c.path + c.dot);
    }
    char path[] = "C:\\A.B\\FILE";
    EXPECT_EQ(FindExtension(path), path + sizeof(path) - 1);
    EXPECT_TRUE(HasExtension("X.GBR", "gbr"));
    EXPECT_TRUE(HasExtension("X.GBR", ".Gbr"));
    EXPECT_FALSE(HasExtension("X.GBRX", "gbr"));
    EXPECT_FALSE(HasExtension("C:\\A.GBR\\X", "gbr"));
}

TEST(FileNames, ExtensionEdits) {
    struct Case {
        const char* what;
        const char* path;
        void (*edit)(std::string&);
        const char* result;
    };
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

TEST_F(FilesTest, MakeDirectoriesMakesParentsAndNamesTheFailure) {
    const std::string deep = temp / "a/b/c/";
    EXPECT_TRUE(MakeDirectories(deep.c_str()));
    EXPECT_TRUE(platform::IsDirectory(temp / "a/b/c"));
    EXPECT_TRUE(MakeDirectories(deep.c_str()));
    EXPECT_TRUE(MakeDirectories(""));
    EXPECT_TRUE(shell.Shown().empty());

    const std::string blocked = temp.Write("file", "x") + "/sub/deeper";
    EXPECT_FALSE(MakeDirectories(blocked.c_str()));
    EXPECT_EQ(shell.Texts(TextKind::ErrorBox),
              std::vector<std::string>{"Can't make directory '" + blocked + "'"});
}

TEST_F(FilesTest, OverwriteQuestionRemembersYes) {
    const std::string existing = temp.Write("out.gbr", "x");
    shell.AnswerNext({false, true});
    EXPECT_FALSE(ConfirmOverwrite("a.gbr"));
    EXPECT_EQ(shell.LastQuestion(), "Do you want to overwrite file 'a.gbr'?");
    EXPECT_EQ(gOverwriteAll, 0);
    EXPECT_TRUE(ConfirmOverwrite("b.gbr"));
    EXPECT_EQ(gOverwriteAll, 1);
    EXPECT_TRUE(ConfirmOverwrite("c.gbr"));  // not asked again
    EXPECT_TRUE(ConfirmOverwriteIfExists(existing.c_str()));
    EXPECT_EQ(shell.Count(TextKind::Question), 2);

    ResetFilesState();
    EXPECT_TRUE(ConfirmOverwriteIfExists((temp / "missing.gbr").c_str()));
    EXPECT_EQ(shell.Count(TextKind::Question), 2);
    shell.AnswerNext(false);
    EXPECT_FALSE(ConfirmOverwriteIfExists(existing.c_str()));
}

TEST_F(FilesTest, OpenAndCloseWithMessages) {
    const std::string missing = temp / "missing.gbr";
    EXPECT_EQ(OpenFileOrComplain(missing.c_str(), "rb"), nullptr);
    EXPECT_EQ(shell.LastErrorBox(), "Can't read file '" + missing + "'");
    const std::string nowhere = temp / "no/folder.env";
    EXPECT_EQ(OpenTextFile(nowhere.c_str(), true), nullptr);
    EXPECT_EQ(shell.LastErrorBox(), "Can't write file '" + nowhere + "'");
    EXPECT_EQ(shell.Count(TextKind::ErrorBox), 2);

    const std::string path = temp / "job.env";
    std::FILE* out = OpenTextFile(path.c_str(), true);
    ASSERT_NE(out, nullptr);
    std::fputs("[<4\n", out);
    EXPECT_TRUE(CloseFileOrComplain(path.c_str(), out));
    EXPECT_EQ(TempFolder::Read(path), "[<4\r\n");
    std::FILE* in = OpenTextFile(path.c_str(), false);
    ASSERT_NE(in, nullptr);
    char line[16];
    ASSERT_NE(std::fgets(line, sizeof line, in), nullptr);
    EXPECT_STREQ(line, "[<4\n");
    EXPECT_TRUE(CloseFileOrComplain(path.c_str(), in));
    EXPECT_EQ(shell.Count(TextKind::ErrorBox), 2);
}

TEST_F(FilesTest, FailedCloseComplainsAndKeepsTheOldFile) {
    const std::string path = temp.Write("report.txt", "old");
    rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    std::FILE* f = OpenFileOrComplain(path.c_str(), "wt");
    ASSERT_NE(f, nullptr);
    rlimit small = saved;
    small.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::fputs(std::string(50000, 'x').c_str(), f);
    const bool closed = CloseFileOrComplain(path.c_str(), f);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(closed);
    EXPECT_EQ(shell.LastErrorBox(), "Can't write file '" + path + "'");
    EXPECT_EQ(TempFolder::Read(path), "old");
}

TEST_F(FilesTest, WriteTextFileFormatsOneText) {
    const std::string path = temp / "note.txt";
    EXPECT_TRUE(WriteTextFile(path.c_str(), "%s=%d\n", "layers", 4));
    EXPECT_EQ(TempFolder::Read(path), "layers=4\r\n");
    EXPECT_FALSE(WriteTextFile((temp / "no/note.txt").c_str(), "x"));
    EXPECT_EQ(shell.Count(TextKind::ErrorBox), 1);
}

// Program files come from the data folder only: never from PATH or the current folder.
TEST_F(FilesTest, FindFileOnPathSearchesOnlyTheDataFolder) {
    const std::string font = temp.Write("data/simplex.fnt", "font");
    temp.Write("cwd/other.fnt", "x");
    temp.Write("bin/onpath.fnt", "x");
    platform::OverrideProgramDataFolder(temp / "data");
    ASSERT_TRUE(platform::SetCurrentFolder(temp / "cwd"));
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (temp / "bin").c_str(), 1);

    std::string name = "C:\\FONTS\\SIMPLEX.FNT";
    EXPECT_TRUE(FindFileOnPath(name, false));
    EXPECT_EQ(name, "C:\\FONTS\\SIMPLEX.FNT");
    EXPECT_TRUE(FindFileOnPath(name, true));
    EXPECT_EQ(name, font);
    std::string out;
    EXPECT_TRUE(PathInProgramDir("elsewhere/simplex.fnt", out));
    EXPECT_EQ(out, font);

    for (const char* absent : {"other.fnt", "onpath.fnt", "none.fnt", ""}) {
        std::string n = absent;
        EXPECT_FALSE(FindFileOnPath(n, true)) << absent;
        EXPECT_EQ(n, absent);
    }
    ::setenv("PATH", savedPath.c_str(), 1);
    EXPECT_TRUE(shell.Shown().empty());
}

TEST_F(FilesTest, LengthsAndTruncation) {
    const std::string path = temp.Write("data.bin", "0123456789");
    EXPECT_EQ(FileLengthOf(path.c_str()), 10);
    EXPECT_EQ(FileLengthOf((temp / "missing").c_str()), 0);
    std::FILE* f = OpenFileOrComplain(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(StreamFileLength(f), 10);
    EXPECT_TRUE(TruncateFileAt(f, 6));
    EXPECT_EQ(std::ftell(f), 6);
    std::fputs("X", f);
    EXPECT_TRUE(CloseFileOrComplain(path.c_str(), f));
    EXPECT_EQ(TempFolder::Read(path), "012345X");
}

TEST(FormatByteCount, UnitsByMagnitude) {
    struct Case {
        std::uint32_t n;
        const char* text;
    };
    const Case cases[] = {
        {0, "0 bytes"},
        {1023, "1023 bytes"},
        {1024, "1.00 KBytes"},
        {1536, "1.50 KBytes"},
        {1048575, "1024.00 KBytes"},
        {1048576, "1.00 MBytes"},
        {4294967295u, "4096.00 MBytes"},
    };
    for (const Case& c : cases) EXPECT_STREQ(FormatByteCount(c.n), c.text) << c.n;
}

}  // namespace
