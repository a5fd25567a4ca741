// Environment files: reading versions 1 to 4, writing 2 to 4, the version
// question, layer names, refused values and the load driver's dispatch.
#include "formats/environment/env_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/thermal.h"
#include "engine/apertures/tool_table.h"
#include "formats/gerber/aperture_files.h"
#include "tests/formats/load_fixture.h"

namespace {

using namespace loadtest;

// Runs each test with the environment file state reset before and after it, so that nothing
// remembered by one read or export reaches the next test. Tests either build a file as text and
// pass it to Read, or fill the global tables, export them and inspect the bytes written.
class EnvFileTest : public LoadTest {
  protected:
    void SetUp() override {
        LoadTest::SetUp();
        ResetEnvironmentFileState();
    }
    // Undoes SetUp in reverse order, so the base fixture is still in place while the environment
    // state is reset.
    void TearDown() override {
        ResetEnvironmentFileState();
        LoadTest::TearDown();
    }

    // Drops the carriage return before each newline, so files with either line ending compare
    // alike. Empty lines are kept, which keeps indexes equal to line positions in the file. Text
    // after the last newline counts as a line if it is not empty.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::string line;
        for (char c : text) {
            if (c == '\n') {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        if (!line.empty()) lines.push_back(line);
        return lines;
    }
    // Returns an empty shape for an undefined D code, so a check on it fails instead of following
    // a null pointer. Otherwise the reference points into the aperture table itself and changes
    // with it; copy the shape before resetting the table. Tests that a code is absent use
    // FindDCode.
    static const ApertureShape& ShapeOf(int dcode) {
        static ApertureShape none;
        const ApertureSlot* slot = FindDCode(dcode);
        return slot != nullptr ? slot->shape : none;
    }
    bool Read(const std::string& text, bool full = true, const std::string& name = "job.env") {
        return ReadEnvironmentFile(Write(name, text).c_str(), full);
    }
};

// D10 to D19 are equal and collapse into one range entry, while D20 differs and gets its own.
// Sizes are written in inches, so 10000 becomes 0.01.
TEST_F(EnvFileTest, RunsOfEqualAperturesShareALineInVersion3) {
    for (int d = 10; d <= 19; ++d) DefineRound(d, 10000);
    DefineRound(20, 20000);
    gLayerTable[0].name = "panel.gbr";
    const std::string path = folder / "apertures.env";
    ASSERT_TRUE(ExportEnvironmentFile(path.c_str(), 3));
    const std::string text = testsupport::TempFolder::Read(path);
    // The raw text is checked here because Lines removes the carriage returns.
    EXPECT_EQ(text.rfind("[<3\r\n", 0), 0u);
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[1], "panel.gbr");
    EXPECT_EQ(lines[2], "2 3 11");
    EXPECT_EQ(lines[3], "10-19 0 0.01 0");
    EXPECT_EQ(lines[4], "20 0 0.02 0");
    EXPECT_EQ(lines[5], "0");
    EXPECT_EQ(shell->LastStatus(), "Environment saved to '" + path + "'");
}

TEST_F(EnvFileTest, ExportReplacesTheExtensionWithEnv) {
    DefineRound(10, 10000);
    ASSERT_TRUE(ExportEnvironmentFile((folder / "boards.txt").c_str(), 2));
    EXPECT_TRUE(std::filesystem::exists(folder / "boards.env"));
    EXPECT_FALSE(std::filesystem::exists(folder / "boards.txt"));
}

// A version 1 header has the job name straight after the bracket, with no version mark. Three
// blocks of 90 values follow, for sizes, second dimensions and shape types, where value i belongs
// to D code 10 + i.
TEST_F(EnvFileTest, Version1DefinesD10ToD99FromBlocksOf90) {
    std::string text = "[MYJOB\n2 4 9\n";
    for (int i = 0; i < 90; ++i) text += std::to_string(10 + i) + (i % 10 == 9 ? "\n" : " ");
    text += "1.5 1.25 50\n0 0 0\n";
    // Just D12 gets a second dimension, which must be gone once its thermal has turned into a
    // round.
    for (int i = 0; i < 90; ++i) text += (i == 2 ? "5 " : "0 ");
    text += "\n";
    // Here D11 becomes type 2, a rectangle, and D12 type 5, a thermal; the others stay round.
    for (int i = 0; i < 90; ++i) text += i == 1 ? "2 " : i == 2 ? "5 " : "0 ";
    text += "\n3 4 5 6 7 8 9 10  1 2 3  4 5 6 7\n";
    ASSERT_TRUE(Read(text)) << shell->Transcript();
    EXPECT_EQ(gLayerTable[0].name, "MYJOB");
    for (int d = 10; d <= 99; ++d) ASSERT_NE(FindDCode(d), nullptr) << d;
    EXPECT_EQ(ShapeOf(10).type, kRoundShape);
    EXPECT_EQ(ShapeOf(10).sizeX, 10000);  // 10 mils
    EXPECT_EQ(ShapeOf(11).type, kRectangleShape);
    EXPECT_EQ(ShapeOf(11).sizeY, 0);
    EXPECT_EQ(ShapeOf(12).type, kRoundShape);  // a thermal becomes round with no hole
    EXPECT_EQ(ShapeOf(12).sizeX, 12000);
    EXPECT_EQ(ShapeOf(99).sizeX, 99000);
    // The last row of numbers holds the colours from layer 1 on, so layer 1 gets 3 and layer 8
    // gets 10.
    EXPECT_EQ(gLayerTable[1].colour, 3);
    EXPECT_EQ(gLayerTable[8].colour, 10);
    // Lengths in this version are in mils, so 1.5 is 1500 units, where a version 4 file in inches
    // would give 1500000.
    EXPECT_EQ(gFrame.x2 - gFrame.x1, 1500);
    EXPECT_EQ(gGridUnits, (Point{50000, 50000}));
}

// A layer entry holds the number, colour, flags, name, type and board layer, and a 0 in place of a
// number ends the aperture and layer lists. The thermal fields come in the order outer, gap,
// inner, cuts and angle, which is not the order of size a reader might expect.
TEST_F(EnvFileTest, ReadsEveryShapeFormOfVersion4) {
    const std::string text =
        "[<4\nboard.gbr\n2 4 11\n"
        "10-12 0 0.01 0.005\n"
        "13 5 0.06 0.01 0.04 4 45\n"
        "14 15 0.035 7 3\n"
        "15 17 0.05 0.03 0.005\n"
        "16 14 0.1 1004 <Subfigure>LOGO 0.1 0.1\n"
        "0\n"
        "1 3 1 top.gbr 0 1\n"
        "2 5 3 drill.drd 2 0\n"
        "0\n18688 20736 20224\n"
        "2 1.5 0.025\n0.5 0.25\n]\n";
    ASSERT_TRUE(Read(text)) << shell->Transcript();
    EXPECT_EQ(ShapeOf(12).sizeY, 5000);
    const ApertureShape& thermal = ShapeOf(13);
    ASSERT_EQ(thermal.type, kThermalShape);
    ThermalParams params;
    params.FromShape(thermal);
    EXPECT_EQ(params.outer, 60000);
    EXPECT_EQ(params.gap, 10000);
    EXPECT_EQ(params.inner, 40000);
    EXPECT_EQ(params.cuts, 4);
    EXPECT_EQ(ShapeOf(14).type, kNcToolShape);
    EXPECT_EQ(ShapeOf(14).sizeY, 7);
    // An NC tool aperture also fills the tool table: its size, tool number 7 and tool type 3 set
    // the entries for tool 7.
    EXPECT_EQ(ToolSizes[7], 35000u);
    EXPECT_EQ(ToolTypes[7], kToolVia);
    EXPECT_EQ(ShapeOf(15).type, kRoundedRectangleShape);
    EXPECT_EQ(ShapeOf(15).extra, 5000);
    const CustomAperture custom = CustomOf(ShapeOf(16));
    ASSERT_FALSE(custom.IsNull());
    EXPECT_EQ(custom.SourceKind(), kSourceSubfigure);
    EXPECT_EQ(custom.Name(), "LOGO");
    // A bare file name is taken relative to the folder of the environment file.
    EXPECT_EQ(gLayerTable[1].name, folder / "top.gbr");
    EXPECT_EQ(gLayerTable[1].colour, 3);
    EXPECT_EQ(gLayerTable[2].type, kDrillLayerType);
    EXPECT_EQ(gLayerTable[2].boardLayer, 0);
    EXPECT_EQ(gLayerTable[2].flags, kLayerVisible | kLayerNegative);
    // The file gives a size of 2 by 1.5 and then an origin of 0.5, 0.25. The far corner is their
    // sum: 0.5 + 2 = 2.5 and 0.25 + 1.5 = 1.75 inches.
    EXPECT_EQ(gFrame, (Segment{500000, 250000, 2500000, 1750000}));
    EXPECT_EQ(gGridUnits, (Point{25000, 25000}));
    // The index counts from version 2, so version 4 is 2.
    EXPECT_EQ(gEnvFileVersionIndex, 2);
    EXPECT_EQ(shell->LastStatus(), "Apertures imported");
}

// The third number of the header line sets the file's units: 15 here for centimetres, 11 in the
// inch files.
TEST_F(EnvFileTest, CentimetreFilesConvertToTheJobsUnits) {
    ASSERT_TRUE(Read("[<3\nx\n2 4 15\n10 0 0.254 0\n0\n0\n1 2 3\n0 0 0\n0 0\n]\n"));
    EXPECT_EQ(ShapeOf(10).sizeX, 100000);  // 0.254 cm is 0.1 inch
}

// The thermal entry has one size, 0.05, so there is no gap or inner diameter to build a thermal
// from. Layer colours come in two rows: eight for layers 1 to 8, then 24 more, whose first value,
// 9, goes to layer 9.
TEST_F(EnvFileTest, Version2ThermalIsRoundOfItsOuterDiameter) {
    ASSERT_TRUE(Read(
        "[<2\nx\n2 4 11\n1\n10 5 0.05\n0\n1 1 0.01\n1 2 3 4 5 6 7 8\n18688 20736 20224 0 0 0 90\n"
        "9 10 11 12 13 14 15 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 1 2\n0\n0 0\n]\n"))
        << shell->Transcript();
    EXPECT_EQ(ShapeOf(10).type, kRoundShape);
    EXPECT_EQ(ShapeOf(10).sizeX, 50000);
    EXPECT_EQ(gLayerTable[9].colour, 9);
}

TEST_F(EnvFileTest, ValuesOutOfRangeSkipTheirEntry) {
    // D10 and tool 1 are set beforehand to show that a refused entry leaves the old values alone
    // instead of clearing or half changing them.
    DefineRound(10, 5000);
    ASSERT_TRUE(SetTool(1, 12000, kToolPlated));
    const std::string text =
        "[<4\nx\n2 4 11\n"
        "10 15 0.04 300 0\n"  // tool 300: not tool 1
        "11 44 0.01 0\n"      // shape type 44: not round
        "12 0 0.02 0\n"
        "0\n"
        "3 16 0 c.gbr 0 3\n"  // colour 16: not colour 1
        "4 2 0 d.gbr 0 4\n"
        "0\n1 2 3\n0 0 0\n0 0\n]\n";
    ASSERT_TRUE(Read(text)) << shell->Transcript();
    EXPECT_EQ(ToolSizes[1], 12000u);
    EXPECT_EQ(ShapeOf(10).type, kRoundShape);
    EXPECT_EQ(ShapeOf(10).sizeX, 5000);
    EXPECT_EQ(FindDCode(11), nullptr);
    EXPECT_EQ(ShapeOf(12).sizeX, 20000);
    EXPECT_TRUE(gLayerTable[3].name.empty());
    EXPECT_EQ(gLayerTable[4].name, folder / "d.gbr");
    // Three entries are refused, but there are two warnings: the first names the tool number, the
    // second counts the remaining two. The read as a whole still succeeds, and D12 and layer 4,
    // which follow bad entries, are taken.
    const std::vector<std::string> warnings = shell->Texts(testsupport::TextKind::WarningBox);
    ASSERT_EQ(warnings.size(), 2u) << shell->Transcript();
    EXPECT_NE(warnings[0].find("Tool number 300"), std::string::npos);
    EXPECT_NE(warnings[1].find("2 more entries"), std::string::npos);
}

// Unlike a value out of range, a D code below 10 ends the read. D10 was defined before the bad
// entry and stays; D11 comes after it and is never reached.
TEST_F(EnvFileTest, InvalidDCodeStopsTheRead) {
    EXPECT_FALSE(Read("[<3\nx\n2 4 11\n10 0 0.01 0\n5 0 0.01 0\n11 0 0.01 0\n0\n"));
    EXPECT_NE(FindDCode(10), nullptr);
    EXPECT_EQ(FindDCode(11), nullptr);
    EXPECT_EQ(shell->LastErrorBox(), "Error 18: Invalid D Code number: 5");
}

// A backward range also makes the read fail, but without an error box.
TEST_F(EnvFileTest, RangeFirstAboveLastStopsQuietly) {
    EXPECT_FALSE(Read("[<3\nx\n2 4 11\n20-10 0 0.01 0\n0\n"));
    EXPECT_EQ(shell->Count(testsupport::TextKind::ErrorBox), 0);
}

TEST_F(EnvFileTest, NotAnEnvironmentFile) {
    EXPECT_FALSE(Read("G04 hello*\n", true, "wrong.env"));
    EXPECT_EQ(shell->LastErrorBox(),
              "'" + (folder / "wrong.env") + "' is not a Quorvin environment file");
}

// The text breaks off inside the entry for D11. What was complete before that point is kept, and
// the user is told by a status line and a beep although the read returns false.
TEST_F(EnvFileTest, TruncatedFileIsAPartialRead) {
    EXPECT_FALSE(Read("[<3\nx\n2 4 11\n10 0 0.01 0\n11 0 0."));
    EXPECT_NE(FindDCode(10), nullptr);
    EXPECT_EQ(shell->LastStatus(),
              "Partial environment loaded from '" + (folder / "job.env") + "'");
    ASSERT_FALSE(shell->Beeps().empty());
}

TEST_F(EnvFileTest, LayerInUseIsLeftAlone) {
    gLayerTable[5].name = "kept.gbr";
    // A pad on layer 5 puts that layer in use, so the file may not rename it.
    gCurrentElement = ElementRegister();
    gCurrentElement.kind = kPadKind;
    gCurrentElement.layer = 5;
    gCurrentElement.aperture = static_cast<uint32_t>(SlotOf(10));
    ASSERT_TRUE(InsertCurrentElement());
    // The entries name this file with a folder from another machine; the copy beside the
    // environment file is the one that must be taken.
    Write("top.gbr", "M02*\n");
    ASSERT_TRUE(
        Read("[<3\nx\n2 4 11\n10 0 0.01 0\n0\n5 3 0 C:\\data\\top.gbr\n6 4 0 C:\\data\\top.gbr\n"
             "7 4 0 ?keep\n0\n1 2 3\n0 0 0\n0 0\n]\n"));
    EXPECT_EQ(gLayerTable[5].name, "kept.gbr");
    EXPECT_EQ(gLayerTable[6].name, folder / "top.gbr");
    EXPECT_EQ(gLayerTable[6].colour, 4);
    // A name starting with a question mark leaves the layer without a name.
    EXPECT_TRUE(gLayerTable[7].name.empty());
}

// Fields of a layer entry are separated by blanks, so a blank inside a name would split it in two;
// it is written as an underscore, and blanks at the ends are dropped. A path inside the folder of
// the exported file loses that folder, while one elsewhere stays absolute.
TEST_F(EnvFileTest, LayerNamesAreWrittenRelativeAndWithoutBlanks) {
    DefineRound(10, 10000);
    gLayerTable[1].name = folder / "gerbers/top copper ";
    gLayerTable[2].name = "/elsewhere/bottom.gbr";
    gLayerTable[3].name = "";
    gLayerTable[3].colour = 5;
    const std::string path = folder / "job.env";
    ASSERT_TRUE(ExportEnvironmentFile(path.c_str(), 3));
    const std::vector<std::string> lines = Lines(testsupport::TempFolder::Read(path));
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "1 " + std::to_string(gLayerTable[1].colour) + " 0 gerbers/top_copper"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "2 " + std::to_string(gLayerTable[2].colour) + " 0 /elsewhere/bottom.gbr"),
              lines.end());
    EXPECT_EQ(SanitizeLayerName("  top copper \t"), "top_copper");
}

// Version 2 cannot hold a rounded rectangle, so the export asks which version to write. The answer
// overrides the version passed in: the first export yields version 4 although 2 was requested.
TEST_F(EnvFileTest, RoundedRectangleAsksForVersion4) {
    DefineShape(10, kRoundedRectangleShape, 50000, 30000);
    const std::string path = folder / "job.env";
    ASSERT_TRUE(ExportEnvironmentFile(path.c_str(), 2));
    EXPECT_EQ(shell->Last(testsupport::TextKind::Dialog), "Env File Version");
    EXPECT_EQ(testsupport::TempFolder::Read(path).rfind("[<4\r\n", 0), 0u);
    EXPECT_NE(testsupport::TempFolder::Read(path).find("10 17 0.05 0.03 "), std::string::npos);

    // Choice 0 is version 2. The shape is then written as type 2, a plain rectangle of the same
    // size, and the corner is lost.
    shell->envVersionChoice = 0;
    ASSERT_TRUE(ExportEnvironmentFile(path.c_str(), 2));
    const std::vector<std::string> lines = Lines(testsupport::TempFolder::Read(path));
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "[<2");
    EXPECT_EQ(lines[4], "10 2 0.05 0.03");
}

TEST_F(EnvFileTest, CancelledVersionQuestionKeepsTheOldFile) {
    const std::string path = Write("job.env", "old contents\n");
    DefineShape(10, kRoundedRectangleShape, 50000, 30000);
    shell->AnswerNext(false);
    EXPECT_FALSE(ExportEnvironmentFile(path.c_str(), 3));
    EXPECT_EQ(testsupport::TempFolder::Read(path), "old contents\n");
    // Counting files shows that a cancelled export leaves no second file, such as a partly written
    // one, next to the old one.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
}

// What a version-4 file holds comes back from it.
TEST_F(EnvFileTest, Version4RoundTrip) {
    DefineRound(10, 12000);
    DefineShape(11, kRectangleShape, 40000, 20000);
    DefineShape(12, kRoundedRectangleShape, 50000, 30000);
    ThermalParams params;
    params.outer = 60000;
    params.inner = 40000;
    params.gap = 8000;
    params.cuts = 3;
    params.angle = 30;
    ApertureShape thermal;
    ASSERT_TRUE(params.ToShape(thermal));
    ASSERT_TRUE(DefineDCodeShape(13, thermal));
    // The D code table must hold its own data for D13 by now, because the local shape gives up its
    // data here and D13 is still exported and compared below.
    ReleaseShapeData(&thermal);
    DefineShape(14, kNcToolShape, 31000, 9);
    gLayerTable[1].name = folder / "a.gbr";
    gLayerTable[1].colour = 6;
    gLayerTable[1].flags = kLayerVisible | kLayerScratch;
    gLayerTable[1].type = 7;
    gLayerTable[1].boardLayer = 4;
    // The origin is negative on purpose of the test: the file stores size and origin, so x2 must
    // come back as -100000 + 5200000 = 5100000.
    gFrame = Segment{-100000, 200000, 5100000, 4200000};
    gGridUnits = Point{5000, 5000};
    const std::string path = folder / "round.env";
    ASSERT_TRUE(ExportEnvironmentFile(path.c_str(), 4));

    // These are copies, since ShapeOf refers to table entries that the reset below clears. They
    // are released after the comparison.
    std::vector<ApertureShape> before(5);
    for (int d = 10; d <= 14; ++d)
        ASSERT_TRUE(before[static_cast<std::size_t>(d - 10)].Assign(ShapeOf(d), true));
    const std::vector<uint8_t> tools{ToolTypes[9]};
    // Apertures, layers and the frame are emptied first; otherwise the old values would satisfy
    // the checks even if the read restored nothing.
    ResetApertureTableState();
    ResetApertureTable();
    ResetLayerTableState();
    gFrame = Segment{};
    ASSERT_TRUE(ReadEnvironmentFile(path.c_str(), true)) << shell->Transcript();
    for (int d = 10; d <= 14; ++d) {
        EXPECT_TRUE(ShapeOf(d).Equals(before[static_cast<std::size_t>(d - 10)]))
            << d << " " << DescribeApertureText(ShapeOf(d)) << " / "
            << DescribeApertureText(before[static_cast<std::size_t>(d - 10)]) << "\n"
            << testsupport::TempFolder::Read(path);
    }
    for (ApertureShape& shape : before) ReleaseShapeData(&shape);
    EXPECT_EQ(ToolTypes[9], tools[0]);
    EXPECT_EQ(gLayerTable[1].name, folder / "a.gbr");
    EXPECT_EQ(gLayerTable[1].colour, 6);
    EXPECT_EQ(gLayerTable[1].flags, kLayerVisible | kLayerScratch);
    EXPECT_EQ(gLayerTable[1].type, 7);
    EXPECT_EQ(gLayerTable[1].boardLayer, 4);
    EXPECT_EQ(gFrame, (Segment{-100000, 200000, 5100000, 4200000}));
    EXPECT_EQ(gGridUnits, (Point{5000, 5000}));
}

// Reading stops with the file's own messages only, whatever the bytes.
TEST_F(EnvFileTest, CorruptFilesGiveOnlyTheirMessages) {
    const std::string good =
        "[<4\nboard.gbr\n2 4 11\n10-12 0 0.01 0.005\n13 5 0.06 0.01 0.04 4 45\n14 15 0.035 7 3\n"
        "15 17 0.05 0.03 0.005\n16 14 0.1 1004 <Subfigure>LOGO 0.1 0.1\n0\n1 3 1 top.gbr 0 1\n0\n"
        "18688 20736 20224\n2 1.5 0.025\n0.5 0.25\n]\n";
    // Lists the texts a damaged file may produce in a message. A new message in the reader has to
    // be added here, or this test fails when the damage triggers it.
    auto acceptable = [](const std::string& text) {
        return text.rfind("Error 18:", 0) == 0 || text.rfind("Error 7:", 0) == 0 ||
               text.rfind("Error 39:", 0) == 0 || text.rfind("Error 69:", 0) == 0 ||
               text.rfind("Error 70:", 0) == 0 ||
               text.find("is not a Quorvin environment file") != std::string::npos ||
               text.find("is not in the range") != std::string::npos ||
               text.find("were skipped: values out of range") != std::string::npos;
    };
    // A fixed seed gives the same damage on every run, so a failure can be repeated from the value
    // of n printed with it.
    uint32_t seed = 12345;
    // While n is below the file's length, the file is cut after n bytes, starting with an empty
    // one. The last 40 rounds keep the full length and overwrite up to four bytes instead.
    for (std::size_t n = 0; n < good.size() + 40; ++n) {
        std::string bytes = good.substr(0, std::min(n, good.size()));
        if (n >= good.size()) {
            bytes = good;
            for (int k = 0; k < 4; ++k) {
                // The unsigned product wraps, which is well defined. Position and value come from
                // the higher bits because the low bits of such a generator repeat after a short
                // period.
                seed = seed * 1103515245u + 12345u;
                bytes[(seed >> 8) % bytes.size()] = static_cast<char>(seed >> 24);
            }
        }
        // Tables and recorded messages are cleared each round, so that what is shown belongs to
        // this round's bytes.
        ResetApertureTable();
        ResetLayerTableState();
        shell->ClearRecord();
        // The result is ignored, because damaged bytes can still form a readable file; just the
        // messages matter.
        Read(bytes, true, "fuzz.env");
        for (const auto& shown : shell->Shown()) {
            if (shown.kind == testsupport::TextKind::Status) continue;
            EXPECT_TRUE(acceptable(shown.text)) << n << ": " << shown.text;
        }
    }
}

// Goes through the general loader instead of calling the reader directly. The Gerber file uses D10
// without defining it, so the environment file has to be read first for the flash to become a pad
// on layer 1.
TEST_F(EnvFileTest, LoadDriverReadsTheLayersAnEnvironmentFileNames) {
    Write("top.gbr", "G04 top*\nD10*X1000Y1000D03*M02*\n");
    const std::string env = Write(
        "job.env", "[<3\nboard\n2 4 11\n10 0 0.01 0\n0\n1 2 1 top.gbr\n0\n1 2 3\n0 0 0\n0 0\n]\n");
    ASSERT_TRUE(LoadPath(env)) << shell->Transcript();
    EXPECT_EQ(Contents(1).pads.size(), 1u);
    EXPECT_EQ(gLayerTable[1].colour, 2);
}

}  // namespace
