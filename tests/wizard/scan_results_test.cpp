// The review of a directory's files: pairing, the lists set apart, and the
// moves that work on records; and the library's dialogs behind its hooks.
#include "wizard/scan_results.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/conversion_hooks.h"
#include "convert/export_hooks.h"
#include "convert/text_input.h"
#include "platform/headless/headless_backend.h"
#include "tests/wizard/wizard_fixture.h"
#include "wizard/conversion_dialogs.h"

namespace {

using convert::FileRecord;

FileRecord Record(const std::string& name, int kind) {
    FileRecord r;
    r.name = name;
    r.kind = kind;
    return r;
}

std::vector<std::string> Names(const std::vector<FileRecord>& records) {
    std::vector<std::string> names;
    for (const FileRecord& r : records) names.push_back(r.name);
    return names;
}

class ScanResultsTest : public wizardtest::WizardFixture {
  protected:
    headless::Script& Script() { return headless::Installed().GetScript(); }
};

TEST_F(ScanResultsTest, ListsPairWithTheirDataFilesAndTheRestIsSetApart) {
    convert::CFileInfo info;
    // 1 APERTURE, 3 GERBER, 4 NC-Excellon, 8 EXT. GERBER, 9 ZIP, 14 BIN, 15 JOB.
    info.records = {Record("/b/zip.zip", 9),   Record("/b/top.gbr", 3),   Record("/b/BOARD.GBR", 3),
                    Record("/b/board.apt", 1), Record("/b/lone.apt", 1),  Record("/b/x.bin", 14),
                    Record("/b/a.apt", 1),     Record("/b/a_top.drl", 4), Record("/b/ext.gbx", 8),
                    Record("/b/job.job", 15)};
    info.otherNames = {"/b/readme.txt"};
    wizard::ScanLists lists;
    wizard::BuildFileLists(info, lists);
    // The pair found last stands first, lone lists before every pair; the
    // name test is a prefix of the path without regard to case.
    EXPECT_EQ(Names(info.records),
              (std::vector<std::string>{"/b/lone.apt", "/b/a.apt", "/b/a_top.drl", "/b/board.apt",
                                        "/b/BOARD.GBR", "/b/top.gbr", "/b/ext.gbx"}));
    EXPECT_EQ(Names(lists.doNotImport), std::vector<std::string>{"/b/x.bin"});
    EXPECT_EQ(Names(lists.otherFiles),
              (std::vector<std::string>{"/b/zip.zip", "/b/job.job", "/b/readme.txt"}));
}

// The dialog moves every selected row, rows apart included, as records.
TEST_F(ScanResultsTest, TheDialogsButtonsMoveEverySelectedRow) {
    convert::CFileInfo info;
    info.records = {Record("/b/a.gbr", 3), Record("/b/b.gbr", 3), Record("/b/c.gbr", 3)};
    wizard::CDlgScanResults dialog(info);
    ASSERT_TRUE(dialog.Create());
    ui::ListView& import = dialog.ListViewItem(1018);
    import.NoteUserSelect(1);
    import.NoteUserAddSelect(2);
    ASSERT_TRUE(dialog.NotePressed(1237));  // Move Up
    EXPECT_EQ(Names(info.records), (std::vector<std::string>{"/b/b.gbr", "/b/c.gbr", "/b/a.gbr"}));
    import.NoteUserSelect(0);
    import.NoteUserAddSelect(2);
    ASSERT_TRUE(dialog.NotePressed(1261));  // to Do Not Import
    EXPECT_EQ(Names(info.records), std::vector<std::string>{"/b/c.gbr"});
    EXPECT_EQ(Names(dialog.lists.doNotImport), (std::vector<std::string>{"/b/b.gbr", "/b/a.gbr"}));
    ui::ListView& skipped = dialog.ListViewItem(1250);
    skipped.NoteUserSelect(0);
    skipped.NoteUserAddSelect(1);
    ASSERT_TRUE(dialog.NotePressed(1262));  // back to Import, at the front
    EXPECT_EQ(Names(info.records), (std::vector<std::string>{"/b/b.gbr", "/b/a.gbr", "/b/c.gbr"}));
    EXPECT_TRUE(dialog.lists.doNotImport.empty());
    dialog.Destroy();
}

TEST_F(ScanResultsTest, MovesWorkOnTheRecordsOfTheRowsAndNeverPassTheEnd) {
    std::vector<FileRecord> records;
    for (const char* n : {"r0", "r1", "r2", "r3", "r4", "r5"}) records.push_back(Record(n, 3));
    wizard::MoveRecordsDown(records, {3, 4});
    EXPECT_EQ(Names(records), (std::vector<std::string>{"r0", "r1", "r2", "r5", "r3", "r4"}));
    // A selection at the end stays; a scattered one moves each row one place.
    wizard::MoveRecordsDown(records, {5, 1});
    EXPECT_EQ(Names(records), (std::vector<std::string>{"r0", "r1", "r2", "r5", "r3", "r4"}));
    wizard::MoveRecordsUp(records, {0, 3});
    EXPECT_EQ(Names(records), (std::vector<std::string>{"r0", "r1", "r5", "r2", "r3", "r4"}));
    // Removing rows 1 and 3 takes r1 and r2 (not what shifts into row 3 after
    // the first removal), and rows out of range are ignored.
    std::vector<FileRecord> skipped = {Record("old", 3)};
    wizard::MoveRecordsTo(records, {3, 1, 1, 9}, skipped);
    EXPECT_EQ(Names(records), (std::vector<std::string>{"r0", "r5", "r3", "r4"}));
    EXPECT_EQ(Names(skipped), (std::vector<std::string>{"r1", "r2", "old"}));
}

TEST_F(ScanResultsTest, ViewShowsAFileInTheProgramsOwnViewerWithoutAnEditor) {
    ::unsetenv("VISUAL");
    ::unsetenv("EDITOR");
    testsupport::TempFolder folder;
    const std::string file = folder.Write("run.sh", "#!/bin/sh\necho hello\n");
    wizard::ViewImportFile(file);
    // No desktop action: the file's text in a read-only window of our own.
    EXPECT_EQ(headless::GetRecord().Lines(),
              (std::vector<std::string>{"dialog 10154 \"" + file + "\"",
                                        "dialog 10154 cancelled: no answer"}));
    // With an editor named, the editor gets a copy by argument vector; no window opens.
    headless::GetRecord().Clear();
    ::setenv("VISUAL", "true", 1);
    wizard::ViewImportFile(file);
    ::unsetenv("VISUAL");
    EXPECT_TRUE(headless::GetRecord().Lines().empty());
}

TEST_F(ScanResultsTest, TheConversionQuestionsAreTheLibrarysDialogs) {
    Script().AnswerDialog({{{{1041, ""}, "1"}}, {{ui::IDOK, ""}}});
    EXPECT_EQ(convert::DCodes4Thru9DialogHook(), convert::DCodes4Thru9Answer::Skip);
    EXPECT_EQ(convert::DCodes4Thru9DialogHook(), convert::DCodes4Thru9Answer::Cancel);

    int wheel = 0;
    Script().AnswerDialog({{{{1002, ""}, "1"}}, {{ui::IDOK, ""}}});
    ASSERT_TRUE(convert::ApertureWheelSizeDialogHook(wheel));
    EXPECT_EQ(wheel, 1);

    testsupport::TempFolder folder;
    convert::gInputPath = folder.Write("list.rep", "D10 ROUND 50\n");
    int units = 0;
    Script().AnswerDialog({{{{1207, ""}, "mm"}}, {{ui::IDOK, ""}}});
    ASSERT_TRUE(convert::ApertureListUnitsDialogHook(units));
    EXPECT_EQ(units, 6);

    int chosen = -1;
    Script().AnswerDialog({{{{1015, ""}, "B2"}}, {{ui::IDOK, ""}}});
    ASSERT_TRUE(convert::SelectApertureListDialogHook({"Z1", "B2", "A3"}, chosen));
    EXPECT_EQ(chosen, 1);  // the position in the order given

    // A folder chooser's answer that is a file is no folder.
    std::string picked = folder.Path();
    Script().AnswerFolder(folder / "list.rep");
    EXPECT_FALSE(convert::BrowseForFolderHook("Select", picked));
    Script().AnswerFolder(folder.Path());
    EXPECT_TRUE(convert::BrowseForFolderHook("Select", picked));
}

}  // namespace
