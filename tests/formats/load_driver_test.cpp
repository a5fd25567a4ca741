/*
 * Runs the loader end to end on short texts written to the temporary folder, then reads the layers
 * back to see where the elements went. Load stores the path in entry 0 of gLayerTable and calls
 * LoadFilesIntoLayers; the current layer decides where the data lands, and the destination layer
 * tells where the next file would go. The recording shell answers questions and keeps the
 * messages, so an answer must be queued before the load that asks for it. Readers of other file
 * kinds are replaced through scoped hooks, which put the previous hook back at the end of their
 * block.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/hook.h"
#include "tests/formats/load_fixture.h"

namespace {

using namespace loadtest;
using ::testing::HasSubstr;

// Coordinates in the file texts are multiplied by 100 on loading under the test format, so X200 is
// read back as 20000.
class LoadDriverTest : public LoadTest {
  protected:
    // The base set-up comes first because it resets the modules, which would undo the format and
    // the apertures set here.
    void SetUp() override {
        LoadTest::SetUp();
        UseTestFormatAndApertures();
    }
    // One pad of D11 at (x, 0).
    static std::string PadFile(int x) { return "D11*X" + std::to_string(x) + "Y0D03*M02*"; }
};

// The first file fills layer 1 and leaves 2 as the destination; the second fills layer 2 and
// leaves 3.
TEST_F(LoadDriverTest, FilesOfARunGoIntoConsecutiveLayers) {
    ASSERT_TRUE(Load(PadFile(100), "a.gbr"));
    // The import command starts the next file at the destination layer.
    SetCurrentLayer(gDestinationLayer);
    ASSERT_TRUE(Load(PadFile(200), "b.gbr"));
    EXPECT_EQ(Contents(1).pads.size(), 1u);
    ASSERT_EQ(Contents(2).pads.size(), 1u);
    EXPECT_EQ(Contents(2).pads[0], (Point{20000, 0}));
    EXPECT_THAT(gLayerTable[2].name, HasSubstr("b.gbr"));
    EXPECT_EQ(gCurrentLayer, 2);
    EXPECT_EQ(gDestinationLayer, 3);
}

TEST_F(LoadDriverTest, ALayerWithDataIsMergedAfterAskingOnce) {
    ASSERT_TRUE(Load(PadFile(100), "a.gbr"));
    SetCurrentLayer(1);
    ASSERT_TRUE(Load(PadFile(200), "b.gbr"));
    EXPECT_EQ(Contents(1).pads.size(), 2u);
    EXPECT_EQ(shell->LastQuestion(), "Layer 1 already contains data. Continue?");
    // A merged layer keeps the first file's name, with the extension changed from gbr to gbm.
    EXPECT_THAT(gLayerTable[1].name, HasSubstr("a.gbm"));
    // Declining keeps the layer as it was.
    SetCurrentLayer(1);
    shell->AnswerNext(false);
    EXPECT_FALSE(Load(PadFile(300), "c.gbr"));
    EXPECT_EQ(Contents(1).pads.size(), 2u);
}

// M02 ends an image, and the text after it starts another that needs a layer of its own. The first
// image fits in layer 99; the second would need 100, so the load fails and the first pad stays.
TEST_F(LoadDriverTest, LayerNinetyNineWithDataCannotTakeAnotherImage) {
    SetCurrentLayer(99);
    EXPECT_FALSE(Load("D11*X0Y0D03*M02*X100Y0D03*M02*"));
    EXPECT_EQ(Contents(99).pads.size(), 1u);
    EXPECT_EQ(shell->LastErrorBox(), "Error 10: Layer higher than 99");
}

// Layers 3 and 4 name the same file, which holds two images. One read starting at layer 3 fills
// both; a second read for layer 4 would add pads twice.
TEST_F(LoadDriverTest, ReloadingLayersReadsAFileOnceFromItsFirstLayer) {
    const std::string both = Write("both.gbr", "D11*X0Y0D03*M02*X100Y0D03*M02*");
    const std::string single = Write("single.gbr", PadFile(500));
    gLayerTable[3].name = both;
    gLayerTable[4].name = both;
    gLayerTable[6].name = single;
    SetLayerFlags(5, false, kLayerVisible);
    gLayerTable[5].name = single;  // hidden: not reloaded
    // Layers 3, 4 and 6 count; layer 5 is hidden. The marks must be set before the load that uses
    // them.
    ASSERT_EQ(MarkLayersToReload(), 3);
    ASSERT_TRUE(LoadFilesIntoLayers(0, 3));
    EXPECT_EQ(Contents(3).pads.size(), 1u);
    EXPECT_EQ(Contents(4).pads.size(), 1u);
    EXPECT_EQ(Contents(5).pads.size(), 0u);
    EXPECT_EQ(Contents(6).pads.size(), 1u);
    EXPECT_EQ(Contents(1).Count(), 0u);
    // No question about existing data may appear, which would betray a layer being loaded twice.
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
}

TEST_F(LoadDriverTest, AFileThatCannotBeReadEndsTheRun) {
    EXPECT_FALSE(LoadPath(folder / "missing.gbr"));
    EXPECT_THAT(shell->LastErrorBox(), HasSubstr("Can't read file '"));
    EXPECT_THAT(shell->LastErrorBox(), HasSubstr("missing.gbr'"));
}

// The answer holds for the whole load, even after another aperture was selected in between: three
// D11 pads are dropped after one question, and the D10 trace is kept.
TEST_F(LoadDriverTest, BlankedAperturesAreAskedAboutOnce) {
    ApertureSlotOf(SlotOf(11))->ToggleBlank();
    shell->AnswerNext(true);  // Ignore
    ASSERT_TRUE(Load("D11*X0Y0D03*X100Y0D03*D10*X0Y0D02*X100Y100D01*D11*X200Y0D03*M02*"));
    EXPECT_EQ(Contents(1).pads.size(), 0u);
    EXPECT_EQ(Contents(1).traces.size(), 1u);
    EXPECT_EQ(shell->Count(testsupport::TextKind::Question), 1);
    EXPECT_EQ(shell->LastQuestion(), "Blanked element of D11. Ignore?");

    // The reset drops the earlier answer together with the format and apertures, so these are set
    // up again before the second load.
    ResetFormatsModules();
    UseFormat(kLeadingZerosOmitted | kAbsoluteFormat, 2, 4);
    DefineShape(11, kSquareShape, 20000);
    ApertureSlotOf(SlotOf(11))->ToggleBlank();
    // Without clearing the record, the question from the first load would be counted too.
    shell->ClearRecord();
    shell->AnswerNext(false);  // keep them
    ASSERT_TRUE(Load("D11*X0Y0D03*X100Y0D03*M02*"));
    EXPECT_EQ(Contents(1).pads.size(), 2u);
    EXPECT_EQ(shell->Count(testsupport::TextKind::Question), 1);
}

TEST_F(LoadDriverTest, UndefinedDCodesAreDefinedOnDemand) {
    ASSERT_TRUE(Load("D77*X0Y0D03*M02*"));
    ASSERT_NE(FindDCode(77), nullptr);
    // The pad must refer to the slot newly made for D77, and its use count must include that pad.
    EXPECT_EQ(Contents(1).padSlots.at(0), SlotOf(77));
    EXPECT_EQ(FindDCode(77)->padUses, 1u);
}

TEST_F(LoadDriverTest, DrillEntriesGoToTheDrillReader) {
    std::vector<std::string> paths;
    // Stands in for the drill reader and notes the path it is given. The list is declared before
    // the hook, so it outlives the lambda that refers to it.
    engine::ScopedHook drill(ReadDrillFileHook, [&](const char* path) {
        paths.push_back(path);
        return true;
    });
    ASSERT_TRUE(Load("M48\nT1C0.035\n%\nT1\nX1Y1\nM30\n", "holes.dri"));
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_THAT(paths[0], HasSubstr("holes.dri"));
    EXPECT_EQ(gLayerTable[1].type, kDrillLayerType);
}

TEST_F(LoadDriverTest, ReadersOfOtherKindsSayTheyAreMissing) {
    // The default, as before the HPGL reader is installed.
    engine::ScopedHook noReader(ReadHpglFileHook, nullptr);
    gReaderKind = kHpglReader;
    // The load returns true although nothing was read; the missing reader shows up only as an
    // error box.
    EXPECT_TRUE(Load("IN;PU0,0;", "plot.hpg"));
    EXPECT_THAT(shell->LastErrorBox(), HasSubstr("HPGL files cannot be read"));
}

TEST_F(LoadDriverTest, EnvironmentFilesMarkTheLayersToLoad) {
    const std::string top = Write("top.gbr", PadFile(100));
    {
        // The fake reader just names a file in layer 2; loading that file afterwards is the
        // driver's work. Its hook ends with this block.
        engine::ScopedHook env(ReadEnvironmentFileHook, [&](const char*) {
            gLayerTable[2].name = top;
            return true;
        });
        ASSERT_TRUE(Load("[<4]\n", "job.env"));
        EXPECT_EQ(Contents(2).pads.size(), 1u);
    }
    {
        ResetFormatsModules();
        engine::ScopedHook empty(ReadEnvironmentFileHook, [](const char*) { return true; });
        // A reader that succeeds but names no layers is not a failure; the highest layer shown is
        // then 0.
        EXPECT_TRUE(Load("[<4]\n", "empty.env"));
        EXPECT_EQ(gHighestLayerShown, 0);
    }

    // The environment-file reader is installed: a file that ends early is a partial read.
    ResetFormatsModules();
    EXPECT_FALSE(Load("[<4]\n", "none.env"));
    EXPECT_THAT(shell->LastStatus(), HasSubstr("Partial environment loaded from"));
}

// Scratch is a property of a whole layer, so once layer 1 holds a dark pad, a change to scratch
// has to move on to layer 2. The new layer takes over colour, board layer and type.
TEST_F(LoadDriverTest, LayerPolarityMakesTheNextLayerScratch) {
    gLayerTable[1].colour = 5;
    gLayerTable[1].boardLayer = 7;
    gLayerTable[1].type = kPadLayerType;
    ASSERT_TRUE(Load("D11*X0Y0D03*"));
    // A dark layer asked to be dark again stays.
    ChangeLoadLayerPolarity(kLayerScratch, false, true);
    EXPECT_EQ(gCurrentLayer, 1);
    ChangeLoadLayerPolarity(kLayerScratch, true, true);
    EXPECT_EQ(gCurrentLayer, 2);
    EXPECT_TRUE(IsLayerScratch(2));
    EXPECT_EQ(gLayerTable[2].colour, 5);
    EXPECT_EQ(gLayerTable[2].boardLayer, 7);
    EXPECT_EQ(gLayerTable[2].type, kPadLayerType);
    EXPECT_FALSE(IsLayerScratch(1));
}

TEST_F(LoadDriverTest, TheUserCanStopBetweenFiles) {
    // Zero polls means the stop is seen at the first check, before any element is stored.
    shell->AbortAfterPolls(0);
    EXPECT_FALSE(Load(PadFile(100)));
    EXPECT_EQ(Contents(1).Count(), 0u);
}

TEST_F(LoadDriverTest, OutlineAperturesCaptureTracesUntilAnotherApertureIsSelected) {
    ApertureShape outline;
    outline.SetUndefined();
    outline.type = kPolygonOutlineShape;
    outline.savedType = kPolygonOutlineShape;
    outline.sizeX = 1;
    outline.sizeY = 1;  // POEX
    ASSERT_TRUE(DefineDCodeShape(20, outline));
    std::vector<int> conversions;
    // Counts the traces waiting in the staging bank when the conversion is called and creates no
    // polygon, so the layer shows what the loader itself stores.
    engine::ScopedHook convert(TracesToPolygonsHook, [&](PolygonSink) {
        conversions.push_back(
            static_cast<int>(Contents(gCurrentLayer, kStagingBank).traces.size()));
        return true;
    });
    // The polarity flag is given by the file's own definitions, after the
    // loader clears the flags of the previous load.
    engine::ScopedHook forget(ForgetLoaderAperturesHook, [] {
        // The real function runs first; setting the flag before it would be useless, since it
        // clears the flags.
        ForgetLoaderApertures();
        FindDCode(20)->flags |= kSlotPolarity;
    });
    ASSERT_TRUE(Load("D20*X0Y0D02*X100Y0D01*X100Y100D01*X0Y0D01*D10*X500Y500D02*X600Y500D01*M02*"));
    // Selecting D10 ends the outline after its three D01 strokes, and M02 must not start a second
    // conversion.
    ASSERT_EQ(conversions.size(), 1u);
    EXPECT_EQ(conversions[0], 3);
    const LayerContents layer = Contents(1);
    ASSERT_EQ(layer.traces.size(), 1u);  // the D10 trace; the outline went to the conversion
    EXPECT_EQ(layer.traces[0], (Segment{50000, 50000, 60000, 50000}));
    // The fake removes nothing, so the loader itself must have emptied the staging bank.
    EXPECT_EQ(Contents(1, kStagingBank).Count(), 0u);
}

}  // namespace
