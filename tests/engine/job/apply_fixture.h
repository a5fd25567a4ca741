#pragma once
// A clean job for the walker and undo suites: every engine module reset, the
// recording shell installed, two round apertures (D10, D11) with D10 current,
// and the job builder's helpers that put elements into a bank and read them back.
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
#include "engine/startup.h"
#include "tests/support/job_builder.h"
#include "tests/support/recording_shell.h"

namespace applytest {

using namespace engine;

class JobTest : public ::testing::Test, protected testsupport::JobBuilder {
  protected:
    void SetUp() override {
        ASSERT_TRUE(StartModules());
        ResetModules();
        slot10 = DefineRound(10, 1000);
        slot11 = DefineRound(11, 2000);
        SetCurrentDCode(10);
    }
    void TearDown() override { ResetModules(); }

    // The start-up of the hooks the suite needs and the reset of the libraries
    // it runs: the engine here; the display suites reset the display too.
    virtual bool StartModules() { return StartEngine(); }
    virtual void ResetModules() { ResetEngineModules(); }

    static bool StagingEmpty() {
        return gHighestLayer[kStagingBank] == 0 && gHighestLayer[kSelectedStagingBank] == 0;
    }

    testsupport::RecordingShell shell;
    int slot10 = 0;
    int slot11 = 0;
};

}  // namespace applytest
