#pragma once
// Suites of the library's exports: every module of the library reset before
// and after each test, a settings store of the test's own (suites run in
// parallel processes), and the library's message boxes recorded (a question
// is answered Yes).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "convert/convert_modules.h"
#include "convert/library_messages_hook.h"
#include "platform/core/hook.h"
#include "tests/platform/temp_folder.h"

namespace exporttest {

inline std::filesystem::path CorpusFolder() {
    return std::filesystem::path(ORBISECT_SHARED_DIR) / "corpus" / "public-boards";
}

class ExportFixture : public ::testing::Test {
  protected:
    using MessageHook = decltype(convert::LibraryMessageBoxHook);

    void SetUp() override {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) savedConfig_ = old;
        ::setenv("XDG_CONFIG_HOME", config_.Path().c_str(), 1);
        convert::ResetConvertModules();
        recorder_ = std::make_unique<platform::ScopedHook<MessageHook>>(
            convert::LibraryMessageBoxHook,
            [this](convert::MessageStyle style, const std::string& text) {
                messages_.push_back(text);
                return style == convert::MessageStyle::Question ? convert::MessageAnswer::Yes
                                                                : convert::MessageAnswer::Ok;
            });
    }
    void TearDown() override {
        recorder_.reset();
        convert::ResetConvertModules();
        if (savedConfig_) {
            ::setenv("XDG_CONFIG_HOME", savedConfig_->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
    }

    const std::vector<std::string>& messages() const { return messages_; }
    void clearMessages() { messages_.clear(); }

  private:
    testsupport::TempFolder config_;
    std::optional<std::string> savedConfig_;
    std::vector<std::string> messages_;
    std::unique_ptr<platform::ScopedHook<MessageHook>> recorder_;
};

}  // namespace exporttest
