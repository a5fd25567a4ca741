// The window tests run in one process with one wx application, on the
// display that xvfb_run.sh made for them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "app/application.h"
#include "platform/wx/wx_backend.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (std::getenv("DISPLAY") == nullptr) {
        std::printf("skipped: no display (the window tests run under tests/wx/xvfb_run.sh)\n");
        return 77;
    }
    std::string error;
    if (!wxui::StartWxBackend(argc, argv, app::kApplicationName, &error)) {
        std::printf("the wx backend did not start: %s\n", error.c_str());
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    wxui::StopWxBackend();
    return result;
}
