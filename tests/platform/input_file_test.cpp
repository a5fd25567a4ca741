/*
 * Exercises reading a file in blocks, seeking, closing, reopening and refusing paths that are not
 * regular files. Files are made in a temporary folder, opened through InputFile and drained by a
 * shared helper, whose result is compared with the text written. One test changes the process-wide
 * current folder and resets it at its end.
 */
#include "platform/core/input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/core/paths.h"
#include "tests/platform/temp_folder.h"

using namespace platform;
using testsupport::TempFolder;

namespace {

// Read gives the byte count, 0 at the end and a negative number on failure, so the loop stops at
// either and the expectation separates a clean end from an error.
std::string ReadAll(InputFile& file, std::size_t block) {
    std::string out;
    std::string buffer(block, '\0');
    for (;;) {
        const long long n = file.Read(buffer.data(), buffer.size());
        if (n <= 0) {
            EXPECT_EQ(n, 0);
            return out;
        }
        out.append(buffer, 0, static_cast<std::size_t>(n));
    }
}

TEST(InputFile, ReadsInBlocksAndSeeks) {
    TempFolder temp;
    const std::string path = temp.Write("top.gbr", "G04 test*\nX1Y2D03*\nM02*\n");
    InputFile file;
    ASSERT_TRUE(file.Open(path));
    // The text is 24 bytes, so blocks of 4 take six reads and a seventh that returns 0.
    EXPECT_EQ(ReadAll(file, 4), "G04 test*\nX1Y2D03*\nM02*\n");
    // Offset 10 is just past the first line and its newline; seeking must also work after the end
    // was reached.
    ASSERT_TRUE(file.Seek(10));
    EXPECT_EQ(ReadAll(file, 64), "X1Y2D03*\nM02*\n");
    EXPECT_FALSE(file.Seek(-1));
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());
    char c;
    EXPECT_EQ(file.Read(&c, 1), -1);
    EXPECT_FALSE(file.Seek(0));
}

// A reader given a folder, a pipe or a missing name gets a plain failure, not a wait.
TEST(InputFile, RefusesWhatIsNotARegularFile) {
    TempFolder temp;
    const std::string fifo = temp / "pipe";
    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would hang the
    // test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    InputFile file;
    for (const std::string& path : {fifo, temp.Path(), temp / "missing.gbr", std::string()}) {
        EXPECT_FALSE(file.Open(path)) << path;
        EXPECT_FALSE(file.IsOpen());
    }
}

TEST(InputFile, RelativeNamesAreTakenAgainstTheCurrentFolder) {
    TempFolder temp;
    temp.Write("jobs/drill.drl", "M48\n");
    ASSERT_TRUE(SetCurrentFolder(temp / "jobs"));
    InputFile file;
    ASSERT_TRUE(file.Open("drill.drl"));
    EXPECT_EQ(ReadAll(file, 16), "M48\n");
    // Opening again closes the first file.
    temp.Write("jobs/other.drl", "M30\n");
    ASSERT_TRUE(file.Open("other.drl"));
    EXPECT_EQ(ReadAll(file, 16), "M30\n");
    ResetCurrentFolderState();
}

}  // namespace
