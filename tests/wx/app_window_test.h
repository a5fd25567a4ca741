#pragma once
// The base of the window tests of the program's own windows: the program's
// modules started on the wx backend once for the suite, with the shipped
// resources, and put back to their start after it.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "platform/ui/resources.h"

namespace wxtest {

class AppWindowTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(app::StartApp());
        ui::ResetResources();
    }
    static void TearDownTestSuite() { app::ResetAppModules(); }
};

}  // namespace wxtest
