/*
 * Produces the text report of a job and compares it line by line with the expected layout.
 * Elements go into the layers through the current element register, GenerateReport or the section
 * functions write to the file named by gReportFileName, and ReportLines reads that file back. A
 * section is opened, written and closed through OpenOrCloseReport, and text written outside a
 * section is dropped. Other tests cover the summary of transcoded D codes and the size order of
 * apertures that the report's second list uses.
 */
#include "formats/report_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/apertures/tool_table.h"
#include "engine/core/hook.h"
#include "tests/formats/load_fixture.h"

namespace {

using namespace loadtest;

// The report state is reset before the hooks are installed and the file is named, since the tests
// share it through globals. TearDown takes the three hooks out again before the base fixture ends.
class ReportFileTest : public LoadTest {
  protected:
    void SetUp() override {
        LoadTest::SetUp();
        ResetReportFileState();
        InstallReportFileHooks();
        gReportFileName = folder / "report.txt";
    }
    void TearDown() override {
        ResetReportFileState();
        OperationLabelHook.Reset();
        OpenOrCloseReportHook.Reset();
        ReportPutsHook.Reset();
        LoadTest::TearDown();
    }

    // The report file's lines, CRLF line ends checked and taken off.
    std::vector<std::string> ReportLines() const {
        const std::string text = testsupport::TempFolder::Read(gReportFileName);
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            EXPECT_NE(end, std::string::npos) << "the report ends with a line end";
            // Needed to end the loop: npos + 1 wraps to 0, so going on would start again at the
            // first line without end.
            if (end == std::string::npos) break;
            EXPECT_TRUE(end > start && text[end - 1] == '\r')
                << "line " << lines.size() << " ends with CRLF";
            // The length leaves out the carriage return: for "ab\r\n" the line feed is at 3, so 3
            // - 0 - 1 = 2 characters are kept and the next line starts at 4.
            lines.push_back(text.substr(start, end - start - 1));
            start = end + 1;
        }
        return lines;
    }

    // Fills the register from a clean state and inserts it into the unselected bank. The register
    // wants a slot index, so the D code is translated by SlotOf and must have been defined before.
    // A failed ASSERT leaves only this helper, and the test goes on with the failure recorded.
    static void AddElement(uint8_t kind, int layer, int dcode, const Segment& s) {
        gInsertionBank = kUnselectedBank;
        gCurrentElement.Reset();
        gCurrentElement.layer = static_cast<uint32_t>(layer);
        gCurrentElement.aperture = static_cast<uint32_t>(SlotOf(dcode));
        gCurrentElement.kind = kind;
        gCurrentElement.segment = s;
        ASSERT_TRUE(InsertCurrentElement());
    }
    // A pad is stored as a segment whose two ends are the same point.
    static void AddPad(int layer, int dcode, int32_t x, int32_t y) {
        AddElement(kPadKind, layer, dcode, Segment{x, y, x, y});
    }

    static std::string Dashes(int n) { return std::string(static_cast<std::size_t>(n), '-'); }
};

TEST_F(ReportFileTest, AnEmptyJobGetsTheHeaderTheFormatsAndNoData) {
    ASSERT_TRUE(GenerateReport());
    const std::vector<std::string> lines = ReportLines();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "");
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the date after it free.
    EXPECT_EQ(lines[2].rfind("   ---- Q4815 Report ----   ", 0), 0u) << lines[2];
    EXPECT_GT(lines[2].size(), 40u) << "the date follows the title";
    EXPECT_EQ(lines[3], "") << "the date's own line end";
    EXPECT_EQ(lines[4], "File: " + gReportFileName);
    EXPECT_EQ(lines[5], "Units = inch");
    // The bytes are the flags, then the digits before and after the decimal point. The expected
    // text is built from the current setting, so the test does not depend on its default.
    const auto g = gOptions.gGerberInputFormat().Bytes();
    EXPECT_EQ(lines[6], FormatText("Gerber format: %d.%d, %s zeros suppressed, %s, %s", g[1], g[2],
                                   (g[0] & 1) ? "Leading" : "Trailing",
                                   (g[0] & 2) ? "Absolute" : "Incremental",
                                   (g[0] & 4) ? "Metric" : "English"));
    EXPECT_EQ(lines[7], "Drill format: 2.4, Trailing zeros suppressed, Absolute, English");
    EXPECT_EQ(lines[8], "No data");
    EXPECT_EQ(lines[9], Dashes(65));
    EXPECT_EQ(shell->StatusPane(), "Done. Report added to '" + gReportFileName + "'");
    // The stream must be closed again when the report is done, or the next section would find one
    // still open.
    EXPECT_EQ(gReportStream, nullptr);
}

TEST_F(ReportFileTest, TheJobReportListsLayersUsedDCodesBySizeAndTools) {
    DefineRound(10, 10000);
    DefineShape(11, kSquareShape, 50000);
    DefineRound(12, 30000);
    DefineShape(13, kSquareShape, 30000);
    DefineRound(14, 70000);  // defined but not used: not listed
    SetLayerName(gLayerTable[1], "top.gbr");
    AddPad(1, 10, 0, 0);
    AddPad(1, 10, 1000000, 500000);
    // The trace makes D11 count under traces and not under pads. Its width of 0.05 inch reaches
    // 0.025 beyond each end and so sets the left, right and lower limits of the layer's extent.
    AddElement(kTraceKind, 1, 11, Segment{0, 0, 2000000, 0});
    AddPad(1, 12, 100000, 100000);
    AddPad(1, 13, 200000, 100000);
    ASSERT_TRUE(GenerateReport());
    const std::vector<std::string> lines = ReportLines();
    ASSERT_GE(lines.size(), 34u);
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9], Dashes(65));
    EXPECT_EQ(lines[10], "Layer Traces (Arcs) Pads   Polys  Size              Name");
    EXPECT_EQ(lines[11], Dashes(65));
    // Extent grown by the apertures: x -0.025 .. 2.025, y -0.025 .. 0.505.
    EXPECT_EQ(lines[12], "1     1      0      4      0      2.05     0.53     top.gbr (SIG) PP B1");
    EXPECT_EQ(lines[13], Dashes(65));
    EXPECT_EQ(lines[14], "");
    EXPECT_EQ(lines[15], Dashes(43));
    EXPECT_EQ(lines[16], " D       X      Y         COUNTS");
    EXPECT_EQ(lines[17], " Code    Size   Size    Traces (Arcs) Pads");
    EXPECT_EQ(lines[18], Dashes(43));
    EXPECT_EQ(lines[19], "   10  C 0.01   0       0      0      2     ");
    EXPECT_EQ(lines[20], "   11  S 0.05   0       1      0      0     ");
    EXPECT_EQ(lines[21], "   12  C 0.03   0       0      0      1     ");
    EXPECT_EQ(lines[22], "   13  S 0.03   0       0      0      1     ");
    EXPECT_EQ(lines[23], Dashes(43));
    EXPECT_EQ(lines[25], Dashes(43));
    EXPECT_EQ(lines[26], "  ***Ordered by size***");
    EXPECT_EQ(lines[27], Dashes(43));
    // Equal sizes keep D code order.
    EXPECT_EQ(lines[28], "   10  C 0.01   0     ");
    EXPECT_EQ(lines[29], "   12  C 0.03   0     ");
    EXPECT_EQ(lines[30], "   13  S 0.03   0     ");
    EXPECT_EQ(lines[31], "   11  S 0.05   0     ");
    EXPECT_EQ(lines[32], Dashes(43));
    EXPECT_EQ(lines[33], Dashes(65));
    EXPECT_EQ(lines.size(), 34u) << "no tool table without NC tools";
    // The used apertures keep the report's flag; the unused one has none.
    EXPECT_EQ(FindDCode(11)->flags, kSlotMarked);
    EXPECT_EQ(FindDCode(14)->flags & kSlotMarked, 0);
}

TEST_F(ReportFileTest, DrillToolsGetTheirTableWithPlatingLetters) {
    DefineShape(600, kNcToolShape, 35000, 3);
    // The row for tool 3 takes its letter N from this non-plated entry, while the two pads of D600
    // below give the hole count of 2.
    SetTool(3, 35000, kToolNonPlated);
    AddPad(2, 600, 0, 0);
    AddPad(2, 600, 5000, 0);
    ASSERT_TRUE(GenerateReport());
    const std::vector<std::string> lines = ReportLines();
    ASSERT_GE(lines.size(), 7u);
    // Only the last seven lines are compared, which hold the tool table and the closing rule. The
    // size check before it is fatal because end() - 7 would be invalid in a shorter report.
    const std::vector<std::string> tail(lines.end() - 7, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"", Dashes(25), " Tool    Size   HOLES", Dashes(25),
                                              "    3  N 0.035  2     ", Dashes(25), Dashes(65)}));
}

TEST_F(ReportFileTest, AnUnmappedDCodeInUseEndsTheReportWithABeep) {
    // Creates the slot without giving it a shape. The pad that uses it makes the report note the
    // code as unmapped, yet GenerateReport still succeeds and the file is written.
    ASSERT_NE(DefineDCodeSlot(20), nullptr);
    AddPad(1, 20, 0, 0);
    ASSERT_TRUE(GenerateReport());
    const std::vector<std::string> lines = ReportLines();
    bool flagged = false;
    for (const std::string& line : lines)
        flagged |= line.find("   *** UNMAPPED ***") != std::string::npos;
    EXPECT_TRUE(flagged);
    EXPECT_EQ(shell->StatusPane(),
              "Unmapped D Codes found. Report added to '" + gReportFileName + "'");
    EXPECT_FALSE(shell->Beeps().empty());
}

TEST_F(ReportFileTest, SectionsAreAppendedAndWritersOutsideASectionWriteNothing) {
    ReportPuts("lost\n");
    ReportPrintf("%s\n", "lost too");
    ASSERT_TRUE(OpenOrCloseReport(true, "First"));
    // A second open while a section is open succeeds but writes no header, so its title is absent
    // from the 15 lines counted below.
    EXPECT_TRUE(OpenOrCloseReport(true, "ignored while open"));
    // The percent sign inside the argument must come out unchanged, which shows that formatted
    // text is not run through a format a second time.
    ReportPrintf("%d %s\n", 7, "%s kept as text");
    ReportBoxedTitle("Title", 5);
    ASSERT_TRUE(OpenOrCloseReport(false, nullptr));
    // Closing with nothing open fails and must not replace the status text or add lines.
    EXPECT_FALSE(OpenOrCloseReport(false, "Nothing open"));
    ASSERT_TRUE(OpenOrCloseReport(true, "Second"));
    ASSERT_TRUE(OpenOrCloseReport(false, "Closed"));
    const std::vector<std::string> lines = ReportLines();
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[2].rfind("   ---- First ----   ", 0), 0u);
    EXPECT_EQ(lines[4], "7 %s kept as text");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.begin() + 10),
              (std::vector<std::string>{"", "-----", "Title", "-----", Dashes(65)}));
    EXPECT_EQ(lines[12].rfind("   ---- Second ----   ", 0), 0u);
    EXPECT_EQ(lines[14], Dashes(65));
    EXPECT_EQ(shell->StatusPane(), "Closed. Report added to '" + gReportFileName + "'");
}

TEST_F(ReportFileTest, WithoutAReportFileNothingIsWrittenAndTranscodingLinesAreDropped) {
    gReportFileName.clear();
    EXPECT_FALSE(OpenOrCloseReport(true, "Title"));
    EXPECT_FALSE(GenerateReport());
    gInputFileName = "second.gbr";
    ReportTranscodedDCode(10, 11);
    // The transcoded code is still counted although no section can be opened without a file name,
    // and no error box is shown.
    EXPECT_EQ(EndTranscodeReport(), 1);
    EXPECT_FALSE(testsupport::TempFolder::Read(folder / "report.txt").size() > 0);
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
}

TEST_F(ReportFileTest, TranscodingLinesGoIntoASectionNamedAfterTheInputFile) {
    gInputFileName = "second.gbr";
    ReportTranscodedDCode(10, 11);
    ReportTranscodedDCode(12, 500);
    // Ends the section and returns the number of codes reported. The file then has four header
    // lines, one line for each code and the rule, seven in all.
    EXPECT_EQ(EndTranscodeReport(), 2);
    const std::vector<std::string> lines = ReportLines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[6], Dashes(65));
    EXPECT_EQ(lines[2].rfind("   ---- Transcoding 'second.gbr' ----   ", 0), 0u);
    EXPECT_EQ(lines[4], "D10   --> D11");
    EXPECT_EQ(lines[5], "D12   --> D500");
    // The summary lost its control byte on the way to the status pane.
    EXPECT_EQ(shell->StatusPane(),
              "2 D Codes transcoded in last operation. Report added to '" + gReportFileName + "'");
}

TEST_F(ReportFileTest, AFileThatCannotBeOpenedIsNamedInAnErrorBox) {
    // The folder in the path does not exist, so opening the file for writing fails.
    gReportFileName = folder / "no-such-folder/report.txt";
    EXPECT_FALSE(GenerateReport());
    EXPECT_EQ(shell->LastErrorBox(), "Can't write file '" + gReportFileName + "'");
}

// The larger sides are 50000 for D10, 30000 for D11 and D12, and 40000 for D13. D11 therefore
// comes before D10 in spite of its higher number, and ties with D12, where the lower D code goes
// first.
TEST_F(ReportFileTest, TheSizeOrderComparesTheLargerSideThenTheDCode) {
    DefineShape(10, kRectangleShape, 50000, 20000);
    DefineShape(11, kRectangleShape, 10000, 30000);
    DefineRound(12, 30000);
    DefineRound(13, 40000);
    EXPECT_LT(CompareApertureSize(FindDCode(11), FindDCode(10)), 0);
    EXPECT_LT(CompareApertureSize(FindDCode(11), FindDCode(12)), 0);
    EXPECT_GT(CompareApertureSize(FindDCode(12), FindDCode(11)), 0);
    EXPECT_EQ(CompareApertureSize(FindDCode(12), FindDCode(12)), 0);
    FindDCode(10)->flags = kSlotMarked;
    FindDCode(11)->flags = kSlotMarked;
    FindDCode(12)->flags = kSlotMarked;
    // D13 has no mark and is left out. A flag mask of 0 filters nothing and gives all four, while
    // a mask that no slot carries gives an empty list.
    const auto sorted = SortedApertureList(kSlotMarked);
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0]->dcode, 11);
    EXPECT_EQ(sorted[1]->dcode, 12);
    EXPECT_EQ(sorted[2]->dcode, 10);
    EXPECT_EQ(SortedApertureList(0).size(), 4u);
    EXPECT_TRUE(SortedApertureList(kSlotDeleteMark).empty());
}

}  // namespace
