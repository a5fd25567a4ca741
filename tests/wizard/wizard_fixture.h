#pragma once
// The library on the headless backend with a settings store and a wizard
// folder of the test's own: per-user settings in one temporary folder, the
// system-wide defaults in another.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "convert/convert_modules.h"
#include "platform/headless/headless_backend.h"
#include "tests/platform/temp_folder.h"
#include "wizard/wizard_template.h"

namespace wizardtest {

class WizardFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Save("XDG_CONFIG_HOME", savedHome_);
        Save("XDG_CONFIG_DIRS", savedDirs_);
        ::setenv("XDG_CONFIG_HOME", user_.Path().c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", system_.Path().c_str(), 1);
        headless::Install();
        convert::ResetConvertModules();
        convert::InstallConvertHooks();
    }
    void TearDown() override {
        convert::ResetConvertModules();
        Restore("XDG_CONFIG_HOME", savedHome_);
        Restore("XDG_CONFIG_DIRS", savedDirs_);
    }

    // The texts of the boxes shown so far: "? text" for a question.
    static std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        for (const headless::Entry& entry : headless::GetRecord().Of(headless::Shown::Box))
            texts.push_back(entry.icon == ui::BoxIcon::Question ? "? " + entry.text : entry.text);
        return texts;
    }
    static void ClearShown() { headless::GetRecord().Clear(); }

    // Makes templates_ the user's wizard folder.
    void UseWizardFolder() { ASSERT_TRUE(wizard::SetWizardDirectory(templates_.Path())); }

    testsupport::TempFolder user_;
    testsupport::TempFolder system_;
    testsupport::TempFolder templates_;

  private:
    static void Save(const char* name, std::optional<std::string>& to) {
        if (const char* old = std::getenv(name)) to = old;
    }
    static void Restore(const char* name, const std::optional<std::string>& from) {
        if (from) {
            ::setenv(name, from->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    std::optional<std::string> savedHome_;
    std::optional<std::string> savedDirs_;
};

}  // namespace wizardtest
