// The drill tools and the chains of NC-tool apertures.
#include "engine/apertures/tool_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/apertures/aperture_fixture.h"

using namespace engine;
using testsupport::ApertureTest;

namespace {

// Follows `nextInTool` from the head of the tool's chain and gives slot indices in chain order, so
// tests can check membership and order at once.
std::vector<int> ChainSlots(int tool) {
    std::vector<int> out;
    for (const ApertureShape* s = ToolApertureChains[tool]; s != nullptr; s = s->nextInTool) {
        out.push_back(SlotIndexOfShape(s));
    }
    return out;
}

TEST_F(ApertureTest, SetToolChecksTheSizeAndKeepsOrSetsTheType) {
    EXPECT_FALSE(SetTool(0, 100, kToolPlated));
    EXPECT_FALSE(SetTool(256, 100, kToolPlated));
    EXPECT_FALSE(SetTool(4, 1000000001u, kToolPlated));
    // The refused calls wrote nothing: tool 4 still has the 100000 that the reset gives each tool.
    EXPECT_EQ(ToolSizes[4], 100000u);

    EXPECT_TRUE(SetTool(4, 35000, 9));  // a code above 4: an unset tool becomes plated
    EXPECT_EQ(ToolSizes[4], 35000u);
    EXPECT_EQ(ToolTypes[4], kToolPlated);
    EXPECT_TRUE(SetTool(4, 35000, kToolVia));
    EXPECT_EQ(ToolTypes[4], kToolVia);
    EXPECT_TRUE(SetTool(4, 35000, 9));  // kept
    EXPECT_EQ(ToolTypes[4], kToolVia);
    EXPECT_TRUE(SetTool(4, 35000, kToolUnset));
    EXPECT_EQ(ToolTypes[4], kToolUnset);

    // Tool 4 was left unset just above. An unset type and the out-of-range code 7 match it, but a
    // via does not. Tool 0 is accepted, while 300 is refused.
    EXPECT_TRUE(IsToolTypeCompatible(0, kToolPlated));
    EXPECT_TRUE(IsToolTypeCompatible(4, kToolUnset));
    EXPECT_TRUE(IsToolTypeCompatible(4, 7));
    EXPECT_FALSE(IsToolTypeCompatible(4, kToolVia));
    EXPECT_FALSE(IsToolTypeCompatible(300, kToolVia));
}

TEST_F(ApertureTest, NcToolSlotsChainToTheirToolAndFollowItsSize) {
    ASSERT_TRUE(DefineDCodeShape(20, Shape(kNcToolShape, 35000, 3, kToolNonPlated)));
    ASSERT_TRUE(DefineDCodeShape(21, Shape(kNcToolShape, 0, 3)));  // no diameter: the tool's
    const int s20 = DCodeSlotIndex(20);
    const int s21 = DCodeSlotIndex(21);
    // Slot 21 was linked last and comes first, so new shapes go in at the head of the chain.
    EXPECT_EQ(ChainSlots(3), (std::vector<int>{s21, s20}));
    EXPECT_EQ(ToolSizes[3], 35000u);
    EXPECT_EQ(ToolTypes[3], kToolNonPlated);
    EXPECT_EQ(FindDCode(21)->shape.sizeX, 35000);

    // Resizing the tool rewrites the diameter of the shapes chained to it, so apertures and tool
    // cannot disagree.
    EXPECT_TRUE(SetTool(3, 40000, kToolNonPlated));
    EXPECT_EQ(FindDCode(20)->shape.sizeX, 40000);
    EXPECT_EQ(FindDCode(21)->shape.sizeX, 40000);

    AddApertureUses(s20, kPadUse, 5);
    AddApertureUses(s21, kPadUse, 2);
    // The count adds up the uses of the chained apertures, 5 + 2. Tool 3 therefore counts as used,
    // and the search from 3 moves on to 4.
    EXPECT_EQ(ToolHoleCount(3), 7u);
    EXPECT_EQ(FirstUnusedTool(3), 4);
    EXPECT_EQ(FirstUnusedTool(1), 1);

    // Releasing or retyping a slot takes its shape out of the chain.
    FindDCode(21)->Release();
    EXPECT_EQ(ChainSlots(3), (std::vector<int>{s20}));
    ASSERT_TRUE(FindDCode(20)->shape.SetType(kRoundShape));
    EXPECT_TRUE(ChainSlots(3).empty());
}

TEST_F(ApertureTest, ANewNcToolTakesTheFirstToolWithoutHoles) {
    ASSERT_TRUE(DefineDCodeShape(20, Shape(kNcToolShape, 35000, 1)));
    AddApertureUses(DCodeSlotIndex(20), kPadUse, 1);
    ASSERT_TRUE(DefineDCodeShape(21, Shape(kNcToolShape, 20000, 0)));
    // Tool number 0 asks for a choice. Tool 1 already has a hole, so tool 2 is taken.
    EXPECT_EQ(FindDCode(21)->shape.sizeY, 2);
}

TEST_F(ApertureTest, ChoosingAToolBySizeOrAnEmptyChain) {
    ApertureShape nc = Shape(kNcToolShape, 100000, 0);
    EXPECT_TRUE(ChooseToolForShape(&nc));
    EXPECT_EQ(nc.sizeY, 1);  // every tool has 100000 after the reset

    // Distinct sizes from 1001 upwards make a match by size unambiguous: 1005 can only mean tool
    // 5.
    for (int tool = 1; tool <= kToolCount; ++tool) ToolSizes[tool] = 1000u + tool;
    ASSERT_TRUE(DefineDCodeShape(20, Shape(kNcToolShape, 1001, 1)));
    nc = Shape(kNcToolShape, 1005, 0);
    EXPECT_TRUE(ChooseToolForShape(&nc));
    EXPECT_EQ(nc.sizeY, 5);
    nc = Shape(kNcToolShape, 77, 0);
    EXPECT_TRUE(ChooseToolForShape(&nc));
    // No tool is 77 wide, so the first one with an empty chain is used.
    EXPECT_EQ(nc.sizeY, 2);  // tool 1 has a shape

    // Every tool chained and no size equal: refused, the shape unchanged.
    for (int tool = 2; tool <= kToolCount; ++tool) {
        ASSERT_TRUE(DefineDCodeShape(100 + tool, Shape(kNcToolShape, 1000 + tool, tool)));
    }
    nc = Shape(kNcToolShape, 77, 0);
    EXPECT_FALSE(ChooseToolForShape(&nc));
    EXPECT_EQ(nc.sizeY, 0);
    // `ChooseToolForShape` fails without touching the shape. `LinkShapeToDrillTool` also makes it
    // undefined and beeps, and the single beep below shows that the failed choice alone made no
    // sound.
    EXPECT_FALSE(LinkShapeToDrillTool(&nc, kToolPlated));
    EXPECT_EQ(nc.type, kUndefinedShape);
    EXPECT_EQ(shell->Beeps(), std::vector<BeepKind>{BeepKind::Exclamation});
}

TEST_F(ApertureTest, LinkShapeToDrillToolLinksWithTheType) {
    ApertureSlot* slot = FindDCode(10);
    // Assigned directly, without `DefineDCodeShape`, so the link checked below comes from
    // `LinkShapeToDrillTool` alone.
    slot->shape = Shape(kNcToolShape, 25000, 0);
    EXPECT_TRUE(LinkShapeToDrillTool(&slot->shape, kToolTooling));
    EXPECT_EQ(slot->shape.sizeY, 1);
    EXPECT_EQ(ToolSizes[1], 25000u);
    EXPECT_EQ(ToolTypes[1], kToolTooling);
    EXPECT_EQ(ChainSlots(1), (std::vector<int>{DCodeSlotIndex(10)}));
    EXPECT_TRUE(shell->Beeps().empty());
}

TEST_F(ApertureTest, AnNcToolWithAnInvalidToolNumberIsRefused) {
    // Tool numbers run from 1 to `kToolCount`. Both 300 and -4 fall outside, and the refused
    // definition leaves D20 undefined.
    EXPECT_FALSE(DefineDCodeShape(20, Shape(kNcToolShape, 25000, 300)));
    EXPECT_EQ(FindDCode(20)->shape.type, kUndefinedShape);
    ApertureShape nc = Shape(kNcToolShape, 25000, -4);
    EXPECT_FALSE(LinkApertureToTool(&nc, kToolPlated));
}

}  // namespace
