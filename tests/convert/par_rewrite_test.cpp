// "Par" reports: their wheels read station by station, and the Gerber files
// rewritten with each wheel's definitions where it is mounted, through a
// temporary copy that replaces each file only when it is complete.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "convert/conversion_hooks.h"
#include "convert/conversion_run.h"
#include "convert/conversion_state.h"
#include "convert/library_state.h"
#include "convert/parser_machinery.h"
#include "convert/parsers/par_parser.h"
#include "convert/source_types.h"
#include "convert/text_input.h"
#include "convert/type_guess.h"
#include "platform/core/hook.h"
#include "platform/ui/standard_ids.h"
#include "tests/convert/convert_fixture.h"

namespace {

using namespace convert;
namespace fs = std::filesystem;

// Station widths are in thousandths of an inch, so LINEWIDTH 10 becomes 0.01. A station with no D
// code gets one from its position, 1 giving D10 and 2 giving D11, while station 3 names D15
// itself. Station 1 of the second wheel is D10 again, so the same code has a different size
// depending on which wheel is mounted.
const char* const kReport =
    "PAR APERTURE REPORT\n"
    "UNITS INCH\n"
    "PLOTMODE ABSOLUTE\n"
    "NOZERO LEADING\n"
    "FORMAT 2,4\n"
    ";APERTUREWHEEL 1\n"
    "STATIONNUMBER 1 LINEWIDTH 10 FLASHNUMBER 0 ;ROUND\n"
    "STATIONNUMBER 2 LINEWIDTH 20 FLASHNUMBER 0 ;SQUARE\n"
    "STATIONNUMBER 3 LINEWIDTH 30 FLASHNUMBER 0 ;DONUT D15\n"
    ";APERTUREWHEEL 2\n"
    "STATIONNUMBER 1 LINEWIDTH 40 FLASHNUMBER 0 ;ROUND\n";

// The donut's hole is 0.6 of its width: 0.03 gives 0.018. The text opens and closes with a line
// feed of its own, so the line feed that followed the mount command in the source shows up as an
// extra one after it.
const char* const kWheelOne = "\n%ADD10C,0.01*%\n%ADD11R,0.02X0.02*%\n%ADD15C,0.03X0.018*%\n";
const char* const kWheelTwo = "\n%ADD10C,0.04*%\n";
// Built from the report's header lines: NOZERO LEADING and ABSOLUTE give LA, FORMAT 2,4 gives 24
// for both axes, and UNITS INCH gives MOIN. It goes ahead of the file's first byte.
const char* const kHeader = "*%FSLAX24Y24*%\n%MOIN*%\n";
// Shown after the whole list is rewritten; a cancelled run ends without it.
const char* const kDoneBox =
    "Aperture information has been added to selected Gerber files.  Please import these gerber "
    "files in order to load apertures.";
// Asked before the file dialog opens, so answering No means no Gerber file is ever chosen.
const char* const kQuestion =
    "? In order to import this aperture information Kestrelite will add extended Gerber "
    "information to your Gerber files. Continue?";

class ParRewriteTest : public converttest::ConvertFixture {
  protected:
    // Converts report as a "Par" report; the file dialog answers with the
    // given files of the folder.
    bool Run(const std::string& report, const std::vector<std::string>& chosen) {
        const std::string list = folder.Write("board.par", report);
        gApertureListType = kTypePar;
        gInputPath = list;
        gOutputPath = folder / "out.env";
        // The output and error paths lie in the same folder as the Gerber files, so a stray one
        // would show up in Names().
        gErrorPath = folder / "board.ERR";
        std::vector<std::string> paths;
        for (const std::string& name : chosen) paths.push_back(folder / name);
        // The hook lasts until Run returns. A test that calls RunConversion itself afterwards gets
        // the dialog's default answer instead of these paths.
        platform::ScopedHook files(GerberFilesDialogHook,
                                   [&](const std::string& title, std::vector<std::string>& out) {
                                       // Stays empty unless the dialog opens, which lets a test
                                       // prove that it did not.
                                       dialogTitle = title;
                                       out = paths;
                                       return true;
                                   });
        return RunConversion(list, false);
    }
    std::string Read(const std::string& name) {
        return testsupport::TempFolder::Read(folder / name);
    }
    // The names in the folder, apart from the report.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            if (entry.path().filename() != "board.par") names.push_back(entry.path().filename());
        // Directory iteration has no set order, so the names are sorted before they are compared
        // with a list.
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::TempFolder folder;
    std::string dialogTitle;
};

// A mount command is replaced together with its closing star, whereas G57 is dropped and its star
// stays, which leaves the lone "*" line before X200Y200D03.
TEST_F(ParRewriteTest, EachMountCommandBecomesTheDefinitionsOfItsWheel) {
    folder.Write("top.gbr",
                 "G04 board*\nG54D10*\nMOUNT APERTURE WHEEL 1*\nX100Y100D03*\nMOUNT APERTURE "
                 "WHEEL 2*\nG57*\nX200Y200D03*\nM02*\n");
    ::chmod((folder / "top.gbr").c_str(), 0640);
    EXPECT_FALSE(Run(kReport, {"top.gbr"}));  // a rewrite makes no environment
    EXPECT_EQ(Read("top.gbr"), std::string(kHeader) + "G04 board*\nG54D10*\n" + kWheelOne +
                                   "\nX100Y100D03*\n" + kWheelTwo + "\n*\nX200Y200D03*\nM02*\n");
    // Run gives false after success, refusal and error alike, so the boxes shown are what tells
    // these outcomes apart.
    EXPECT_EQ(Shown(), (std::vector<std::string>{kQuestion, kDoneBox}));
    EXPECT_EQ(dialogTitle, "Gerber Files");
    // Nothing but the rewritten file is left, with its permissions.
    EXPECT_EQ(Names(), std::vector<std::string>{"top.gbr"});
    struct stat st {};
    ASSERT_EQ(::stat((folder / "top.gbr").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(gInputFile, nullptr);
}

// A mount command right after another M code is still found.
TEST_F(ParRewriteTest, AMountCommandAfterAnotherMCodeIsReplaced) {
    // M00 shares its first letter with MOUNT and parts from it at the second character, a zero and
    // not the letter O. Having given up on that match, the scan must be ready for the next M.
    folder.Write("top.gbr", "M00*\nMOUNT APERTURE WHEEL 1*\nX1Y1D03*\n");
    Run(kReport, {"top.gbr"});
    EXPECT_EQ(Read("top.gbr"), std::string(kHeader) + "M00*\n" + kWheelOne + "\nX1Y1D03*\n");
}

// The body holds beginnings that come to nothing: G5 without its 7, MOUNT APERTURE without WHEEL,
// and MO cut off by the end of the file. The characters held back while matching must all be
// written out again. Byte 255 is the one that equals EOF when it is kept in a signed char, so
// reading must not stop there.
TEST_F(ParRewriteTest, CodesOtherThanMountsAndG57AreCopiedByteForByte) {
    // A mount split by line feeds still counts; an unknown wheel leaves
    // nothing; a byte of value 255 is data like any other.
    const std::string body =
        "G54D10*\nMOUNT APERTURE \nWHEEL 2*\nMOUNT APERTURE WHEEL 9*\nG5\nM0\xFFX1Y1D03*\nMOUNT "
        "APERTURE\nX2*\nMO";
    folder.Write("top.gbr", body);
    Run(kReport, {"top.gbr"});
    // The two line feeds after wheel 2 are those that followed the two mount commands; wheel 9 is
    // not in the report, so its command vanishes and adds nothing between them.
    EXPECT_EQ(Read("top.gbr"), std::string(kHeader) + "G54D10*\n" + kWheelTwo +
                                   "\n\nG5\nM0\xFFX1Y1D03*\nMOUNT APERTURE\nX2*\nMO");
}

TEST_F(ParRewriteTest, WheelsStartWhereTheReportSaysOrWhereACodeComesAgain) {
    struct Case {
        const char* label;
        const char* report;
        std::vector<std::pair<int, std::vector<std::string>>> wheels;
    };
    // In the third case positions 11 and 12 give D70 and D71, and 13 goes on at D20. The SQUARE
    // PADS line shapes the station after it, and the 0.02 line gives station 14 its hole. In the
    // fourth, 50 after the equals sign is 0.05 inch, and station 2, which has no size, comes out
    // at 0.05 too. In the metric case the number before the sign counts, and the donut's hole is
    // again 0.6 of it: 2 gives 1.2.
    const Case cases[] = {
        {"no wheel lines: D10 again starts wheel 2",
         "UNITS INCH\nSTATIONNUMBER 1 LINEWIDTH 10 ;ROUND\nSTATIONNUMBER 2 LINEWIDTH 20\n"
         "STATIONNUMBER 1 LINEWIDTH 30\n",
         {{1, {"10C,0.01", "11C,0.02"}}, {2, {"10C,0.03"}}}},
        {"a code defined twice, and the last position, start wheels",
         "UNITS INCH\nSTATIONNUMBER 5 LINEWIDTH 10 D15\nSTATIONNUMBER 6 LINEWIDTH 10 D15\n"
         "STATIONNUMBER 7 LINEWIDTH 10 D73\nSTATIONNUMBER 8 LINEWIDTH 10 D20\n",
         {{1, {"15C,0.01"}}, {2, {"15C,0.01", "73C,0.01"}}, {3, {"20C,0.01"}}}},
        {"the wheel position gives the code; square pads and a hole the report gives",
         "UNITS INCH\n;APERTUREWHEEL 3\nSTATIONNUMBER 11 LINEWIDTH 50\n;    SQUARE PADS\n"
         "STATIONNUMBER 12 LINEWIDTH 60\nSTATIONNUMBER 13 LINEWIDTH 70 ;ROUND\n"
         "; ROUND APPERTURES WITH 0.02\nSTATIONNUMBER 14 LINEWIDTH 80\n",
         {{3, {"70C,0.05", "71R,0.06X0.06", "20C,0.07", "21C,0.08X0.02"}}}},
        {"sizes in parentheses: inches after the equals sign",
         "UNITS INCH\nSTATIONNUMBER 1 (1.27 MM = 50) ;ROUND\nSTATIONNUMBER 2 FLASH ;SQUARE\n",
         {{1, {"10C,0.05", "11R,0.05X0.05"}}}},
        {"metric sizes in parentheses stand as they are",
         "METRIC UNITS\nSTATIONNUMBER 1 (1.5 = 59) ;ROUND\nSTATIONNUMBER 2 (2 = 79) ;DONUT\n",
         {{1, {"10C,1.5", "11C,2X1.2"}}}},
    };
    for (const Case& c : cases) {
        const std::string list = folder.Write("wheels.par", c.report);
        gInputPath = list;
        gInputFile = OpenLibraryFile(list, "rb");
        ASSERT_NE(gInputFile, nullptr);
        // Settings are global and the header pass changes them, so each case starts from the
        // defaults and not from the units of the case before.
        gCurrentSettings = gDefaultSettings;
        SetDryRun(true);
        ASSERT_TRUE(DryConvertAs(kTypePar));  // the header pass sets the units
        SetDryRun(false);
        // The header pass has read on through the file, so the wheels are read from the top again,
        // with the first line already fetched when ReadParWheels takes over.
        RewindInput(gInputFile);
        ASSERT_EQ(ReadLine(gInputFile, gInputPath, TapeCode::Ascii), 0);
        const std::vector<ParWheel> wheels = ReadParWheels();
        CloseFile(gInputFile);
        // Must stop the test on a mismatch, since the loop below indexes the expected wheels by
        // the same count.
        ASSERT_EQ(wheels.size(), c.wheels.size()) << c.label;
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            EXPECT_EQ(wheels[i].number, c.wheels[i].first) << c.label;
            EXPECT_EQ(wheels[i].apertures, c.wheels[i].second) << c.label;
        }
    }
}

// Wheel 3 is listed twice, and the later entry, with 0.03, is the one found. An unknown number
// gives null, so callers must check before using the result.
TEST_F(ParRewriteTest, TheWheelStartedLastAnswersForItsNumber) {
    const std::vector<ParWheel> wheels = {{3, {"10C,0.01"}}, {1, {"10C,0.02"}}, {3, {"10C,0.03"}}};
    ASSERT_NE(FindParWheel(wheels, 3), nullptr);
    EXPECT_EQ(FindParWheel(wheels, 3)->apertures.front(), "10C,0.03");
    EXPECT_EQ(FindParWheel(wheels, 2), nullptr);
}

TEST_F(ParRewriteTest, NoOrCancelLeavesEveryFileAlone) {
    const std::string gerber = "MOUNT APERTURE WHEEL 1*\n";
    folder.Write("top.gbr", gerber);
    // Answers the question box of the next run. Left unanswered, as in the second run below, the
    // box lets the conversion go on to the file dialog.
    AnswerNextBox(ui::IDNO);
    EXPECT_FALSE(Run(kReport, {"top.gbr"}));
    EXPECT_TRUE(dialogTitle.empty());  // the file dialog did not open
    EXPECT_EQ(Read("top.gbr"), gerber);

    gApertureListType = kTypePar;
    EXPECT_FALSE(RunConversion(folder / "board.par", false));  // the dialog's default: Cancel
    EXPECT_EQ(Read("top.gbr"), gerber);
    EXPECT_EQ(Names(), std::vector<std::string>{"top.gbr"});
}

// Files are finished one at a time: a.gbr has already been replaced when the cancel comes and is
// not restored, b.gbr keeps its old content because only its temporary copy was being written, and
// c.gbr is not reached.
TEST_F(ParRewriteTest, ACancelDuringTheSecondFileKeepsItAndTheThirdUnchanged) {
    const std::string gerber = "X1Y1D03*\nMOUNT APERTURE WHEEL 2*\nX2Y2D03*\n";
    for (const char* name : {"a.gbr", "b.gbr", "c.gbr"}) folder.Write(name, gerber);
    std::string reading;
    platform::ScopedHook text(SetModifyingWindowTextHook,
                              [&](const std::string& line) { reading = line; });
    int opened = 0, closed = 0;
    platform::ScopedHook open(OpenModifyingWindowHook, [&](const std::string&) { ++opened; });
    platform::ScopedHook close(CloseModifyingWindowHook, [&] { ++closed; });
    // A false return asks for the cancel. It depends on the text hook above having recorded the
    // "Reading" line for b.gbr before the step is taken.
    platform::ScopedHook step(StepModifyingWindowHook,
                              [&] { return reading != "Reading " + (folder / "b.gbr") + "..."; });
    EXPECT_FALSE(Run(kReport, {"a.gbr", "b.gbr", "c.gbr"}));
    EXPECT_EQ(Read("a.gbr"), std::string(kHeader) + "X1Y1D03*\n" + kWheelTwo + "\nX2Y2D03*\n");
    EXPECT_EQ(Read("b.gbr"), gerber);
    EXPECT_EQ(Read("c.gbr"), gerber);
    // The unfinished temporary copy of b.gbr must be gone as well.
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.gbr", "b.gbr", "c.gbr"}));
    // One window serves the whole list of files, and it is closed on the cancelled path too.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Shown(), std::vector<std::string>{kQuestion});
    // The flag is global, so it is cleared here to keep the cancel from reaching a later test in
    // the same process.
    gCancelRequested = false;
}

// A directory stands in for a file that cannot be rewritten. The run stops at it, keeping a.gbr as
// rewritten and never getting to missing.gbr, which is why there is one error box and not two.
TEST_F(ParRewriteTest, AFileThatCannotBeRewrittenEndsTheRunWithAnError) {
    folder.Write("a.gbr", "MOUNT APERTURE WHEEL 1*\n");
    fs::create_directory(folder / "folder.gbr");
    EXPECT_FALSE(Run(kReport, {"a.gbr", "folder.gbr", "missing.gbr"}));
    EXPECT_EQ(Read("a.gbr"), std::string(kHeader) + kWheelOne + "\n");
    const std::vector<std::string> shown = Shown();
    // The question comes first and the error second; the count is asserted because shown[1] is
    // read next.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], "Error number 2:\nError opening " + (folder / "folder.gbr"));
    EXPECT_FALSE(fs::exists(folder / "missing.gbr"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.gbr", "folder.gbr"}));
}

TEST_F(ParRewriteTest, TheGuessCountsStationLinesAndTouchesNothing) {
    const std::string list = folder.Write("board.par", kReport);
    int type = 0;
    ASSERT_TRUE(GuessBuiltInType(type, list));
    EXPECT_EQ(type, kTypePar);  // from its station lines' signature
    gInputPath = list;
    gInputFile = OpenLibraryFile(list, "rb");
    SetDryRun(true);
    ASSERT_TRUE(DryConvertAs(kTypePar));
    // Three stations on the first wheel and one on the second; header and wheel lines are not
    // counted.
    EXPECT_EQ(gRecognizedCount, 4);
    CloseFile(gInputFile);
    EXPECT_TRUE(Shown().empty());
}

}  // namespace
