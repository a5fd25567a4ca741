// A headless run of the program's shell: the settings (and the options file)
// in a fresh folder of the test's own, the window shell installed, and the
// application started on demand with a new document or a named file.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/ui/window_shell.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "tests/app/dialog_fixture.h"
#include "tests/platform/temp_folder.h"

namespace testsupport {

class ProgramTest : public DialogTest {
  protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        if (old != nullptr) oldConfig_ = old;
        hadConfig_ = old != nullptr;
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        engine::ResetProgramOptionsState();
        DialogTest::SetUp();
        previousShell_ = app::InstallWindowShell();
    }
    void TearDown() override {
        application.reset();
        engine::SetShell(previousShell_);
        DialogTest::TearDown();
        engine::ResetProgramOptionsState();
        if (hadConfig_)
            ::setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }

    // A new application object, started as from a command line with args.
    bool Start(std::vector<std::string> args = {}) {
        application.reset();
        application = std::make_unique<app::CQ4815App>();
        return application->InitInstance(args);
    }
    // Ends the run as closing the main frame and leaving the program do.
    void Quit() {
        application->MainFrame()->OnClose();
        application->ExitInstance();
        application.reset();
    }

    TempFolder folder;
    std::unique_ptr<app::CQ4815App> application;

  private:
    engine::ShellServices* previousShell_ = nullptr;
    std::string oldConfig_;
    bool hadConfig_ = false;
};

}  // namespace testsupport
