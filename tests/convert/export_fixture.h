#pragma once
// Suites of the library's exports: every module of the library reset before
// and after each test, and the library's message boxes recorded (a question
// is answered Yes).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "convert/convert_modules.h"
#include "convert/library_messages_hook.h"
#include "platform/core/hook.h"

namespace exporttest {

inline std::filesystem::path CorpusFolder() {
    return std::filesystem::path(ORBISECT_SHARED_DIR) / "corpus" / "public-boards";
}

class ExportFixture : public ::testing::Test {
  protected:
    using MessageHook = decltype(convert::LibraryMessageBoxHook);

    void SetUp() override {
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
    }

    const std::vector<std::string>& messages() const { return messages_; }
    void clearMessages() { messages_.clear(); }

  private:
    std::vector<std::string> messages_;
    std::unique_ptr<platform::ScopedHook<MessageHook>> recorder_;
};

}  // namespace exporttest
