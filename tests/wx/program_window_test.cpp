// The program itself on the test display: started with a job, it shows its
// frame and paints the view as the batch driver renders the same job, and
// Exit chosen from the File menu by its keys ends it with status 0, leaving
// its options file and its settings behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/surface.h"
#include "platform/ui/backend.h"
#include "tests/wx/x_driver.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The program runs with its settings in a folder of the test's own.
class ProgramRun {
  public:
    ProgramRun(const std::vector<std::string>& args, const fs::path& config,
               const std::vector<std::string>& extraEnv = {}) {
        std::vector<std::string> env{"XDG_CONFIG_HOME=" + config.string(), "GDK_SCALE=1"};
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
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

// Runs the batch driver with the words; its exit status.
int RunDriver(const std::vector<std::string>& args) {
    std::vector<std::string> words{ORBISECT_CLI};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The view in a picture of the frame: the columns and rows that hold many
// pixels of the view's background colour (no bar or control of the frame
// has long stretches of pure black; the view's margins around a fitted job do).
struct ViewRect {
    int x = 0, y = 0, width = 0, height = 0;
};

ViewRect FindView(const platform::Surface& frame, platform::Colour background) {
    constexpr int kLeast = 150;
    std::vector<int> columns(static_cast<std::size_t>(frame.Width()));
    std::vector<int> rows(static_cast<std::size_t>(frame.Height()));
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            if (frame.Pixel(x, y) != background) continue;
            ++columns[static_cast<std::size_t>(x)];
            ++rows[static_cast<std::size_t>(y)];
        }
    }
    auto span = [](const std::vector<int>& counts, int& first, int& last) {
        first = -1;
        last = -1;
        for (int i = 0; i < static_cast<int>(counts.size()); ++i) {
            if (counts[static_cast<std::size_t>(i)] < kLeast) continue;
            if (first < 0) first = i;
            last = i;
        }
    };
    int x0, x1, y0, y1;
    span(columns, x0, x1);
    span(rows, y0, y1);
    if (x0 < 0 || y0 < 0) return ViewRect{};
    return ViewRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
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

TEST(ProgramWindow, TheViewShowsThePixelsOfTheBatchDriversRender) {
    const fs::path work =
        fs::temp_directory_path() / ("orbisect-view-pixels-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    // A job fitted in a view smaller than the program's, with the cursor on
    // the board: its cross is the only overlay the view draws.
    const std::string job = (work / "job.bin").string();
    ASSERT_EQ(RunDriver({"--view", "640x440", "load",
                         std::string(ORBISECT_SOURCE_DIR) + "/samples/sample.gbr", "--layer", "1",
                         "mouse", "move", "700000,1900000", "job-save", job}),
              0);
    const std::string shot = (work / "frame.png").string();
    {
        // Classic scroll bars beside the view (GTK's overlaid ones would
        // draw over its pixels).
        ProgramRun program({job}, work / "config", {"GTK_OVERLAY_SCROLLING=0"});
        ASSERT_TRUE(program.Started());
        // The view is painted when two pictures in a row are the same.
        std::vector<std::uint8_t> previous;
        bool steady = false;
        for (int i = 0; i < 30 && !steady; ++i) {
            ASSERT_EQ(wxtest::Drive({"wait:Orbisect", "sleep:0.5", "shot:" + shot}), 0);
            std::vector<std::uint8_t> now = ReadBytes(shot);
            steady = !now.empty() && now == previous;
            previous = std::move(now);
        }
        ASSERT_TRUE(steady) << "the frame kept changing";
    }
    platform::Surface frame(1, 1);
    ASSERT_TRUE(platform::ReadPng(shot, frame));
    const ViewRect view = FindView(frame, 0x000000);
    ASSERT_GE(view.width, 300);
    ASSERT_GE(view.height, 300);

    // The program takes the screen's density from the display, as this
    // process does.
    const ui::ScreenDensity density = ui::GetBackend().GetScreenDensity();
    ASSERT_GT(density.pixelsPerMmX, 0.0);
    char ppm[64];
    std::snprintf(ppm, sizeof ppm, "%.17g,%.17g", density.pixelsPerMmX, density.pixelsPerMmY);
    const std::string size = std::to_string(view.width) + "x" + std::to_string(view.height);
    const std::string rendered = (work / "render.png").string();
    ASSERT_EQ(RunDriver({"--view", size, "--pixels-per-mm", ppm, "open", job, "render", rendered,
                         "--size", size, "--pixels-per-mm", ppm}),
              0);
    platform::Surface expected(1, 1);
    ASSERT_TRUE(platform::ReadPng(rendered, expected));
    ASSERT_EQ(expected.Width(), view.width);
    ASSERT_EQ(expected.Height(), view.height);

    // Every pixel agrees but those of the overlays, which the view draws with
    // an exclusive-or pen: the cross and the frame's edges, each a row and a
    // column.
    std::vector<std::pair<int, int>> differing;
    std::int64_t ink = 0;
    std::map<int, int> columns, rows;
    for (int y = 0; y < view.height; ++y) {
        for (int x = 0; x < view.width; ++x) {
            const platform::Colour want = expected.Pixel(x, y);
            if (want != 0) ++ink;
            if (frame.Pixel(view.x + x, view.y + y) == want) continue;
            differing.emplace_back(x, y);
            ++columns[x];
            ++rows[y];
        }
    }
    EXPECT_GT(ink, 1000) << "the render shows no board";
    auto mostHit = [](const std::map<int, int>& hits) {
        std::vector<std::pair<int, int>> byCount;
        for (const auto& [at, n] : hits) byCount.emplace_back(n, at);
        std::sort(byCount.rbegin(), byCount.rend());
        std::vector<int> lines;
        for (std::size_t i = 0; i < byCount.size() && i < 2; ++i)
            lines.push_back(byCount[i].second);
        return lines;
    };
    const std::vector<int> overlayColumns = mostHit(columns), overlayRows = mostHit(rows);
    auto on = [](const std::vector<int>& lines, int at) {
        return std::find(lines.begin(), lines.end(), at) != lines.end();
    };
    int stray = 0;
    for (const auto& [x, y] : differing)
        if (!on(overlayColumns, x) && !on(overlayRows, y)) ++stray;
    EXPECT_EQ(stray, 0) << differing.size() << " pixels differ; the view at " << view.x << ","
                        << view.y << " " << size;
    // What the test made stays for a look when it failed.
    if (!::testing::Test::HasFailure()) fs::remove_all(work);
}

// Ctrl+P on the program: its print options, then the toolkit's printer
// dialog, whose "Print to File" writes output.pdf into the program's current
// folder (a folder of the test's own); the view's job is on the page.
TEST(ProgramWindow, CtrlPPrintsTheJobThroughTheOptionsAndTheToolkitsFilePrinter) {
    const fs::path work =
        fs::temp_directory_path() / ("orbisect-program-print-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    const std::string job = std::string(ORBISECT_SOURCE_DIR) + "/samples/sample.bin";
    {
        const fs::path here = fs::current_path();
        fs::current_path(work);
        ProgramRun program({job}, work / "config");
        fs::current_path(here);
        ASSERT_TRUE(program.Started());
        wxtest::XDriver driver({"wait:Orbisect", "sleep:1", "key:ctrl+p", "wait:Print",
                                "shot:" + wxtest::ScreenshotPath("program_print_options"),
                                "key:Return", "sleep:1.5", "wait:Print", "click:82,105", "sleep:1",
                                "key:Return", "sleep:3", "key:alt+f", "sleep:0.5", "key:x"});
        EXPECT_EQ(driver.Wait(), 0);
        EXPECT_EQ(program.WaitForExit(20), 0);
    }
    const fs::path pdf = work / "output.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    if (fs::exists("/usr/bin/pdftoppm")) {
        const std::string command = "/usr/bin/pdftoppm -r 40 -f 1 -l 1 -png '" + pdf.string() +
                                    "' '" + (work / "page").string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        platform::Surface page(1, 1);
        ASSERT_TRUE(platform::ReadPng((work / "page-1.png").string(), page));
        fs::copy_file(work / "page-1.png", wxtest::ScreenshotPath("program_print_page"),
                      fs::copy_options::overwrite_existing);
        // The default options print black on white: some of the page is ink.
        std::int64_t ink = 0;
        for (const platform::Colour c : page.Pixels()) ink += c == 0 ? 1 : 0;
        EXPECT_GT(ink, 100);
    }
    if (!::testing::Test::HasFailure()) fs::remove_all(work);
}

}  // namespace
