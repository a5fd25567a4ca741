// The wizard sheet on the headless backend: a report layout taught through
// its five steps, saved as a template, replayed shown and without windows,
// and the guess by templates that picks it for another list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/conversion_request.h"
#include "convert/conversion_state.h"
#include "convert/parser_machinery.h"
#include "convert/text_input.h"
#include "convert/type_guess.h"
#include "platform/core/paths.h"
#include "platform/headless/headless_backend.h"
#include "platform/ui/property_sheet.h"
#include "tests/wizard/punch_list_sample.h"
#include "tests/wizard/wizard_fixture.h"
#include "wizard/template_sheet.h"
#include "wizard/wizard_template.h"

namespace {

using wizard::WizardTemplate;

headless::DialogAnswer Answer(std::vector<std::pair<int, std::string>> values,
                              std::vector<int> presses) {
    headless::DialogAnswer answer;
    for (auto& [id, value] : values) answer.values.push_back({{id, ""}, std::move(value)});
    for (const int id : presses) answer.presses.push_back({id, ""});
    return answer;
}

class WizardSheetTest : public wizardtest::WizardFixture {
  protected:
    void SetUp() override {
        WizardFixture::SetUp();
        UseWizardFolder();
        convert::SetDryRun(false);
        // The number format the driver asks for.
        convert::gDefaultSettings.integerDigits = 2;
        convert::gDefaultSettings.decimalDigits = 4;
        convert::gDefaultSettings.formatFlags = 0x0B;
        out_ = lists_ / "out.env";
        convert::gOutputPath = out_;
    }
    headless::Script& Script() { return headless::Installed().GetScript(); }
    // Opens the wizard on the list as the import's "Use Wizard" does.
    bool RunOn(const std::string& list, bool fromTemplate = false, const std::string& name = "") {
        convert::gInputPath = list;
        convert::SetDryRun(false);
        return convert::RunApertureWizard(fromTemplate, name);
    }
    std::vector<std::string> Pages() const {
        std::vector<std::string> pages;
        for (const headless::Entry& e : headless::GetRecord().Of(headless::Shown::Page))
            pages.push_back(std::to_string(e.id));
        return pages;
    }
    // The five steps of the punch list, then Yes to saving it under its name
    // with the guess routine "three shapes map".
    void ScriptTeaching() {
        using ui::ID_WIZFINISH;
        using ui::ID_WIZNEXT;
        Script().AnswerDialog(Answer({{1076, "1"}, {1004, "mils"}}, {ID_WIZNEXT}));
        Script().AnswerDialog(Answer({{1098, "1"}}, {ID_WIZNEXT}));
        Script().AnswerDialog(Answer(
            {{1071, "1"}, {1115, "2"}, {1116, "4"}, {1118, "5"}, {1120, "5"}}, {ID_WIZNEXT}));
        Script().AnswerDialog(Answer({{1143, "Rectangle"}}, {ID_WIZNEXT}));
        Script().AnswerDialog(Answer({}, {ID_WIZFINISH}));
        Script().AnswerBox(ui::IDYES);
        Script().AnswerDialog(Answer({{1201, punchlist::kTypeName}}, {1228, ui::IDOK}));
        Script().AnswerDialog(Answer({{1222, "1"}, {1221, "3"}}, {ui::IDOK}));
    }
    static WizardTemplate Expected() {
        WizardTemplate t;
        t.unitsIndex = 1;
        t.startLine = 2;
        t.space = 1;
        t.consecutiveAsOne = 1;
        t.qualifier = "{none}";
        t.apertureMode = 1;
        t.dcodeField = 2;
        t.shapeField = 4;
        t.xField = 5;
        t.yField = 5;
        t.foundShapes = {"ROUND", "SQUARE", "BOX"};
        t.mappedShapes = {"Round", "Square", "Rectangle"};
        return t;
    }
    testsupport::TempFolder lists_;
    std::string out_;
};

TEST_F(WizardSheetTest, ALayoutTaughtThroughTheStepsIsSavedReadBackAndWritten) {
    const std::string report = lists_.Write("mill7.rep", punchlist::kReport);
    int builtIn = 0;
    EXPECT_FALSE(convert::GuessBuiltInType(builtIn, report));

    ScriptTeaching();
    ASSERT_TRUE(RunOn(report));
    EXPECT_EQ(Pages(), (std::vector<std::string>{"10107", "10155", "10164", "10166", "10167"}));
    EXPECT_EQ(testsupport::TempFolder::Read(out_), punchlist::kEnvironment);

    const std::string saved = templates_ / (std::string(punchlist::kTypeName) + ".wzd");
    EXPECT_EQ(testsupport::TempFolder::Read(saved), punchlist::kTemplateFile);
    WizardTemplate read;
    read.path = saved;
    ASSERT_TRUE(read.Read(false));
    EXPECT_TRUE(read.SameSettings(Expected()));
    EXPECT_EQ(read.guessMode, 2);
    EXPECT_EQ(read.guessCount, 3);
}

TEST_F(WizardSheetTest, TheStoredTypeIsGuessedForAnotherListByAReplayThatWritesNothing) {
    templates_.Write(std::string(punchlist::kTypeName) + ".wzd", punchlist::kTemplateFile);
    const std::string second = lists_.Write("mill9.rep", punchlist::kSecondReport);
    std::string type;
    ASSERT_TRUE(wizard::GuessTypeByTemplates(&type, second));
    EXPECT_EQ(type, punchlist::kTypeName);
    EXPECT_EQ(convert::gRecognizedCount, 3);
    // The replay runs without windows and writes no output.
    EXPECT_FALSE(platform::FileExists(out_));
    EXPECT_TRUE(Shown().empty());
    // A list of another layout maps no shape of the template's.
    EXPECT_FALSE(wizard::GuessTypeByTemplates(
        &type, lists_.Write("other.rep", "D10 ROUND 50\nD11 SQUARE 60\nD12 ROUND 25\n")));
}

TEST_F(WizardSheetTest, ATemplateReplayedShownStopsOnTheLastStepWithTheRowsForFinish) {
    templates_.Write(std::string(punchlist::kTypeName) + ".wzd", punchlist::kTemplateFile);
    const std::string report = lists_.Write("mill7.rep", punchlist::kReport);
    // Without an answer the wizard is cancelled on its last step: nothing is written.
    EXPECT_FALSE(RunOn(report, true, punchlist::kTypeName));
    EXPECT_EQ(Pages().back(), "10167");
    EXPECT_FALSE(platform::FileExists(out_));

    // Finish writes the rows; the unchanged settings ask no question.
    ClearShown();
    Script().AnswerDialog(Answer({}, {ui::ID_WIZFINISH}));
    ASSERT_TRUE(RunOn(report, true, punchlist::kTypeName));
    EXPECT_EQ(testsupport::TempFolder::Read(out_), punchlist::kEnvironment);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(WizardSheetTest, AFinishWhoseFileCannotBeWrittenStaysOnTheLastStep) {
    if (!platform::FileExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    templates_.Write(std::string(punchlist::kTypeName) + ".wzd", punchlist::kTemplateFile);
    const std::string report = lists_.Write("mill7.rep", punchlist::kReport);
    // The device takes the file but not its bytes: a full disk.
    convert::gOutputPath = "/dev/full";
    Script().AnswerDialog(Answer({}, {ui::ID_WIZFINISH}));
    EXPECT_FALSE(RunOn(report, true, punchlist::kTypeName));
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Could not write /dev/full", 0), 0u) << shown[0];
    EXPECT_EQ(Pages().back(), "10167");
}

TEST_F(WizardSheetTest, ARulerPointIsTheNearestColumnEdgeFromTheScrolledColumn) {
    wizard::CTmplSheet sheet;
    wizard::CPage3b& page = sheet.page3b;
    page.charWidth = 12;
    struct Case {
        int horizontal, x;
        unsigned column;
    } cases[] = {{0, 5, 0},  {0, 6, 0}, {0, 7, 1},  {0, 30, 2},
                 {0, 31, 3}, {4, 0, 4}, {4, 25, 6}, {0, -3, 0}};
    for (const Case& c : cases) {
        page.horizontal = c.horizontal;
        EXPECT_EQ(page.ColumnAt(c.x), c.column) << c.horizontal << " " << c.x;
    }
}

TEST_F(WizardSheetTest, BackAndNextJumpOverTheStepOfTheOtherLayout) {
    const std::string report = lists_.Write("mill7.rep", punchlist::kReport);
    using ui::ID_WIZBACK;
    using ui::ID_WIZNEXT;
    // Columns: step 1 goes to the column page, whose Back returns to step 1;
    // step 3's Back goes to the column page; separated: step 3's Back goes to
    // the separator page and its Back to step 1.
    Script().AnswerDialog(Answer({{1071, "1"}}, {ID_WIZNEXT}));
    Script().AnswerDialog(Answer({}, {ID_WIZBACK}));
    Script().AnswerDialog(Answer({}, {ID_WIZNEXT}));
    Script().AnswerDialog(Answer({}, {ID_WIZNEXT}));
    Script().AnswerDialog(Answer({}, {ID_WIZBACK}));
    Script().AnswerDialog(Answer({}, {ID_WIZBACK}));
    Script().AnswerDialog(Answer({{1070, "1"}}, {ID_WIZNEXT}));
    Script().AnswerDialog(Answer({}, {ID_WIZNEXT}));
    Script().AnswerDialog(Answer({}, {ID_WIZBACK}));
    Script().AnswerDialog(Answer({}, {ID_WIZBACK}));
    EXPECT_FALSE(RunOn(report));
    EXPECT_EQ(Pages(),
              (std::vector<std::string>{"10107", "10156", "10107", "10156", "10164", "10156",
                                        "10107", "10155", "10164", "10155", "10107"}));
}

}  // namespace
