// A headless backend for one test: installed in SetUp, taken away in TearDown.
#pragma once

#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"
#include "platform/ui/command_ui.h"

namespace testsupport {

class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override { backend_ = &headless::Install(); }
    void TearDown() override {
        ui::InstallCommandRouter(nullptr);
        ui::RemoveBackend();
    }

    headless::HeadlessBackend& Backend() { return *backend_; }
    headless::Script& Script() { return backend_->GetScript(); }
    headless::Record& Record() { return backend_->GetRecord(); }

  private:
    headless::HeadlessBackend* backend_ = nullptr;
};

}  // namespace testsupport
