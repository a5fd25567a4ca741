/*
 * Checks text and binary file access with line-end translation, and saving that replaces a file
 * only once the new one is complete. Most tests plant raw bytes with TempFolder, go through
 * TextFile, OpenFile or ReplaceFile, and compare the bytes on disk. In text mode a written "\n"
 * becomes CRLF, and reading accepts both line ends. New contents gather in a temporary file beside
 * the target until fclose or Commit, so several tests count folder entries to see that none is
 * left behind.
 */
#include "platform/core/text_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <vector>

#include "platform/core/paths.h"
#include "tests/platform/temp_folder.h"

using namespace platform;
using testsupport::TempFolder;

namespace {

// Counts files and folders directly inside the folder, without going deeper, so a leftover
// temporary file raises the result.
long EntryCount(const std::string& folder) {
    return std::distance(std::filesystem::directory_iterator(folder),
                         std::filesystem::directory_iterator());
}

// A file that cannot be opened gives no lines, just like an empty one. Callers therefore compare
// against a list that is not empty.
std::vector<std::string> ReadLines(const std::string& path) {
    TextFile file;
    std::vector<std::string> lines;
    if (!file.Open(path, "rt")) return lines;
    std::string line;
    while (file.ReadLine(line)) lines.push_back(line);
    return lines;
}

TEST(TextFile, ReadsCrLfAndLfAlike) {
    TempFolder temp;
    // A blank line counts as an empty string. The last line is returned with or without a line
    // end, and a final line end does not add another empty line.
    const std::vector<std::string> expected = {"G04 one*", "", "X1Y2D01*", "last"};
    EXPECT_EQ(ReadLines(temp.Write("lf.txt", "G04 one*\n\nX1Y2D01*\nlast")), expected);
    EXPECT_EQ(ReadLines(temp.Write("crlf.txt", "G04 one*\r\n\r\nX1Y2D01*\r\nlast\r\n")), expected);
    EXPECT_EQ(ReadLines(temp.Write("mixed.txt", "G04 one*\r\n\nX1Y2D01*\nlast\r\n")), expected);
}

TEST(TextFile, LoneCarriageReturnStaysInTheLine) {
    TempFolder temp;
    // A CR is dropped only directly before an LF. The final "c\r" is ended by the end of the file,
    // so its CR stays.
    const std::vector<std::string> expected = {"a\rb", "c\r"};
    EXPECT_EQ(ReadLines(temp.Write("cr.txt", "a\rb\r\nc\r")), expected);
}

TEST(TextFile, CrLfSplitAcrossReadsIsOneLineEnd) {
    // Long enough that the stream's buffer ends between CR and LF somewhere.
    TempFolder temp;
    std::string bytes;
    std::vector<std::string> expected;
    // Line lengths cycle through 0 to 6, so the CRLF pairs fall at shifting offsets. Seven lines
    // take 35 bytes, and the whole file comes to 24,995.
    for (int i = 0; i < 5000; ++i) {
        expected.push_back(std::string(i % 7, 'x'));
        bytes += expected.back() + "\r\n";
    }
    EXPECT_EQ(ReadLines(temp.Write("long.txt", bytes)), expected);
}

TEST(TextFile, TextModeWritesCrLfBinaryModeWritesBytes) {
    TempFolder temp;
    TextFile text;
    ASSERT_TRUE(text.Open(temp / "t.txt", "wt"));
    // Printing straight to the stream is translated too, so the conversion does not depend on
    // going through Write.
    std::fprintf(text.Stream(), "%s\n%d\n", "line", 42);
    EXPECT_TRUE(text.Write("end\n"));
    EXPECT_TRUE(text.Close());
    EXPECT_EQ(TempFolder::Read(temp / "t.txt"), "line\r\n42\r\nend\r\n");

    TextFile binary;
    ASSERT_TRUE(binary.Open(temp / "b.bin", "wb"));
    EXPECT_TRUE(binary.Write("a\nb\n"));
    EXPECT_TRUE(binary.Close());
    EXPECT_EQ(TempFolder::Read(temp / "b.bin"), "a\nb\n");
}

TEST(TextFile, ModeWithoutLetterIsTextAndBadModeFails) {
    TempFolder temp;
    std::FILE* f = OpenFile(temp / "w.txt", "w");
    ASSERT_NE(f, nullptr);
    std::fputs("x\n", f);
    // Two characters were put in, but the length counts the translated bytes: x, CR and LF.
    EXPECT_EQ(StreamFileLength(f), 3);  // what was written counts before the close
    EXPECT_EQ(std::fclose(f), 0);
    EXPECT_EQ(TempFolder::Read(temp / "w.txt"), "x\r\n");
    // The failing cases are an unknown mode letter, an unknown second letter, a missing file and
    // an empty path. Each gives a null stream.
    EXPECT_EQ(OpenFile(temp / "w.txt", "q"), nullptr);
    EXPECT_EQ(OpenFile(temp / "w.txt", "rz"), nullptr);
    EXPECT_EQ(OpenFile(temp / "missing.txt", "rt"), nullptr);
    EXPECT_EQ(OpenFile("", "rb"), nullptr);
}

TEST(TextFile, AppendInTextMode) {
    TempFolder temp;
    const std::string path = temp.Write("r.txt", "old\r\n");
    std::FILE* f = OpenFile(path, "at");
    ASSERT_NE(f, nullptr);
    std::fputs("new\n", f);
    EXPECT_EQ(std::fclose(f), 0);
    // Only the appended text is translated. The CRLF already in the file is not doubled.
    EXPECT_EQ(TempFolder::Read(path), "old\r\nnew\r\n");
}

TEST(TextFile, StreamFileLengthAndTruncate) {
    TempFolder temp;
    const std::string path = temp.Write("t.bin", "0123456789");
    for (const char* mode : {"r+b", "r+t"}) {
        SCOPED_TRACE(mode);
        // Written afresh for each mode, because the previous pass cut the file to four bytes.
        temp.Write("t.bin", "0123456789");
        std::FILE* f = OpenFile(path, mode);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(StreamFileLength(f), 10);
        EXPECT_TRUE(TruncateFileAt(f, 4));
        EXPECT_EQ(StreamFileLength(f), 4);
        EXPECT_EQ(std::fclose(f), 0);
        EXPECT_EQ(TempFolder::Read(path), "0123");
    }
}

TEST(TextFile, LengthsAndTruncationByPathAndStream) {
    TempFolder temp;
    const std::string path = temp.Write("data.bin", "0123456789");
    EXPECT_EQ(FileLengthOf(path), 10);
    // A missing file reports 0, so the length alone cannot tell it from an empty one.
    EXPECT_EQ(FileLengthOf(temp / "missing"), 0);
    std::FILE* f = OpenFile(path, "r+b");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(StreamFileLength(f), 10);
    EXPECT_TRUE(TruncateFileAt(f, 6));
    // Truncating also puts the stream position at the cut, so the X that follows becomes byte 6
    // with no gap.
    EXPECT_EQ(std::ftell(f), 6);
    std::fputs("X", f);
    EXPECT_EQ(std::fclose(f), 0);
    EXPECT_EQ(TempFolder::Read(path), "012345X");
    // A relative name is taken against the current folder.
    ASSERT_TRUE(SetCurrentFolder(temp.Path()));
    EXPECT_EQ(FileLengthOf("data.bin"), 7);
    EXPECT_EQ(FileLengthOf(""), 0);
    // The current folder is state shared by the tests, and the one set here is about to be
    // deleted.
    ResetCurrentFolderState();
}

TEST(TextFile, PlainWriteReplacesTheFileOnClose) {
    TempFolder temp;
    const std::string target = temp.Write("report.txt", "old");
    std::FILE* f = OpenFile(target, "wt");
    ASSERT_NE(f, nullptr);
    std::fputs("new\n", f);
    std::fflush(f);
    // Flushing moves the data out of the stream's buffer, but the target still holds the old text.
    // The second folder entry is the temporary file.
    EXPECT_EQ(TempFolder::Read(target), "old");
    EXPECT_EQ(EntryCount(temp.Path()), 2);
    EXPECT_EQ(std::fclose(f), 0);
    EXPECT_EQ(TempFolder::Read(target), "new\r\n");
    EXPECT_EQ(EntryCount(temp.Path()), 1);
}

// A write that fails (here: the file-size limit) makes fclose fail and keeps the old file.
TEST(TextFile, FailedWriteKeepsTheOldFile) {
    TempFolder temp;
    const std::string target = temp.Write("job.bin", "old contents");
    rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is
    // ignored, the write returns an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    std::FILE* f = OpenFile(target, "wb");
    ASSERT_NE(f, nullptr);
    rlimit small = saved;
    // Only the soft limit is lowered, because a process without privileges may raise that one
    // again.
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string big(100000, 'x');
    std::fwrite(big.data(), 1, big.size(), f);
    // The result is kept and checked later, so that the limit and the signal handler are restored
    // before any expectation can report a failure.
    const int closed = std::fclose(f);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(closed, EOF);
    EXPECT_EQ(TempFolder::Read(target), "old contents");
    EXPECT_EQ(EntryCount(temp.Path()), 1);
}

TEST(ReplaceFile, CommitReplacesTargetAndKeepsItsPermissions) {
    TempFolder temp;
    const std::string target = temp.Write("job.env", "old contents");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ReplaceFile file;
    ASSERT_TRUE(file.Open(target, "wt"));
    // The temporary file shares the target's folder, and so its file system, which a rename cannot
    // leave.
    EXPECT_EQ(FolderOf(file.TemporaryPath()), temp.Path());
    std::fprintf(file.Stream(), "new\n");
    EXPECT_EQ(TempFolder::Read(target), "old contents");
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(TempFolder::Read(target), "new\r\n");
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The new contents were written to another file, so the target's mode 0640 has to be carried
    // over to it.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(EntryCount(temp.Path()), 1);
}

TEST(ReplaceFile, AbandonedWriteLeavesOldFileWhole) {
    TempFolder temp;
    const std::string target = temp.Write("top.gbr", "original");
    {
        // The inner block makes the destructor run before the folder is examined.
        ReplaceFile file;
        ASSERT_TRUE(file.Open(target, "wb"));
        EXPECT_TRUE(file.Write("partial new conte"));
        // Destroyed without Commit, as when the writer fails half-way.
    }
    EXPECT_EQ(TempFolder::Read(target), "original");
    EXPECT_EQ(EntryCount(temp.Path()), 1);
}

TEST(ReplaceFile, NewFileAndUnwritableFolder) {
    TempFolder temp;
    ReplaceFile file;
    ASSERT_TRUE(file.Open(temp / "new.txt", "w"));
    EXPECT_TRUE(file.Write("a\n"));
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(TempFolder::Read(temp / "new.txt"), "a\r\n");
    // The same object is used again after its Commit. Opening fails for a missing folder and for a
    // read mode, and Commit then returns false because nothing is open.
    EXPECT_FALSE(file.Open(temp / "no-folder/x.txt", "wb"));
    EXPECT_FALSE(file.Open(temp / "x.txt", "rb"));
    EXPECT_FALSE(file.Commit());
}

}  // namespace
