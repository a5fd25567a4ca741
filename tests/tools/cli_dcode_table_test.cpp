// The D Code Table and its operations driven by the batch driver: rows
// selected in the table's list, keys on the list, menu commands by label,
// and the dialogs they open answered in order.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/tools/cli_fixture.h"

namespace {

using tooltest::RunResult;

class CliDCodeTableTest : public tooltest::CliFixture {
  protected:
    RunResult RunShell(std::vector<std::string> args) {
        args.insert(args.begin(), tooltest::CliPath());
        RunResult r = tooltest::RunProgram(
            args, folder.Path(), 60,
            {"ASAN_OPTIONS=detect_leaks=0:exitcode=86", "XDG_CONFIG_HOME=" + folder / "config"});
        EXPECT_TRUE(r.started);
        EXPECT_FALSE(r.timedOut);
        return r;
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) {
        std::ifstream in(folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A Gerber layer defining the apertures, with one flash of each D code of flashed.
    void WriteLayer(const std::string& name, const std::string& apertures,
                    const std::vector<int>& flashed) {
        std::string text = "%FSLAX24Y24*%\n%MOIN*%\n" + apertures;
        int x = 10000;
        for (int d : flashed) {
            text += "D" + std::to_string(d) + "*\nX" + std::to_string(x) + "Y10000D03*\n";
            x += 10000;
        }
        Write(name, text + "M02*\n");
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        for (const std::string& l : lines)
            if (l == line) return true;
        return false;
    }
    static bool HasStart(const std::vector<std::string>& lines, const std::string& start) {
        for (const std::string& l : lines)
            if (l.rfind(start, 0) == 0) return true;
        return false;
    }
};

TEST_F(CliDCodeTableTest, InsertProposesTheNumberBesideTheCaretRow) {
    WriteLayer("a.gbr", "%ADD10C,0.010*%\n%ADD11C,0.011*%\n%ADD20C,0.020*%\n", {10, 11, 20});
    struct Case {
        const char* caretRow;
        const char* created;
    };
    // D10, D11, D20: the caret on D20 proposes D19, on D11 D12, on D10 the
    // lowest free number from 10 (D12).
    for (const Case& c :
         {Case{"2", "aperture D19 "}, Case{"1", "aperture D12 "}, Case{"0", "aperture D12 "}}) {
        SCOPED_TRACE(c.caretRow);
        const RunResult r = RunShell({"load", "a.gbr", "dialog", std::string("1303=") + c.caretRow,
                                      "--key", "Ins", "--press", "ok", "dialog", "--press", "ok",
                                      "menu", "none", "command", "32782", "dump"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::vector<std::string> apertures = LinesStarting(r, "aperture ");
        EXPECT_EQ(apertures.size(), 4u) << r.out;
        EXPECT_TRUE(HasStart(apertures, c.created)) << r.out;
        EXPECT_TRUE(Has(LinesStarting(r, "dialog "), "dialog 464 \"D Code\"")) << r.out;
    }
}

TEST_F(CliDCodeTableTest, DeleteStopsAtAUsedDCodeAndKeepsTheRowsBeforeIt) {
    WriteLayer("a.gbr", "%ADD10C,0.010*%\n%ADD11C,0.011*%\n%ADD12C,0.012*%\n", {11});
    const RunResult r = RunShell({"load", "a.gbr", "dialog", "1303=0,1,2", "--key", "Del",
                                  "--press", "ok", "command", "32782", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Has(LinesStarting(r, "message "), "message \"D11 is being used. Can't delete\""))
        << r.out;
    const std::vector<std::string> apertures = LinesStarting(r, "aperture ");
    EXPECT_TRUE(HasStart(apertures, "aperture D10 ")) << r.out;
    EXPECT_TRUE(HasStart(apertures, "aperture D11 ")) << r.out;
    EXPECT_FALSE(HasStart(apertures, "aperture D12 ")) << r.out;
}

TEST_F(CliDCodeTableTest, DeleteUnusedKeepsTheUsedAndTheirFlags) {
    WriteLayer("a.gbr", "%ADD10C,0.010*%\n%ADD11C,0.011*%\n%ADD12C,0.012*%\n", {11});
    const RunResult r = RunShell({"load", "a.gbr", "dialog", "1303=1", "--key", "Ctrl+D", "--press",
                                  "ok", "command", "32782", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> apertures = LinesStarting(r, "aperture ");
    EXPECT_EQ(apertures.size(), 1u) << r.out;
    EXPECT_TRUE(HasStart(apertures, "aperture D11 ")) << r.out;
    EXPECT_TRUE(Has(LinesStarting(r, "message "), "message status \"2 D Codes deleted\"")) << r.out;
}

TEST_F(CliDCodeTableTest, TranscodeMovesTheUsedDCodesIntoTheRange) {
    WriteLayer("a.gbr", "%ADD10C,0.010*%\n%ADD11C,0.011*%\n%ADD12C,0.012*%\n", {10, 12});
    const RunResult r = RunShell({"load", "a.gbr", "report", "rep.txt", "dialog", "1303=0,1,2",
                                  "--press", "Transcode...", "--press", "ok", "dialog", "--press",
                                  "ok", "command", "32782", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Has(LinesStarting(r, "dialog "), "dialog 185 \"Transcode\"")) << r.out;
    const std::vector<std::string> pads = LinesStarting(r, "pad ");
    EXPECT_EQ(pads.size(), 2u) << r.out;
    EXPECT_TRUE(Has(pads, "pad 1 D200 1000000 1000000")) << r.out;
    EXPECT_TRUE(Has(pads, "pad 1 D201 2000000 1000000")) << r.out;
    const std::vector<std::string> apertures = LinesStarting(r, "aperture ");
    EXPECT_TRUE(Has(apertures, "aperture D200 C 10000 0")) << r.out;
    EXPECT_TRUE(Has(apertures, "aperture D201 C 12000 0")) << r.out;
    EXPECT_TRUE(HasStart(apertures, "aperture D11 C 11000")) << r.out;
    const std::string report = Read("rep.txt");
    EXPECT_NE(report.find("D10   --> D200"), std::string::npos) << report;
    EXPECT_NE(report.find("D12   --> D201"), std::string::npos) << report;
}

TEST_F(CliDCodeTableTest, TranscodeIntoARangeInUseChangesNothing) {
    WriteLayer("a.gbr", "%ADD10C,0.010*%\n%ADD11C,0.011*%\n%ADD12C,0.012*%\n", {10, 12});
    const RunResult r =
        RunShell({"load", "a.gbr", "dialog", "1303=0,1,2", "--press", "Transcode...", "--press",
                  "ok", "dialog", "1461=12-20", "--press", "ok", "command", "32782", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(
        Has(LinesStarting(r, "message "), "message \"Error 47: Range 12-20 already in use\""))
        << r.out;
    const std::vector<std::string> pads = LinesStarting(r, "pad ");
    EXPECT_EQ(pads.size(), 2u) << r.out;
    EXPECT_TRUE(Has(pads, "pad 1 D10 1000000 1000000")) << r.out;
    EXPECT_TRUE(Has(pads, "pad 1 D12 2000000 1000000")) << r.out;
    EXPECT_FALSE(HasStart(LinesStarting(r, "aperture "), "aperture D20")) << r.out;
}

TEST_F(CliDCodeTableTest, SizeOperationsOnRoundApertures) {
    WriteLayer("a.gbr", "%ADD10C,0.0104*%\n%ADD11C,0.010*%\n", {10, 11});
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        const char* d10;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"round",
         {"dialog", "1303=0", "--press", "Round To Closest Mil", "--press", "ok"},
         "aperture D10 C 10000 0",
         "message \"1 D Codes rounded\""},
        {"scale area",
         {"dialog", "1303=0", "--press", "Scale Area...", "--press", "ok", "dialog", "1001=4",
          "--press", "ok"},
         "aperture D10 C 20800 0",
         "message \"1 D Codes scaled\""},
        {"scale dim",
         {"dialog", "1303=0", "--press", "Scale Dim...", "--press", "ok", "dialog", "1001=4",
          "--press", "ok"},
         "aperture D10 C 41600 0",
         "message \"1 D Codes scaled\""},
        {"swell 0",
         {"dialog", "1303=0", "--press", "Swell...", "--press", "ok", "dialog", "1001=0", "--press",
          "ok"},
         "aperture D10 C 10400 0",
         "message \"Error 19: Null operation\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"load", "a.gbr"};
        args.insert(args.end(), c.steps.begin(), c.steps.end());
        args.insert(args.end(), {"command", "32782", "dump"});
        const RunResult r = RunShell(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::vector<std::string> apertures = LinesStarting(r, "aperture ");
        EXPECT_TRUE(Has(apertures, c.d10)) << r.out;
        // The other D code was not selected and keeps its size.
        EXPECT_TRUE(Has(apertures, "aperture D11 C 10000 0")) << r.out;
        EXPECT_TRUE(Has(LinesStarting(r, "message "), c.message)) << r.out;
    }
}

TEST_F(CliDCodeTableTest, ShapeLetterKeysChangeEverySelectedRow) {
    WriteLayer("a.gbr", "%ADD10C,0.010*%\n%ADD11C,0.020*%\n%ADD12R,0.030X0.010*%\n", {10});
    // R makes all three rectangles (size Y from size X where it was 0) and
    // opens the rectangle dimensions over them, cancelled here.
    const RunResult r = RunShell({"load", "a.gbr", "dialog", "1303=0,1,2", "--key", "R", "--press",
                                  "ok", "command", "32782", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> apertures = LinesStarting(r, "aperture ");
    EXPECT_TRUE(Has(apertures, "aperture D10 R 10000 10000")) << r.out;
    EXPECT_TRUE(Has(apertures, "aperture D11 R 20000 20000")) << r.out;
    EXPECT_TRUE(Has(apertures, "aperture D12 R 30000 10000")) << r.out;
    EXPECT_TRUE(Has(LinesStarting(r, "dialog "), "dialog 449 \"Rectangle Dimensions\"")) << r.out;
}

TEST_F(CliDCodeTableTest, DimensionsRefuseMixedShapeTypes) {
    WriteLayer("a.gbr", "%ADD10C,0.010*%\n%ADD11R,0.020X0.010*%\n", {10});
    const RunResult r = RunShell({"load", "a.gbr", "dialog", "1303=0,1", "--press", "Dimensions...",
                                  "--press", "ok", "command", "32782", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(
        Has(LinesStarting(r, "message "), "message \"All selected D Codes must be of same type\""))
        << r.out;
}

TEST_F(CliDCodeTableTest, TranscodeAscendingRenumbersToolsByDiameter) {
    Write("d.drl",
          "M48\nINCH\nT3C0.020\nT7C0.010\n%\nT3\nX010000Y010000\nT7\nX020000Y010000\n"
          "X030000Y010000\nM30\n");
    const RunResult r =
        RunShell({"load", "d.drl", "--kind", "drill", "dialog", "--press", "Transcode Ascending",
                  "--press", "ok", "dialog", "--press", "Transcode Ascending", "--press", "ok",
                  "command", "32783", "command", "32783", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> messages = LinesStarting(r, "message ");
    EXPECT_TRUE(Has(messages, "message \"2 tools transcoded\"")) << r.out;
    EXPECT_TRUE(Has(messages, "message \"Nothing transcoded\"")) << r.out;
    const std::vector<std::string> tools = LinesStarting(r, "tool ");
    EXPECT_TRUE(HasStart(tools, "tool T1 10000 ")) << r.out;
    EXPECT_TRUE(HasStart(tools, "tool T2 20000 ")) << r.out;
}

TEST_F(CliDCodeTableTest, ReplaceWithPrimitivesUnbuildsEveryFlashAndUndoBringsThemBack) {
    // A 20 mil circle and a 100 x 20 mil square-ended line, flashed twice.
    WriteLayer("a.gbr", "%AMCUST*\n1,1,0.020,0,0*\n20,1,0.020,-0.05,0,0.05,0,0*\n%\n%ADD10CUST*%\n",
               {10, 10});
    const RunResult r =
        RunShell({"load", "a.gbr", "dialog", "1303=0", "--press", "Replace With Primitives",
                  "--press", "ok", "command", "32782", "dump", "undo", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Has(LinesStarting(r, "message "), "message \"2 new D Code(s) created\"")) << r.out;
    // The first dump: a round pad and a square trace of 80 mils at each flash.
    const std::vector<std::string> pads = LinesStarting(r, "pad ");
    const std::vector<std::string> traces = LinesStarting(r, "trace ");
    const std::vector<std::string> apertures = LinesStarting(r, "aperture ");
    EXPECT_TRUE(Has(apertures, "aperture D500 C 20000 0")) << r.out;
    EXPECT_TRUE(Has(apertures, "aperture D501 S 20000 0")) << r.out;
    EXPECT_TRUE(Has(pads, "pad 1 D500 1000000 1000000")) << r.out;
    EXPECT_TRUE(Has(pads, "pad 1 D500 2000000 1000000")) << r.out;
    EXPECT_TRUE(Has(traces, "trace 1 D501 960000 1000000 1040000 1000000")) << r.out;
    EXPECT_TRUE(Has(traces, "trace 1 D501 1960000 1000000 2040000 1000000")) << r.out;
    // After the undo the two flashes of the custom aperture are back, alone.
    EXPECT_TRUE(Has(pads, "pad 1 D10 1000000 1000000 sel")) << r.out;
    EXPECT_TRUE(Has(pads, "pad 1 D10 2000000 1000000 sel")) << r.out;
    EXPECT_EQ(pads.size(), 4u) << r.out;
    EXPECT_EQ(traces.size(), 2u) << r.out;
}

TEST_F(CliDCodeTableTest, TranscodeIsOneUndoStep) {
    WriteLayer("a.gbr", "%ADD10C,0.010*%\n%ADD11C,0.011*%\n%ADD12C,0.012*%\n", {10, 12});
    const RunResult r =
        RunShell({"load", "a.gbr", "dialog", "1303=0,1,2", "--press", "Transcode...", "--press",
                  "ok", "dialog", "--press", "ok", "command", "32782", "undo", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The elements come back on their D codes (selected, as undo leaves them).
    const std::vector<std::string> pads = LinesStarting(r, "pad ");
    EXPECT_EQ(pads.size(), 2u) << r.out;
    EXPECT_TRUE(Has(pads, "pad 1 D10 1000000 1000000 sel")) << r.out;
    EXPECT_TRUE(Has(pads, "pad 1 D12 2000000 1000000 sel")) << r.out;
}

TEST_F(CliDCodeTableTest, UndoingUniqueShapesPutsTheFlashesBackOnTheirOwnDCode) {
    WriteLayer("a.gbr", "%ADD10C,0.010*%\n%ADD11C,0.010*%\n%ADD12C,0.020*%\n", {10, 11, 12});
    const RunResult r =
        RunShell({"load", "a.gbr", "dialog", "1303=0", "--press", "Unique Shapes...", "--press",
                  "ok", "dialog", "--press", "ok", "command", "32782", "dump", "undo", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> apertures = LinesStarting(r, "aperture ");
    const std::vector<std::string> pads = LinesStarting(r, "pad ");
    // Merged: D11's flash is on D10 and D11 is gone.
    ASSERT_EQ(apertures.size(), 5u) << r.out;
    EXPECT_EQ(apertures[0], "aperture D10 C 10000 0");
    EXPECT_EQ(apertures[1], "aperture D12 C 20000 0");
    EXPECT_TRUE(Has(pads, "pad 1 D10 2000000 1000000")) << r.out;
    // After the undo D11 is back with its shape and its flash, and no flash
    // names a D code that does not exist.
    EXPECT_EQ(apertures[2], "aperture D10 C 10000 0");
    EXPECT_EQ(apertures[3], "aperture D11 C 10000 0");
    EXPECT_EQ(apertures[4], "aperture D12 C 20000 0");
    EXPECT_TRUE(Has(pads, "pad 1 D11 2000000 1000000 sel")) << r.out;
    for (const std::string& pad : pads) EXPECT_EQ(pad.find(" D0 "), std::string::npos) << pad;
}

// A layer with a 20 mil round flash at (1, 1) inch, a 40 x 20 mil rectangle
// at (1.2, 1) and an unused custom aperture D12 of two 10 mil circles.
constexpr const char* kBuildLayer =
    "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.020*%\n%ADD11R,0.040X0.020*%\n"
    "%AMCUST*\n1,1,0.010,0,0*\n1,1,0.010,0.02,0*\n%\n%ADD12CUST*%\n"
    "D10*\nX10000Y10000D03*\nD11*\nX12000Y10000D03*\nM02*\n";

TEST_F(CliDCodeTableTest, BuildShapeMakesTheCustomApertureOfTheFramedElementsInOneUndoStep) {
    Write("b.gbr", kBuildLayer);
    // D12's row: Dimensions opens the Custom Aperture dialog; Build Shape,
    // centred on the data, then OK in both dialogs.
    const RunResult r = RunShell({"load",          "b.gbr",   "dialog", "1303=2", "--press",
                                  "Dimensions...", "--press", "ok",     "dialog", "--press",
                                  "1454",          "--press", "ok",     "answer", "yes",
                                  "command",       "32782",   "dump",   "undo",   "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> messages = LinesStarting(r, "message ");
    EXPECT_TRUE(Has(messages, "message \"Autocenter?\"")) << r.out;
    EXPECT_TRUE(Has(messages, "message \"Shape primitives: Paint=2 Scratch=0\"")) << r.out;
    const std::vector<std::string> apertures = LinesStarting(r, "aperture ");
    ASSERT_EQ(apertures.size(), 6u) << r.out;
    // Centred on the data (x 0.99 to 1.22, y 0.99 to 1.01): 0.23 by 0.02 inch.
    EXPECT_EQ(apertures[2], "aperture D12 M 230000 20000");
    // The undo gives D12 its two circles back.
    EXPECT_EQ(apertures[5], "aperture D12 M 50000 10000");
    // The elements themselves stay where they were.
    EXPECT_EQ(LinesStarting(r, "pad ").size(), 4u) << r.out;
}

TEST_F(CliDCodeTableTest, BuildShapeRefusals) {
    Write("b.gbr", kBuildLayer);
    Write("e.gbr",
          "%FSLAX24Y24*%\n%MOIN*%\n%AMCUST*\n1,1,0.010,0,0*\n1,1,0.010,0.02,0*\n%\n"
          "%ADD12CUST*%\nM02*\n");
    Write("d12.gbr",
          "%FSLAX24Y24*%\n%MOIN*%\n%AMCUST*\n1,1,0.010,0,0*\n1,1,0.010,0.02,0*\n%\n"
          "%ADD12CUST*%\nD12*\nX10000Y10000D03*\nM02*\n");
    struct Case {
        const char* file;
        const char* row;
        const char* message;
    };
    // Nothing inside the frame; the D code's own flashes inside it.
    for (const Case& c :
         {Case{"e.gbr", "1303=1", "message \"Error 21: Nothing selected by frame\""},
          Case{"d12.gbr", "1303=1", "message \"Error 82: "}}) {
        SCOPED_TRACE(c.file);
        const RunResult r = RunShell({"load", c.file, "dialog", c.row, "--press", "Dimensions...",
                                      "--press", "ok", "dialog", "--press", "1454", "--press", "ok",
                                      "answer", "no", "command", "32782", "dump"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(HasStart(LinesStarting(r, "message "), c.message)) << r.out;
        EXPECT_TRUE(Has(LinesStarting(r, "aperture "), "aperture D12 M 50000 10000")) << r.out;
    }
}

// D12: a custom aperture of a circle, a square-ended line, a rectangle, a
// round-ended line (the program's own tagged form), a triangle and a clear
// circle; D13: a small custom aperture of two circles. One flash of each.
constexpr const char* kCustomLayer =
    "%FSLAX24Y24*%\n%MOIN*%\n%AMBIG*\n1,1,0.020,0,0*\n20,1,0.010,-0.05,0,0.05,0,0*\n"
    "21,1,0.04,0.02,0,0.03,0*\n0---QVXenv:120,1,0.01,0.0,0.05,0.04,0.05,0*\n"
    "1,1,0.01,0.0,0.05*\n1,1,0.01,0.04,0.05*\n20,1,0.01,0.0,0.05,0.04,0.05,0*\n"
    "4,1,3,0,0,0.02,0,0,0.02,0,0,0*\n1,0,0.005,0,0*\n%\n"
    "%AMSMALL*\n1,1,0.010,0,0*\n1,1,0.010,0.02,0*\n%\n%ADD12BIG*%\n%ADD13SMALL*%\n"
    "D12*\nX10000Y10000D03*\nD13*\nX20000Y10000D03*\nM02*\n";

// The text of the macro of the D code in a written RS-274X file, from its
// first primitive to its end.
std::string MacroBody(const std::string& gerber, int dcode) {
    const std::string start = "%AMD" + std::to_string(dcode) + "*";
    const std::size_t at = gerber.find(start);
    if (at == std::string::npos) return std::string();
    const std::size_t end = gerber.find('%', at + 1);
    return gerber.substr(at + start.size(), end - at - start.size());
}

TEST_F(CliDCodeTableTest, ExportToFileWritesWhatImportFromFileReadsBack) {
    Write("x.gbr", kCustomLayer);
    const std::string file = folder / "big.mac";
    // D12 exported; D13 named after the file and imported from it; both
    // apertures then written out.
    const RunResult r = RunShell({"load",         "x.gbr",
                                  "dialog",       "1303=1",
                                  "--press",      "Export To File",
                                  "--press",      "ok",
                                  "file",         file,
                                  "command",      "32782",
                                  "dialog",       "1303=2",
                                  "--press",      "Dimensions...",
                                  "--press",      "ok",
                                  "dialog",       "1451=big.mac",
                                  "--press",      "ok",
                                  "command",      "32782",
                                  "dialog",       "1303=2",
                                  "--press",      "Import From File",
                                  "--press",      "ok",
                                  "command",      "32782",
                                  "write-gerber", "out.gbr",
                                  "--extended",   "dump",
                                  "undo",         "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> messages = LinesStarting(r, "message ");
    EXPECT_TRUE(Has(messages, "message status \"D12 written to '" + file + "'\"")) << r.out;
    EXPECT_TRUE(HasStart(messages, "message status \"D13 loaded from file '" + file)) << r.out;
    // The file opens with the unit statement that the reader takes the unit from.
    const std::string written = Read("big.mac");
    EXPECT_EQ(written.rfind("%MOIN*%", 0), 0u) << written;
    const std::string out = Read("out.gbr");
    const std::string d12 = MacroBody(out, 12);
    ASSERT_FALSE(d12.empty()) << out;
    EXPECT_EQ(MacroBody(out, 13), d12) << out;
    // The round-ended line came back as one (its tagged form) and the clear circle as clear.
    EXPECT_NE(d12.find("0---QVXenv:120,1,0.01,0.0,0.05,0.04,0.05,0"), std::string::npos) << d12;
    EXPECT_NE(d12.find("1,0,0.005,0.0,0.0"), std::string::npos) << d12;
    const std::vector<std::string> apertures = LinesStarting(r, "aperture ");
    ASSERT_EQ(apertures.size(), 6u) << r.out;
    EXPECT_EQ(apertures[1].substr(0, 15), "aperture D12 M ");
    EXPECT_EQ(apertures[2].substr(15), apertures[1].substr(15));
}

TEST_F(CliDCodeTableTest, ExportToFileNamesTheFileInTheApertureAsOneUndoStep) {
    Write("x.gbr", kCustomLayer);
    const std::string file = folder / "small.mac";
    // The export names the file in D13's header: a later Import From File
    // with nothing typed reads it; after an undo of the export D13 has its
    // old name again, and the import finds no file.
    const std::vector<std::string> exportD13 = {
        "load",    "x.gbr", "dialog", "1303=2", "--press", "Export To File",
        "--press", "ok",    "file",   file,     "command", "32782"};
    const std::vector<std::string> importD13 = {"dialog",           "1303=2",  "--press",
                                                "Import From File", "--press", "ok",
                                                "command",          "32782",   "dump"};
    std::vector<std::string> steps = exportD13;
    steps.insert(steps.end(), importD13.begin(), importD13.end());
    const RunResult named = RunShell(steps);
    EXPECT_EQ(named.exitCode, 0) << named.err;
    EXPECT_TRUE(HasStart(LinesStarting(named, "message "),
                         "message status \"D13 loaded from file '" + file))
        << named.out;
    steps = exportD13;
    steps.push_back("undo");
    steps.insert(steps.end(), importD13.begin(), importD13.end());
    const RunResult undone = RunShell(steps);
    EXPECT_EQ(undone.exitCode, 0) << undone.err;
    EXPECT_FALSE(HasStart(LinesStarting(undone, "message "), "message status \"D13 loaded"))
        << undone.out;
}

TEST_F(CliDCodeTableTest, ReplaceWithSubfiguresPutsTheFiguresElementsAtEveryFlash) {
    Write("x.gbr", kCustomLayer);
    // The figure: two 10 mil circles 50 mils apart and a square-ended line above them.
    Write("fig.mac",
          "%MOIN*%\n%AMFIG*\n1,1,0.010,0,0*\n1,1,0.010,0.05,0*\n"
          "20,1,0.010,0,0.05,0.1,0.05,0*\n%\n");
    // D13 made a Subfigure aperture naming fig.mac; then D12 (a custom aperture
    // of another kind, left alone) and D13 replaced; then undone.
    const RunResult r = RunShell({"load",
                                  "x.gbr",
                                  "dialog",
                                  "1303=2",
                                  "--press",
                                  "Dimensions...",
                                  "--press",
                                  "ok",
                                  "dialog",
                                  "1451=fig.mac",
                                  "1453=Subfigure",
                                  "--press",
                                  "ok",
                                  "command",
                                  "32782",
                                  "dialog",
                                  "1303=1,2",
                                  "--press",
                                  "Replace With Subfigures",
                                  "--press",
                                  "ok",
                                  "command",
                                  "32782",
                                  "dump",
                                  "undo",
                                  "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(
        Has(LinesStarting(r, "message "), "message \"Replaced:\\x0A\\x0AD13: 1\\x0AD12: 0\""))
        << r.out;
    const std::vector<std::string> pads = LinesStarting(r, "pad ");
    const std::vector<std::string> traces = LinesStarting(r, "trace ");
    // D13's flash at (2, 1) inch became the figure's elements there, on new D codes.
    EXPECT_TRUE(Has(pads, "pad 1 D500 2000000 1000000")) << r.out;
    EXPECT_TRUE(Has(pads, "pad 1 D500 2050000 1000000")) << r.out;
    EXPECT_TRUE(Has(traces, "trace 1 D501 2005000 1050000 2095000 1050000")) << r.out;
    EXPECT_TRUE(Has(pads, "pad 1 D12 1000000 1000000")) << r.out;
    // The undo brings the flash back and takes the figure's elements away.
    EXPECT_TRUE(Has(pads, "pad 1 D13 2000000 1000000 sel")) << r.out;
    EXPECT_EQ(pads.size(), 5u) << r.out;
    EXPECT_EQ(traces.size(), 1u) << r.out;
}

TEST_F(CliDCodeTableTest, ASubfigureApertureIsNotBuiltFromTheFrame) {
    Write("x.gbr", kCustomLayer);
    const RunResult r = RunShell({"load",    "x.gbr",          "dialog",  "1303=2",
                                  "--press", "Dimensions...",  "--press", "ok",
                                  "dialog",  "1453=Subfigure", "--press", "ok",
                                  "command", "32782",          "dialog",  "1303=2",
                                  "--press", "Dimensions...",  "--press", "ok",
                                  "dialog",  "--press",        "1454",    "--press",
                                  "cancel",  "command",        "32782",   "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(
        Has(LinesStarting(r, "message "), "message \"Cannot build for a 'Subfigure' type\""))
        << r.out;
    EXPECT_TRUE(Has(LinesStarting(r, "aperture "), "aperture D13 M 50000 10000")) << r.out;
}

TEST_F(CliDCodeTableTest, TranscodeAscendingMovesEachToolsTypeWithItsHoles) {
    Write("d.drl",
          "M48\nINCH\nT3C0.020\nT7C0.010\n%\nT3\nX010000Y010000\nT7\nX020000Y010000\nM30\n");
    // T7 made non-plated first (its row is row 6), then the renumbering.
    const RunResult r =
        RunShell({"load", "d.drl", "--kind", "drill", "dialog", "--dblclk", "1471=6", "--press",
                  "Transcode Ascending", "--press", "ok", "dialog", "1481=Non-plated", "--press",
                  "ok", "command", "32783", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Has(LinesStarting(r, "dialog "), "dialog 316 \"Tool Settings (T7)\"")) << r.out;
    const std::vector<std::string> tools = LinesStarting(r, "tool ");
    // The 10 mil holes of old T7 are T1 and still non-plated; old T3 is T2, plated.
    EXPECT_TRUE(Has(tools, "tool T1 10000 1")) << r.out;
    EXPECT_TRUE(Has(tools, "tool T2 20000 0")) << r.out;
}

}  // namespace
