// "Import Aperture Files": Use Wizard ends it as OK does, Guess Type selects
// the guessed type by its exact name.
#include "wizard/import_dialogs.h"

#include <gtest/gtest.h>

#include "convert/export_hooks.h"
#include "convert/source_types.h"
#include "platform/headless/headless_backend.h"
#include "tests/wizard/wizard_fixture.h"
#include "wizard/save_type_dialogs.h"
#include "wizard/wizard_template.h"

namespace {

class ImportDialogsTest : public wizardtest::WizardFixture {
  protected:
    void SetUp() override {
        WizardFixture::SetUp();
        UseWizardFolder();
    }
    headless::Script& Script() { return headless::Installed().GetScript(); }
    void Store(const std::string& name, int mode, std::vector<std::string> strings) {
        wizard::WizardTemplate t;
        t.space = 1;
        t.dcodeField = 1;
        t.shapeField = 2;
        t.xField = 3;
        t.guessMode = mode;
        t.guessStrings = std::move(strings);
        ASSERT_TRUE(wizard::WriteWizardTemplate(&t, name, true));
    }
    testsupport::TempFolder lists_;
};

TEST_F(ImportDialogsTest, UseWizardEndsTheDialogAsOkDoesWithThePath) {
    const std::string report = lists_.Write("mill.rep", "POS 01 : ROUND 50\n");
    convert::ImportApertureFilesChoice choice;
    headless::DialogAnswer answer;
    answer.values.push_back({{1152, ""}, report});
    answer.presses.push_back({1182, ""});
    Script().AnswerDialog(answer);
    convert::ImportApertureFilesDialogHook(choice);
    EXPECT_EQ(choice.result, convert::ImportApertureFilesChoice::Result::UseWizard);
    EXPECT_EQ(choice.chosenPath, report);

    // Without a file it says so and stays open (then the script cancels it).
    Script().AnswerDialog({{}, {{1182, ""}}});
    convert::ImportApertureFilesDialogHook(choice);
    EXPECT_EQ(choice.result, convert::ImportApertureFilesChoice::Result::Cancel);
}

// Without windows the file is named in the edit or found with Browse (the
// file control of the real windows takes both places).
TEST_F(ImportDialogsTest, BrowseFillsTheFileNameThatOpenTakes) {
    const std::string report = lists_.Write("mill.rep", "POS 01 : ROUND 50\n");
    convert::ImportApertureFilesChoice choice;
    choice.typeName = "NO SUCH TYPE";
    Script().AnswerFiles({report});
    Script().AnswerDialog({{}, {{1153, ""}, {ui::IDOK, ""}}});
    convert::ImportApertureFilesDialogHook(choice);
    EXPECT_EQ(choice.result, convert::ImportApertureFilesChoice::Result::Ok);
    EXPECT_EQ(choice.chosenPath, report);
    // A type that is in neither part of the list selects nothing.
    EXPECT_EQ(choice.selectedRow, -1);
    EXPECT_EQ(choice.rowText, "");
}

TEST_F(ImportDialogsTest, GuessTypeSelectsTheGuessedTemplateByItsExactName) {
    // "PRO-X" lists before "Pro" and begins with its name, ignoring case.
    Store("PRO-X", 0, {});
    Store("Pro", 1, {"POS"});
    const std::string report = lists_.Write("mill.rep", "POS 01 : ROUND 50\n");
    headless::DialogAnswer answer;
    answer.values.push_back({{1152, ""}, report});
    answer.presses.push_back({1001, ""});
    answer.presses.push_back({ui::IDOK, ""});
    Script().AnswerDialog(answer);
    convert::ImportApertureFilesChoice choice;
    convert::ImportApertureFilesDialogHook(choice);
    ASSERT_EQ(choice.result, convert::ImportApertureFilesChoice::Result::Ok);
    EXPECT_EQ(choice.rowText, "Pro");
    EXPECT_EQ(choice.selectedRow, 1);
    EXPECT_EQ(choice.templateRows, 2);
}

// More taught types than one byte could number with the built-in ones: the
// row of a built-in type past them is its own, not a wrapped one.
TEST_F(ImportDialogsTest, RowsPastTheTaughtTypesDoNotWrap) {
    for (int i = 0; i < 160; ++i) Store("Taught" + std::to_string(1000 + i), 0, {});
    const std::string report = lists_.Write("mill.rep", "POS 01 : ROUND 50\n");
    convert::ImportApertureFilesChoice choice;
    choice.typeName = convert::ApertureSourceNames[100];
    headless::DialogAnswer answer;
    answer.values.push_back({{1152, ""}, report});
    answer.presses.push_back({ui::IDOK, ""});
    Script().AnswerDialog(answer);
    convert::ImportApertureFilesDialogHook(choice);
    ASSERT_EQ(choice.result, convert::ImportApertureFilesChoice::Result::Ok);
    EXPECT_EQ(choice.templateRows, 160);
    EXPECT_EQ(choice.selectedRow, 260);
    EXPECT_EQ(choice.rowText, convert::ApertureSourceNames[100]);
}

// A guess by strings needs at least one string: without one every list
// would be taken for the type.
TEST_F(ImportDialogsTest, AGuessByStringsWithoutStringsIsRefused) {
    wizard::WizardTemplate t;
    t.name = "Mill";
    t.guessMode = 0;
    headless::DialogAnswer byStrings;
    byStrings.values.push_back({{1226, ""}, "1"});
    byStrings.presses.push_back({ui::IDOK, ""});
    Script().AnswerDialog(byStrings);
    wizard::CDlgGuessRoutine refused(t);
    EXPECT_EQ(refused.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(Shown(), std::vector<std::string>{
                           "Add at least one string that lists of this type always contain."});
    EXPECT_EQ(t.guessMode, 0);

    // By the count of a replay it is taken.
    headless::DialogAnswer byCount;
    byCount.values.push_back({{1222, ""}, "1"});
    byCount.values.push_back({{1221, ""}, "6"});
    byCount.presses.push_back({ui::IDOK, ""});
    Script().AnswerDialog(byCount);
    wizard::CDlgGuessRoutine taken(t);
    EXPECT_EQ(taken.DoModal(), ui::IDOK);
    EXPECT_EQ(t.guessMode, 2);
    EXPECT_EQ(t.guessCount, 6);
}

}  // namespace
