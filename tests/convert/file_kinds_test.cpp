// The kind of a file as FileType names it, from its name, its first bytes or
// its content; and the tests of its lines.
#include "convert/file_kinds.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "convert/conversion_hooks.h"
#include "convert/conversion_state.h"
#include "convert/file_info.h"
#include "convert/kestrelite.h"
#include "convert/text_input.h"
#include "platform/core/hook.h"
#include "tests/convert/export_fixture.h"
#include "tests/platform/temp_folder.h"

namespace {

class FileKindsTest : public exporttest::ExportFixture {
  protected:
    std::string KindOf(const std::string& name, const std::string& bytes) {
        return FileType(folder_.Write(name, bytes).c_str());
    }
    testsupport::TempFolder folder_;
};

std::string LittleEndian(std::uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
}

TEST_F(FileKindsTest, KindsByNameHeaderAndContent) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* kind;
    };
    const std::string noise(2000, 'a');
    const Case cases[] = {
        // By the file name's extension; the content is not read.
        {"board.ZIP", "anything", "ZIP"},
        {"board.zip", "", "ZIP"},
        {"parts.pak", "", "PAK"},
        {"parts.arj", "", "ARJ"},
        {"parts.lzh", "", "LZH"},
        {"outline.dxf", "", "DXF"},
        {"net.F02", "", "IPC-D-356"},
        {"net.f04", "", "F04"},
        {"skip.exp", "X100Y200D01*\n", ""},
        // By the first bytes or line.
        {"job.bin", "Quorvin Technology Q4815 JOB V5\r\n", "BIN"},
        {"old.job", LittleEndian(98761234) + "rest", "JOB"},
        {"c4.txt", "C$4 netlist\n", "F04"},
        {"sm.drl", "%%3000\nX1Y1\n", "NC-Sieb & Meyer"},
        {"self.exe", "PK\x03\x04 archive", "ZIP"},
        {"self.EXE", "an LHA archive\n", "LZH"},
        {"other.exe", "MZ program\n", ""},
        {"empty.gbr", "", ""},
        // By the plot content.
        {"plot.plt", "IN;SP1;\n", "HPGL"},
        {"pens.txt", "SP1;\nPU0,0;\nPD100,100;\n", "HPGL"},
        {"basic.gbr", "G04 basic*\nG54D10*\nX100Y200D02*\nX300Y200D01*\nM02*\n", "GERBER"},
        {"ext.gbr", "G04 x*\n%FSLAX24Y24*%\n%MOIN*%\nX100Y200D02*\n", "EXT. GERBER"},
        {"macro.gbr", "%AMBOX*21,1,1,1,0,0,0*%\n", "EXT. GERBER"},
        {"mda.gbr", "G04%MDA*\n", "MDA"},
        {"drill.cnc", "M48\nINCH\nT1C0.035\n%\nT1\nX01000Y02000\nM30\n", "NC-Excellon"},
        {"plain.tap", "T1\nX100Y200\n", "NC-Excellon"},
        {"header.rou", "%T1X100Y200\n", "NC-Excellon"},
        {"wessel", "M1X100Y200\nM1X300Y200\n", "NC-Wessel"},
        {"siebmeyer.fdr", "X1.5Y2.5T1\n", "NC-Sieb & Meyer"},
        {"net.ipc", "C  netlist\nP  JOB test\n317GND  U1 -1  D0300PA00X 010000Y 020000\n999\n",
         "IPC-D-356"},
        // A decimal Excellon file gives no integer X and Y after its tool line.
        {"kicad.drl", "M48\nMETRIC\nT1C0.800\n%\nG90\nT1\nX157.48Y-88.9\nM30\n", ""},
        {"words.txt", "just some words\n", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(KindOf(c.name, c.bytes), c.kind) << c.name;
}

TEST_F(FileKindsTest, TheExtensionIsTakenFromTheFileNameOnly) {
    // A folder whose name has a point and an archive extension says nothing
    // about the files in it.
    const std::string path = folder_.Write("job.zip/top.gbr", "X100Y200D02*\nX300Y200D01*\n");
    EXPECT_STREQ(FileType(path.c_str()), "GERBER");
    const std::string skipped = folder_.Write("old.exp/top.gbr", "X100Y200D02*\n");
    EXPECT_STREQ(FileType(skipped.c_str()), "GERBER");
}

TEST_F(FileKindsTest, ThePlotTestGivesUpAfterFourHundredLines) {
    std::string late, early;
    for (int i = 0; i < 1000; ++i) {
        late += i == 450 ? "X100Y200D01*\n" : "N\n";
        early += i == 350 ? "X100Y200D01*\n" : "N\n";
    }
    EXPECT_EQ(KindOf("late.gbr", late), "");
    EXPECT_EQ(KindOf("early.gbr", early), "GERBER");
    // Comment lines beginning G4 and ending '*' are not counted.
    std::string comments;
    for (int i = 0; i < 420; ++i) comments += "G4 comment*\n";
    EXPECT_EQ(KindOf("comments.gbr", comments + "X100Y200D01*\n"), "GERBER");
}

TEST_F(FileKindsTest, TapeCodedDrillFilesAreFoundWithTheirCode) {
    // "T1", LF, "X1Y2", LF in EBCDIC.
    const std::string ebcdic = "\xE3\xF1\x25\xE7\xF1\xE8\xF2\x25";
    const std::string path = folder_.Write("tape.drl", ebcdic);
    convert::CFileInfo info;
    int type = 0;
    bool fromTemplate = false;
    std::string templateName;
    EXPECT_FALSE(convert::DetectFileKind(path, type, fromTemplate, templateName, info));
    ASSERT_EQ(info.records.size(), 1u);
    EXPECT_EQ(info.records[0].kind, convert::kKindExcellon);
    EXPECT_EQ(info.records[0].tapeCode, 0);  // a stored record keeps no tape code
}

TEST_F(FileKindsTest, FoldersPipesAndMissingFilesHaveNoKind) {
    EXPECT_STREQ(FileType(folder_.Path().c_str()), "");
    EXPECT_STREQ(FileType((folder_ / "missing.gbr").c_str()), "");
    const std::string fifo = folder_ / "pipe.gbr";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_STREQ(FileType(fifo.c_str()), "");  // returns at once, nothing is opened
    EXPECT_STREQ(FileType(nullptr), "");
}

// A folder of one file of each kind the program imports, classified one by
// one and all together.
TEST_F(FileKindsTest, EachFileOfAFolderGetsItsKind) {
    const struct {
        const char* name;
        std::string bytes;
        const char* kind;
    } files[] = {
        {"top.gbr", "G04 top*\nG54D10*\nX100Y200D02*\nX300Y200D01*\nM02*\n", "GERBER"},
        {"bottom.gbx", "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.010*%\nD10*\nX100Y200D02*\n",
         "EXT. GERBER"},
        {"holes.drl", "M48\nINCH\nT1C0.035\n%\nT1\nX01000Y02000\nM30\n", "NC-Excellon"},
        {"holes.sm", "%%3000\nX1.5Y2.5T1\n", "NC-Sieb & Meyer"},
        {"holes.wsl", "M1X100Y200\nM1X300Y200\n", "NC-Wessel"},
        {"plot.plt", "IN;SP1;PU0,0;PD100,100;\n", "HPGL"},
        {"board.ipc", "C  netlist\nP  JOB board\n317GND  U1 -1  D0300PA00X 010000Y 020000\n999\n",
         "IPC-D-356"},
        {"board.job", "Quorvin Technology Q4815 JOB V5\r\n", "BIN"},
        {"board.zip", "PK\x03\x04", "ZIP"},
        {"board.rep", "INPUT-UNITS MILS\nCIR 50 D10\nSQU 60 D11\nREC 80 40 D12\n", "APERTURE"},
    };
    std::string listed;
    for (const auto& file : files) {
        EXPECT_EQ(KindOf(file.name, file.bytes), file.kind) << file.name;
        listed += std::string(listed.empty() ? "" : ", ") + file.name + '=' + file.kind;
    }
    // ExploreDirectory lists them by name.
    const std::string explored = ExploreDirectory(folder_.Path().c_str());
    for (const auto& file : files)
        EXPECT_NE(explored.find(std::string(file.name) + '=' + file.kind), std::string::npos)
            << explored;
}

// An aperture list is a file whose guessed type's parser recognises enough
// apertures in a dry run; one or two are enough only in a small, clean file.
TEST_F(FileKindsTest, AnApertureListIsAFileItsGuessedParserReads) {
    int type = -1;
    bool fromTemplate = true;
    std::string templateName;
    const std::string one = "INPUT-UNITS MILS\nCIR 50 D10\n";
    EXPECT_TRUE(convert::DetectApertureList(folder_.Write("one.rep", one), type, fromTemplate,
                                            templateName));
    EXPECT_EQ(type, 4);
    EXPECT_FALSE(fromTemplate);
    // The same list grown past 500 bytes by comment lines.
    std::string padded = one;
    while (padded.size() < 520) padded += "# comment line of the report\n";
    EXPECT_FALSE(convert::DetectApertureList(folder_.Write("padded.rep", padded), type,
                                             fromTemplate, templateName));
    EXPECT_EQ(KindOf("padded.rep", padded), "");
    // One recognised and one unknown shape is no list; three recognised are.
    EXPECT_EQ(KindOf("mixed.rep", one + "HEX 30 D11\n"), "");
    EXPECT_EQ(KindOf("three.rep", padded + "SQU 60 D11\nCIR 70 D12\n"), "APERTURE");
    // A signature alone, with nothing the parser recognises, is no list.
    EXPECT_EQ(KindOf("bare.rep", "INPUT-UNITS MILS\n"), "");
    EXPECT_FALSE(convert::IsDryRun());
}

TEST_F(FileKindsTest, AWizardTemplateThatReadsTheFileComesFirst) {
    platform::ScopedHook templates(convert::GuessTypeByTemplatesHook,
                                   [](std::string& name, const std::string&) {
                                       name = "My CAD";
                                       return true;
                                   });
    int type = 9;
    bool fromTemplate = false;
    std::string templateName;
    EXPECT_TRUE(convert::DetectApertureList(folder_.Write("w.rep", "anything\n"), type,
                                            fromTemplate, templateName));
    EXPECT_TRUE(fromTemplate);
    EXPECT_EQ(templateName, "My CAD");
    EXPECT_EQ(type, 9);
    EXPECT_EQ(convert::gInputFile, nullptr);
}

TEST_F(FileKindsTest, ExtendedGerberFilesNeedNoApertureList) {
    EXPECT_TRUE(convert::IsExtendedGerberFile(folder_.Write("x.gbr", "%FSLAX24Y24*%\nX1Y1D03*\n")));
    EXPECT_FALSE(convert::IsExtendedGerberFile(folder_.Write("d.gbr", "X1Y1D03*\n")));
}

TEST(HpglLineTest, CommandsParameterListsAndWessel) {
    using convert::HpglCommandAt;
    EXPECT_TRUE(HpglCommandAt("PU0,0;\n", "PU"));
    EXPECT_TRUE(HpglCommandAt("SP1;PD10 20;\n", "PD"));
    EXPECT_TRUE(HpglCommandAt("PUPA10,10;\n", "PU"));  // a PA or PR follows
    EXPECT_FALSE(HpglCommandAt("%LPD*%\n", "PD"));     // not at a command's start
    EXPECT_FALSE(HpglCommandAt("PU0,0", "PU"));        // the text ends without ';' or a line end
    EXPECT_FALSE(HpglCommandAt("PUX;\n", "PU"));
    EXPECT_TRUE(convert::HpglEdgeWedge("EW100,0,90;\n"));
    EXPECT_TRUE(convert::HpglEdgeWedge("EW100,0,90,5;\n"));
    EXPECT_FALSE(convert::HpglEdgeWedge("EW100,0;\n"));
    EXPECT_TRUE(convert::HpglLabelDirection("DI1,0;LBTEXT\n"));
    EXPECT_FALSE(convert::HpglLabelDirection("DI1,0;\n"));
    EXPECT_FALSE(convert::HpglLabelDirection("DI1,0,2;LBX\n"));
    EXPECT_TRUE(convert::IsWesselLine("M1X100Y-200\n"));
    EXPECT_FALSE(convert::IsWesselLine("M1X100Y200Z\n"));
    EXPECT_FALSE(convert::IsWesselLine("M1X100\n"));
}

}  // namespace
