// Classifying a folder for import, the drill tool list beside a drill file,
// and the analysis settings with their store and option keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/export_hooks.h"
#include "convert/file_info.h"
#include "convert/import_directory_settings.h"
#include "convert/kestrelite.h"
#include "platform/core/hook.h"
#include "platform/core/settings.h"
#include "tests/convert/export_fixture.h"
#include "tests/platform/temp_folder.h"

namespace {

// The suite runs the exports on a real temporary folder: two files known by their content, one by
// its extension alone, one of no known kind, and a subfolder. The expected lists and counts below
// depend on exactly these entries, so a file added in SetUp changes several tests.
class DirectoryExportsTest : public exporttest::ExportFixture {
  protected:
    void SetUp() override {
        // The base SetUp comes first because it points the settings store at this test's own
        // folder before the library is reset.
        ExportFixture::SetUp();
        folder_.Write("top.gbr", "X100Y200D02*\nX300Y200D01*\n");
        folder_.Write("drill.drl", "T1\nX100Y200\n");
        folder_.Write("notes.txt", "nothing to see\n");
        folder_.Write("board.zip", "");
        folder_.Write("sub/inner.gbr", "X1Y1D03*\n");  // folders are not entered
    }
    testsupport::TempFolder folder_;
};

// With Dir given and ShowImportDialog=False, the request goes from its options straight to the
// scan. The exploring hooks return true to let the scan go on; false from the progress hook counts
// as Cancel, as the next test shows.
TEST_F(DirectoryExportsTest, TheDirectoryOptionRunsWithoutAnyDialogButTheExploringWindow) {
    std::vector<std::string> windows, progress;
    platform::ScopedHook open(convert::OpenExploringWindowHook, [&](const std::string& caption) {
        windows.push_back(caption);
        return true;
    });
    platform::ScopedHook show(convert::ShowExploringProgressHook, [&](const std::string& text) {
        progress.push_back(text);
        return true;
    });
    // The hook fails the test itself, because a dialog that merely returned false would look like
    // an ordinary cancellation.
    platform::ScopedHook folderDialog(convert::SelectFolderDialogHook,
                                      [](const std::string&, std::string&) -> bool {
                                          ADD_FAILURE() << "the folder dialog opened";
                                          return false;
                                      });
    const std::string options =
        "Dir=" + folder_.Path() + ", ShowImportDialog=False, MaxSizeX=12, GerberUnits=Metric";
    // Zeroed, so that fields left unset read as null. The request holds bare pointers, so the
    // options string has to stay alive while the call uses it.
    ImportDirectoryRequest request{};
    request.applicationName = "directory-test";
    request.optionsIn = options.c_str();
    const char* list = GetImportDirectoryInformation(&request);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list, "board.zip=ZIP, drill.drl=NC-Excellon, top.gbr=GERBER");
    EXPECT_EQ(std::string(request.folder), folder_.Path());
    EXPECT_EQ(windows, std::vector<std::string>{"Exploring " + folder_.Path()});
    // Four texts match the four files directly in the folder: notes.txt is reported although it
    // gets no record, and sub/inner.gbr adds nothing.
    EXPECT_EQ(progress.size(), 4u);
    ASSERT_NE(request.records, nullptr);
    // The field is untyped, so the cast has to name the exact type the library stores there; the
    // compiler cannot check it.
    const auto& records = *static_cast<const std::vector<convert::FileRecord>*>(request.records);
    EXPECT_EQ(records.size(), 3u);
    EXPECT_STREQ(request.optionsOut, options.c_str());
    // The option values became the stored settings.
    convert::CDlgImportDirectoryInfo stored;
    stored.appName = "directory-test";
    stored.PersistSettings(false);
    // The defaults are 30 and 0 (English), so 12 and 1 (Metric) can only have come from the
    // options.
    EXPECT_EQ(stored.maxX, 12.0);
    EXPECT_EQ(stored.gerberUnits, 1);
}

// Cancelling returns an empty string rather than null, which EXPECT_STREQ would reject. The folder
// and review dialogs cancel by themselves when no hook is installed, so the first two cases set up
// nothing.
TEST_F(DirectoryExportsTest, CancelledDialogsAndExplorationGiveAnEmptyList) {
    ImportDirectoryRequest request{};
    // No options: the folder dialog, which cancels.
    EXPECT_STREQ(GetImportDirectoryInformation(&request), "");
    // A folder but the review shown: the review cancels.
    const std::string options = "Dir=" + folder_.Path();
    request.optionsIn = options.c_str();
    EXPECT_STREQ(GetImportDirectoryInformation(&request), "");
    // The exploring window's Cancel.
    const std::string quiet = options + ", ShowImportDialog=False";
    request.optionsIn = quiet.c_str();
    {
        platform::ScopedHook cancel(convert::ShowExploringProgressHook,
                                    [](const std::string&) { return false; });
        EXPECT_STREQ(GetImportDirectoryInformation(&request), "");
    }
    // The cancelling hook ended with its block. The same request now gives a list, so an earlier
    // cancellation does not stop a later call.
    EXPECT_STRNE(GetImportDirectoryInformation(&request), "");
}

// The request carries no options, so the folder can only come from the dialog, and the review has
// to be accepted as well before a list is returned.
TEST_F(DirectoryExportsTest, AFolderChosenInTheDialogIsWrittenIntoTheReturnedOptions) {
    platform::ScopedHook choose(convert::SelectFolderDialogHook,
                                [&](const std::string& title, std::string& folder) {
                                    EXPECT_EQ(title, "Select Folder to Import");
                                    folder = folder_.Path();
                                    return true;
                                });
    platform::ScopedHook review(convert::ScanResultsDialogHook,
                                [](convert::CFileInfo&) { return true; });
    ImportDirectoryRequest request{};
    request.applicationName = "directory-dialog-test";
    EXPECT_STRNE(GetImportDirectoryInformation(&request), "");
    const std::string out = request.optionsOut;
    // rfind from position 0 finds the text only at the very start, so this is a prefix test and
    // leaves open what follows. The application name is used by no other test here, hence the
    // default limits 3 and 30. The folder is returned under Directory, although Dir is accepted on
    // input.
    EXPECT_EQ(out.rfind("Directory=" + folder_.Path() +
                            ", MinSizeX=3, MinSizeY=3, MaxSizeX=30, "
                            "MaxSizeY=30, GerberUnits=English, DrillUnits=English, "
                            "AptFilesUseSameUnits=False, ShowImportDialog=True",
                        0),
              0u)
        << out;
}

TEST_F(DirectoryExportsTest, ExploreDirectoryListsTheKindsOfTheFiles) {
    EXPECT_STREQ(ExploreDirectory(folder_.Path().c_str()),
                 "board.zip=ZIP, drill.drl=NC-Excellon, top.gbr=GERBER");
}

class DrillListTest : public exporttest::ExportFixture {
  protected:
    testsupport::TempFolder folder_;
};

// Only board.tls qualifies: CRLF ends and a blank last line are accepted, one line that is no tool
// rules out board.txt, and other.tls has another base name. A second match would open the dialog,
// which cancels here and would give 0.
TEST_F(DrillListTest, AToolListBesideTheDrillFileIsFound) {
    const std::string drill = folder_.Write("board.drl", "T1\nX1Y1\n");
    folder_.Write("board.tls", "T1 0.035in\r\nT2 0.8mm\r\n\r\n");
    folder_.Write("board.txt", "T1 0.035in\nsomething else\n");
    folder_.Write("other.tls", "T1 0.035in\n");
    const char* list = nullptr;
    ASSERT_EQ(FindExcellonDrillApertureList(drill.c_str(), &list), 1);
    EXPECT_EQ(std::string(list), folder_ / "board.tls");
}

// Only the last extension is removed, so board.v2.drl is matched with files named board.v2. The
// dialog gets bare names in sorted order, and the caller gets the chosen one back with its folder.
TEST_F(DrillListTest, SeveralToolListsAreChosenInTheDialog) {
    const std::string drill = folder_.Write("board.v2.drl", "T1\nX1Y1\n");
    folder_.Write("board.v2.tls", "T1 0.035in\n");
    folder_.Write("board.v2.lst", "");  // an empty file counts as a tool list
    const char* list = nullptr;
    EXPECT_EQ(FindExcellonDrillApertureList(drill.c_str(), &list), 0);  // the dialog cancels
    std::vector<std::string> offered;
    platform::ScopedHook choose(
        convert::SpecifyApertureListDialogHook,
        [&](const std::string& data, const std::vector<std::string>& names, std::string& chosen) {
            EXPECT_EQ(data, drill);
            offered = names;
            chosen = names.back();
            return true;
        });
    ASSERT_EQ(FindExcellonDrillApertureList(drill.c_str(), &list), 1);
    EXPECT_EQ(offered, (std::vector<std::string>{"board.v2.lst", "board.v2.tls"}));
    EXPECT_EQ(std::string(list), folder_ / "board.v2.tls");
}

// Sharing the base name is not enough, since alone.gbr is no tool list. On 0 the output pointer
// keeps its old value, so callers must test the result before using it.
TEST_F(DrillListTest, NoToolListGivesNothing) {
    const std::string drill = folder_.Write("alone.drl", "T1\nX1Y1\n");
    folder_.Write("alone.gbr", "X1Y1D03*\n");
    const char* list = "untouched";
    EXPECT_EQ(FindExcellonDrillApertureList(drill.c_str(), &list), 0);
    EXPECT_STREQ(list, "untouched");
}

class ImportDirectorySettingsTest : public exporttest::ExportFixture {};

// PersistSettings(true) saves and PersistSettings(false) loads, under a key that depends on
// appName; the different names keep the fresh settings apart from the saved ones.
TEST_F(ImportDirectorySettingsTest, StoreAndOptionsKeepEachSettingApart) {
    using convert::CDlgImportDirectoryInfo;
    CDlgImportDirectoryInfo fresh;
    fresh.appName = "settings-test-fresh";
    fresh.PersistSettings(false);
    EXPECT_EQ(fresh.minX, 3.0);
    EXPECT_EQ(fresh.maxY, 30.0);
    EXPECT_EQ(fresh.gerberUnits, 0);
    EXPECT_EQ(fresh.drillUnits, 0);

    CDlgImportDirectoryInfo saved;
    saved.appName = "settings-test-store";
    saved.drillUnits = 1;
    saved.maxX = 18.5;
    saved.PersistSettings(true);
    // Options without DrillUnits keep the stored drill units.
    std::string options = "GerberUnits=Metric, MaxSizeY=20";
    CDlgImportDirectoryInfo read;
    read.appName = "settings-test-store";
    read.PersistSettings(false);
    // The order matters: the store is loaded first, then the options replace just the values they
    // name. The call also saves the result, which is why maxY is 20 when it is loaded again below.
    read.ExchangeOptions(options, false);
    EXPECT_EQ(read.gerberUnits, 1);
    EXPECT_EQ(read.drillUnits, 1);
    EXPECT_EQ(read.maxX, 18.5);
    EXPECT_EQ(read.maxY, 20.0);

    // A value stored as text instead of bytes is passed over.
    platform::SetSettingString(platform::SettingsRoot::CurrentUser, read.SettingsKey(),
                               "Max board size X", "99");
    // Neither the text 99 nor the earlier 18.5, which the text replaced, is found, so maxX keeps
    // the 30 of a new object.
    CDlgImportDirectoryInfo again;
    again.appName = "settings-test-store";
    again.PersistSettings(false);
    EXPECT_EQ(again.maxX, 30.0);
    EXPECT_EQ(again.maxY, 20.0);
}

TEST_F(ImportDirectorySettingsTest, StoredOrGivenLimitsOutOfRangeAreTheDefaults) {
    using convert::CDlgImportDirectoryInfo;
    CDlgImportDirectoryInfo saved;
    saved.appName = "settings-test-range";
    // A complete valid set is saved first, so the four entries overwritten below are the only bad
    // ones.
    saved.PersistSettings(true);
    const std::string key = saved.SettingsKey();
    // Writes the raw bytes of a value, lowest byte first: eight for a size, four for a units
    // value. For example, 0x49, 0x40 at the end make 0x4049000000000000, the double 50.
    auto store = [&](const char* name, std::vector<std::uint8_t> bytes) {
        platform::SetSettingBinary(platform::SettingsRoot::CurrentUser, key, name, bytes);
    };
    // A NaN for max X, min Y above max Y, a units value of 5 and a blob one
    // byte short.
    store("Max board size X", {0, 0, 0, 0, 0, 0, 0xF8, 0x7F});
    store("Min board size Y", {0, 0, 0, 0, 0, 0, 0x49, 0x40});  // 50
    store("Gerber units", {5, 0, 0, 0});
    store("Drill units", {1, 0, 0});
    CDlgImportDirectoryInfo read;
    read.appName = saved.appName;
    // Set to 1, not the default 0, to tell the two outcomes apart: a blob of the wrong length is
    // skipped and leaves the 1, while a readable but invalid value, such as the 5 for Gerber
    // units, becomes 0.
    read.drillUnits = 1;
    read.PersistSettings(false);
    EXPECT_EQ(read.minX, 3.0);
    EXPECT_EQ(read.maxX, 30.0);
    EXPECT_EQ(read.minY, 3.0);
    EXPECT_EQ(read.maxY, 30.0);
    EXPECT_EQ(read.gerberUnits, 0);
    EXPECT_EQ(read.drillUnits, 1);

    struct Case {
        const char* options;
        double minX, maxX;
    };
    // A maximum of 200 is accepted and 250 is not. In the last case 40 is refused because it
    // exceeds the default maximum of 30, and the limits return to 3 and 30.
    const Case cases[] = {
        {"MinSizeX=1, MaxSizeX=200", 1.0, 200.0},
        {"MinSizeX=-1", 3.0, 30.0},
        {"MaxSizeX=250", 3.0, 30.0},
        {"MinSizeX=40", 3.0, 30.0},
    };
    for (const Case& c : cases) {
        // A new object for each case starts from the defaults, so the 200 accepted in the first
        // case does not reach the later ones.
        CDlgImportDirectoryInfo given;
        given.appName = saved.appName;
        std::string options = c.options;
        given.ExchangeOptions(options, false);
        EXPECT_EQ(given.minX, c.minX) << c.options;
        EXPECT_EQ(given.maxX, c.maxX) << c.options;
    }
}

}  // namespace
