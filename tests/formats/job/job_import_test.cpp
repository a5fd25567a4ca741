// Import > Job, element-only job files and the conversion between unit systems.
#include <gtest/gtest.h>

#include "tests/formats/job/job_fixture.h"

namespace {

using namespace jobtest;

// The tests share one pattern: SaveJobWithLayers writes a small job to disk, the test then sets up
// a different current job, and ImportJobFile brings the saved one in on top of it.
class JobImportTest : public JobTest {
  protected:
    // A job with pads in the given layers, saved as name.
    void SaveJobWithLayers(const std::string& name, std::initializer_list<int> layers,
                           uint8_t flags = 0x0B) {
        // Clearing before and after keeps the caller's elements out of the file and the saved ones
        // out of the job that the import later meets.
        ClearAllData(true);
        DefineRound(10, 10000);
        for (int layer : layers) {
            gLayerTable[layer].name = "file" + std::to_string(layer) + ".gbr";
            // The x coordinate carries the source layer number (layer 2 gives x 2000), so a test
            // can tell after the import where a pad came from.
            AddPad(layer, 10, 1000 * layer, 2540000);
        }
        ASSERT_TRUE(SaveJob(name, flags)) << shell->Transcript();
        ClearAllData(true);
    }
};

// With first layer 5, file layer n goes to n + 4: layer 1 lands in 5 and layer 2 in 6. Layer 6
// already holds a pad, so the imported one joins it there.
TEST_F(JobImportTest, LayersMoveUpToTheFirstLayerChosen) {
    SaveJobWithLayers("in.bin", {1, 2});
    DefineRound(10, 10000);
    gLayerTable[6].name = "mine.gbr";
    AddPad(6, 10, 5, 5);
    ASSERT_TRUE(ImportJobFile(PathOf("in.bin").c_str(), 5)) << shell->Transcript();
    EXPECT_EQ(loadtest::Contents(5).pads, (std::vector<Point>{{1000, 2540000}}));
    EXPECT_EQ(loadtest::Contents(6).pads.size(), 2u);
    EXPECT_EQ(std::string(gLayerTable[5].RelativeName()), "file1.gbr");
    EXPECT_EQ(gLayerTable[6].name, "mine.gbr") << "a layer that holds elements keeps its entry";
    EXPECT_EQ(shell->LastStatus(), "Imported '" + PathOf("in.bin") + "'");
    // Expected to be 5 although layer 6 received a pad as well.
    EXPECT_EQ(gHighestImportLayer, 5u);
}

// The shift is again 4: layer 1 fits in 5, but 96 would become 100. The import then fails without
// rolling back, so the pad in layer 5 remains.
TEST_F(JobImportTest, ALayerShiftedPast99IsRefusedAndWhatCameBeforeStays) {
    SaveJobWithLayers("high.bin", {1, 96});
    EXPECT_FALSE(ImportJobFile(PathOf("high.bin").c_str(), 5));
    EXPECT_EQ(shell->LastErrorBox(), "Error 10: Layer higher than 99");
    EXPECT_EQ(loadtest::Contents(5).pads.size(), 1u);
}

TEST_F(JobImportTest, AMetricJobIsScaledIntoAnInchJob) {
    gOptions.gUnitIndex() = 3;  // mm
    ApplyUnitSystem();
    SaveJobWithLayers("metric.bin", {1}, 0);  // hundredths of 10 nm
    gOptions.gUnitIndex() = 0;
    // The job is empty here, so this call only switches the unit system back to inch; the argument
    // false means that no question is asked.
    ConvertExistingData(false);
    ASSERT_EQ(gMetricUnits, 0);
    ASSERT_TRUE(ImportJobFile(PathOf("metric.bin").c_str(), 1)) << shell->Transcript();
    // 2,540,000 x 10 nm = 25.4 mm = 1 inch.
    EXPECT_EQ(loadtest::Contents(1).pads, (std::vector<Point>{{394, 1000000}}));
}

// File and job both use D10, with sizes 10000 and 20000. The job's definition wins, and the
// imported pad is attached to another slot that has the file's size.
TEST_F(JobImportTest, AConflictingDCodeGoesToAnotherApertureAndTheImportReportsIt) {
    SaveJobWithLayers("conflict.bin", {1});
    DefineRound(10, 20000);
    AddPad(2, 10, 0, 0);
    // False does not mean that nothing was imported: the checks below find the pad in layer 1.
    EXPECT_FALSE(ImportJobFile(PathOf("conflict.bin").c_str(), 1));
    EXPECT_EQ(FindDCode(10)->shape.sizeX, 20000) << "the job's shape stays";
    const ElementBlock* imported = gBanks[0][1];
    ASSERT_NE(imported, nullptr);
    EXPECT_NE(imported->aperture, DCodeSlotIndex(10));
    EXPECT_EQ(gApertureSlots[imported->aperture].shape.sizeX, 10000);
    EXPECT_NE(shell->LastStatus(), "Imported '" + PathOf("conflict.bin") + "'");
}

TEST_F(JobImportTest, ElementOnlyFilesHoldTheVisibleOrFramedElements) {
    DefineRound(10, 10000);
    AddPad(1, 10, 100000, 100000);
    AddPad(1, 10, 900000, 900000);
    ASSERT_TRUE(WriteJobElementsFile(2, PathOf("all.bin").c_str(), 0, nullptr));
    // Static because gApplyWindow keeps the address; a plain local would leave it dangling once
    // the test returns. The pad at 100000 lies inside this window, the one at 900000 outside.
    static const Segment window{0, 0, 500000, 500000};
    gApplyWindow = &window;
    gApplyInside = 1;
    ASSERT_TRUE(WriteJobElementsFile(3, PathOf("framed.bin").c_str(), 0, nullptr));
    ClearAllData(true);
    DefineRound(10, 10000);
    // Mode 4 reads a file back, where 2 and 3 wrote one, and the elements arrive in the selected
    // bank.
    ASSERT_TRUE(WriteJobElementsFile(4, PathOf("framed.bin").c_str(), 0, nullptr))
        << shell->Transcript();
    EXPECT_EQ(loadtest::Contents(1, kSelectedBank).pads, (std::vector<Point>{{100000, 100000}}));
    ASSERT_TRUE(WriteJobElementsFile(4, PathOf("all.bin").c_str(), 0, nullptr));
    // Reading adds to the selected bank: one pad from the framed file plus two from the full one.
    EXPECT_EQ(loadtest::Contents(1, kSelectedBank).pads.size(), 3u);
    ClearAllData(true);
    // An empty job is refused before any file is left on disk.
    EXPECT_FALSE(WriteJobElementsFile(2, PathOf("none.bin").c_str(), 0, nullptr));
    EXPECT_EQ(shell->LastErrorBox(), "Error 32: No data");
    EXPECT_FALSE(std::filesystem::exists(PathOf("none.bin")));
}

TEST_F(JobImportTest, InchToMetricAndBackKeepsCoordinatesWithinRounding) {
    DefineRound(10, 10000);
    AddPad(1, 10, 1234567, -7654321);
    AddTrace(1, 10, Segment{0, 0, 1000000, 0});
    gCursorPos = Point{1000000, 0};
    gOptions.gUnitIndex() = 3;
    ConvertExistingData(false);
    EXPECT_EQ(gMetricUnits, 1);
    // Micro-inches become units of 10 nm by a factor of 2.54: 1234567 gives 3135800.18, rounded to
    // 3135800.
    EXPECT_EQ(loadtest::Contents(1).pads, (std::vector<Point>{{3135800, -19441975}}));
    EXPECT_EQ(gCursorPos, (Point{2540000, 0}));
    EXPECT_EQ(FindDCode(10)->shape.sizeX, 25400);
    AddTrace(1, 10, Segment{0, 0, 0, 1});  // 10 nm: a point in micro-inches
    gOptions.gUnitIndex() = 1;
    ConvertExistingData(false);
    EXPECT_EQ(gMetricUnits, 0);
    const loadtest::LayerContents back = loadtest::Contents(1);
    ASSERT_EQ(back.pads.size(), 1u);
    // Rounding happens in both directions, so a coordinate may come back one unit off.
    EXPECT_LE(std::abs(back.pads[0].x - 1234567), 1);
    EXPECT_LE(std::abs(back.pads[0].y + 7654321), 1);
    // The added trace is 1 / 2.54 = 0.39 micro-inch long, rounds to zero length and is dropped;
    // the element count below must follow.
    EXPECT_EQ(back.traces, (std::vector<Segment>{{0, 0, 1000000, 0}}));
    EXPECT_EQ(gElementCounts[1][kTraceKind], 1u);
    EXPECT_EQ(FindDCode(10)->shape.sizeX, 10000);
}

TEST_F(JobImportTest, DecliningTheConversionRestoresTheUnit) {
    gOptions.gUnitIndex() = 1;
    ApplyUnitSystem();
    DefineRound(10, 10000);
    AddPad(1, 10, 1000, 1000);
    // The answer has to be queued before the call that asks. The unit option already says 3 by
    // then, so a refusal must put back the 1 applied above.
    shell->AnswerNext(false);
    gOptions.gUnitIndex() = 3;
    ConvertExistingData(true);
    EXPECT_EQ(shell->LastQuestion(), "Convert existing data?");
    EXPECT_EQ(gOptions.gUnitIndex(), 1);
    EXPECT_EQ(loadtest::Contents(1).pads, (std::vector<Point>{{1000, 1000}}));
}

TEST_F(JobImportTest, EveryApertureIsConvertedAndEachFailureReported) {
    DefineRound(10, 10000);
    // Times 2.54, this size and the next both exceed 2147483647, the largest signed 32-bit value.
    DefineRound(11, 999999000);  // too large once metric
    DefineRound(12, 998999000);
    DefineRound(13, 20000);
    gOptions.gUnitIndex() = 2;
    ConvertExistingData(false);
    EXPECT_EQ(shell->Texts(testsupport::TextKind::ErrorBox),
              (std::vector<std::string>{"Error 75: Can't scale D11", "Error 75: Can't scale D12"}));
    EXPECT_EQ(FindDCode(10)->shape.sizeX, 25400);
    EXPECT_EQ(FindDCode(13)->shape.sizeX, 50800) << "apertures after a failure are still converted";
}

}  // namespace
