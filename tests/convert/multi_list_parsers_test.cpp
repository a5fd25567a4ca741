// Reports that hold several aperture lists: the lists offered, the one
// chosen converted alone, and the first taken silently in a dry run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/conversion_hooks.h"
#include "convert/conversion_run.h"
#include "convert/conversion_state.h"
#include "convert/parser_machinery.h"
#include "convert/source_types.h"
#include "convert/text_input.h"
#include "tests/convert/parser_golden.h"

namespace {

using namespace convert;
using namespace convertgolden;

// Runs reports with several aperture lists through full conversions and through a dry run, and
// compares the written section, the errors, the counts and the boxes shown. A full conversion asks
// the list dialog, which a test answers by installing a hook just before the run; the names
// offered come back through a shared vector. The installed hook outlives the conversion, so the
// tests reset it afterwards. The dry run uses the same two reports and must reach the first list's
// counts without asking.
const char* const kHeadedLists =
    "DIMENSIONS IN INCHES\n"
    "List 3\n"
    " D10 1 F 0.050 round\n"
    " D11 1 F 0.060 square\n"
    " D12 1 F 0.080 x0.040x0\n"
    " D13 1 F 0.080 x0.040x0.010\n"
    " D14 THERMAL 0.040 ID X 0.060 OD 0.010 gap 4-spoke 45deg\n"
    " D15 1 F Moire\n"
    " D16 1 F 0.030 quad\n"
    " D17 THERMAL 0.040 ID X broken\n"
    "List 7\n"
    " D20 1 F 0.070 round\n"
    "Notes: List\n"
    " D21 1 F 0.070 round\n"
    "List 3\n"
    " D22 1 F 0.020 flash\n";

// The two sections differ in unit, zero handling, coordinates and number format, so a setting
// carried over from the wrong section shows in the output.
const char* const kLanguageSections =
    "LANGUAGE=GERBER\n"
    "INCH\n"
    "LEADING\n"
    "ABSOLUTE\n"
    "FORMAT=2.4\n"
    "APERTURE(10)=CIR,0.050\n"
    "APERTURE(11)=DON,0.060,0.030\n"
    "APERTURE(12)=THE,0.080,0.050,4,0.010,45\n"
    "APERTURE(13)=STAR,0.030,0.030\n"
    "****\n"
    "LANGUAGE=OTHER\n"
    "MM\n"
    "TRAILING\n"
    "INCREMENT\n"
    "FORMAT=3.3\n"
    "APERTURE(20)=REC,15,8\n"
    "APERTURE(21)=SQU,10\n"
    "****\n";

// Answers the list dialog with entry `chosen`, noting the names offered.
std::function<void()> ChooseList(int chosen, std::vector<std::string>& offered) {
    // The choice is copied but offered is held by reference, so the caller's vector must live
    // until the hook is reset.
    return [chosen, &offered] {
        SelectApertureListDialogHook.Set(
            [chosen, &offered](const std::vector<std::string>& names, int& index) {
                offered = names;
                index = chosen;
                return true;
            });
    };
}

TEST_F(ParserGoldenTest, HeadedListsConvertEveryListOfTheChosenNumber) {
    std::vector<std::string> offered;
    GoldenCase golden;
    golden.label = "List 3 chosen";
    golden.type = kTypeApSource25;
    golden.report = kHeadedLists;
    golden.options = "Map=True";
    golden.before = ChooseList(0, offered);
    // List 3 appears twice and both parts are converted, so D22 from the end of the report follows
    // D10 to D16. The rows give the D code, a shape code and the sizes. A thermal is written as
    // outer size, gap, inner size, spokes and angle: 0.040 ID, 0.060 OD and gap 0.010 become 0.06
    // 0.01 0.04.
    golden.section = Section(
        "10 0 0.05 0\n"
        "11 1 0.06 0\n"
        "12 2 0.08 0.04\n"
        "13 17 0.08 0.04 0.01\n"
        "14 5 0.06 0.01 0.04 4 45\n"
        "15 6 0.1 6\n"
        "16 14 0.1 1 <quad-0.03X0> 0.1 0.1 \n"
        "22 0 0.02 0\n");
    golden.errors = UnrecognizedShapeError(9, " D16 1 F 0.030 quad") +
                    "\nError number 5:\nSyntax error line 10.\n D17 THERMAL 0.040 ID X broken\nin "
                    "{list}.\n";
    golden.recognized = 7;
    // The unknown quad and the broken thermal both count, but just the quad gets a custom
    // aperture; D17 has no row.
    golden.unrecognized = 2;
    golden.customs = 1;
    golden.shown = {ShapesBox(7, 2), kErrorFileBox};
    Check(golden);
    EXPECT_EQ(offered, (std::vector<std::string>{"List 3", "List 7", "List 3"}));
    SelectApertureListDialogHook.Reset();

    // The golden case is reused, so each expectation left from List 3 has to be replaced or
    // cleared. D21 is missing from the result because the line "Notes: List" already ends List 7.
    golden.label = "List 7 chosen: up to the next line holding List";
    golden.before = ChooseList(1, offered);
    golden.section = Section("20 0 0.07 0\n");
    golden.errors.clear();
    golden.recognized = 1;
    golden.unrecognized = 0;
    golden.customs = 0;
    golden.shown = {ShapesBox(1, 0)};
    Check(golden);
    SelectApertureListDialogHook.Reset();
}

TEST_F(ParserGoldenTest, LanguageSectionsTakeTheChosenSectionsFormatAndApertures) {
    std::vector<std::string> offered;
    GoldenCase golden;
    golden.label = "section 1";
    golden.type = kTypeApSource47;
    golden.report = kLanguageSections;
    golden.options = "Map=True";
    golden.before = ChooseList(1, offered);
    // The metric section comes out in centimetres: 15 by 8 mm becomes 1.5 by 0.8. The header takes
    // 3 3 from FORMAT=3.3.
    golden.section = Section(
        "20 2 1.5 0.8\n"
        "21 1 1 0\n",
        "3 3 12");
    golden.recognized = 2;
    golden.shown = {ShapesBox(2, 0)};
    Check(golden);
    // These sections have no names of their own, so the dialog offers their positions, counted
    // from 0.
    EXPECT_EQ(offered, (std::vector<std::string>{"0", "1"}));

    golden.label = "section 0";
    golden.before = ChooseList(0, offered);
    golden.section = Section(
        "10 0 0.05 0\n"
        "11 0 0.06 0.03\n"
        "12 5 0.08 0.01 0.05 4 45\n"
        "13 14 0.1 1 <STAR-0.03X0.03> 0.1 0.1 \n",
        "2 4 11");
    golden.errors = UnrecognizedShapeError(9, "APERTURE(13)=STAR,0.030,0.030");
    golden.recognized = 3;
    golden.unrecognized = 1;
    golden.customs = 1;
    golden.shown = {ShapesBox(3, 1), kErrorFileBox};
    Check(golden);
    SelectApertureListDialogHook.Reset();
}

TEST_F(ParserGoldenTest, ReportsWithoutListsOrACancelledChoiceConvertNothing) {
    GoldenCase golden;
    golden.label = "no List heading";
    golden.type = kTypeApSource25;
    golden.report = " D10 1 F 0.050 round\n";
    // Nothing is expected to be shown here, not even the box with the counts, because no list was
    // found to choose from.
    Check(golden);

    golden.label = "no LANGUAGE= section";
    golden.type = kTypeApSource47;
    golden.report = "APERTURE(10)=CIR,0.050\n";
    Check(golden);

    golden.label = "choice cancelled";
    golden.report = kLanguageSections;
    // No hook is set, so the default answers as a cancel. Unlike a report without lists, this
    // still shows the counts, both zero.
    golden.shown = {ShapesBox(0, 0)};
    Check(golden);
}

class MultiListDryRunTest : public converttest::ConvertFixture {};

TEST_F(MultiListDryRunTest, ADryRunCountsTheFirstListWithoutADialog) {
    testsupport::TempFolder folder;
    struct Case {
        int type;
        const char* report;
        int recognized;
        int unrecognized;
    };
    for (const Case& c : {Case{kTypeApSource25, kHeadedLists, 7, 2},
                          Case{kTypeApSource47, kLanguageSections, 3, 1}}) {
        // Clears what the previous round left in the module state, the counts included, so each
        // case is measured alone.
        ResetConvertModules();
        bool asked = false;
        platform::ScopedHook dialog(SelectApertureListDialogHook,
                                    [&](const std::vector<std::string>&, int&) {
                                        asked = true;
                                        return true;
                                    });
        const std::string path = folder.Write("dry.rep", c.report);
        gApertureListType = c.type;
        gInputPath = path;
        gInputFile = OpenLibraryFile(path, "rb");
        // Has to be set before the lines are converted, as it is what makes the parser take the
        // first list without the dialog.
        SetDryRun(true);
        ConvertLines(c.type, true);
        // The next round writes dry.rep again, so the file must not stay open.
        CloseAllFiles();
        EXPECT_FALSE(asked) << c.type;
        EXPECT_EQ(gRecognizedCount, c.recognized) << c.type;
        EXPECT_EQ(gUnrecognizedCount, c.unrecognized) << c.type;
    }
}

}  // namespace
