// load --kind auto: the reader chosen by the file's content through the
// conversion library's FileType, and by the extension without the library or
// when the library names no kind a reader reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/cli_fixture.h"

namespace {

// One tool and two holes: the last test counts on exactly these, looking for tool T1 and two pads
// in the dump.
const char* const kExcellon = "M48\nINCH\nT1C0.035\n%\nT1\nX01000Y02000\nX03000Y02000\nM30\n";
const char* const kWessel = "M1X1000Y2000\nM1X3000Y2000\n";
const char* const kSiebMeyer = "X1.5Y2.5T1\nX2.5Y2.5T1\n";
const char* const kGerber =
    "G04 basic*\n%ADD10C,0.010*%\nG54D10*\nX1000Y2000D02*\nX3000Y2000D01*\nM02*\n";
const char* const kExtendedGerber =
    "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.010*%\nD10*\nX1000Y2000D03*\nM02*\n";
// Metric data with decimal points and a negative Y. The library is expected to name no kind for
// it, so the .drl extension has to pick the drill reader.
const char* const kDecimalExcellon = "M48\nMETRIC\nT1C0.800\n%\nG90\nT1\nX10.5Y-8.9\nM30\n";

class AutoKindTest : public tooltest::CliFixture {
  protected:
    // The reader line the load step printed for the file.
    std::string ChosenReader(const std::string& name, const char* bytes, bool library) {
        const std::string path = folder.Write(name, bytes);
        std::vector<std::string> args;
        // Without this option the program looks for the library itself, so the results expected
        // with the library need one it can load.
        if (!library) args = {"--kestrelite", "none"};
        for (const char* a : {"load", "--kind", "auto"}) args.push_back(a);
        args.push_back(path);
        const tooltest::RunResult r = Run(args);
        const std::string prefix = "load: " + path + ": ";
        std::size_t at = r.err.find(prefix);
        // The text returned matches no expected reader, so the caller's comparison fails and
        // prints what the program wrote.
        if (at == std::string::npos) return "no reader line in: " + r.err;
        at += prefix.size();
        // Keeps the rest of the line: "load: <path>: hpgl reader (HPGL)" gives "hpgl reader
        // (HPGL)". If no newline follows, the count is huge and substr stops at the end of the
        // string.
        return r.err.substr(at, r.err.find('\n', at) - at);
    }
};

TEST_F(AutoKindTest, TheContentChoosesTheReaderWhenTheLibraryIsThere) {
    struct Case {
        const char* name;
        const char* bytes;
        const char* withLibrary;
        const char* withoutLibrary;
    };
    // In all but the last two rows the extension points to a different reader than the content, so
    // a wrong basis for the choice shows up as a wrong reader.
    const Case cases[] = {
        {"drill.cnc", kExcellon, "drill reader (NC-Excellon)", "gerber reader (by extension)"},
        {"route.rou", kExcellon, "drill reader (NC-Excellon)", "gerber reader (by extension)"},
        {"holes.fdr", kSiebMeyer, "drill reader (NC-Sieb & Meyer)", "gerber reader (by extension)"},
        {"tape.tap", kExcellon, "drill reader (NC-Excellon)", "gerber reader (by extension)"},
        {"DRILL", kWessel, "drill reader (NC-Wessel)", "gerber reader (by extension)"},
        {"top.drd", kGerber, "gerber reader (GERBER)", "drill reader (by extension)"},
        {"bottom.txt", kExtendedGerber, "gerber reader (EXT. GERBER)",
         "drill reader (by extension)"},
        {"outline.xln", kGerber, "gerber reader (GERBER)", "drill reader (by extension)"},
        // The library names no kind: the extension decides.
        {"kicad.drl", kDecimalExcellon, "drill reader (by extension)",
         "drill reader (by extension)"},
        {"plot.plt", "IN;SP1;PU0,0;PD100,0;\n", "hpgl reader (HPGL)", "hpgl reader (by extension)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChosenReader(c.name, c.bytes, true), c.withLibrary) << c.name;
        EXPECT_EQ(ChosenReader(c.name, c.bytes, false), c.withoutLibrary) << c.name;
    }
}

TEST_F(AutoKindTest, ALibraryThatCannotBeLoadedLeavesTheChoiceToTheExtension) {
    const std::string path = folder.Write("drill.cnc", kExcellon);
    const std::string notALibrary = folder.Write("broken.so", "not a shared library");
    // One path has no file behind it, the other a file that is plain text. The drill content under
    // a .cnc name must give the gerber reader both times, which shows the content played no part.
    for (const std::string& library : {folder / "missing.so", notALibrary}) {
        const tooltest::RunResult r =
            Run({"--kestrelite", library, "load", "--kind", "auto", path});
        EXPECT_NE(r.err.find("load: " + path + ": gerber reader (by extension)"), std::string::npos)
            << r.err;
    }
}

// By extension .cnc goes to the gerber reader, so drill data in the dump proves that the choice by
// content also decided how the file was read. This run needs the library too.
TEST_F(AutoKindTest, ADrillFileFoundByContentIsReadAsDrillData) {
    const std::string path = folder.Write("board.cnc", kExcellon);
    const tooltest::RunResult r = Run({"load", "--kind", "auto", path, "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(LinesStarting(r, "tool T1").empty()) << r.out;
    EXPECT_EQ(LinesStarting(r, "pad 1").size(), 2u) << r.out;
}

}  // namespace
