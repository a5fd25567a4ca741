/*
 * Checks the engine's file helpers on real files in a temporary folder, with a recording shell
 * giving the answers and collecting the messages. Directory making, overwrite questions, opening,
 * closing and formatted writing are each driven through success and failure. The answer "yes" to
 * overwriting is kept in the global gOverwriteAll, so the engine modules are reset before and
 * after each test. Text is compared on disk as raw bytes, which shows the line ends that text mode
 * adds.
 */
#include "engine/core/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <string>

#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/startup.h"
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
    void SetUp() override { engine::ResetEngineModules(); }
    void TearDown() override { engine::ResetEngineModules(); }

    RecordingShell shell;
    TempFolder temp;
};

TEST_F(FilesTest, MakeDirectoriesMakesParentsAndNamesTheFailure) {
    const std::string deep = temp / "a/b/c/";
    EXPECT_TRUE(MakeDirectories(deep.c_str()));
    EXPECT_TRUE(platform::IsDirectory(temp / "a/b/c"));
    EXPECT_TRUE(MakeDirectories(deep.c_str()));
    // An empty path counts as done, so a caller can pass the folder part of a bare file name.
    EXPECT_TRUE(MakeDirectories(""));
    EXPECT_TRUE(shell.Shown().empty());

    // A plain file stands where a parent folder is needed. The message names the full path that
    // was asked for, not the part that failed.
    const std::string blocked = temp.Write("file", "x") + "/sub/deeper";
    EXPECT_FALSE(MakeDirectories(blocked.c_str()));
    EXPECT_EQ(shell.Texts(TextKind::ErrorBox),
              std::vector<std::string>{"Can't make directory '" + blocked + "'"});
}

TEST_F(FilesTest, OverwriteQuestionRemembersYes) {
    const std::string existing = temp.Write("out.gbr", "x");
    // The answers are used in order: "no" refuses one file and is forgotten, "yes" is remembered
    // for all later files. That is why four calls ask only two questions.
    shell.AnswerNext({false, true});
    EXPECT_FALSE(ConfirmOverwrite("a.gbr"));
    EXPECT_EQ(shell.LastQuestion(), "Do you want to overwrite file 'a.gbr'?");
    EXPECT_EQ(gOverwriteAll, 0);
    EXPECT_TRUE(ConfirmOverwrite("b.gbr"));
    EXPECT_EQ(gOverwriteAll, 1);
    EXPECT_TRUE(ConfirmOverwrite("c.gbr"));  // not asked again
    EXPECT_TRUE(ConfirmOverwriteIfExists(existing.c_str()));
    EXPECT_EQ(shell.Count(TextKind::Question), 2);

    // Forgets the remembered yes; without this the last check would return true without asking. A
    // missing file needs no question either way.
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
    // The newline written as one byte lies on disk as CR LF, and reading through OpenTextFile
    // turns it back into a single newline.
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
    // Passing the size limit raises SIGXFSZ, which ends the process by default; ignored, it lets
    // the write fail with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    std::FILE* f = OpenFileOrComplain(path.c_str(), "wt");
    ASSERT_NE(f, nullptr);
    rlimit small = saved;
    small.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Far more than the 8 bytes allowed, so the data cannot reach the disk whether the stream
    // flushes now or at the close. The return value is ignored because the close has to report the
    // failure.
    std::fputs(std::string(50000, 'x').c_str(), f);
    // The result is kept and checked later: the limit and the signal handler apply to the whole
    // process and must be restored before anything else writes a file.
    const bool closed = CloseFileOrComplain(path.c_str(), f);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(closed);
    EXPECT_EQ(shell.LastErrorBox(), "Can't write file '" + path + "'");
    // The old text survives although the file was opened for writing, so the new text must not
    // touch it until the close succeeds.
    EXPECT_EQ(TempFolder::Read(path), "old");
}

TEST_F(FilesTest, WriteTextFileFormatsOneText) {
    const std::string path = temp / "note.txt";
    EXPECT_TRUE(WriteTextFile(path.c_str(), "%s=%d\n", "layers", 4));
    EXPECT_EQ(TempFolder::Read(path), "layers=4\r\n");
    EXPECT_FALSE(WriteTextFile((temp / "no/note.txt").c_str(), "x"));
    EXPECT_EQ(shell.Count(TextKind::ErrorBox), 1);
}

TEST(FormatByteCount, UnitsByMagnitude) {
    struct Case {
        std::uint32_t n;
        const char* text;
    };
    // The unit changes at exactly 1024 and 1048576, judged before rounding. So 1048575 stays in
    // KBytes and prints as 1024.00, because 1023.999 rounds up at two decimals, and the largest
    // 32-bit count prints as 4096.00 MBytes.
    const Case cases[] = {
        {0, "0 bytes"},
        {1023, "1023 bytes"},
        {1024, "1.00 KBytes"},
        {1536, "1.50 KBytes"},
        {1048575, "1024.00 KBytes"},
        {1048576, "1.00 MBytes"},
        {4294967295u, "4096.00 MBytes"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatByteCount(c.n), c.text) << c.n;
}

}  // namespace
