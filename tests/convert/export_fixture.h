#pragma once
// Suites of the library's exports: the library's fixture (its initial state
// on the headless backend), with a settings store of the test's own, since
// suites run in parallel processes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "tests/convert/convert_fixture.h"
#include "tests/platform/temp_folder.h"

namespace exporttest {

inline std::filesystem::path CorpusFolder() {
    return std::filesystem::path(ORBISECT_SHARED_DIR) / "corpus" / "public-boards";
}

class ExportFixture : public converttest::ConvertFixture {
  protected:
    void SetUp() override {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) savedConfig_ = old;
        ::setenv("XDG_CONFIG_HOME", config_.Path().c_str(), 1);
        ConvertFixture::SetUp();
    }
    void TearDown() override {
        ConvertFixture::TearDown();
        if (savedConfig_) {
            ::setenv("XDG_CONFIG_HOME", savedConfig_->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
    }

    // The texts of the boxes shown so far.
    static std::vector<std::string> messages() {
        std::vector<std::string> texts;
        for (const headless::Entry& entry : headless::GetRecord().Of(headless::Shown::Box))
            texts.push_back(entry.text);
        return texts;
    }
    static void clearMessages() { headless::GetRecord().Clear(); }

  private:
    testsupport::TempFolder config_;
    std::optional<std::string> savedConfig_;
};

}  // namespace exporttest
