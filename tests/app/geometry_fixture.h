// A headless run of the geometry edits: the program's dialogs on the
// headless backend, the recording shell for the texts shown, inch units and
// the job built element by element.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands/command_table.h"
#include "app/commands/geometry_commands.h"
#include "engine/core/view_state.h"
#include "engine/job/element_database.h"
#include "engine/job/staging_banks.h"
#include "engine/job/undo.h"
#include "tests/app/dialog_fixture.h"
#include "tests/support/job_builder.h"
#include "tests/support/recording_shell.h"

namespace testsupport {

class GeometryTest : public DialogTest, protected JobBuilder {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        app::InstallGeometryCommandHooks();
        shell = std::make_unique<RecordingShell>();
        UseUnits(0);
    }
    void TearDown() override {
        shell.reset();
        DialogTest::TearDown();
    }

    // Runs the command through the main route; false when it did not run.
    static bool Run(app::CommandId id) {
        return app::DispatchCommand(id) == app::CommandOutcome::kRan;
    }
    static void SelectAll() { engine::SelectAllElements(true); }
    static void SelectNone() { engine::SelectAllElements(false); }
    std::string Status() const { return shell->LastStatus(); }

    std::unique_ptr<RecordingShell> shell;
};

}  // namespace testsupport
