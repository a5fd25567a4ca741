// The program itself on the test display: started with a job, it shows its
// frame, and Exit chosen from the File menu by its keys ends it with status
// 0, leaving its options file and its settings behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/wx/x_driver.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The program runs with its settings in a folder of the test's own.
class ProgramRun {
  public:
    ProgramRun(const std::vector<std::string>& args, const fs::path& config) {
        std::vector<std::string> env{"XDG_CONFIG_HOME=" + config.string(), "GDK_SCALE=1"};
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (entry.rfind("XDG_CONFIG_HOME=", 0) != 0 && entry.rfind("GDK_SCALE=", 0) != 0)
                env.push_back(entry);
        }
        std::vector<std::string> words{ORBISECT_PROGRAM};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv, envp;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        for (std::string& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    }
    ~ProgramRun() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool Started() const { return pid_ > 0; }
    // The exit status once the program ended within the time; -1 when it
    // did not end (it is then killed), 128 + the signal when one ended it.
    int WaitForExit(int seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return -1;
    }

  private:
    pid_t pid_ = -1;
};

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ProgramWindow, ShowsAJobAndExitFromTheFileMenuWritesTheOptionsFileAndTheSettings) {
    const fs::path config =
        fs::temp_directory_path() / ("orbisect-program-" + std::to_string(::getpid()));
    fs::remove_all(config);
    const std::string job = std::string(ORBISECT_SOURCE_DIR) + "/samples/sample.bin";
    {
        ProgramRun program({job}, config);
        ASSERT_TRUE(program.Started());
        wxtest::XDriver driver({"wait:Orbisect", "sleep:1",
                                "shot:" + wxtest::ScreenshotPath("program_sample"), "key:alt+f",
                                "sleep:0.5", "key:x"});
        EXPECT_EQ(driver.Wait(), 0);
        EXPECT_EQ(program.WaitForExit(20), 0);
    }
    const std::vector<std::uint8_t> options = ReadBytes(config / "Quorvin" / "orbisect.cfg");
    ASSERT_EQ(options.size(), 432u);
    const std::vector<std::uint8_t> magic = {0xF9, 0x28, 0x6B, 0xC9, 0x9F, 0xD2, 0xAA, 0x17};
    EXPECT_EQ(std::vector<std::uint8_t>(options.begin(), options.begin() + 8), magic);
    const std::string settings = ReadText(config / "Quorvin" / "current-user.settings");
    EXPECT_NE(settings.find("[Software\\Quorvin\\Orbisect\\Persistance]"), std::string::npos)
        << settings;
    EXPECT_NE(settings.find("File1=s:" + job), std::string::npos) << settings;
    fs::remove_all(config);
}

}  // namespace
