/*
 * Drives the search for a D code that fits a wanted shape, and the creation of one when a mode
 * allows it. A test fills the global slot table through Define, sets flags or use counts by hand,
 * passes a shape with a mode and a start D code, and reads the slot index handed back. It then
 * checks that slot, the counter gNewDCodeCount and the texts recorded by the shell. Table,
 * counter, rounding step and description hook are all globals, so a step sees what the steps
 * before it left behind.
 */
#include "engine/apertures/aperture_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/apertures/aperture_hooks.h"
#include "tests/engine/apertures/aperture_fixture.h"

namespace {

using namespace engine;

class ApertureServiceTest : public testsupport::ApertureTest {
  protected:
    // The description test installs hooks in a global. Resetting DescribeApertureHook here keeps
    // it from reaching the next test, even when an assertion has ended the test early.
    void TearDown() override {
        DescribeApertureHook.Reset();
        ApertureTest::TearDown();
    }
    static ApertureSlot& Slot(int index) { return gApertureSlots[index]; }
    // A failed ASSERT in a helper returns from the helper alone: the failure is recorded, but the
    // calling test runs on.
    static void Define(int dcode, const ApertureShape& shape) {
        ASSERT_TRUE(DefineDCodeShape(dcode, shape));
    }
};

TEST_F(ApertureServiceTest, FirstUnusedTakesFreeOrGeneratedSlotsOnly) {
    // D500 holds a definition of the user's without uses: it is kept.
    Define(500, Shape(kRoundShape, 10000));
    // D501 was generated earlier and has no uses: it may be taken again.
    Define(501, Shape(kSquareShape, 30000));
    FindDCode(501)->flags |= kSlotGenerated;
    int slot = -1;
    const ApertureShape wanted = Shape(kRoundShape, 25000);
    // D500 is 15000 away from the wanted size and D501 is square, so the search falls through to
    // the first slot it may take.
    ASSERT_TRUE(FindOrCreateAperture(&slot, &wanted, kFindNearestElseFirstUnused, 500, false));
    EXPECT_EQ(Slot(slot).dcode, 501);
    EXPECT_TRUE(Slot(slot).shape.Equals(wanted));
    EXPECT_TRUE(FindDCode(500)->shape.Equals(Shape(kRoundShape, 10000)));
    // Taking over D501 counts as a new D code although its number was already in the directory.
    EXPECT_EQ(gNewDCodeCount, 1u);
    EXPECT_EQ(gLastDefinedSlot, slot);
    // Once used it is not taken again: the next shape goes to D502.
    FindDCode(501)->padUses = 1;
    const ApertureShape other = Shape(kRoundShape, 45000);
    ASSERT_TRUE(FindOrCreateAperture(&slot, &other, kFindFromElseFirstUnused, 500, false));
    EXPECT_EQ(Slot(slot).dcode, 502);
    // The service sets this flag itself on what it creates; for D501 the test had to set it.
    EXPECT_TRUE(Slot(slot).flags & kSlotGenerated);
}

TEST_F(ApertureServiceTest, SearchesByMode) {
    // D30 and D40 are twins, so the start code or the tie rule has to choose between them. D50 has
    // their size but another type.
    Define(20, Shape(kRoundShape, 10000));
    Define(30, Shape(kRoundShape, 12000));
    Define(40, Shape(kRoundShape, 12000));
    Define(50, Shape(kSquareShape, 12000));
    FindDCode(50)->flags |= kSlotGenerated;
    int slot = -1;
    struct Case {
        uint8_t mode;
        ApertureShape shape;
        int firstDCode;
        int32_t tolerance;
        int dcode;  // 0: fails
    };
    // For 11500, the twins are 500 away and D20 is 1500 away. For 15000 the nearest is 3000 away,
    // over the tolerance of 1000. The not-larger mode accepts D20 for 11000 with a tolerance of 0,
    // so that limit plays no part there. Starting at 35, the "from" mode finds D40 while the "any"
    // mode goes back to D30. The type mode ignores the size: 99000 still gives D30.
    const std::vector<Case> cases = {
        {kFindNearest, Shape(kRoundShape, 11500), 10, 1000, 40},  // ties go to the higher D code
        {kFindNearest, Shape(kRoundShape, 10400), 10, 1000, 20},
        {kFindNearest, Shape(kRoundShape, 15000), 10, 1000, 0},
        {kFindNearestNotLarger, Shape(kRoundShape, 11000), 10, 0, 20},
        {kFindNearestNotLarger, Shape(kOctagonShape, 11000), 10, 0, 0},
        {kFindGeneratedElseFirstUnused, Shape(kSquareShape, 12000), 10, 0, 50},
        {kFindFromElseNextFree, Shape(kRoundShape, 12000), 35, 0, 40},
        {kFindAnyElseNextFree, Shape(kRoundShape, 12000), 35, 0, 30},
        {kFindTypeElseNextFree, Shape(kRoundShape, 99000), 25, 0, 30},
        {kFindNothing, Shape(kRoundShape, 10000), 10, 0, 0},
    };
    for (const Case& c : cases) {
        ApertureRequest request;
        request.shape = c.shape;
        request.mode = c.mode;
        request.firstDCode = c.firstDCode;
        request.tolerance = c.tolerance;
        request.quiet = 1;
        // The same slot variable serves all cases, so it is read only after a hit; after a miss it
        // may hold an earlier result.
        const bool found = FindOrMakeAperture(&slot, request);
        EXPECT_EQ(found, c.dcode != 0) << int(c.mode) << " " << c.shape.sizeX;
        if (found) {
            EXPECT_EQ(Slot(slot).dcode, c.dcode) << int(c.mode) << " " << c.shape.sizeX;
        }
    }
    // Several modes could have created a D code, but each hit here has to be one that existed.
    EXPECT_EQ(gNewDCodeCount, 0u);
    EXPECT_TRUE(shell->Texts().empty());
}

TEST_F(ApertureServiceTest, MissesAreReported) {
    int slot = -1;
    const ApertureShape wanted = Shape(kRoundShape, 10000);
    EXPECT_FALSE(FindOrCreateAperture(&slot, &wanted, kFindNearest, 10, false));
    // The padding blanks belong to the fourteen-character description and so to the expected
    // message.
    EXPECT_EQ(shell->LastErrorBox(), "Error 94: Cannot find shape C0.01   0     ");
    EXPECT_FALSE(FindOrCreateAperture(&slot, &wanted, kFindNothing, 10, false));
    EXPECT_EQ(shell->LastErrorBox(), "Error 94: Cannot generate shape C0.01   0     ");
    EXPECT_EQ(gLastDefinedSlot, kPolygonSlot);
}

TEST_F(ApertureServiceTest, NextFreeStartsAtTheFirstDCode) {
    Define(600, Shape(kRoundShape, 1000));
    int slot = -1;
    const ApertureShape wanted = Shape(kSquareShape, 5000);
    ASSERT_TRUE(FindOrCreateAperture(&slot, &wanted, kFindFromElseNextFree, 600, false));
    EXPECT_EQ(Slot(slot).dcode, 601);
    // The same shape again is found.
    int again = -1;
    // The search for an equal shape comes before the creation, so D601 is returned and the counter
    // stays at 1.
    ASSERT_TRUE(FindOrCreateAperture(&again, &wanted, kFindFromElseNextFree, 600, false));
    EXPECT_EQ(again, slot);
    EXPECT_EQ(gNewDCodeCount, 1u);
    // The report reads the counter, so it has to come before ClearAllApertureFlags, which sets it
    // to 0.
    ReportNewDCodes();
    EXPECT_EQ(shell->LastInfoBox(), "1 new D Code(s) created");
    ClearAllApertureFlags();
    EXPECT_EQ(gNewDCodeCount, 0u);
    EXPECT_FALSE(Slot(slot).flags & kSlotGenerated);
}

TEST_F(ApertureServiceTest, RoundStepRoundsTheWantedShape) {
    ApertureRequest request;
    request.shape = Shape(kRoundShape, 10400);
    request.mode = kFindFromElseNextFree;
    request.firstDCode = 100;
    request.roundStep = 1000;
    int slot = -1;
    ASSERT_TRUE(FindOrMakeAperture(&slot, request));
    EXPECT_EQ(Slot(slot).shape.sizeX, 10000);
    // The step of the request stays in the global after the call, where RoundShapeToStep reads it.
    EXPECT_EQ(gApertureRoundStep, 1000);
}

TEST_F(ApertureServiceTest, RoundingAThermalLeavesTheCallersBlockAlone) {
    // The request's copy shares the thermal block with the caller's shape.
    ApertureShape thermal = ThermalShape(60400, 10000, 40400, 4, 45.0);
    ASSERT_NE(thermal.thermal, nullptr);
    const int32_t inner = thermal.thermal->inner;
    ApertureRequest request;
    request.shape = thermal;
    request.mode = kFindFromElseNextFree;
    request.firstDCode = 100;
    request.roundStep = 1000;
    int slot = -1;
    ASSERT_TRUE(FindOrMakeAperture(&slot, request));
    // Rounding through the shared pointer would show here as 40000 instead of 40400.
    EXPECT_EQ(thermal.thermal->inner, inner);
    EXPECT_EQ(thermal.sizeX, 60400);
    // The aperture made holds the rounded thermal in a block of its own.
    EXPECT_EQ(Slot(slot).shape.sizeX, 60000);
    EXPECT_EQ(Slot(slot).shape.thermal->inner, 40000);
    EXPECT_NE(Slot(slot).shape.thermal, thermal.thermal);
    ReleaseShapeData(&thermal);
}

TEST_F(ApertureServiceTest, PolygonOutlineAperturesByPolarity) {
    ASSERT_TRUE(EnsurePolygonOutlineAperture(500, 2, 3));
    // Polarity 2 is kept at index 1 and polarity 1 at index 0. In the shape, size X holds the id
    // and size Y the polarity.
    const int holes = gOutlineApertureSlots[1];
    EXPECT_EQ(Slot(holes).dcode, 500);
    EXPECT_EQ(Slot(holes).shape.type, kPolygonOutlineShape);
    EXPECT_EQ(Slot(holes).shape.sizeX, 3);
    EXPECT_EQ(Slot(holes).shape.sizeY, 2);
    // Any id matches an outline aperture of the polarity.
    ASSERT_TRUE(EnsurePolygonOutlineAperture(500, 2, -1));
    EXPECT_EQ(gOutlineApertureSlots[1], holes);
    ASSERT_TRUE(EnsurePolygonOutlineAperture(500, 1, 3));
    EXPECT_EQ(Slot(gOutlineApertureSlots[0]).dcode, 501);
}

TEST_F(ApertureServiceTest, DescriptionsAreFourteenCharacters) {
    struct Case {
        ApertureShape shape;
        const char* text;
    };
    // Sizes print with six significant digits, so 1234567 becomes 1.23457. That is one character
    // wider than the column: the second size starts one place later and the text still ends at
    // fourteen. For an outline, a polarity of 7 leaves the second column blank.
    const std::vector<Case> cases = {
        {Shape(kRoundShape, 10000, 5000), "C0.01   0.005 "},
        {Shape(kRectangleShape, 1234567, 20000), "R1.23457 0.02 "},
        {Shape(kPolygonOutlineShape, 3, 2), "F3      POIN  "},
        {Shape(kPolygonOutlineShape, 12, 7), "F12           "},
        {Shape(kUndefinedShape, 10000), "?             "},
        {Shape(kNcToolShape, 35000, 4), "N0.035  T4    "},
        {Shape(kTargetShape, 50000, 3), "T0.05   3     "},
    };
    for (const Case& c : cases) {
        char buffer[kApertureDescriptionSize];
        EXPECT_STREQ(DescribeAperture(buffer, &c.shape), c.text);
    }
    // The unit changes the divisor: 2540 now prints as 0.0254, which is 100000 units to one,
    // against 1000000 in the cases above.
    UseUnit(3);
    EXPECT_EQ(DescribeApertureText(Shape(kSquareShape, 2540)), "S0.0254 0     ");
    InstallApertureServiceHooks();
    EXPECT_EQ(DescribeApertureHook(Shape(kSquareShape, 2540)), "S0.0254 0     ");
}

}  // namespace
