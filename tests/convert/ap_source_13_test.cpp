// Reports of the apertures of each Gerber file (source type 68): the header
// pass finds each file's section and number format, and the parser puts the
// RS-274X header with those apertures in front of each file, which must be
// a plain file of the report's own folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "convert/conversion_hooks.h"
#include "convert/conversion_run.h"
#include "convert/conversion_state.h"
#include "convert/file_kinds.h"
#include "convert/library_state.h"
#include "convert/parser_machinery.h"
#include "convert/parsers/ap_source_13_parser.h"
#include "convert/report_header.h"
#include "convert/source_types.h"
#include "convert/text_input.h"
#include "convert/type_guess.h"
#include "platform/core/hook.h"
#include "platform/ui/standard_ids.h"
#include "tests/convert/convert_fixture.h"

namespace {

using namespace convert;
namespace fs = std::filesystem;

// Converts aperture reports in a temporary folder and compares the Gerber files they name, byte
// for byte, with the expected result. Section builds one file's part of a report, and the
// constants below hold two such parts and the headers they should produce. Run writes the report,
// sets the conversion's global paths and type, and starts it. Its result is false even when the
// files were rewritten, since no environment comes out, so the tests judge by file contents, boxes
// shown, counts and the error file.
std::string Section(const std::string& name, const std::string& format, const std::string& body) {
    return "  PRINTING OF PARAMETERS AND APERTURES FOR GERBER FILE:\n"
           "  -----------------------------------------------------\n"
           "  FILE NAME: " +
           name + "\n" + format + body;
}

const std::string kTopFormat =
    " MODE: ABSOLUTE\nUNITS: INCH\n ZERO SUPPRESS: LEADING\n FORMAT: 2.4\n"
    " THE APERTURE DATA FOR THIS FILE - VALUES IN MILS\n";
// Four of these five apertures are recognized. D14 is the one that is not, and it must cost only
// its own line in the header, not the whole file.
const std::string kTopApertures =
    " D10 - ROUND 10\n"
    " D11 - SQUARE 20\n"
    " D12 - SPECIAL\n"
    "        IS COMPLEX APERTURE THERM\n"
    " +C,50,X0,Y0\n"
    " -L,10,X-25,Y0,X25,Y0\n"
    " D13 - OCTAGON\n"
    "        OCTAGON SIDES 40    RECTANLE EDGE 16\n"
    " D14 - OVAL 30\n";
const std::string kBottomFormat =
    " MODE: INCREMENTAL\nUNITS: MM\n ZERO SUPPRESS: TRAILING\n FORMAT: 3.3\n"
    " THE APERTURE DATA FOR THIS FILE - VALUES IN MM\n";
// Built from the strings above when the program starts, so it has to stay below them: constants in
// one file are initialized in the order they are written.
const std::string kReport = "APERTURE REPORT\n" + Section("TOP.GBR", kTopFormat, kTopApertures) +
                            Section("bottom.gbr", kBottomFormat, " D10 - ROUND 0.5\n");

// Sizes are mils turned into inches: ROUND 10 becomes 10 x 0.001 = 0.01, and the line from X-25 to
// X25 runs from -0.025 to 0.025. The octagon takes its 40 as the size of an eight-sided polygon,
// and D14 has no entry.
const std::string kTopHeader =
    "*%FSLAX24Y24*%\n%MOIN*%\n"
    "%ADD10C,0.01*%\n"
    "%ADD11R,0.02X0.02*%\n"
    "%AMTHERM*1,1,0.05,0,0*20,0,0.01,-0.025,0,0.025,0*%\n%ADD12THERM*%\n"
    "%ADD13P,0.04X8*%\n";
// Millimetres for a metric file.
const std::string kBottomHeader = "*%FSTIX33Y33*%\n%MOMM*%\n%ADD10C,0.5*%\n";
// The same body goes into both files, so any difference between the results comes from the header
// alone.
const std::string kGerber = "G54D10*\nX100Y100D03*\nM02*\n";

class ApSource13Test : public converttest::ConvertFixture {
  protected:
    bool Run(const std::string& report) {
        const std::string list = folder.Write("board.rep", report);
        gApertureListType = kTypeApSource13;
        gInputPath = list;
        gOutputPath = folder / "out.env";
        gErrorPath = folder / "board.ERR";
        return RunConversion(list, false);
    }
    std::string Read(const std::string& name) {
        return testsupport::TempFolder::Read(folder / name);
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename());
        // Directory iteration has no fixed order. Sorting is by byte, so TOP.GBR comes before the
        // lower-case names.
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::TempFolder folder;
};

TEST_F(ApSource13Test, EachGerberFileGetsTheHeaderOfItsOwnSection) {
    folder.Write("TOP.GBR", kGerber);
    folder.Write("bottom.gbr", kGerber);
    EXPECT_FALSE(Run(kReport));  // no environment is made
    EXPECT_EQ(Read("TOP.GBR"), kTopHeader + kGerber);
    EXPECT_EQ(Read("bottom.gbr"), kBottomHeader + kGerber);
    // Four from the top section (D10 to D13) and one from the bottom section; the counts run
    // across both files.
    EXPECT_EQ(gRecognizedCount, 5);
    EXPECT_EQ(gUnrecognizedCount, 1);
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0],
              "? In order to import this aperture information Kestrelite will add extended Gerber "
              "information to TOP.GBR, bottom.gbr.  Continue?");
    EXPECT_EQ(shown[1], "Extended Gerber information has been added to TOP.GBR, bottom.gbr.");
    EXPECT_EQ(shown[2].rfind("Shapes: 5 recognized, 1 unrecognized.", 0), 0u);
    EXPECT_EQ(Read("board.ERR"),
              "\r\nError number 5:\r\nSyntax error line 18.\r\n D14 - OVAL 30\r\nin " +
                  (folder / "board.rep") + ".\r\n");
    EXPECT_FALSE(fs::exists(folder / "out.env"));
    // The exact listing also proves that rewriting leaves no temporary file behind.
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"TOP.GBR", "board.ERR", "board.rep", "bottom.gbr"}));
    EXPECT_TRUE(gGerberFileSections.empty());
}

TEST_F(ApSource13Test, TheHeaderPassRecordsEverySectionWithItsSettings) {
    const std::string list = folder.Write("board.rep", kReport);
    gInputPath = list;
    gInputFile = OpenLibraryFile(list, "rb");
    // The header pass is called directly here, so the test itself opens the file and starts from
    // the default settings, and at the end it empties the global section list.
    gCurrentSettings = gDefaultSettings;
    ASSERT_TRUE(ReadReportHeader(kTypeApSource13, false, kUnitsModeReset, false));
    CloseFile(gInputFile);
    ASSERT_EQ(gGerberFileSections.size(), 2u);
    const GerberFileSection& top = gGerberFileSections[0];
    EXPECT_EQ(top.fileName, "TOP.GBR");
    EXPECT_DOUBLE_EQ(top.unitsScale, 0.001);
    // The mask keeps the three flags under test. Incremental coordinates and trailing suppression
    // show as cleared bits, which leaves only the metric flag for the bottom file.
    EXPECT_EQ(top.settings.formatFlags & 0x07, kLeadingZerosOmitted | kAbsoluteCoordinates);
    EXPECT_EQ(top.settings.integerDigits, 2);
    EXPECT_EQ(top.settings.decimalDigits, 4);
    const GerberFileSection& bottom = gGerberFileSections[1];
    EXPECT_EQ(bottom.fileName, "bottom.gbr");
    EXPECT_DOUBLE_EQ(bottom.unitsScale, 0.1);  // centimetres per millimetre
    EXPECT_EQ(bottom.settings.formatFlags & 0x07, kMetricOutput);
    EXPECT_EQ(bottom.settings.integerDigits, 3);
    gGerberFileSections.clear();
}

TEST_F(ApSource13Test, OnlyPlainFilesOfTheReportsFolderAreRewritten) {
    testsupport::TempFolder outside;
    const std::string victim = outside.Write("victim.gbr", kGerber);
    folder.Write("board.gbr", kGerber);
    fs::create_directory(folder / "sub.gbr");
    ASSERT_EQ(::symlink(victim.c_str(), (folder / "link.gbr").c_str()), 0);
    const std::string apertures =
        " THE APERTURE DATA FOR THIS FILE - VALUES IN MILS\n D10 - ROUND 10\n";
    // In turn: a path leading out of the folder, an absolute path, a directory, a symbolic link to
    // a file outside, a name with no file, and the parent folder itself.
    for (const std::string& name :
         {std::string("../victim.gbr"), victim, std::string("sub.gbr"), std::string("link.gbr"),
          std::string("missing.gbr"), std::string("..")}) {
        // Boxes from the previous name would otherwise still be first in the record, and the check
        // of shown[0] would pass on them.
        headless::GetRecord().Clear();
        // A good file first: nothing at all is touched when one name is refused.
        const std::string report =
            Section("board.gbr", "", apertures) + Section(name, "", apertures);
        EXPECT_FALSE(Run(report)) << name;
        EXPECT_EQ(Read("board.gbr"), kGerber) << name;
        EXPECT_EQ(testsupport::TempFolder::Read(victim), kGerber) << name;
        const std::vector<std::string> shown = Shown();
        ASSERT_FALSE(shown.empty()) << name;
        EXPECT_EQ(shown[0].rfind("Error number 2:\nError opening ", 0), 0u) << name;
    }
    // A name that differs only in case finds its file.
    EXPECT_EQ(ResolveGerberFileName(folder.Path(), "BOARD.GBR"), folder / "board.gbr");
    // A directory is found by name but is not a plain file, so the lookup gives an empty string.
    EXPECT_EQ(ResolveGerberFileName(folder.Path(), "sub.gbr"), "");
}

TEST_F(ApSource13Test, NoOrACancelLeavesTheFilesAsTheyWere) {
    folder.Write("TOP.GBR", kGerber);
    folder.Write("bottom.gbr", kGerber);
    AnswerNextBox(ui::IDNO);
    EXPECT_FALSE(Run(kReport));
    EXPECT_EQ(Read("TOP.GBR"), kGerber);
    EXPECT_EQ(Read("bottom.gbr"), kGerber);

    // Cancelled while the second file is copied: the first stays rewritten.
    std::string reading;
    platform::ScopedHook text(SetModifyingWindowTextHook,
                              [&](const std::string& line) { reading = line; });
    // Returning false asks for a cancel. It happens once the progress text names bottom.gbr, when
    // TOP.GBR is already finished.
    platform::ScopedHook step(StepModifyingWindowHook,
                              [&] { return reading.find("bottom.gbr") == std::string::npos; });
    EXPECT_FALSE(Run(kReport));
    EXPECT_EQ(Read("TOP.GBR"), kTopHeader + kGerber);
    EXPECT_EQ(Read("bottom.gbr"), kGerber);
    // The copy that was cut short must not remain in the folder either.
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"TOP.GBR", "board.ERR", "board.rep", "bottom.gbr"}));
    // The cancel request is global and would carry over into later tests.
    gCancelRequested = false;
}

TEST_F(ApSource13Test, TheDryRunCountsTheAperturesAndTouchesNothing) {
    // Only TOP.GBR exists. Detection still counts all five apertures and shows no box, so it does
    // not need the Gerber files the report names.
    folder.Write("TOP.GBR", kGerber);
    const std::string list = folder.Write("board.rep", kReport);
    int type = 0;
    bool fromTemplate = false;
    std::string templateName;
    ASSERT_TRUE(DetectApertureList(list, type, fromTemplate, templateName));
    EXPECT_EQ(type, kTypeApSource13);
    EXPECT_EQ(gRecognizedCount, 5);
    EXPECT_EQ(Read("TOP.GBR"), kGerber);
    EXPECT_TRUE(Shown().empty());
}

}  // namespace
