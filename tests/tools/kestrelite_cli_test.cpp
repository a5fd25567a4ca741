// The conversion library's driver: each step calls one export and prints
// what it returned.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/convert/zip_writer.h"
#include "tests/tools/cli_fixture.h"
#include "tests/wizard/punch_list_sample.h"

namespace {

// Runs the driver against the built conversion library in the test's folder. One command line can
// hold several steps, whose output follows in the same order, so the tests find a step's answer by
// its place among the lines.
class KestreliteCliTest : public tooltest::CliFixture {
  protected:
    // The library option has to precede the steps, so callers pass the steps alone.
    tooltest::RunResult RunLibrary(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"--library", KESTRELITE_LIBRARY};
        all.insert(all.end(), args.begin(), args.end());
        return Run(all, KESTRELITE_CLI);
    }
};

TEST_F(KestreliteCliTest, FiletypePrintsOneKindALine) {
    folder.Write("top.gbr", "X100Y200D02*\nX300Y200D01*\n");
    folder.Write("holes.drl", "T1\nX100Y200\n");
    folder.Write("notes.txt", "words\n");
    // missing.zip is never written and still prints ZIP, so its name alone is enough for that
    // kind. A file of no known kind prints an empty quoted string and does not make the run fail.
    const tooltest::RunResult r =
        RunLibrary({"filetype", "top.gbr", "holes.drl", "notes.txt", "missing.zip"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.OutLines(), (std::vector<std::string>{"GERBER", "NC-Excellon", "\"\"", "ZIP"}));
}

TEST_F(KestreliteCliTest, ACadenceReportConvertsWithTheUnitsGivenInTheOptions) {
    folder.Write("board.rep",
                 "# Cadence aperture report\nFORMAT 2.4\nINPUT-UNITS ENGLISH\nCIR 50 D10\n"
                 "SQU 60 D11\nREC 80 40 D12\n");
    // The report says only ENGLISH, and Units=mils settles the scale: 50 mils becomes 0.05 inch in
    // the environment file. The shapes turn into numbers, CIR to 0, SQU to 1 and REC to 2, so "REC
    // 80 40 D12" comes out as "12 2 0.08 0.04".
    const tooltest::RunResult r = RunLibrary({"convert", "board.rep", "--type", "Cadence",
                                              "--options", "Units=mils", "--out", "board.env"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> out = r.OutLines();
    // The checks below index up to out[5], so fewer than six lines must end the test here.
    ASSERT_GE(out.size(), 6u) << r.out;
    EXPECT_EQ(out[0], "result 1");
    // The library hands the options back with the file's name and type put in front of the units
    // it was given.
    EXPECT_EQ(out[1],
              "options-out \"FileN=" + folder / "board.rep" + ", FileT=Cadence, Units=mils\"");
    EXPECT_EQ(out[2], "units-index 1");
    // Only the beginning of the temporary file's name is fixed, so the rest is left open.
    EXPECT_EQ(out[5].rfind("begin environment \"" + folder / "__WTMP__", 0), 0u) << out[5];
    const std::string env = testsupport::TempFolder::Read(folder / "board.env");
    EXPECT_NE(env.find("10 0 0.05 0\r\n11 1 0.06 0\r\n12 2 0.08 0.04\r\n"), std::string::npos)
        << env;
    // The caller deletes the file the library wrote for it; nothing else is left.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(e.path().filename());
    // A directory iterator gives no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"board.env", "board.rep"}));
}

TEST_F(KestreliteCliTest, TheWizardReplaysAStoredTemplateAndFinishWritesItsEnvironmentFile) {
    folder.Write("mill7.rep", punchlist::kReport);
    folder.Write("types/Mill Punch.wzd", punchlist::kTemplateFile);
    // The template's name contains a space, so it must reach the driver as a single argument.
    const tooltest::RunResult r = RunLibrary(
        {"wizard", "mill7.rep", "--template", "types/Mill Punch.wzd", "--out", "mill7.env"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> out = r.OutLines();
    ASSERT_FALSE(out.empty()) << r.out;
    EXPECT_EQ(out[0], "result 1");
    EXPECT_EQ(testsupport::TempFolder::Read(folder / "mill7.env"), punchlist::kEnvironment);
    // The sheet stopped on its last step, where the scripted Finish took it.
    EXPECT_NE(r.out.find("shown page 10167 \"Aperture File Wizard - Step 5 of 5\""),
              std::string::npos)
        << r.out;

    // Without a template file the step fails before the library runs.
    EXPECT_EQ(RunLibrary({"wizard", "mill7.rep", "--template", "types/none.wzd"}).exitCode, 2);
}

TEST_F(KestreliteCliTest, APublicBoardsFolderPairsTheApertureReportWithItsDataFile) {
    const std::filesystem::path board = std::filesystem::path(ORBISECT_SHARED_DIR) / "corpus" /
                                        "public-boards" / "boards" / "arduino-uno";
    if (!std::filesystem::is_directory(board)) GTEST_SKIP() << "no public boards";
    // This comes before the copying because copy_file does not create the board folder. The test
    // works on a copy, so the added report never lands in the shared corpus.
    folder.Write("board/arduino-uno.apt", "INPUT-UNITS MILS\nCIR 50 D10\nSQU 60 D11\nCIR 70 D12\n");
    for (const auto& e : std::filesystem::directory_iterator(board))
        std::filesystem::copy_file(e.path(), folder / ("board/" + e.path().filename().string()));
    const tooltest::RunResult r = RunLibrary(
        {"explore", "board", "directory", "board", "--options", "ShowImportDialog=False"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> out = r.OutLines();
    // The exploration classifies every file; the import order puts the
    // report first and the board's drill file, whose name it begins, after it.
    EXPECT_NE(std::find(out.begin(), out.end(), "file \"arduino-uno.apt=APERTURE\""), out.end())
        << r.out;
    // Both steps print the report's line. Starting one line in passes over the exploration's entry
    // when it heads the output, so the match is the one in the directory step's import order.
    const auto second = std::find(out.begin() + 1, out.end(), "file \"arduino-uno.apt=APERTURE\"");
    ASSERT_NE(second, out.end()) << r.out;
    // The drill file is read from the line after the match, which must exist before it is
    // dereferenced.
    ASSERT_NE(second + 1, out.end());
    EXPECT_EQ(*(second + 1), "file \"arduino-uno.drd=NC-Excellon\"") << r.out;
}

TEST_F(KestreliteCliTest, WithoutTheUnitsTheUnansweredQuestionEndsTheConversion) {
    folder.Write("board.rep", "INPUT-UNITS ENGLISH\nCIR 50 D10\n");
    // The same kind of report as in the conversion above, but with no Units option. The library
    // has to ask, nobody answers, and the step ends with result 0 and no environment.
    const tooltest::RunResult r = RunLibrary({"convert", "board.rep", "--type", "Cadence"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.OutLines().front(), "result 0");
    EXPECT_EQ(r.out.find("begin environment"), std::string::npos) << r.out;
}

TEST_F(KestreliteCliTest, ExploreDirectoryAndDrillListPrintWhatTheLibraryFound) {
    folder.Write("board/top.gbr", "X100Y200D02*\nX300Y200D01*\n");
    folder.Write("board/top.drl", "T1\nX100Y200\n");
    folder.Write("board/top.tls", "T1 0.035in\n");
    const tooltest::RunResult r =
        RunLibrary({"explore", "board", "drill-list", "board/top.drl", "directory", "board",
                    "--options", "ShowImportDialog=False"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Both explore and directory print these two lines, with the drill file first. The tool list
    // top.tls is not among the explored files; it appears only as the answer to drill-list for
    // top.drl.
    const std::vector<std::string> files = {"file \"top.drl=NC-Excellon\"",
                                            "file \"top.gbr=GERBER\""};
    std::vector<std::string> expected = files;
    // The exploration shows its progress window (captioned once it is open).
    expected.push_back("shown dialog 10185 \"\"");
    expected.push_back("result 1");
    expected.push_back("list \"" + folder / "board/top.tls" + "\"");
    expected.insert(expected.end(), files.begin(), files.end());
    const std::vector<std::string> out = r.OutLines();
    // Building a vector from the first expected.size() lines is only valid if there are that many.
    // Lines after them are not compared.
    ASSERT_GE(out.size(), expected.size()) << r.out;
    EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + expected.size()), expected);
}

TEST_F(KestreliteCliTest, UnzipThenDeleteTheFolderItMade) {
    const std::string archive = folder / "board.zip";
    ASSERT_TRUE(ziptest::WriteZip(archive, {{"gerbers/top.gbr", "X1Y1D03*\n"}}));

    // The dash makes delete-dir take the folder that the unzip step before it has just made, whose
    // name the test cannot know beforehand.
    const tooltest::RunResult r = RunLibrary({"unzip", archive, "delete-dir", "-"});
    const std::vector<std::string> out = r.OutLines();
    ASSERT_EQ(out.size(), 3u) << r.out << r.err;
    EXPECT_EQ(out[0], "result 1") << r.err;
    EXPECT_EQ(out[1].rfind("folder \"", 0), 0u);
    EXPECT_NE(out[1].find("board_importzip."), std::string::npos);
    EXPECT_EQ(out[2], "result 1");
}

TEST_F(KestreliteCliTest, DeleteDirRefusesAFolderTheLibraryDidNotMake) {
    folder.Write("mine/keep.gbr", "X1Y1D03*\n");
    const tooltest::RunResult r = RunLibrary({"delete-dir", folder / "mine"});
    // Unlike the unzipped folder above, this one was made by the test, so the library answers 0
    // and the file inside must still be readable afterwards.
    EXPECT_EQ(r.OutLines(), std::vector<std::string>{"result 0"});
    EXPECT_EQ(testsupport::TempFolder::Read(folder / "mine/keep.gbr"), "X1Y1D03*\n");
}

}  // namespace

namespace {

TEST(KestreliteCliOptionsTest, BackendsAndAnswersOutsideTheirWordsAreRefused) {
    testsupport::TempFolder folder;
    struct Case {
        std::vector<std::string> args;
        const char* complaint;
    };
    // Each case breaks one rule only: "yes" is a valid answer, so the second fails for its backend
    // alone, and --options, which convert and directory accept, is refused for unzip. Neither x
    // nor a.zip exists, so the complaint must concern the arguments.
    const Case cases[] = {
        {{"--backend", "qt", "filetype", "x"}, "--backend takes headless or wx"},
        {{"--backend", "wx", "--answer", "yes", "filetype", "x"},
         "--answer and --dialog script the headless backend only"},
        {{"--answer", "maybe", "filetype", "x"}, "--answer takes yes, no, ok or cancel"},
        {{"filetype"}, "usage: filetype PATH..."},
        {{"unzip", "--options", "x", "a.zip"}, "unknown option unzip --options"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {KESTRELITE_CLI, "--library", KESTRELITE_LIBRARY};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const tooltest::RunResult r = tooltest::RunProgram(args, folder.Path(), 30);
        // Exit code 1 marks a command line that was refused, where a step that ran and failed
        // gives 2.
        EXPECT_EQ(r.exitCode, 1) << c.complaint;
        EXPECT_NE(r.err.find(c.complaint), std::string::npos) << r.err;
    }
}

}  // namespace
