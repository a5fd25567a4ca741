// The number format and board size the library infers from a Gerber or drill
// file's coordinates, and the file list it returns.
#include "convert/file_info.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "convert/file_kinds.h"
#include "tests/convert/export_fixture.h"
#include "tests/platform/temp_folder.h"

namespace {

using convert::CFileInfo;
using convert::FileRecord;

// Each test writes a small file and reads the single record that classification adds to an empty
// CFileInfo, so detection and measurement are tested together.
class FileInfoTest : public exporttest::ExportFixture {
  protected:
    // The record DetectFileKind makes for the file.
    FileRecord Classify(const std::string& name, const std::string& bytes) {
        const std::string path = folder_.Write(name, bytes);
        CFileInfo info;
        int type = 0;
        bool fromTemplate = false;
        std::string templateName;
        convert::DetectFileKind(path, type, fromTemplate, templateName, info);
        EXPECT_EQ(info.records.size(), 1u) << name;
        // EXPECT_EQ does not stop the test, so the empty case needs its own answer: front() on an
        // empty vector is undefined.
        return info.records.empty() ? FileRecord{} : info.records.front();
    }
    testsupport::TempFolder folder_;
};

TEST_F(FileInfoTest, ZeroOmissionFromTheDigitsOfTheCoordinates) {
    struct Case {
        const char* blocks;
        int zeroOmission;
    };
    // The first two cases differ only in their last Y: 123450 gives 2 and 012346 gives 0. In the
    // last case one block with decimal points is enough for 3, although the block before it has
    // none.
    const Case cases[] = {
        {"X012345Y000500D02*\nX012345Y123450D01*\n", 2},  // leading zeros kept, a trailing zero
        {"X012345Y000500D02*\nX012345Y012346D01*\n", 0},  // leading zeros kept, no trailing zero
        {"X12345Y500D02*\nX12345Y123450D01*\n", 1},       // no leading zero
        {"X100Y200D02*\nX1.2345Y0.5D01*\n", 3},           // decimal points
    };
    for (const Case& c : cases) {
        const FileRecord record = Classify("zeros.gbr", c.blocks);
        EXPECT_EQ(record.kind, convert::kKindGerber) << c.blocks;
        EXPECT_EQ(record.zeroOmission, c.zeroOmission) << c.blocks;
    }
}

// With five decimals 2000000 by 1500000 is 20 by 15 inches. Four would give 200 by 150 and six 2
// by 1.5, both outside the default limits of 3 to 30.
TEST_F(FileInfoTest, TheFormatIsInferredFromThePlausibleBoardSize) {
    const FileRecord record = Classify("size.gbr", "X0Y0D02*\nX2000000Y1500000D01*\n");
    EXPECT_EQ(record.inch, 1);
    EXPECT_EQ(record.decDigits, 5);
    EXPECT_EQ(record.intDigits, 2);  // seven digits, five of them decimals
    EXPECT_EQ(record.sizeText, "20 X 15 in");
    EXPECT_EQ(record.sizePlausible, 1);
    EXPECT_EQ(record.tapeCode, 0);
}

TEST_F(FileInfoTest, ArcModeComesFromG75OrNegativeOffsetsNotFromG74) {
    EXPECT_EQ(Classify("q.gbr", "G74*\nX0Y0D02*\nG03X1000000Y1000000I500000J0D01*\n").arcs360, 0);
    EXPECT_EQ(Classify("f.gbr", "G75*\nX0Y0D02*\nX1000000Y1000000D01*\n").arcs360, 1);
    EXPECT_EQ(Classify("n.gbr", "X0Y0D02*\nG03X1000000Y1000000I-500000J0D01*\n").arcs360, 1);
}

TEST_F(FileInfoTest, AMetricDrillFileIsMeasuredInMillimetres) {
    // The point in the tool size C0.8 does not count as a decimal coordinate, or zeroOmission
    // would be 3. With three decimals, 100000 by 80000 is 100 by 80 mm, and six digits less three
    // leave three before the point.
    const FileRecord record =
        Classify("metric.drl", "M48\nMETRIC\nT1C0.8\n%\nT1\nX0Y0\nX100000Y80000\nM30\n");
    EXPECT_EQ(record.kind, convert::kKindExcellon);
    EXPECT_EQ(record.inch, 0);
    EXPECT_EQ(record.zeroOmission, 1);
    EXPECT_EQ(record.decDigits, 3);
    EXPECT_EQ(record.intDigits, 3);
    EXPECT_EQ(record.sizeText, "100 X 80 mm");
    EXPECT_EQ(record.sizePlausible, 1);
}

TEST_F(FileInfoTest, DrillPatternsAreRepeatedWithinBounds) {
    // A hole, then a pattern of one hole repeated once 500000 to the right.
    const FileRecord record =
        Classify("pattern.drl", "T1\nX0Y0\nM25\nX100000Y300000\nM01\nM02X500000Y0\nM08\nM30\n");
    // The pattern's hole at X100000 is repeated at X600000, while Y stays at 300000. From the hole
    // at 0,0 that is 6 by 3 inches with five decimals; without the repeat the width would be 1.
    EXPECT_EQ(record.sizeText, "6 X 3 in");
    // A repeat count far beyond any board is cut short: the scan ends soon.
    const auto start = std::chrono::steady_clock::now();
    Classify("many.drl",
             "T1\nX0Y0\nM25\nX100000Y100000\nX200000Y200000\nM01\n"
             "R2000000000M02X1Y1\nM02\nM08\nM30\n");
    // The limit is generous so that a slow machine passes; it is there to catch a scan that works
    // through all two billion repeats.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// The empty size text goes with noFormat, so a reader of the record should not take it for a
// failed measurement.
TEST_F(FileInfoTest, SiebMeyerFilesThatStateTheirFormatAreNotMeasured) {
    const FileRecord record = Classify("sm.drl", "%%3000\nX100Y100T1\n");
    EXPECT_EQ(record.kind, convert::kKindSiebMeyer);
    EXPECT_EQ(record.noFormat, 1);
    EXPECT_EQ(record.sizeText, "");
}

// An empty file is enough because the extension decides the kind. The record's name comes without
// its folder.
TEST_F(FileInfoTest, KindsWithoutAnAnalyserKeepTheDefaults) {
    const FileRecord record = Classify("a.zip", "");
    EXPECT_EQ(record.kind, convert::kKindZip);
    EXPECT_EQ(record.name, "a.zip");
    EXPECT_EQ(record.sizeText, "");
    EXPECT_EQ(record.intDigits, 2);
    EXPECT_EQ(record.decDigits, 4);
    EXPECT_EQ(record.zeroOmission, 1);
}

// ToOptionString works on records in memory, so this test needs no fixture or files.
TEST(FileListTest, NamesAreKeysMatchedWholeEachOnceAtItsLastPlace) {
    CFileInfo info;
    const auto add = [&](const char* name, int kind) {
        FileRecord r;
        r.name = name;
        r.kind = kind;
        info.records.push_back(r);
    };
    add("top.gbr", convert::kKindGerber);
    add("mytop.gbr", convert::kKindGerber);
    add("drill.drl", convert::kKindExcellon);
    add("top.gbr", convert::kKindExtendedGerber);
    add("a,b.gbr", convert::kKindGerber);  // the option format cannot carry these names
    add("x=y.gbr", convert::kKindGerber);
    // Six records give three entries. The later top.gbr replaces the earlier one in both kind and
    // place, and mytop.gbr stays because names are compared whole. A comma separates entries and
    // '=' ends a name, so a,b.gbr and x=y.gbr are left out.
    EXPECT_EQ(info.ToOptionString(),
              "mytop.gbr=GERBER, drill.drl=NC-Excellon, top.gbr=EXT. GERBER");
}

}  // namespace
