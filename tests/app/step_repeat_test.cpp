// Step And Repeat New... and Change... through their dialog: the stored
// level, the count phrase, the bounds of the copies, and undo.
#include "engine/job/step_repeat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands/step_repeat_commands.h"
#include "app/dialogs/step_repeat_dialog.h"
#include "tests/app/geometry_fixture.h"

namespace {

using engine::Point;
using engine::StepRepeatLevel;

class StepRepeatTest : public testsupport::GeometryTest {
  protected:
    void SetUp() override {
        GeometryTest::SetUp();
        d10 = DefineRound(10, 10000);
        AddPad(engine::kSelectedBank, 1, d10, 0, 0);
        AddPad(engine::kSelectedBank, 1, d10, 500000, 0);
    }
    // The dialog's answer: counts, steps in inches, the mode's radio and the blocks box.
    void Answer(const char* countX, const char* countY, const char* stepX, const char* stepY,
                int modeRadio, bool blocks) {
        AnswerTexts({{app::kStepCountXEdit, countX},
                     {app::kStepCountYEdit, countY},
                     {app::kStepDistanceXEdit, stepX},
                     {app::kStepDistanceYEdit, stepY},
                     {modeRadio, "1"},
                     {app::kStepBlocksCheck, blocks ? "1" : "0"}});
    }
    // The level of the one group on layer 1's selected list.
    static const StepRepeatLevel* Group() {
        const engine::ElementBlock* b = engine::gBanks[engine::kSelectedBank][1];
        if (b == nullptr || !b->IsStepRepeat() || b->next != nullptr) return nullptr;
        return &b->Repeat()->level;
    }
    int d10 = 0;
};

TEST_F(StepRepeatTest, TheStepModesAddTheSelectionsSizeToTheStep) {
    struct Case {
        int radio;
        int32_t stepX;
        int32_t stepY;
    };
    // Pads 0.5 inch apart with a 10 mil round aperture, an entered step of 1 inch.
    const Case cases[] = {
        {1319, 1000000, 1000000},  // to corresponding elements
        {1320, 1510000, 1010000},  // to edges of images: the aperture counts
        {1321, 1500000, 1000000},  // to centres of edge elements
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        ASSERT_EQ(Group(), nullptr);
        Answer("2", "1", "1", "1", c.radio, true);
        ASSERT_TRUE(Run(app::kStepRepeatNewCommand));
        EXPECT_EQ(Status(), "2 elements step-and-repeated");
        const StepRepeatLevel* level = Group();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->countX, 2u);
        EXPECT_EQ(level->countY, 1u);
        EXPECT_EQ(level->stepX, c.stepX);
        EXPECT_EQ(level->stepY, c.stepY);
        EXPECT_EQ(engine::gElementCounts[1][engine::kPadKind], 4u);
        engine::UndoLastStep();
        EXPECT_EQ(PadPoints(engine::kSelectedBank, 1).size(), 2u);
        EXPECT_EQ(engine::gElementCounts[1][engine::kPadKind], 2u);
    }
}

TEST_F(StepRepeatTest, WithoutBlocksTheCopiesArePlainElementsInOneUndoStep) {
    Answer("3", "1", "1", "0", 1319, false);
    ASSERT_TRUE(Run(app::kStepRepeatNewCommand));
    EXPECT_EQ(Group(), nullptr);
    EXPECT_EQ(engine::gElementCounts[1][engine::kPadKind], 6u);
    engine::UndoLastStep();
    EXPECT_FALSE(engine::CanUndo());
    EXPECT_EQ(engine::gElementCounts[1][engine::kPadKind], 2u);
}

TEST_F(StepRepeatTest, ChangeShowsTheEnteredGapAndStoresTheNewStep) {
    Answer("2", "1", "1", "1", 1320, true);
    ASSERT_TRUE(Run(app::kStepRepeatNewCommand));
    ASSERT_EQ(app::UpdateCommand(app::kStepRepeatChangeCommand).enabled, true);
    Answer("4", "1", "0.5", "1", 1320, true);
    ASSERT_TRUE(Run(app::kStepRepeatChangeCommand));
    ASSERT_NE(Group(), nullptr);
    EXPECT_EQ(Group()->countX, 4u);
    EXPECT_EQ(Group()->stepX, 1010000);
    EXPECT_EQ(engine::gElementCounts[1][engine::kPadKind], 8u);
    // Change... opens on the gap entered, not on the stored step.
    AnswerTexts({}, ui::IDCANCEL);
    ASSERT_TRUE(Run(app::kStepRepeatChangeCommand));
    EXPECT_EQ(app::gStepRepeatParams[2], 500000);
    engine::UndoLastStep();
    EXPECT_EQ(Group()->countX, 2u);
    EXPECT_EQ(Group()->stepX, 1510000);
}

TEST_F(StepRepeatTest, CopiesBeyondTheJobsLimitsAreRefusedWithError4) {
    struct Case {
        const char* countX;
        const char* countY;
        const char* stepX;
    };
    const Case cases[] = {
        {"100000", "1000", "0.001"},  // 1e8 copies
        {"3", "1", "999"},            // the copies pass 1e9 units
        {"2147483647", "1", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countX);
        shell->ClearRecord();
        Answer(c.countX, c.countY, c.stepX, "0", 1319, true);
        ASSERT_TRUE(Run(app::kStepRepeatNewCommand));
        EXPECT_EQ(shell->LastErrorBox().rfind("Error 4: Plotting area exceeded", 0), 0u)
            << shell->Transcript();
        EXPECT_EQ(Group(), nullptr);
        EXPECT_EQ(PadPoints(engine::kSelectedBank, 1).size(), 2u);
        EXPECT_EQ(engine::gElementCounts[1][engine::kPadKind], 2u);
    }
}

}  // namespace
