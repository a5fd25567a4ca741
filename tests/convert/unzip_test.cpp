// Unpacking zip archives into the library's own folders, and deleting them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "convert/archive_folders.h"
#include "convert/kestrelite.h"
#include "tests/convert/export_fixture.h"
#include "tests/convert/zip_writer.h"
#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using ziptest::Entry;

// Each test gets a folder root_ with a subfolder tmp_, and TMPDIR points to tmp_ while the test
// runs. Archives are written to root_ and unpacked below tmp_, so whatever TempFolders lists there
// was left by UnzipFile, and an entry that climbed out of its folder would show up in tmp_ or
// root_.
class UnzipTest : public exporttest::ExportFixture {
  protected:
    void SetUp() override {
        ExportFixture::SetUp();
        ASSERT_FALSE(root_.Path().empty());
        tmp_ = root_ / "tmp";
        fs::create_directory(tmp_);
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may not outlive a change to the variable.
        const char* old = std::getenv("TMPDIR");
        if (old != nullptr) oldTmp_ = old, hadTmp_ = true;
        ::setenv("TMPDIR", tmp_.c_str(), 1);
    }
    void TearDown() override {
        // A variable that was not set before is removed again, since an empty TMPDIR is not the
        // same as none.
        if (hadTmp_) {
            ::setenv("TMPDIR", oldTmp_.c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
        ExportFixture::TearDown();
    }

    // Returns the full path, which UnzipFile insists on. The check is an EXPECT because GoogleTest
    // allows ASSERT only in functions that return void.
    std::string Zip(const std::string& name, const std::vector<Entry>& entries) {
        const std::string path = root_ / name;
        EXPECT_TRUE(ziptest::WriteZip(path, entries));
        return path;
    }
    // The folders in the temporary directory.
    std::vector<std::string> TempFolders() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(tmp_)) names.push_back(e.path().filename());
        // A directory is listed in no fixed order, so the names are sorted to make the result
        // repeatable.
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::TempFolder root_;
    std::string tmp_;
    std::string oldTmp_;
    bool hadTmp_ = false;
};

// lstat describes a link itself and not its target. The result includes the file type bits, so
// callers mask it with 07777 to compare permissions.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
}

// Seven entries give five files: "gerbers/" is only a folder, and the two top.gbr entries share
// one bare name once their folders are dropped.
TEST_F(UnzipTest, EntriesLandByBareNameInAPrivateFolderNamedAfterTheArchive) {
    const std::string zip = Zip("board.v2.zip", {{"../x", "up"},
                                                 {"/etc/abs.gbr", "absolute"},
                                                 {"gerbers/", ""},
                                                 {"gerbers/top.gbr", "first"},
                                                 {"other/top.gbr", "second"},
                                                 {"run.sh", "#!/bin/sh\n", S_IFREG | 04755},
                                                 {"plain.drl", "T1\n", S_IFREG | 0666}});
    char folder[KESTRELITE_PATH_SIZE] = {};
    ASSERT_EQ(UnzipFile(zip.c_str(), folder), 1);
    const std::string made = folder;
    EXPECT_EQ(fs::path(made).parent_path(), fs::path(tmp_));
    // "board.v2.zip" is cut to "board", then "_importzip." and six more characters follow. The six
    // differ from run to run, so only their number is checked.
    const std::string name = fs::path(made).filename();
    EXPECT_EQ(name.rfind("board_importzip.", 0), 0u) << name;
    EXPECT_EQ(name.size(), std::string("board_importzip.").size() + 6);
    EXPECT_EQ(ModeOf(made) & 07777, 0700u);

    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(made)) files.push_back(e.path().filename());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"abs.gbr", "plain.drl", "run.sh", "top.gbr", "x"}));
    EXPECT_EQ(testsupport::TempFolder::Read(made + "/x"), "up");
    EXPECT_EQ(testsupport::TempFolder::Read(made + "/top.gbr"), "second");  // the later entry wins
    // These are the places "../x" would reach from a folder inside tmp_ if its path were followed.
    EXPECT_FALSE(fs::exists(root_ / "x"));
    EXPECT_FALSE(fs::exists(tmp_ + "/x"));
    EXPECT_FALSE(fs::exists("/etc/abs.gbr"));
    // Attributes become plain permissions: no set-user bit, no write for others.
    EXPECT_EQ(ModeOf(made + "/run.sh") & 07777, 0755u);
    // Write permission goes for the group as well as for others, so 0666 becomes 0644.
    EXPECT_EQ(ModeOf(made + "/plain.drl") & 07777, 0644u);
    EXPECT_EQ(ModeOf(made + "/x") & 07777, 0644u);

    EXPECT_NE(DeleteDirectory(made.c_str()), 0);
    EXPECT_FALSE(fs::exists(made));
}

// One bad entry fails the whole archive. Where a good a.gbr comes first, it may already be on disk
// by then, so the folder has to be removed along with it. "x/.." is refused because its bare name
// is "..", whereas "../x" is accepted as "x" in the test above.
TEST_F(UnzipTest, HostileArchivesFailAndLeaveNoFolder) {
    struct Case {
        const char* what;
        std::vector<Entry> entries;
    };
    const Case cases[] = {
        {"a symbolic link", {{"a.gbr", "ok"}, {"link", "/etc/passwd", S_IFLNK | 0777}}},
        {"a device", {{"dev", "", S_IFCHR | 0644}}},
        {"the parent folder's name", {{"a.gbr", "ok"}, {"x/..", "up"}}},
        {"the folder's own name", {{"."}}},
        {"a backslash path", {{"..\\..\\evil.gbr", "up"}}},
        {"a damaged entry",
         {{"a.gbr", "ok"}, {"b.gbr", "data with a bad checksum", S_IFREG | 0644, true}}},
    };
    for (const Case& c : cases) {
        const std::string zip = Zip("hostile.zip", c.entries);
        char folder[KESTRELITE_PATH_SIZE] = "unchanged";
        EXPECT_EQ(UnzipFile(zip.c_str(), folder), 0) << c.what;
        EXPECT_TRUE(TempFolders().empty()) << c.what;
        EXPECT_FALSE(messages().empty()) << c.what;
        // Without this, a message from one case would satisfy the check of the next.
        clearMessages();
    }
    // Two steps up from a folder in tmp_ is root_, where the backslash path would have ended.
    EXPECT_FALSE(fs::exists(root_ / "evil.gbr"));
}

// Each file of 600 bytes is below the limit of 1000, but together they make 1200, so the limit
// must count the whole archive and not single entries.
TEST_F(UnzipTest, TheTotalSizeIsCapped) {
    // The limit is a global that outlives the test. The checks in between are EXPECTs, so the line
    // that restores it is reached even when one fails.
    const std::uint64_t saved = convert::gUnzipByteLimit;
    convert::gUnzipByteLimit = 1000;
    const std::string zip =
        Zip("big.zip", {{"a.gbr", std::string(600, 'A')}, {"b.gbr", std::string(600, 'B')}});
    char folder[KESTRELITE_PATH_SIZE] = {};
    EXPECT_EQ(UnzipFile(zip.c_str(), folder), 0);
    EXPECT_TRUE(TempFolders().empty());
    convert::gUnzipByteLimit = 2000;
    EXPECT_EQ(UnzipFile(zip.c_str(), folder), 1);
    convert::gUnzipByteLimit = saved;
}

TEST_F(UnzipTest, AnArchiveNamedWithoutItsFolderIsRefused) {
    char folder[KESTRELITE_PATH_SIZE] = {};
    EXPECT_EQ(UnzipFile("board.zip", folder), 0);
    // ASSERT stops the test here if there is no message, before messages()[0] would read past the
    // end.
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "Program requires complete path of filename.");
}

TEST_F(UnzipTest, UnpackingAgainReplacesTheEarlierFolder) {
    const std::string zip = Zip("twice.zip", {{"a.gbr", "one"}});
    char first[KESTRELITE_PATH_SIZE] = {};
    char second[KESTRELITE_PATH_SIZE] = {};
    ASSERT_EQ(UnzipFile(zip.c_str(), first), 1);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // archive is unpacked again.
    std::ofstream(std::string(first) + "/stale.gbr") << "left from before";
    ASSERT_EQ(UnzipFile(zip.c_str(), second), 1);
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(std::string(second) + "/stale.gbr"));
    EXPECT_EQ(testsupport::TempFolder::Read(std::string(second) + "/a.gbr"), "one");
}

// DeleteDirectory returns nonzero only for a folder that UnzipFile made and that is not yet
// deleted. Links in it are removed as links, and their targets stay.
TEST_F(UnzipTest, DeleteDirectoryRemovesOnlyItsOwnFoldersAndFollowsNoLink) {
    const std::string zip = Zip("own.zip", {{"a.gbr", "one"}});
    char folder[KESTRELITE_PATH_SIZE] = {};
    ASSERT_EQ(UnzipFile(zip.c_str(), folder), 1);
    // Links inside the folder point at a file and a folder outside it.
    const std::string keep = root_.Write("keep/precious.gbr", "keep me");
    ASSERT_EQ(::symlink(keep.c_str(), (std::string(folder) + "/file-link").c_str()), 0);
    ASSERT_EQ(::symlink((root_ / "keep").c_str(), (std::string(folder) + "/dir-link").c_str()), 0);
    // A link one level down checks that the deletion of subfolders does not follow links either.
    fs::create_directory(std::string(folder) + "/sub");
    ASSERT_EQ(::symlink((root_ / "keep").c_str(), (std::string(folder) + "/sub/link").c_str()), 0);

    // A folder the library did not make is left alone, contents and all.
    EXPECT_EQ(DeleteDirectory((root_ / "keep").c_str()), 0);
    EXPECT_EQ(DeleteDirectory(root_.Path().c_str()), 0);
    EXPECT_TRUE(fs::exists(keep));

    EXPECT_NE(DeleteDirectory(folder), 0);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(testsupport::TempFolder::Read(keep), "keep me");
    // Once deleted it is no longer the library's to delete.
    EXPECT_EQ(DeleteDirectory(folder), 0);
}

TEST_F(UnzipTest, APublicBoardUnpacksByteForByte) {
    const fs::path board = exporttest::CorpusFolder() / "boards" / "arduino-uno";
    if (!fs::is_directory(board)) GTEST_SKIP() << "the public boards are not here";
    std::vector<Entry> entries;
    for (const auto& e : fs::directory_iterator(board)) {
        if (!e.is_regular_file()) continue;
        entries.push_back({"arduino-uno/" + e.path().filename().string(),
                           testsupport::TempFolder::Read(e.path())});
    }
    // With no entries the loop below would compare nothing and the test would pass without proof.
    ASSERT_FALSE(entries.empty());
    const std::string zip = Zip("arduino-uno.zip", entries);
    char folder[KESTRELITE_PATH_SIZE] = {};
    ASSERT_EQ(UnzipFile(zip.c_str(), folder), 1);
    for (const Entry& entry : entries) {
        const std::string name = fs::path(entry.name).filename();
        EXPECT_EQ(testsupport::TempFolder::Read(std::string(folder) + "/" + name), entry.data)
            << name;
    }
    // The unpacked files are classified like the originals.
    EXPECT_STREQ(FileType((std::string(folder) + "/arduino-uno.cmp").c_str()),
                 FileType((board / "arduino-uno.cmp").c_str()));
    EXPECT_NE(DeleteDirectory(folder), 0);
}

}  // namespace
