// Start-up of the program to a painted frame, and a repaint of its view, on
// the headless backend: the application object made, the job opened and the
// 1024 x 768 view painted; then the whole view painted again. The job is the
// largest public board's layers, written by the batch driver into a job file
// (ORBISECT_BENCH_JOB names another job file).
//
//   build/bin/startup_paint_bench
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/ui/view_window.h"
#include "app/ui/window_shell.h"
#include "engine/core/shell_services.h"
#include "platform/headless/headless_backend.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kViewWidth = 1024;
constexpr int kViewHeight = 768;

// The layers of the largest public board as a job file; "" when the boards
// or the driver are missing.
std::string BoardJob() {
    if (const char* job = std::getenv("ORBISECT_BENCH_JOB")) return job;
    const fs::path boards = fs::path(__FILE__).parent_path() / ".." / ".." / "shared" / "corpus" /
                            "public-boards" / "boards";
    std::error_code error;
    fs::path largest;
    std::uintmax_t most = 0;
    for (const auto& board : fs::directory_iterator(boards, error)) {
        std::uintmax_t size = 0;
        for (const auto& file : fs::directory_iterator(board.path(), error))
            if (file.path().extension() == ".gbr") size += file.file_size(error);
        if (size > most) {
            most = size;
            largest = board.path();
        }
    }
    if (largest.empty()) return std::string();
    const fs::path out = fs::temp_directory_path() / "orbisect-startup-bench.bin";
    const fs::path driver =
        fs::read_symlink("/proc/self/exe", error).parent_path() / "orbisect-cli";
    std::vector<std::string> args = {driver.string(), "--answer", "yes", "load"};
    for (const auto& file : fs::directory_iterator(largest, error))
        if (file.path().extension() == ".gbr") args.push_back(file.path().string());
    args.insert(args.end(), {"job-save", out.string()});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return "";
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || !fs::exists(out)) return "";
    return out.string();
}

const std::string& Job() {
    static const std::string job = BoardJob();
    return job;
}

// The program started on the job with its view at the benchmark's size.
struct Program {
    Program() {
        headless::Install();
        previous = app::InstallWindowShell();
        application = std::make_unique<app::CQ4815App>();
        ok = application->InitInstance({Job()});
        if (ok && app::gView != nullptr) {
            app::gView->MoveWindow(ui::Rect{0, 0, kViewWidth, kViewHeight});
            app::gView->OnSize(kViewWidth, kViewHeight);
            app::gView->UpdateWindow();
        }
    }
    ~Program() {
        application.reset();
        engine::SetShell(previous);
        ui::RemoveBackend();
    }
    std::unique_ptr<app::CQ4815App> application;
    engine::ShellServices* previous = nullptr;
    bool ok = false;
};

void BM_StartUpToPaintedFrame(benchmark::State& state) {
    if (Job().empty()) {
        state.SkipWithError("no public board and driver to make the job from");
        return;
    }
    // The settings and options of the runs stay out of the user's folder.
    setenv("XDG_CONFIG_HOME", (fs::temp_directory_path() / "orbisect-bench-config").c_str(), 1);
    for (auto _ : state) {
        Program program;
        if (!program.ok) {
            state.SkipWithError("the program did not start on the job");
            return;
        }
        benchmark::DoNotOptimize(app::gView->Picture().Pixel(0, 0));
    }
}
BENCHMARK(BM_StartUpToPaintedFrame)->Unit(benchmark::kMillisecond);

void BM_RepaintView(benchmark::State& state) {
    if (Job().empty()) {
        state.SkipWithError("no public board and driver to make the job from");
        return;
    }
    setenv("XDG_CONFIG_HOME", (fs::temp_directory_path() / "orbisect-bench-config").c_str(), 1);
    Program program;
    if (!program.ok) {
        state.SkipWithError("the program did not start on the job");
        return;
    }
    for (auto _ : state) {
        app::gView->InvalidateView();
        app::gView->UpdateWindow();
        benchmark::DoNotOptimize(app::gView->Picture().Pixel(0, 0));
    }
}
BENCHMARK(BM_RepaintView)->Unit(benchmark::kMillisecond);

}  // namespace
