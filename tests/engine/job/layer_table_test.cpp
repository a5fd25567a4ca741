/*
 * Exercises the global layer table: type codes, file names that imply a type, default colours,
 * flags, board layer numbers and the checks on indexes. The fixture resets the table around each
 * test because records are changed in place through references. Entry 0 is not a layer, and the
 * two reset functions treat it differently: one keeps its name, the other empties it.
 */
#include "engine/job/layer_table.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;

namespace {

class LayerTableTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetLayerTableState(); }
    void TearDown() override { ResetLayerTableState(); }
};

TEST_F(LayerTableTest, TypeCodesAreFoundWithoutRegardToCase) {
    LayerRecord& r = LayerRecordOf(4);
    // The type number is the position of the code in the list, so "gd3" stores 15 and reads back
    // in the list's own upper case.
    EXPECT_TRUE(SetLayerTypeByCode(r, "gd3"));
    EXPECT_EQ(r.type, 15);
    EXPECT_STREQ(LayerTypeCodeOf(4), "GD3");
    EXPECT_FALSE(SetLayerTypeByCode(r, "XYZ"));
    EXPECT_FALSE(SetLayerTypeByCode(r, nullptr));
    EXPECT_EQ(r.type, 15);
    EXPECT_TRUE(SetLayerTypeByCode(r, "NFL"));
    EXPECT_EQ(r.type, 35);
    // A null entry follows the last code, so a search can stop there.
    EXPECT_EQ(LayerTypeCodes[kLayerTypeCount], nullptr);
}

TEST_F(LayerTableTest, DrillNamesMarkTheLayerUnlessItIsAlreadyDrill) {
    LayerRecord& r = LayerRecordOf(2);
    EXPECT_TRUE(SetLayerName(r, "/jobs/board/HOLES.DRI"));
    EXPECT_EQ(r.type, kDrillLayerType);
    EXPECT_TRUE(IsDrillLayerType(r));
    EXPECT_TRUE(IsPadOrDrillLayerType(2));

    LayerRecord& v = LayerRecordOf(3);
    // A more specific drill type set beforehand must survive a .dri name.
    v.type = kViaDrillLayerType;
    EXPECT_TRUE(SetLayerName(v, "vias.dri"));
    EXPECT_EQ(v.type, kViaDrillLayerType);

    LayerRecord& s = LayerRecordOf(5);
    EXPECT_TRUE(SetLayerName(s, "top.gbr"));
    EXPECT_EQ(s.type, kSignalLayerType);
    EXPECT_FALSE(SetLayerName(s, nullptr));
    EXPECT_STREQ(LayerNameOf(5), "top.gbr");
    // Only the last extension counts, so .dri in the middle of a name does not make a drill layer.
    EXPECT_FALSE(HasDrillExtension("a.dri.gbr"));
}

TEST_F(LayerTableTest, ResetAllLayersKeepsColoursAndEntryZero) {
    for (int layer = 1; layer <= 99; ++layer) {
        LayerRecord& r = LayerRecordOf(layer);
        r.name = "x.gbr";
        r.flags = kLayerNegative | kLayerScratch | kLayerMarked;
        r.boardLayer = 7;
        r.type = 9;
        // Colour is the one field set here that ResetAllLayers must leave alone.
        r.colour = 3;
    }
    gLayerTable[0].name = "*.gbr";
    ResetAllLayers();
    for (int layer = 1; layer <= 99; ++layer) {
        EXPECT_TRUE(IsLayerVisible(layer));
        EXPECT_FALSE(IsLayerNegative(layer));
        EXPECT_FALSE(IsLayerScratch(layer));
        EXPECT_EQ(LayerRecordOf(layer).flags & kLayerMarked, 0);
        // A reset maps each layer to the board layer of the same number, replacing the 7.
        EXPECT_EQ(BoardLayerOf(layer), layer);
        EXPECT_STREQ(LayerTypeCodeOf(layer), "SIG");
        EXPECT_EQ(LayerRecordOf(layer).colour, 3);
        EXPECT_STREQ(LayerNameOf(layer), "");
    }
    EXPECT_EQ(gLayerTable[0].name, "*.gbr");
}

TEST_F(LayerTableTest, DefaultColoursFollowTheLayerNumberModuloEight) {
    gLayerTable[0].name = "*.gbr";
    ResetLayerColors();
    EXPECT_EQ(LayerRecordOf(1).colour, 10);
    EXPECT_EQ(LayerRecordOf(6).colour, 1);
    EXPECT_EQ(LayerRecordOf(7).colour, 8);
    EXPECT_EQ(LayerRecordOf(8).colour, 14);
    // Only the low three bits of the number pick the colour: 99 & 7 is 3, and layer 8 uses entry
    // 0.
    EXPECT_EQ(LayerRecordOf(99).colour, DefaultLayerColors[99 & 7]);
    EXPECT_EQ(gLayerTable[0].name, "");
}

TEST_F(LayerTableTest, BoardLayerVisibilityNeedsAVisibleLayer) {
    // Board layer numbers may exceed 99. Only layer 5 is mapped to 150, so its visible flag alone
    // decides the answer.
    LayerRecordOf(5).boardLayer = 150;
    EXPECT_TRUE(IsBoardLayerVisible(150));
    SetLayerFlags(5, false, kLayerVisible);
    EXPECT_FALSE(IsBoardLayerVisible(150));
    SetLayerFlags(5, true, kLayerVisible | kLayerNegative);
    EXPECT_TRUE(IsBoardLayerVisible(150));
    EXPECT_TRUE(IsLayerNegative(5));
}

TEST_F(LayerTableTest, IndexesFromOutsideAreChecked) {
    EXPECT_THROW(LayerRecordOf(100), std::out_of_range);
    EXPECT_THROW(LayerRecordOf(-1), std::out_of_range);
    struct Case {
        int64_t index;
        bool accepted;
    };
    for (const Case c :
         {Case{0, false}, Case{1, true}, Case{15, true}, Case{16, false}, Case{-3, false}}) {
        // Set again for each case, so that a refused index shows up as an unchanged 4.
        LayerRecordOf(6).colour = 4;
        EXPECT_EQ(SetLayerColour(6, c.index), c.accepted) << c.index;
        EXPECT_EQ(LayerRecordOf(6).colour, c.accepted ? c.index : 4) << c.index;
    }
    // The setter reports a bad layer by returning false, whereas LayerRecordOf throws.
    EXPECT_FALSE(SetLayerColour(100, 3));
    EXPECT_TRUE(SetLayerType(6, 35));
    EXPECT_FALSE(SetLayerType(6, 36));
    EXPECT_EQ(LayerRecordOf(6).type, 35);
}

}  // namespace
