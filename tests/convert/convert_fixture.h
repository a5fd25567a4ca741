// A conversion library in its initial state on the headless backend, which
// records every box and answers questions from its script (the first
// button, Yes, when the script is empty).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/convert_modules.h"
#include "platform/headless/headless_backend.h"
#include "tests/platform/temp_folder.h"

namespace converttest {

class ConvertFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Install();
        convert::ResetConvertModules();
        convert::InstallConvertHooks();
    }
    void TearDown() override { convert::ResetConvertModules(); }

    // The boxes shown, in order: "? text" for a question, the text for others.
    static std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        for (const headless::Entry& entry : headless::GetRecord().Of(headless::Shown::Box))
            texts.push_back(entry.icon == ui::BoxIcon::Question ? "? " + entry.text : entry.text);
        return texts;
    }
    static void AnswerNextBox(int button) { headless::GetScript().AnswerBox(button); }
};

}  // namespace converttest
