/*
 * Runs drive.sh as a child process beside the test, so that its steps can act on a window while
 * the test itself sits in a modal loop.
 */
#include "tests/wx/x_driver.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace wxtest {

namespace {

std::string ToolsFolder() {
    const char* tools = std::getenv("ORBISECT_X_TOOLS");
    return tools != nullptr ? tools : ORBISECT_X_TOOLS_DIR;
}

}  // namespace

XDriver::XDriver(const std::vector<std::string>& steps) {
    std::vector<std::string> args{ToolsFolder() + "/drive.sh"};
    args.insert(args.end(), steps.begin(), steps.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must stay unchanged until the spawn.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
}

XDriver::~XDriver() { Wait(); }

int XDriver::Wait() {
    // A second call, such as the destructor's, gets the kept status; after a failed spawn that is
    // -1.
    if (pid_ <= 0) return status_;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0) {
    }
    pid_ = -1;
    // A child ended by a signal has no exit code; 128 keeps it from passing as 0.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    return status_;
}

int Drive(const std::vector<std::string>& steps) {
    XDriver driver(steps);
    return driver.Wait();
}

std::string ScreenshotPath(const std::string& name) {
    const char* folder = std::getenv("ORBISECT_SCREENSHOTS");
    const std::filesystem::path base =
        folder != nullptr ? std::filesystem::path(folder) : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(base);
    return (base / (name + ".png")).string();
}

}  // namespace wxtest
