// The D Code Table's own operations on the aperture table, headless: Delete
// Unused keeps the other flags of the D codes it keeps, and never deletes
// the last D code.
#include "app/dcodes/dcode_table.h"

#include <gtest/gtest.h>

#include "engine/apertures/aperture_table.h"
#include "tests/app/dialog_fixture.h"
#include "tests/support/job_builder.h"

namespace {

using testsupport::JobBuilder;

class DCodeTableTest : public testsupport::DialogTest {};

TEST_F(DCodeTableTest, DeleteUnusedTouchesOnlyTheDeletionMarkOfTheCodesItKeeps) {
    for (int dcode : {10, 11, 12, 13}) JobBuilder::DefineRound(dcode, 10000);
    // D11: a used polarity aperture made automatically; D13 used, no flags.
    engine::ApertureSlot* d11 = engine::FindDCode(11);
    d11->padUses = 1;
    d11->flags = engine::kSlotPolarity | engine::kSlotGenerated;
    engine::FindDCode(13)->traceUses = 2;
    EXPECT_EQ(app::DeleteUnusedDCodes(), 2);
    EXPECT_EQ(engine::gDCodeCount, 2);
    EXPECT_EQ(engine::FindDCode(10), nullptr);
    EXPECT_EQ(engine::FindDCode(12), nullptr);
    EXPECT_EQ(engine::FindDCode(11)->flags, engine::kSlotPolarity | engine::kSlotGenerated);
    EXPECT_EQ(engine::FindDCode(13)->flags, 0);
}

TEST_F(DCodeTableTest, DeleteUnusedLeavesTheLastDCode) {
    for (int dcode : {10, 11}) JobBuilder::DefineRound(dcode, 10000);
    EXPECT_EQ(app::DeleteUnusedDCodes(), 1);
    ASSERT_EQ(engine::gDCodeCount, 1);
    EXPECT_EQ(engine::FindDCode(10), nullptr);
    EXPECT_NE(engine::FindDCode(11), nullptr);
}

}  // namespace
