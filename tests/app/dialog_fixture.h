// A headless backend for the dialog suites, the program's resources, and the
// unit system chosen per case.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "platform/headless/headless_backend.h"
#include "platform/ui/backend.h"

namespace testsupport {

class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(app::StartApp());
        app::ResetAppModules();
        backend_ = &headless::Install();
    }
    void TearDown() override {
        ui::RemoveBackend();
        app::ResetAppModules();
    }

    static void UseUnits(int unitIndex) {
        engine::gOptions.gUnitIndex() = static_cast<int8_t>(unitIndex);
        engine::ApplyUnitSystem();
    }

    headless::Script& Script() { return backend_->GetScript(); }
    headless::Record& Record() { return backend_->GetRecord(); }

    // The next dialog gets these edit texts by control id, then OK.
    void AnswerTexts(std::vector<std::pair<int, std::string>> texts, int button = ui::IDOK) {
        headless::DialogAnswer answer;
        for (auto& [id, text] : texts) answer.values.push_back({{id, ""}, text});
        answer.presses.push_back({button, ""});
        Script().AnswerDialog(std::move(answer));
    }

    // The texts of the message boxes shown, in order.
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const headless::Entry& entry : Record().Of(headless::Shown::Box)) {
            texts.push_back(entry.text);
        }
        return texts;
    }

    headless::HeadlessBackend* backend_ = nullptr;
};

}  // namespace testsupport
