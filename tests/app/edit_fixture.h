// A job built in the test for the editing commands on the headless backend:
// mil units, undo on, the layers visible, the engine's texts recorded, and
// commands run along the main route as the menus run them.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/commands/command_table.h"
#include "engine/core/program_options.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_table.h"
#include "engine/job/undo.h"
#include "tests/app/dialog_fixture.h"
#include "tests/support/job_builder.h"
#include "tests/support/recording_shell.h"

namespace testsupport {

class EditCommandTest : public DialogTest, public JobBuilder {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        UseUnits(1);  // mils
        engine::gOptions.gUndoLimit() = 1 << 20;
        for (int layer = 1; layer <= 99; ++layer)
            engine::LayerRecordOf(layer).flags |= engine::kLayerVisible;
        shell_ = std::make_unique<RecordingShell>();
    }
    void TearDown() override {
        shell_.reset();
        DialogTest::TearDown();
    }

    RecordingShell& Shell() { return *shell_; }

    // The command as from its menu item; false when it is disabled or unknown.
    static bool Run(app::CommandId id) {
        return app::DispatchCommand(id) == app::CommandOutcome::kRan;
    }
    static bool Enabled(app::CommandId id) { return app::UpdateCommand(id).enabled; }
    // Every bank emptied and the undo steps dropped; the apertures stay.
    static void ClearElements() {
        for (int bank = 0; bank < engine::kBankCount; ++bank) engine::FreeBank(bank);
        engine::ClearUndo();
    }

  private:
    std::unique_ptr<RecordingShell> shell_;
};

}  // namespace testsupport
