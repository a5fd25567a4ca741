// Import and export driven through the batch driver: options chosen on a
// sheet behind a chooser's Options button, the environment-file version,
// an environment file opened as a document, drops and imports past layer 99,
// a job merged at an offset, aperture reports converted through the library
// from File > Import > Apertures, and the program run with no conversion
// library.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/tools/cli_fixture.h"

namespace {

using tooltest::RunResult;

// The format gives two whole and four decimal digits, so X1000 Y1000 is a flash at 0.1, 0.1 inch.
const char* const kPad = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.050*%\nD10*\nX1000Y1000D03*\nM02*\n";
// A single tool of 0.030 inch and a single hole, enough to make the reader announce which drill
// format it uses.
const char* const kDrill = "M48\nINCH\nT1C0.030\n%\nT1\nX01000Y01000\nM30\n";

// A Cadence aperture report in mils, and an RS-274-D layer that flashes its D11.
const char* const kCadenceReport = "INPUT-UNITS MILS\nCIR 50 D10\nSQU 60 D11\nREC 80 40 D12\n";
// It holds no units, format or aperture definitions, so the shape of D11 has to come from
// elsewhere: from the imported report, or from what the reader puts in its place.
const char* const kPadD11 = "D11*\nX01000Y01000D03*\nM02*\n";

// The helpers look at what a run leaves in the temporary folder: Files tells which files remain,
// Bytes what a binary one holds.
class CliImportExportTest : public tooltest::CliFixture {
  protected:
    // The regular files below the folder, relative to it and sorted, but for
    // the settings the runs keep in config/.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        const std::filesystem::path root = folder.Path();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            // The path is made relative first, so the test for the config/ prefix applies at the
            // start of the name and does not depend on where the temporary folder lies.
            const std::string name = std::filesystem::relative(entry.path(), root).string();
            if (entry.is_regular_file() && name.rfind("config/", 0) != 0) names.push_back(name);
        }
        // Directory iteration has no defined order; sorting lets tests compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The bytes are unsigned so that values above 127 compare as positive numbers. A file that
    // cannot be opened gives an empty vector, which the caller's size check catches.
    std::vector<unsigned char> Bytes(const std::string& name) {
        std::ifstream in(folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(CliImportExportTest, ADrillImportRunsWithTheOptionsChosenBehindItsOptionsButton) {
    folder.Write("holes.drl", kDrill);
    // Sieb + Meyer and first new D code 20 on the Drill Options sheet.
    const RunResult r =
        RunShell({"dialog", "1852=1", "1866=20", "--press", "ok", "file", "holes.drl", "--press",
                  "1123", "command", "32772", "options", "o.cfg", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Comparing the whole list also proves that the sheet opened once and that no other sheet did.
    EXPECT_EQ(LinesStarting(r, "message sheet "),
              std::vector<std::string>{"message sheet \"Drill Options\""});
    EXPECT_EQ(LinesStarting(r, "message status \"Reading"),
              std::vector<std::string>{"message status \"Reading Sieb & Meyer drill file '" +
                                       folder / "holes.drl" + "'...\""});
    const std::vector<unsigned char> record = Bytes("o.cfg");
    // An assertion, because the fixed offsets below may only be read once the record is known to
    // be long enough.
    ASSERT_EQ(record.size(), 432u);
    // The record holds 2 although control 1852 was set to 1, so the stored number is not the
    // control's own value.
    EXPECT_EQ(record[116], 2);   // drill dialect
    EXPECT_EQ(record[124], 20);  // first new NC-tool D code
}

TEST_F(CliImportExportTest, ExportAperturesWritesTheVersionChosenWithOptions) {
    folder.Write("pad.gbr", kPad);
    // The first file answer goes to the Gerber import (32869). The dialog answer and the second
    // file answer go to the export (32778), whose chooser opens the options through button 1123.
    const RunResult r =
        RunShell({"file", "pad.gbr", "command", "32869", "dialog", "1030=3", "--press", "ok",
                  "file", "out.env", "--press", "1123", "command", "32778", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(LinesStarting(r, "message file-save"),
              std::vector<std::string>{"message file-save \"Export Quorvin .env File\" -> chosen"});
    std::ifstream in(folder / "out.env");
    std::string first;
    ASSERT_TRUE(std::getline(in, first)) << r.out;
    // The digit after the bracket is the 3 chosen in control 1030.
    EXPECT_EQ(first.substr(0, 3), "[<3");
}

TEST_F(CliImportExportTest, AnEnvironmentFileOpenedAsADocumentIsNamedAsAJob) {
    folder.Write("pad.gbr", kPad);
    // This run only makes board.env for the next one. Each run is a program of its own, so the
    // folder is all that they share, and a failure here would make the second run meaningless.
    ASSERT_EQ(
        RunShell({"file", "pad.gbr", "command", "32869", "file", "board.env", "command", "32778"})
            .exitCode,
        0);
    const RunResult r = RunShell({"open", "board.env", "state"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Named after the job source, with the extension of a job file.
    const std::vector<std::string> document = LinesStarting(r, "state document ");
    ASSERT_EQ(document.size(), 1u) << r.out;
    // Only the start of the line is compared: the quoted path must be that of pad.gbr with its
    // extension changed, not that of board.env, which was opened.
    EXPECT_EQ(document[0].rfind("state document \"" + folder / "pad.bin" + "\"", 0), 0u)
        << document[0];
}

TEST_F(CliImportExportTest, DroppedFilesStopAtLayer99) {
    folder.Write("pad.gbr", kPad);
    // Counting up from 98, the files would need layers 98, 99 and 100. The first two are kept and
    // the third is refused with a single error.
    const RunResult r = RunShell({"drop", "98", "pad.gbr", "pad.gbr", "pad.gbr", "dump"});
    EXPECT_EQ(LinesStarting(r, "layer "),
              (std::vector<std::string>{
                  "layer 98 name \"pad.gbr\" color 12 flags 0x01 board 98 type SIG",
                  "layer 99 name \"pad.gbr\" color 9 flags 0x01 board 99 type SIG"}));
    EXPECT_EQ(LinesStarting(r, "message \"Error"),
              std::vector<std::string>{"message \"Error 10: Layer higher than 99\""});
}

TEST_F(CliImportExportTest, WithoutTheLibraryOnlyTheConversionSaysSo) {
    folder.Write("pad.gbr", kPad);
    // The path lies inside the test's own folder, where nothing was written under that name, so
    // loading fails whatever is installed on the machine.
    const std::string missing = folder / "none/libkestrelite.so";
    // Three commands run in turn: the aperture import (32773), which needs the library, then About
    // (57664) with its More... button, then a Gerber import (32869). The last two must work after
    // the first has failed.
    const RunResult r = RunShell({"--kestrelite", missing, "command", "32773", "dialog", "--press",
                                  "More...", "--press", "ok", "command", "57664", "file", "pad.gbr",
                                  "command", "32869", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> said =
        LinesStarting(r, "message \"The aperture conversion library could not be loaded: ");
    // Exactly one line, so neither About nor the Gerber import repeats the complaint. The path it
    // names is checked next, which shows that the --kestrelite argument was used.
    ASSERT_EQ(said.size(), 1u) << r.out;
    EXPECT_NE(said[0].find(missing), std::string::npos) << said[0];
    // About lists no component; the Gerber import works.
    EXPECT_EQ(LinesStarting(r, "message \"Components:"),
              std::vector<std::string>{"message \"Components:\\x0A\\x0A \""});
    // The layer's record proves that the import went through after the failed conversion.
    EXPECT_EQ(LinesStarting(r, "layer 1 ").size(), 1u) << r.out;
}

TEST_F(CliImportExportTest, WithTheLibraryAboutListsItsFileAndVersion) {
    // No --kestrelite argument is given, so the driver finds the library by itself.
    const RunResult r =
        RunShell({"dialog", "--press", "More...", "--press", "ok", "command", "57664", "dump"});
    const std::vector<std::string> listed = LinesStarting(r, "message \"Components:");
    ASSERT_EQ(listed.size(), 1u) << r.out;
    // Only the file name with its leading slash and the dot before the version suffix are matched,
    // so the test does not depend on the folder or on the full suffix.
    EXPECT_NE(listed[0].find("/libkestrelite.so."), std::string::npos) << listed[0];
    EXPECT_NE(listed[0].find(".......Version:1.0\\x0A"), std::string::npos) << listed[0];
}

TEST_F(CliImportExportTest, ImportAperturesFromTheMenuConvertsAReportThroughTheLibrarysDialog) {
    // The report sits in a subfolder, which Files also walks, so a file left beside the report
    // would be noticed as well as one left beside the layer.
    folder.Write("reports/board.rep", kCadenceReport);
    folder.Write("top.gbr", kPadD11);
    struct Case {
        const char* what;
        std::vector<std::string> answer;  // the library's Import Aperture Files dialog
    };
    const std::string report = folder / "reports/board.rep";
    // In the library's dialog, 1152 takes the report's path and 1000 its type. The second case
    // leaves the type unset and presses 1001 instead; both must give the same result.
    const Case cases[] = {
        {"type named", {"dialog", "1152=" + report, "1000=Cadence", "--press", "ok"}},
        // Guess Type picks the type from the file before Open.
        {"type guessed", {"dialog", "1152=" + report, "--press", "1001", "--press", "ok"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The layer is loaded first, so the import has to change an aperture already used by a
        // flash. The answers come next and the command that asks for them last.
        std::vector<std::string> steps = {"load", "top.gbr"};
        steps.insert(steps.end(), c.answer.begin(), c.answer.end());
        steps.insert(steps.end(), {"command", "32773", "dump"});
        const RunResult r = RunShell(steps);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // One dialog in the whole run: the report states its units, so the library has nothing
        // further to ask.
        EXPECT_EQ(LinesStarting(r, "dialog "),
                  std::vector<std::string>{"dialog 10129 \"Import Aperture Files\""});
        // The dump counts millionths of an inch, so 50 mils become 50000. The rectangle of 80 by
        // 40 mils carries both sizes; the circle and the square leave the second at 0.
        EXPECT_EQ(LinesStarting(r, "aperture "),
                  (std::vector<std::string>{"aperture D10 C 50000 0", "aperture D11 S 60000 0",
                                            "aperture D12 R 80000 40000"}))
            << r.out;
        // The layer's flash takes the report's square.
        EXPECT_EQ(LinesStarting(r, "pad "), std::vector<std::string>{"pad 1 D11 1000000 1000000"});
        EXPECT_EQ(LinesStarting(r, "message status \"Apertures"),
                  std::vector<std::string>{"message status \"Apertures imported\""});
        // The environment file the library wrote was read and deleted.
        EXPECT_EQ(Files(), (std::vector<std::string>{"reports/board.rep", "top.gbr"}));
    }
}

TEST_F(CliImportExportTest, ACancelledOrFailedApertureImportLeavesTheJobAndNoFile) {
    // The text has neither units nor an aperture line, which makes the library ask for the units
    // and then find nothing to convert.
    folder.Write("reports/bad.rep", "nothing of a report here\n");
    folder.Write("top.gbr", kPadD11);
    const std::string bad = folder / "reports/bad.rep";
    struct Case {
        const char* what;
        std::vector<std::string> answers;
    };
    // The cases stop the import at three successive points: in the first dialog, at the question
    // about units, and after both are answered, when the conversion finds nothing.
    const Case cases[] = {
        {"import cancelled", {"dialog", "1152=" + bad, "1000=Cadence", "--press", "cancel"}},
        // The library asks for the report's units; no answer cancels that question.
        {"units cancelled", {"dialog", "1152=" + bad, "1000=Cadence", "--press", "ok"}},
        {"nothing recognised",
         {"dialog", "1152=" + bad, "1000=Cadence", "--press", "ok", "dialog", "--press", "ok"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> steps = {"load", "top.gbr"};
        steps.insert(steps.end(), c.answers.begin(), c.answers.end());
        steps.insert(steps.end(), {"command", "32773", "dump"});
        const RunResult r = RunShell(steps);
        // A cancelled or failed import is reported by a message and does not count as a failed
        // step, so the driver still ends with 0.
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // The apertures the layer's reading made, unchanged.
        EXPECT_EQ(LinesStarting(r, "aperture "),
                  (std::vector<std::string>{"aperture D10 ? 10000 0", "aperture D11 ? 10000 0"}))
            << r.out;
        EXPECT_EQ(LinesStarting(r, "pad "), std::vector<std::string>{"pad 1 D11 1000000 1000000"});
        // All three cases end with the same status, whether the user or the library stopped the
        // import.
        EXPECT_EQ(LinesStarting(r, "message status \"Import failed"),
                  std::vector<std::string>{"message status \"Import failed\""});
        // The bad report and the layer must be the only files left, even in the case where the
        // conversion was started.
        EXPECT_EQ(Files(), (std::vector<std::string>{"reports/bad.rep", "top.gbr"}));
    }
}

TEST_F(CliImportExportTest, ThreeFilesImportedAtLayer98FillLayers98And99AndNotTheThird) {
    // The contents are the same, so only the layer names tell which file went to which layer.
    for (const char* name : {"a.gbr", "b.gbr", "c.gbr"}) folder.Write(name, kPad);
    // The first dialog and command 33035 make 98 the current layer, and the import then places its
    // files from there upwards.
    const RunResult r = RunShell({"dialog", "1212=98", "--press", "ok", "command", "33035", "file",
                                  "a.gbr", "b.gbr", "c.gbr", "command", "32869", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> layers = LinesStarting(r, "layer ");
    ASSERT_EQ(layers.size(), 2u) << r.out;
    // The comparison stops after the name, as the colour and the other attributes do not matter
    // here.
    EXPECT_EQ(layers[0].rfind("layer 98 name \"a.gbr\" ", 0), 0u) << layers[0];
    EXPECT_EQ(layers[1].rfind("layer 99 name \"b.gbr\" ", 0), 0u) << layers[1];
    EXPECT_EQ(LinesStarting(r, "pad ").size(), 2u) << r.out;
    // Only two files are announced, so the third is refused before its reading begins.
    EXPECT_EQ(LinesStarting(r, "message status \"Reading").size(), 2u) << r.out;
    EXPECT_EQ(LinesStarting(r, "message \"Error"),
              std::vector<std::string>{"message \"Error 10: Layer higher than 99\""});
}

TEST_F(CliImportExportTest, AJobImportedAtAnOffsetMovesItsElementsAndAnOffsetOutOfRangeIsRefused) {
    folder.Write("pad.gbr",
                 "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.050*%\nD10*\nX2500Y-400D03*\nM02*\n");
    // Both cases import this saved job into an empty one. X2500 Y-400 is 0.25, -0.04 inch, or
    // 250000, -40000 in the dump.
    ASSERT_EQ(RunShell({"load", "pad.gbr", "job-save", "pad.bin"}).exitCode, 0);
    struct Case {
        std::vector<std::string> options;  // the Import Job Options dialog, behind Options...
        const char* pad;
        const char* refusal;
    };
    // An offset of 1, 2 inches adds 1000000 and 2000000, giving 1250000, 1960000. In the second
    // case the cancelled options leave no offset, but the import itself still goes ahead, so the
    // pad keeps the saved position.
    const Case cases[] = {
        // "At:" 1, 2 inches.
        {{"dialog", "1899=1", "1900=1", "1901=2", "--press", "ok"},
         "pad 1 D10 1250000 1960000",
         ""},
        // An X of 2000 inches is refused and the dialog, left open, is cancelled.
        {{"dialog", "1899=1", "1900=2000", "1901=0", "--press", "ok", "--press", "cancel"},
         "pad 1 D10 250000 -40000",
         "message \"2000 is not a valid coordinate.\\x0AEnter a value between -1000 and 1000\""},
    };
    for (const Case& c : cases) {
        // The options answer is put before the chooser's, and button 1123 in the chooser then
        // opens the dialog that uses it.
        std::vector<std::string> steps = c.options;
        steps.insert(steps.end(),
                     {"file", "pad.bin", "--press", "1123", "command", "33161", "dump"});
        const RunResult r = RunShell(steps);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(LinesStarting(r, "pad "), std::vector<std::string>{c.pad}) << r.out;
        // The refused value must not open the dialog a second time: the same one stays open until
        // it is cancelled.
        EXPECT_EQ(LinesStarting(r, "dialog 462 "),
                  std::vector<std::string>{"dialog 462 \"Import Job Options\""});
        // The message begins with the value as it was typed, so this prefix picks out the refusal
        // of X alone.
        const std::vector<std::string> refusals = LinesStarting(r, "message \"2000 ");
        EXPECT_EQ(refusals,
                  *c.refusal ? std::vector<std::string>{c.refusal} : std::vector<std::string>{});
    }
}

}  // namespace
