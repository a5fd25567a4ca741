// A Cadence aperture report converted end to end: the environment section
// and the ".ERR" file byte for byte, the units the header pass settles, and
// how a run ends when it is cancelled, abandoned or fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "convert/conversion_hooks.h"
#include "convert/conversion_run.h"
#include "convert/conversion_state.h"
#include "convert/library_state.h"
#include "convert/parser_machinery.h"
#include "convert/source_types.h"
#include "convert/text_input.h"
#include "convert/units_keywords.h"
#include "platform/ui/standard_ids.h"
#include "tests/convert/convert_fixture.h"

namespace {

using namespace convert;

// Every line feed of text as CR LF, as the library writes its files.
std::string Crlf(const std::string& text) {
    std::string out;
    // Both arms have to be strings for the conditional to have one type. A CR already in the text
    // is kept, so the input must use bare line feeds or its line ends would come out as CR CR LF.
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

const char* const kReport =
    "# Cadence aperture report\n"
    "FORMAT 2.4\n"
    "SUPPRESS-TRAIL-ZEROES YES\n"
    "INPUT-UNITS MILS\n"
    "CIR 50 D10\n"
    "SQU 60 D11\r\n"
    "REC 80 40 D12\n"
    "REC 80 40 90 D13\n"
    "OBL 100 50 D14\n"
    "LIN 8 D15\n"
    "FLA T60 D16\n"
    "FLA DONUT70X30 D17\n"
    "\n"
    "FLA BLANK20 D18\n"
    "FLA 40X40TH10 D19\n"
    "FLA STAR30 D20\n"
    "HEX 30 D21\n"
    "CIR 40 D3\n"
    "CIR 20000 D22\n";

const char* const kSection =
    "[<4\n"
    "in.pho\n"
    "2 4 10\n"
    "10 0 0.05 0\n"
    "11 1 0.06 0\n"
    "12 2 0.08 0.04\n"
    "13 2 0.04 0.08\n"
    "14 3 0.1 0.05\n"
    "15 0 0.008 0\n"
    "16 5 0.06 0.008 0.048 4 45\n"
    "17 0 0.07 0.03\n"
    "18 9 0.02 0\n"
    "19 5 0.04 0.01 0.04 4 45\n"
    "20 14 0.1 1 <STAR30R0> 0.1 0.1 \n"
    "21 14 0.1 2 <HEX-30X0R0> 0.1 0.1 \n"
    "22 14 0.1 3 <CIR-20000X0> 0.1 0.1 \n"
    "0\n"
    "0\n"
    "18688 20736 20224\n"
    "1.0 1.0 0.0005\n"
    "0 0\n"
    "]\n";

// A conversion reads its paths, list type and options from globals, so Prepare has to come before
// Run, and after any ResetConvertModules in the same test. What a run did is then read from the
// files in the folder, the boxes shown and the globals it leaves.
class CadenceConversionTest : public converttest::ConvertFixture {
  protected:
    // Prepares a run of the report as the conversion call does.
    void Prepare(const std::string& report, const std::string& options = "") {
        listPath = folder.Write("board.rep", report);
        gApertureListType = kTypeCadence;
        gInputPath = listPath;
        // The output file already exists when the run starts, so the tests that expect it to be
        // gone prove that a failed run deletes it.
        gOutputPath = MakeTemporaryEnvironmentFile(folder.Path());
        gErrorPath = folder / "board.ERR";
        gKestreliteApp.optionsIn = options;
        // The outgoing options start as a copy of the incoming ones, and a run adds the answers it
        // had to ask for.
        gKestreliteApp.optionsOut = options;
    }
    bool Run() { return RunConversion(listPath, false); }
    bool Exists(const std::string& path) { return std::filesystem::exists(path); }

    testsupport::TempFolder folder;
    std::string listPath;
};

TEST_F(CadenceConversionTest, AReportBecomesItsExactSectionAndErrorFile) {
    Prepare(kReport);
    ASSERT_TRUE(Run());
    EXPECT_EQ(testsupport::TempFolder::Read(gOutputPath), Crlf(kSection));
    // Entries follow the order of the report. The D3 line is a D code error and not a shape error,
    // so it appears here but in neither count of the box below.
    const std::string errors =
        std::string() + "\nError number 4:\nUnrecognized shape line 16\nFLA STAR30 D20\nin " +
        listPath + ".\n" + "\nError number 4:\nUnrecognized shape line 17\nHEX 30 D21\nin " +
        listPath + ".\n" +
        "\nError number 16:\nInvalid dcode number : 3. Line 18:\nCIR 40 D3\nin " + listPath +
        ".\n" + "\nError number 4:\nUnrecognized shape line 19\nCIR 20000 D22\nin " + listPath +
        ".\n";
    EXPECT_EQ(testsupport::TempFolder::Read(gErrorPath), Crlf(errors));
    // The map question comes up once for all three unrecognised shapes, and the summary follows
    // when the lines are done.
    EXPECT_EQ(Shown(),
              (std::vector<std::string>{
                  "? Unrecognized shape(s) found.  Map to Custom Aperture?",
                  "Shapes: 10 recognized, 3 unrecognized.\n\nPlease review the D Code table to "
                  "verify\nall apertures were converted accurately.",
                  "Error messages were output to " + gErrorPath +
                      ".\nFor invalid errors contact Quorvin Technical Support."}));
    // The answer is handed back as an option, so that a later run given these options need not ask
    // again.
    EXPECT_EQ(gKestreliteApp.optionsOut, "MapUnrecognizedToCustoms=True");
    EXPECT_EQ(gUnitsIndex, 1);
    EXPECT_EQ(gInputFile, nullptr);
    EXPECT_EQ(gOutputFile, nullptr);
}

TEST_F(CadenceConversionTest, MappingOffWritesNoCustomsAndTheOptionsAnswerTheQuestion) {
    Prepare(kReport, "Map=False");
    ASSERT_TRUE(Run());
    const std::string section = testsupport::TempFolder::Read(gOutputPath);
    // 14 is the shape number of a custom, so its absence between spaces shows that no custom line
    // was written.
    EXPECT_EQ(section.find(" 14 "), std::string::npos);
    // The summary is the first box, which means that the option answered the map question before
    // it was shown.
    EXPECT_EQ(Shown().front().rfind("Shapes: 10 recognized, 3 unrecognized.", 0), 0u);
    EXPECT_EQ(gKestreliteApp.optionsOut, "Map=False");
}

TEST_F(CadenceConversionTest, TheUnitsOfTheReportOrOfTheOptionsSettleTheQuestion) {
    struct Case {
        const char* unitsLine;
        const char* options;
        int index;
        bool asked;
        const char* line;  // the first aperture line
    };
    // MM names its unit, while ENGLISH and METRIC leave it open and the options decide, even for
    // mm under ENGLISH. Metric sizes are written in centimetres, so 5 mm gives 0.5 and 5 cm gives
    // 5; 5 mils give 0.005. "Units=feet" is no known unit and counts as no answer.
    const Case cases[] = {
        {"INPUT-UNITS MM\n", "", 6, false, "10 0 0.5 0\n"},
        {"INPUT-UNITS ENGLISH\n", "Units=mm", 6, false, "10 0 0.5 0\n"},
        {"INPUT-UNITS ENGLISH\n", "Units=inch", 0, false, "10 0 5 0\n"},
        {"INPUT-UNITS METRIC\n", "Units=cm", 5, false, "10 0 5 0\n"},
        // Neither the report nor the options: the dialog opens with mils, answered with mils.
        {"INPUT-UNITS ENGLISH\n", "Units=feet", 1, true, "10 0 0.005 0\n"},
        {"", "", 1, true, "10 0 0.005 0\n"},
    };
    for (const Case& c : cases) {
        ResetConvertModules();
        // Stays at -1 unless the dialog opens, so one comparison tells both whether it was asked
        // and which unit it offered.
        int preselected = -1;
        // Returning true without changing the index accepts the unit the dialog opened with.
        platform::ScopedHook units(ApertureListUnitsDialogHook, [&](int& index) {
            preselected = index;
            return true;
        });
        Prepare(std::string(c.unitsLine) + "CIR 5 D10\nCIR 5 D11\nCIR 5 D12\nCIR 5 D13\n",
                c.options);
        ASSERT_TRUE(Run()) << c.unitsLine << c.options;
        EXPECT_EQ(gUnitsIndex, c.index) << c.unitsLine << c.options;
        EXPECT_EQ(preselected, c.asked ? 1 : -1) << c.unitsLine << c.options;
        const std::string section = testsupport::TempFolder::Read(gOutputPath);
        EXPECT_NE(section.find(Crlf(c.line)), std::string::npos) << section;
        if (c.asked) {
            EXPECT_NE(gKestreliteApp.optionsOut.find("Units=mils"), std::string::npos);
        }
    }
}

TEST_F(CadenceConversionTest, ACancelledUnitsQuestionLeavesNoFiles) {
    Prepare("INPUT-UNITS ENGLISH\nCIR 5 D10\n");
    // No hook answers the units dialog here, and the run takes that as a cancel.
    EXPECT_FALSE(Run());
    EXPECT_FALSE(Exists(gOutputPath));
    EXPECT_FALSE(Exists(gErrorPath));
    // The clean-up removes what the run made, but the user's own list has to survive it.
    EXPECT_TRUE(Exists(listPath));
}

TEST_F(CadenceConversionTest, CancelInTheD04ToD09QuestionFailsTheRun) {
    // The low code comes after three good lines, so the output already holds apertures when the
    // run is abandoned, and it must still be deleted.
    Prepare("INPUT-UNITS MILS\nCIR 50 D10\nCIR 50 D11\nCIR 50 D12\nCIR 50 D05\nCIR 50 D13\n");
    EXPECT_FALSE(Run());  // the question's default answer is Cancel
    EXPECT_EQ(gRunFlags & kRunAborted, kRunAborted);
    EXPECT_FALSE(Exists(gOutputPath));
    EXPECT_FALSE(Exists(gErrorPath));

    // Clears the abort flag and the settled question of the first run; otherwise the second run
    // would not start from a fresh state.
    ResetConvertModules();
    platform::ScopedHook allow(DCodes4Thru9DialogHook, [] { return DCodes4Thru9Answer::Allow; });
    Prepare("INPUT-UNITS MILS\nCIR 50 D10\nCIR 50 D11\nCIR 50 D05\nCIR 50 D06\n");
    ASSERT_TRUE(Run());
    // Both low codes are written after one answer, as 5 and 6 without leading zeros.
    EXPECT_NE(testsupport::TempFolder::Read(gOutputPath).find("5 0 0.05 0\r\n6 0 0.05 0\r\n"),
              std::string::npos);
    EXPECT_TRUE(gAllowDCodes4Thru9);
}

TEST_F(CadenceConversionTest, DecliningAfterManyErrorsKeepsAClosedSection) {
    std::string report = "INPUT-UNITS MILS\nCIR 50 D10\nCIR 50 D11\nCIR 50 D12\n";
    // 300 unknown shapes are enough to pass the 200 errors at which the run asks whether to go on.
    for (int i = 0; i < 300; ++i) report += "HEX 30 D" + std::to_string(100 + i) + "\n";
    Prepare(report, "Map=False");
    AnswerNextBox(ui::IDNO);
    // Declining stops the reading but isn't a failure: the three apertures converted so far are
    // kept, and the closing lines are still written, so the section can be read.
    ASSERT_TRUE(Run());
    const std::string section = testsupport::TempFolder::Read(gOutputPath);
    EXPECT_EQ(section, Crlf("[<4\nin.pho\n2 3 11\n10 0 0.05 0\n11 0 0.05 0\n12 0 0.05 0\n0\n0\n"
                            "18688 20736 20224\n1.0 1.0 0.0005\n0 0\n]\n"));
    EXPECT_EQ(Shown().front(), "? More than 200 errors found. Continue?");
}

TEST_F(CadenceConversionTest, ARunThatConvertsNothingLeavesNothing) {
    Prepare("INPUT-UNITS MILS\n# nothing here\n");
    // A report without a single aperture counts as failed, and its files are removed although the
    // summary box was shown.
    EXPECT_FALSE(Run());
    EXPECT_FALSE(Exists(gOutputPath));
    EXPECT_FALSE(Exists(gErrorPath));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Shapes: 0 recognized, 0 unrecognized.\n\nPlease "
                                                 "review the D Code table to verify\nall "
                                                 "apertures were converted accurately."}));
}

TEST_F(CadenceConversionTest, AnInputThatIsTheOutputIsRefusedAndKept) {
    Prepare("INPUT-UNITS MILS\nCIR 50 D10\n");
    // The clean-up of a failed run deletes the output path, which here is the user's list. The
    // check has to come before anything is opened or deleted, or the list would be lost.
    gOutputPath = listPath;
    EXPECT_FALSE(Run());
    EXPECT_TRUE(Exists(listPath));
    EXPECT_EQ(Shown(),
              (std::vector<std::string>{"Error number 1:\nInput and output files are the same."}));
    EXPECT_FALSE(Exists(gErrorPath));
}

TEST_F(CadenceConversionTest, AMissingListIsAnOpeningError) {
    Prepare("");
    // Prepare has to create the list to have a path for it, so it is removed afterwards.
    std::filesystem::remove(listPath);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Error number 2:\nError opening " + listPath}));
    EXPECT_FALSE(Exists(gOutputPath));
}

TEST_F(CadenceConversionTest, ATypeWhoseParserIsMissingSaysSo) {
    Prepare("APERTURE 10 ROUND 0.05\n");
    // The message has no table row to take a name from, so it says "this type" instead.
    gApertureListType = kApertureSourceCount;  // beyond every row of the table
    EXPECT_FALSE(Run());
    EXPECT_EQ(Shown(), (std::vector<std::string>{
                           "this type: the parser of this aperture list type is not available."}));
    EXPECT_FALSE(Exists(gOutputPath));
    EXPECT_FALSE(Exists(gErrorPath));
}

TEST_F(CadenceConversionTest, EachRunHasAnOutputOfItsOwn) {
    const std::string first = MakeTemporaryEnvironmentFile(folder.Path());
    const std::string second = MakeTemporaryEnvironmentFile(folder.Path());
    EXPECT_NE(first, second);
    for (const std::string& path : {first, second}) {
        const std::string name = std::filesystem::path(path).filename().string();
        EXPECT_EQ(name.rfind(kTemporaryEnvironmentStem, 0), 0u) << name;
        // The name is the stem, 6 characters that differ from call to call, and a 4-character
        // extension.
        EXPECT_EQ(name.size(), std::string(kTemporaryEnvironmentStem).size() + 6 + 4) << name;
        EXPECT_TRUE(std::filesystem::path(path).is_absolute());
        // The file exists as soon as the name is returned, which keeps a second call from getting
        // the same one.
        EXPECT_TRUE(Exists(path));
    }
    EXPECT_EQ(MakeTemporaryEnvironmentFile(folder / "missing"), "");
}

TEST_F(CadenceConversionTest, TheMacroFolderIsMadeWheneverItIsMissing) {
    // Two rounds in one process, each with a new folder: a flag that remembers the macro folder as
    // made would pass the first round and fail the second.
    for (int run = 0; run < 2; ++run) {
        testsupport::TempFolder list;
        gListFolder = list.Path();
        gCustomCount = 3;
        std::string path;
        std::FILE* file = nullptr;
        ASSERT_TRUE(OpenMacroFile(path, file)) << run;
        std::fclose(file);
        // The returned path is relative to the list's folder, since this is the text that goes
        // into the aperture line.
        EXPECT_EQ(path, "_macro_/3.mac");
        EXPECT_TRUE(Exists(list / "_macro_/3.mac"));
    }
}

TEST_F(CadenceConversionTest, AFatalErrorInADryTestIsCaught) {
    // The abort inside the test has to be caught and the caller's own flags put back: neither the
    // abort flag nor a cleared dry flag may remain.
    gRunFlags = kRunDry;  // the caller's dry run
    EXPECT_FALSE(GuardedDryTest([] {
        AbortConversion();
        return true;
    }));
    EXPECT_EQ(gRunFlags, kRunDry);
    gRunFlags = 0;
    // The function runs dry even though the caller doesn't, and the flags are 0 again afterwards.
    EXPECT_TRUE(GuardedDryTest([] { return IsDryRun(); }));
    EXPECT_EQ(gRunFlags, 0u);
    // A dry test of the Cadence parser writes and asks nothing, but counts.
    Prepare(kReport);
    gUnitsScale = 0.001;  // as the header pass of a mils report leaves it
    // ConvertLines reads from gInputFile, which RunConversion would normally have opened; the test
    // opens it itself and closes it with CloseAllFiles.
    gInputFile = OpenLibraryFile(listPath, "rb");
    EXPECT_TRUE(GuardedDryTest([] {
        ConvertLines(kTypeCadence, true);
        // The counts are the same as in the real run of this report, so a dry test can judge how
        // well a parser fits a list.
        return gRecognizedCount == 10 && gUnrecognizedCount == 3;
    }));
    EXPECT_TRUE(Shown().empty());
    CloseAllFiles();
}

}  // namespace
