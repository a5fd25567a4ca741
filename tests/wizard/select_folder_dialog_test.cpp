// The folder choice of a directory import: Select takes only an existing
// folder, given with one '/' at its end; Options edits the analysis'
// settings, whose limits are range-checked and kept in the settings store.
#include "wizard/select_folder_dialog.h"

#include <gtest/gtest.h>

#include "convert/directory_exports.h"
#include "convert/export_hooks.h"
#include "convert/file_info.h"
#include "platform/headless/headless_backend.h"
#include "tests/wizard/wizard_fixture.h"

namespace {

using wizard::CSelectFolderDialog;

class SelectFolderDialogTest : public wizardtest::WizardFixture {
  protected:
    headless::Script& Script() { return headless::Installed().GetScript(); }
    testsupport::TempFolder folder_;
};

TEST_F(SelectFolderDialogTest, SelectTakesAnExistingFolderOnly) {
    const std::string file = folder_.Write("sub/list.rep", "D10 ROUND 50\n");
    const std::string sub = folder_ / "sub";
    struct Case {
        std::string typed;
        std::string folder;   // accepted as
        std::string refusal;  // or refused with
    };
    const Case cases[] = {
        {"/", "/", ""},
        {sub, sub + "/", ""},
        {sub + "/", sub + "/", ""},
        {"sub", sub + "/", ""},            // relative to the folder browsed
        {"/" + sub, "/" + sub + "/", ""},  // two separators at the very start are a name
        {folder_.Path() + "//sub", "", "Invalid Folder"},
        {file, "", "Folder does not exist."},  // a file is no folder
        {sub + "/missing", "", "Folder does not exist."},
        {"", "", "Folder does not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string folder, refusal;
        const bool accepted =
            CSelectFolderDialog::CheckFolder(c.typed, folder_.Path(), &folder, &refusal);
        EXPECT_EQ(accepted, c.refusal.empty());
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(refusal, c.refusal);
    }
}

TEST_F(SelectFolderDialogTest, TheImportFolderDialogStaysOpenUntilAFolderIsChosen) {
    const std::string file = folder_.Write("list.rep", "D10 ROUND 50\n");
    // A file is refused with its stop box and the dialog stays (until the
    // script, having no more, cancels it).
    Script().AnswerDialog({{{{102, ""}, file}}, {{ui::IDOK, ""}}});
    std::string chosen = "/";
    EXPECT_FALSE(convert::SelectFolderDialogHook("Select Folder to Import", chosen));
    EXPECT_EQ(Shown(), std::vector<std::string>{"Folder does not exist."});
    const auto dialogs = headless::GetRecord().Of(headless::Shown::Dialog);
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.front().caption, "Select Folder to Import");
    // A folder goes back without the separator the dialog ends it with.
    Script().AnswerDialog({{{{102, ""}, folder_.Path()}}, {{ui::IDOK, ""}}});
    ASSERT_TRUE(convert::SelectFolderDialogHook("Select Folder to Import", chosen));
    EXPECT_EQ(chosen, folder_.Path());

    // Cancel chooses nothing.
    EXPECT_FALSE(convert::SelectFolderDialogHook("Select Folder to Import", chosen));
}

TEST_F(SelectFolderDialogTest, OptionsEditsTheAnalysisSettingsWithTheirLimitsChecked) {
    convert::gImportFileInfo.Reset("folder-test");
    convert::CDlgImportDirectoryInfo& settings = convert::gImportFileInfo.settings;
    // Options opens the settings: 250 is refused and the box says why (the
    // settings dialog is then cancelled); the second time 12 is taken and
    // stored; the folder dialog is then cancelled.
    Script().AnswerDialog({{}, {{103, ""}, {103, ""}}});
    Script().AnswerDialog({{{{1242, ""}, "250"}}, {{ui::IDOK, ""}}});
    Script().AnswerDialog({{{{1242, ""}, "12"}, {{1072, ""}, "1"}}, {{ui::IDOK, ""}}});
    CSelectFolderDialog dialog(false, folder_.Path());
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("200"), std::string::npos) << shown[0];
    EXPECT_DOUBLE_EQ(settings.maxX, 12.0);
    EXPECT_EQ(settings.drillUnits, 1);
    EXPECT_EQ(settings.gerberUnits, 0);

    // Stored: another object of the same application reads them back.
    convert::CDlgImportDirectoryInfo again;
    again.appName = settings.appName;
    again.PersistSettings(false);
    EXPECT_DOUBLE_EQ(again.maxX, 12.0);
    EXPECT_DOUBLE_EQ(again.minX, 3.0);
    EXPECT_EQ(again.drillUnits, 1);
}

TEST_F(SelectFolderDialogTest, TheSettingsDialogShowsTheDefaultsOfAnEmptyStore) {
    convert::CDlgImportDirectoryInfo settings;
    settings.appName = "fresh-test";
    wizard::CDlgImportDirectoryInfoWindow window(settings);
    ASSERT_TRUE(window.Create());
    EXPECT_EQ(window.EditItem(1241).GetText(), "3");
    EXPECT_EQ(window.EditItem(1243).GetText(), "3");
    EXPECT_EQ(window.EditItem(1242).GetText(), "30");
    EXPECT_EQ(window.EditItem(1244).GetText(), "30");
    EXPECT_EQ(window.ButtonItem(1239).GetCheck(), 1);
    EXPECT_EQ(window.ButtonItem(1240).GetCheck(), 1);
    EXPECT_EQ(window.ButtonItem(1256).GetCheck(), 0);
    window.Destroy();
}

}  // namespace
