#pragma once
// A clean job for the walker and undo suites: every module reset, the
// recording shell installed, two round apertures (D10, D11), and helpers that
// put pads and traces into a bank and read them back.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/apertures/aperture_table.h"
#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/geometry/transform.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_operations.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/staging_banks.h"
#include "engine/job/step_repeat.h"
#include "engine/job/undo.h"
#include "tests/support/recording_shell.h"

namespace applytest {

using namespace engine;

inline void ResetJobModules() {
    ResetProgramOptionsState();
    ResetUnitsState();
    ResetMessagesState();
    ResetWorkState();
    ResetShellServicesState();
    ResetViewState();
    ResetGeometryState();
    ResetUndoState();
    ResetApplyWalkerState();
    ResetElementDatabaseState();
    ResetStagingState();
    ResetStepRepeatState();
    ResetLayerTableState();
    ResetLayerSetState();
    ResetLayerOperationsState();
    ResetApertureTableState();
}

class JobTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetJobModules();
        slot10 = DefineRound(10, 1000);
        slot11 = DefineRound(11, 2000);
        SetCurrentDCode(10);
        InstallLayerSetHooks();  // what start-up does: BeginWork brings the apply range up to date
    }
    void TearDown() override { ResetJobModules(); }

    static int DefineRound(int dcode, int32_t diameter) {
        ApertureShape shape;
        shape.SetRound(diameter);
        EXPECT_TRUE(DefineDCodeShape(dcode, shape));
        return DCodeSlotIndex(dcode);
    }

    static void AddPad(int bank, int layer, int slot, int32_t x, int32_t y) {
        gInsertionBank = static_cast<int8_t>(bank);
        gCurrentElement.Reset();
        gCurrentElement.layer = static_cast<uint32_t>(layer);
        gCurrentElement.aperture = static_cast<uint32_t>(slot);
        gCurrentElement.kind = kPadKind;
        gCurrentElement.segment = Segment{x, y, x, y};
        ASSERT_TRUE(InsertCurrentElement());
    }

    static void AddTrace(int bank, int layer, int slot, const Segment& s) {
        gInsertionBank = static_cast<int8_t>(bank);
        gCurrentElement.Reset();
        gCurrentElement.layer = static_cast<uint32_t>(layer);
        gCurrentElement.aperture = static_cast<uint32_t>(slot);
        gCurrentElement.kind = kTraceKind;
        gCurrentElement.segment = s;
        ASSERT_TRUE(InsertCurrentElement());
    }

    // Nodes of the top-level blocks of one list (not weighted).
    static int CountNodes(int bank, int layer) {
        int n = 0;
        for (const ElementBlock* b = gBanks[bank][layer]; b != nullptr; b = b->next) {
            n += static_cast<int>(CountBlockElements(b));
        }
        return n;
    }

    static int CountBlocks(int bank, int layer) {
        int n = 0;
        for (const ElementBlock* b = gBanks[bank][layer]; b != nullptr; b = b->next) ++n;
        return n;
    }

    // The pad points of one list, block by block in list order.
    static std::vector<Point> PadPoints(int bank, int layer) {
        std::vector<Point> points;
        for (const ElementBlock* b = gBanks[bank][layer]; b != nullptr; b = b->next) {
            if (b->kind != kPadKind) continue;
            for (const PadNode* p = b->First<PadNode>(); p != nullptr; p = p->next) points.push_back({p->x, p->y});
        }
        return points;
    }

    static bool StagingEmpty() {
        return gHighestLayer[kStagingBank] == 0 && gHighestLayer[kSelectedStagingBank] == 0;
    }

    testsupport::RecordingShell shell;
    int slot10 = 0;
    int slot11 = 0;
};

}  // namespace applytest
