// The sample report's lines as the wizard reads them, and the type guess by
// the stored templates: by guess strings, by a hidden replay's count, in the
// folder's name order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/conversion_hooks.h"
#include "convert/conversion_state.h"
#include "convert/parser_machinery.h"
#include "convert/type_guess.h"
#include "convert/units_keywords.h"
#include "platform/core/hook.h"
#include "tests/wizard/wizard_fixture.h"
#include "wizard/template_sheet.h"
#include "wizard/wizard_template.h"

namespace {

using wizard::WizardTemplate;

// A report of a mill's punch list, one aperture a line: a position, a
// shape word and a size in mils after a colon.
constexpr const char* kPunchReport =
    "PUNCH LIST / MILL 7\n"
    "POS 01 : ROUND 50\n"
    "POS 02 : SQUARE 62\n"
    "POS 03 : ROUND 25\n"
    "POS 04 : BOX 80X40\n";

class GuessByTemplatesTest : public wizardtest::WizardFixture {
  protected:
    void SetUp() override {
        WizardFixture::SetUp();
        UseWizardFolder();
    }
    void Store(const std::string& name, int mode, std::vector<std::string> strings, int count = 4) {
        WizardTemplate t;
        t.unitsIndex = 3;
        t.space = 1;
        t.consecutiveAsOne = 1;
        t.dcodeField = 2;
        t.shapeField = 4;
        t.xField = 5;
        t.guessMode = mode;
        t.guessStrings = std::move(strings);
        t.guessCount = count;
        ASSERT_TRUE(wizard::WriteWizardTemplate(&t, name, true));
    }
    std::string Guess(const std::string& list, bool expected) {
        std::string type = "before";
        EXPECT_EQ(wizard::GuessTypeByTemplates(&type, list), expected) << list;
        return type;
    }
    testsupport::TempFolder lists_;
};

TEST_F(GuessByTemplatesTest, SampleLinesEndAtBareCarriageReturnsAndTabsWidenThem) {
    wizard::CTmplSheet sheet;
    sheet.sourcePath = lists_.Write("sample.rep", "one\r\ntwo\rthree\r\na\tb\x1a\nlast\r\r\n");
    int count = 0;
    ASSERT_TRUE(sheet.LoadSourceLines(&count));
    // The bare carriage return before the last line end adds one empty line.
    EXPECT_EQ(sheet.lines, (std::vector<std::string>{"one", "two", "three", "a\tb", "last", ""}));
    EXPECT_EQ(count, 6);
    EXPECT_EQ(sheet.maxLineWidth, 10);  // three characters and seven for the tab in column 1

    // A second read appends, and the widest line is kept.
    sheet.sourcePath = lists_.Write("short.rep", "xy\n");
    ASSERT_TRUE(sheet.LoadSourceLines(&count));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(sheet.lines.size(), 7u);
    EXPECT_EQ(sheet.maxLineWidth, 10);
    EXPECT_EQ(wizard::SampleLineWidth("\t\tx"), 3 + 16);

    sheet.sourcePath = lists_ / "absent.rep";
    EXPECT_FALSE(sheet.LoadSourceLines(&count));
    EXPECT_EQ(Shown(), std::vector<std::string>{"Could not open " + sheet.sourcePath + "."});
}

TEST_F(GuessByTemplatesTest, TheEnginesGuessFindsATemplateForAReportNoBuiltInParserReads) {
    const std::string report = lists_.Write("mill.rep", kPunchReport);
    int type = 0;
    EXPECT_FALSE(convert::GuessBuiltInType(type, report));

    Store("Mill Punch", 1, {"POS ", " : "});
    std::string name;
    convert::gUnitsIndex = 0;
    convert::ApplyUnitsIndex();
    ASSERT_TRUE(convert::GuessTypeByTemplatesHook(name, report));
    EXPECT_EQ(name, "Mill Punch");
    EXPECT_TRUE(convert::IsDryRun());
    // The template says mils; the current units stay as they were.
    EXPECT_EQ(convert::gUnitsIndex, 0);

    const std::string second =
        lists_.Write("mill2.rep", "PUNCH LIST / MILL 2\nPOS 11 : ROUND 12\n");
    EXPECT_EQ(Guess(second, true), "Mill Punch");
    EXPECT_EQ(Guess(lists_.Write("other.rep", "D10 ROUND 50\n"), false), "Mill Punch");
}

TEST_F(GuessByTemplatesTest, GuessStringsAreSearchedInOrderEachFromThePreviousFind) {
    const std::string list = lists_.Write("ab.rep", "xx\nAB\n");
    Store("Overlap", 1, {"A", "AB"});
    EXPECT_EQ(Guess(list, true), "Overlap");
    Store("Overlap", 1, {"B", "A"});
    EXPECT_EQ(Guess(list, false), "Overlap");
}

TEST_F(GuessByTemplatesTest, AStringTestWithoutStringsMatchesNothing) {
    Store("Empty", 1, {});
    EXPECT_EQ(Guess(lists_.Write("any.rep", kPunchReport), false), "Empty");
}

TEST_F(GuessByTemplatesTest, TemplatesAreTriedInNameOrderAndABrokenOneIsSkippedWithItsMessage) {
    const std::string list = lists_.Write("mill.rep", kPunchReport);
    Store("B Second", 1, {"POS"});
    Store("C Third", 1, {"PUNCH"});
    const std::string broken = templates_.Write("A First.wzd", "Units Index : 0\n");
    Store("0 Never", 0, {});
    EXPECT_EQ(Guess(list, true), "B Second");
    EXPECT_EQ(Shown(), std::vector<std::string>{"Unable to read start import line from " + broken});
}

TEST_F(GuessByTemplatesTest, AReplayMatchesOnItsOwnCountOnly) {
    Store("Counted", 2, {}, 4);
    const std::string list = lists_.Write("mill.rep", kPunchReport);
    int recognised = 0;
    bool loads = true;
    std::vector<std::string> replayed;
    platform::ScopedHook replay(convert::RunApertureWizardHook,
                                [&](bool fromTemplate, const std::string& name) {
                                    EXPECT_TRUE(fromTemplate);
                                    EXPECT_TRUE(convert::IsDryRun());
                                    replayed.push_back(name);
                                    if (loads) convert::gRecognizedCount = recognised;
                                    return loads;
                                });
    recognised = 4;
    EXPECT_EQ(Guess(list, true), "Counted");
    recognised = 3;
    Guess(list, false);
    // A replay that loads nothing is no match, whatever an earlier run counted.
    loads = false;
    convert::gRecognizedCount = 9;
    Guess(list, false);
    EXPECT_EQ(replayed, (std::vector<std::string>{"Counted", "Counted", "Counted"}));
}

TEST_F(GuessByTemplatesTest, WithoutAWizardFolderNothingIsTried) {
    ::setenv("XDG_CONFIG_HOME", (user_ / "none").c_str(), 1);
    EXPECT_EQ(Guess(lists_.Write("mill.rep", kPunchReport), false), "before");
}

}  // namespace
