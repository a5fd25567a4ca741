// Flags, colour indexes, visibility, the current layer and the layer actions
// of the keys and the layer list.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/engine/job/database_fixture.h"

namespace dbtest {
namespace {

class LayerAttributesTest : public DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // Cleared after the base setup, so the tests see only the redraws and shell calls they
        // cause themselves.
        gRedrawPending = 0;
        shell.ClearRecord();
    }

    // Must stay declared before rowRefresh: members are destroyed in reverse order, so the vector
    // outlives the hook whose lambda appends to it.
    std::vector<int> refreshedRows;
    ScopedHook<decltype(RefreshLayerRowHook)> rowRefresh{
        RefreshLayerRowHook, [this](int layer) { refreshedRows.push_back(layer); }};
};

// One call of SetLayerColourIndex: the colour before it, the index asked for, the index expected
// in the record and the expected result.
struct ColourCase {
    int start;
    int requested;
    int stored;
    bool changed;
};

TEST_F(LayerAttributesTest, ColourIndexesWrapAndAnUnchangedIndexChangesNothing) {
    // Indexes run from 1 to 15. Anything above gives 1 and anything below gives 15, with no
    // modulo: 99 becomes 1, not 9. The result compares the wrapped index, so 15 with -1 requested
    // counts as unchanged.
    const ColourCase cases[] = {
        {15, 16, 1, true}, {1, 0, 15, true},    {3, -7, 15, true}, {3, 99, 1, true},
        {5, 5, 5, false},  {15, -1, 15, false}, {4, 9, 9, true},   {1, 16, 1, false},
    };
    for (const ColourCase& c : cases) {
        LayerRecordOf(6).colour = static_cast<uint8_t>(c.start);
        EXPECT_EQ(SetLayerColourIndex(6, c.requested, false), c.changed)
            << c.start << " -> " << c.requested;
        EXPECT_EQ(LayerRecordOf(6).colour, c.stored) << c.start << " -> " << c.requested;
    }
    // Layers 0 and 100 are refused, and a refused call must not mark the document modified even
    // though the last argument asks for it.
    EXPECT_FALSE(SetLayerColourIndex(0, 3, true));
    EXPECT_FALSE(SetLayerColourIndex(100, 3, true));
    EXPECT_FALSE(shell.DocumentModified());
}

TEST_F(LayerAttributesTest, AColourChangeRedrawsOnlyWhatShowsItAndNotesWhenAsked) {
    AddPad(kUnselectedBank, 2, slot10, 0, 0);  // visible with data
    AddPad(kUnselectedBank, 3, slot10, 0, 0);  // hidden with data
    SetLayerFlags(3, false, kLayerVisible);
    SetLayerFlags(4, true, kLayerNegative);  // visible, empty, negative
    // A redraw needs a visible layer that holds elements or is negative. Layer 5 is visible but
    // empty and positive, so its new colour shows nowhere.
    struct {
        int layer;
        bool redraw;
    } const cases[] = {{2, true}, {3, false}, {4, true}, {5, false}};
    for (const auto& c : cases) {
        gRedrawPending = 0;
        ASSERT_TRUE(SetLayerColourIndex(c.layer, LayerRecordOf(c.layer).colour + 1, false));
        EXPECT_EQ(gRedrawPending != 0, c.redraw) << "layer " << c.layer;
    }
    EXPECT_FALSE(shell.DocumentModified());
    EXPECT_EQ(shell.LayerListRefreshes(), 0);

    // Passing true marks the document modified and refreshes the list, even for layer 5, which
    // needs no redraw.
    ASSERT_TRUE(SetLayerColourIndex(5, 1, true));
    EXPECT_TRUE(shell.DocumentModified());
    EXPECT_EQ(shell.LayerListRefreshes(), 1);
}

TEST_F(LayerAttributesTest, AScratchLayerTakesTheColourOfTheLayerBelow) {
    LayerRecordOf(4).colour = 11;
    LayerRecordOf(5).colour = 2;
    LayerRecordOf(1).colour = 7;
    SetLayerFlagsAndRefresh(5, true, kLayerScratch, true);
    EXPECT_TRUE(IsLayerScratch(5));
    EXPECT_EQ(LayerRecordOf(5).colour, 11);
    // Layer 1 has no layer below it to take a colour from, so it keeps 7.
    SetLayerFlagsAndRefresh(1, true, kLayerScratch, true);
    EXPECT_EQ(LayerRecordOf(1).colour, 7);

    // Set back to 2, which differs from the 11 of layer 4, so that an unwanted inheritance would
    // show.
    LayerRecordOf(5).colour = 2;
    SetLayerFlagsAndRefresh(5, false, kLayerScratch, true);
    EXPECT_EQ(LayerRecordOf(5).colour, 2) << "clearing scratch keeps the colour";
    SetLayerFlagsAndRefresh(5, true, kLayerNegative, true);
    EXPECT_EQ(LayerRecordOf(5).colour, 2) << "only the scratch flag inherits";
}

TEST_F(LayerAttributesTest, TheTableFlagNeitherRedrawsNorNotesButEveryFlagRefreshesTheRow) {
    AddPad(kUnselectedBank, 7, slot10, 0, 0);
    // The layer holds data and the last argument asks for a note, so only the flag itself can be
    // the reason that neither a redraw nor a note follows.
    SetLayerFlagsAndRefresh(7, true, kLayerTableFlag, true);
    EXPECT_TRUE(LayerRecordOf(7).flags & kLayerTableFlag);
    EXPECT_EQ(gRedrawPending, 0);
    EXPECT_FALSE(shell.DocumentModified());
    EXPECT_EQ(refreshedRows, (std::vector<int>{7}));

    SetLayerFlagsAndRefresh(7, true, kLayerNegative, false);
    EXPECT_EQ(gRedrawPending, 1) << "the layer holds elements";
    EXPECT_FALSE(shell.DocumentModified()) << "the caller notes it";
    SetLayerFlagsAndRefresh(8, true, kLayerNegative, true);
    EXPECT_TRUE(shell.DocumentModified());
    EXPECT_EQ(refreshedRows, (std::vector<int>{7, 7, 8}));

    // An invalid layer has no row, so the count stays at the three earlier refreshes.
    SetLayerFlagsAndRefresh(100, true, kLayerNegative, true);
    EXPECT_EQ(refreshedRows.size(), 3u);
}

TEST_F(LayerAttributesTest, ToggleClearsAllTheMaskBitsWhenAnyIsSetElseSetsThemAll) {
    const uint8_t mask = kLayerNegative | kLayerScratch;
    // One of the two mask bits is set, so the first toggle clears both and the second sets both,
    // scratch included. The visible bit lies outside the mask and must survive.
    LayerRecordOf(9).flags = kLayerVisible | kLayerNegative;
    ToggleLayerFlags(9, mask, false);
    EXPECT_EQ(LayerRecordOf(9).flags, kLayerVisible);
    ToggleLayerFlags(9, mask, false);
    EXPECT_EQ(LayerRecordOf(9).flags, kLayerVisible | kLayerNegative | kLayerScratch);
    ToggleLayerFlags(9, kLayerVisible, false);
    EXPECT_FALSE(IsLayerVisible(9));
}

TEST_F(LayerAttributesTest, AllLayersShowHideOrInvertWithBoardLayerZeroIncluded) {
    // SetLayerVisible leaves a layer with board layer 0 alone unless forced; the calls for all
    // layers make no such exception.
    LayerRecordOf(3).boardLayer = 0;
    SetLayerFlags(3, false, kLayerVisible);
    SetLayerFlags(40, false, kLayerVisible);
    EXPECT_FALSE(SetAllLayersVisible(1)) << "layer 1 was visible already";
    for (int layer = 1; layer <= kHighestLayerNumber; ++layer) ASSERT_TRUE(IsLayerVisible(layer));

    SetLayerFlags(40, false, kLayerVisible);
    // Only layer 40 is hidden at this point, so inverting leaves it as the only visible one. In
    // all three calls the result tells whether layer 1 changed.
    EXPECT_TRUE(SetAllLayersVisible(-1));
    EXPECT_TRUE(IsLayerVisible(40));
    EXPECT_FALSE(IsLayerVisible(1));
    EXPECT_FALSE(IsLayerVisible(3));

    EXPECT_FALSE(SetAllLayersVisible(0));
    for (int layer = 1; layer <= kHighestLayerNumber; ++layer) ASSERT_FALSE(IsLayerVisible(layer));
}

TEST_F(LayerAttributesTest, LayerActionsByNumber) {
    // The hook only notes its arguments, so action 2 can be checked without hiding any layer.
    std::vector<std::pair<int, int>> shown;
    ScopedHook<decltype(ShowOnlyNextLayerHook)> showOnly(
        ShowOnlyNextLayerHook, [&](int layer, int step) { shown.emplace_back(layer, step); });
    // The highest index, so that the step to the next colour in action 3 wraps to 1.
    LayerRecordOf(12).colour = 15;

    // Action 0 makes the layer current, 1 toggles its visibility, 2 calls the show-only hook with
    // step 0 and 3 advances the colour.
    ApplyLayerAction(12, 0);
    EXPECT_EQ(gCurrentLayer, 12);
    EXPECT_EQ(shell.BarSelections(), 1);
    ApplyLayerAction(12, 0);
    EXPECT_EQ(shell.BarSelections(), 1) << "already current";

    ApplyLayerAction(12, 1);
    EXPECT_FALSE(IsLayerVisible(12));
    EXPECT_TRUE(shell.DocumentModified());
    ApplyLayerAction(12, 1);
    EXPECT_TRUE(IsLayerVisible(12));

    ApplyLayerAction(12, 2);
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{12, 0}}));

    ApplyLayerAction(12, 3);
    EXPECT_EQ(LayerRecordOf(12).colour, 1);

    // Has to be a copy: a reference would follow the record and the comparisons below could not
    // fail. Unknown actions and invalid layers must change nothing.
    const LayerRecord before = LayerRecordOf(12);
    ApplyLayerAction(12, 4);
    ApplyLayerAction(12, -1);
    ApplyLayerAction(0, 0);
    ApplyLayerAction(100, 3);
    EXPECT_EQ(LayerRecordOf(12).flags, before.flags);
    EXPECT_EQ(LayerRecordOf(12).colour, before.colour);
    EXPECT_EQ(gCurrentLayer, 12);
    EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
}  // namespace dbtest
