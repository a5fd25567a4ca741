// Import and export driven through the batch driver: options chosen on a
// sheet behind a chooser's Options button, the environment-file version,
// an environment file opened as a document, drops past layer 99, and the
// program run with no conversion library.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/tools/cli_fixture.h"

namespace {

using tooltest::RunResult;

const char* const kPad = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.050*%\nD10*\nX1000Y1000D03*\nM02*\n";
const char* const kDrill = "M48\nINCH\nT1C0.030\n%\nT1\nX01000Y01000\nM30\n";

class CliImportExportTest : public tooltest::CliFixture {
  protected:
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
    EXPECT_EQ(LinesStarting(r, "message sheet "),
              std::vector<std::string>{"message sheet \"Drill Options\""});
    EXPECT_EQ(LinesStarting(r, "message status \"Reading"),
              std::vector<std::string>{"message status \"Reading Sieb & Meyer drill file '" +
                                       folder / "holes.drl" + "'...\""});
    const std::vector<unsigned char> record = Bytes("o.cfg");
    ASSERT_EQ(record.size(), 432u);
    EXPECT_EQ(record[116], 2);   // drill dialect
    EXPECT_EQ(record[124], 20);  // first new NC-tool D code
}

TEST_F(CliImportExportTest, ExportAperturesWritesTheVersionChosenWithOptions) {
    folder.Write("pad.gbr", kPad);
    const RunResult r =
        RunShell({"file", "pad.gbr", "command", "32869", "dialog", "1030=3", "--press", "ok",
                  "file", "out.env", "--press", "1123", "command", "32778", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(LinesStarting(r, "message file-save"),
              std::vector<std::string>{"message file-save \"Export Quorvin .env File\" -> chosen"});
    std::ifstream in(folder / "out.env");
    std::string first;
    ASSERT_TRUE(std::getline(in, first)) << r.out;
    EXPECT_EQ(first.substr(0, 3), "[<3");
}

TEST_F(CliImportExportTest, AnEnvironmentFileOpenedAsADocumentIsNamedAsAJob) {
    folder.Write("pad.gbr", kPad);
    ASSERT_EQ(
        RunShell({"file", "pad.gbr", "command", "32869", "file", "board.env", "command", "32778"})
            .exitCode,
        0);
    const RunResult r = RunShell({"open", "board.env", "state"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Named after the job source, with the extension of a job file.
    const std::vector<std::string> document = LinesStarting(r, "state document ");
    ASSERT_EQ(document.size(), 1u) << r.out;
    EXPECT_EQ(document[0].rfind("state document \"" + folder / "pad.bin" + "\"", 0), 0u)
        << document[0];
}

TEST_F(CliImportExportTest, DroppedFilesStopAtLayer99) {
    folder.Write("pad.gbr", kPad);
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
    const std::string missing = folder / "none/libkestrelite.so";
    const RunResult r = RunShell({"--kestrelite", missing, "command", "32773", "dialog", "--press",
                                  "More...", "--press", "ok", "command", "57664", "file", "pad.gbr",
                                  "command", "32869", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> said =
        LinesStarting(r, "message \"The aperture conversion library could not be loaded: ");
    ASSERT_EQ(said.size(), 1u) << r.out;
    EXPECT_NE(said[0].find(missing), std::string::npos) << said[0];
    // About lists no component; the Gerber import works.
    EXPECT_EQ(LinesStarting(r, "message \"Components:"),
              std::vector<std::string>{"message \"Components:\\x0A\\x0A \""});
    EXPECT_EQ(LinesStarting(r, "layer 1 ").size(), 1u) << r.out;
}

TEST_F(CliImportExportTest, WithTheLibraryAboutListsItsFileAndVersion) {
    const RunResult r =
        RunShell({"dialog", "--press", "More...", "--press", "ok", "command", "57664", "dump"});
    const std::vector<std::string> listed = LinesStarting(r, "message \"Components:");
    ASSERT_EQ(listed.size(), 1u) << r.out;
    EXPECT_NE(listed[0].find("/libkestrelite.so."), std::string::npos) << listed[0];
    EXPECT_NE(listed[0].find(".......Version:1.0\\x0A"), std::string::npos) << listed[0];
}

}  // namespace
