// Sort By Proximity and Select > Chain on jobs read from Gerber text.
#include <gtest/gtest.h>

#include "engine/core/view_state.h"
#include "engine/paths/chain_search.h"
#include "engine/paths/sort_by_proximity.h"
#include "tests/engine/paths/chain_tool.h"
#include "tests/formats/load_fixture.h"

namespace {

using namespace engine;
using testsupport::TextKind;

// The chain search state outlives a single test, so it is reset both before and after each one.
class GerberPathsTest : public loadtest::LoadTest {
  protected:
    void SetUp() override {
        loadtest::LoadTest::SetUp();
        ResetChainSearchState();
    }
    void TearDown() override {
        ResetChainSearchState();
        loadtest::LoadTest::TearDown();
    }
};

TEST_F(GerberPathsTest, SortByProximityShortensThePadPathOnce) {
    // The pads lie at 0.01, 0.1 and 0 inch. In file order the path is 0.09 + 0.1 = 0.19; sorted as
    // 0, 0.01, 0.1 it is 0.1, which saves 47%.
    ASSERT_TRUE(Load("%FSLAX24Y24*%%MOIN*%%ADD10C,0.010*%D10*X100Y0D03*X1000Y0D03*X0Y0D03*M02*"));
    ASSERT_EQ(loadtest::Contents(1).pads.size(), 3u);
    SortLayersByProximity(false);
    EXPECT_EQ(shell->LastInfoBox(), "Path lengths: Old=0.19, New=0.1 inch (-47%)");
    SortLayersByProximity(false);
    EXPECT_EQ(shell->LastInfoBox(), "Path lengths: Old=0.1, New=0.1 inch (0%)");
    EXPECT_TRUE(shell->DocumentModified());
}

TEST_F(GerberPathsTest, SelectChainFollowsTheForkedPath) {
    // Four traces of 0.1 inch each; the path forks at X1000, where one branch runs on to X2000 and
    // the other turns up.
    const char* text =
        "%FSLAX24Y24*%%MOIN*%%ADD10C,0.010*%D10*X0Y0D02*X1000Y0D01*X2000Y0D01*X2000Y1000D01*"
        "X1000Y0D02*X1000Y1000D01*M02*";
    ASSERT_TRUE(Load(text));
    ASSERT_EQ(loadtest::Contents(1).traces.size(), 4u);

    // 50000 is 0.05 inch, the middle of the first trace and not an end, so no chain starts here.
    gCursorPos = {50000, 0};
    chaintest::RunChainTool(kUnselectedBank, true);
    EXPECT_EQ(shell->LastErrorBox(), "There is no chain starting at cursor");
    EXPECT_EQ(loadtest::Contents(1, kSelectedBank).traces.size(), 0u);

    gCursorPos = {0, 0};
    // With false the chain stops at the fork after one trace; with true, below, it takes in both
    // branches and all four traces.
    chaintest::RunChainTool(kUnselectedBank, false);
    EXPECT_EQ(shell->LastStatus(), "Chain length = 0.1 inch (1 traces)");
    EXPECT_EQ(loadtest::Contents(1, kSelectedBank).traces.size(), 1u);

    chaintest::RunChainTool(kSelectedBank, false);  // deselected again
    EXPECT_EQ(loadtest::Contents(1, kSelectedBank).traces.size(), 0u);

    chaintest::RunChainTool(kUnselectedBank, true);
    EXPECT_EQ(shell->LastStatus(), "Chain length = 0.4 inch (4 traces)");
    EXPECT_EQ(loadtest::Contents(1, kSelectedBank).traces.size(), 4u);
}

}  // namespace
