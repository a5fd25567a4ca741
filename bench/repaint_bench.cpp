// Repainting a loaded layer: the picture of the view (every layer through
// the layer painter, no overlays) painted again into a 1920 x 1080 surface,
// with the whole layer shown (View > Zoom > To Show All) and zoomed in on
// its centre. The layer is the file named by ORBISECT_BENCH_LAYER, or the
// one ../shared/bench/gen_gerber.py writes with its defaults. The picture is
// painted on the painting threads (ORBISECT_PAINT_THREADS=1: on one).
//
//   ORBISECT_BENCH_LAYER=bench.gbr build/bin/repaint_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "display/display_hooks.h"
#include "display/drawing_area.h"
#include "display/layer_painter.h"
#include "display/paint_threads.h"
#include "display/view_picture.h"
#include "display/viewport.h"
#include "display/zoom.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/job/layer_table.h"
#include "formats/load_driver.h"
#include "platform/core/drawing_context.h"
#include "platform/core/surface.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Writes the default benchmark layer with the generator; "" on failure.
std::string GenerateLayer() {
    // This file is bench/repaint_bench.cpp of the tree; the generator lies beside the tree.
    const fs::path generator =
        fs::path(__FILE__).parent_path() / ".." / ".." / "shared" / "bench" / "gen_gerber.py";
    const fs::path out = fs::temp_directory_path() / "orbisect-repaint-bench.gbr";
    if (fs::exists(out)) return out.string();
    std::vector<std::string> args = {"python3", generator.string(), out.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "python3", nullptr, nullptr, argv.data(), environ) != 0)
        return std::string();
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::string();
    return out.string();
}

// The job loaded once for every benchmark of the run.
bool LoadLayerOnce() {
    static const bool loaded = [] {
        const char* named = std::getenv("ORBISECT_BENCH_LAYER");
        const std::string path =
            named != nullptr && *named != 0 ? std::string(named) : GenerateLayer();
        if (path.empty() || !fs::exists(path)) return false;
        if (!display::StartDisplay()) return false;
        display::ResetDisplayModules();
        engine::ApplyUnitSystem();
        engine::gLayerTable[0].name = path;
        return formats::LoadFilesIntoLayers(1, 0);
    }();
    return loaded;
}

// User and system time of every thread of the process so far.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A 1920 x 1080 view showing all data, zoomed by the factor about its centre.
struct View {
    platform::Surface surface{1920, 1080, 0};
    platform::DrawingContext dc{surface};

    explicit View(double zoomFactor) {
        if (display::gLayerMask.data == nullptr) display::AllocateScreenMasks();
        engine::gPixelsPerMm =
            engine::PointD{display::kDefaultPixelsPerMm, display::kDefaultPixelsPerMm};
        display::ResizeDrawingArea(1920, 1080, 0);
        display::UpdateBaseScale();
        display::ZoomToShowAll();
        if (zoomFactor != 1.0) {
            display::SetZoomAndCentre(engine::gZoom * zoomFactor, engine::gViewCentre.x,
                                      engine::gViewCentre.y);
        }
    }
};

void Repaint(benchmark::State& state, double zoomFactor) {
    if (!LoadLayerOnce()) {
        state.SkipWithError("the benchmark layer could not be made or loaded");
        return;
    }
    View view(zoomFactor);
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        benchmark::DoNotOptimize(display::PaintViewPicture(view.dc));
        benchmark::ClobberMemory();
    }
    // The processor time of every thread of the process per repaint: on a
    // busy machine, with the thread count, it tells what an idle one would take.
    state.counters["all_threads_cpu_ms"] = benchmark::Counter(
        (ProcessCpuSeconds() - cpuBefore) * 1000.0 / static_cast<double>(state.iterations()));
    state.counters["threads"] = display::PaintThreadCount();
}

void BM_RepaintShowAll(benchmark::State& state) { Repaint(state, 1.0); }
void BM_RepaintZoomed8(benchmark::State& state) { Repaint(state, 8.0); }

BENCHMARK(BM_RepaintShowAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintZoomed8)->Unit(benchmark::kMillisecond);

}  // namespace
