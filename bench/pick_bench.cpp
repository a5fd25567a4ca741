// Picking the element nearest the cursor over every layer of the largest
// public board (its Gerber files loaded one per layer, all of them shown in
// a 1920 x 1080 view fitted to the data, all-layers mode), at a grid of
// 16 x 16 cursor points over the data, with the trace body rule and with the
// endpoints-only rule. One iteration is one pick.
//
//   build/bin/pick_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "display/display_hooks.h"
#include "display/drawing_area.h"
#include "display/picking.h"
#include "display/viewport.h"
#include "display/zoom.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/job/element_register.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "formats/load_driver.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGrid = 16;

// The Gerber files of the board whose Gerber files are largest together.
std::vector<fs::path> LargestBoardFiles() {
    const char* named = std::getenv("ORBISECT_BENCH_BOARDS");
    // The fallback is built from the source path seen at compile time, so it only works while the
    // tree still lies there.
    const fs::path boards = named != nullptr ? fs::path(named)
                                             : fs::path(__FILE__).parent_path() / ".." / ".." /
                                                   "shared" / "corpus" / "public-boards" / "boards";
    std::error_code error;
    std::vector<fs::path> best;
    std::uintmax_t most = 0;
    // A directory that cannot be opened gives an empty loop instead of an exception, so with no
    // boards the result is empty and the benchmarks are skipped.
    for (const auto& board : fs::directory_iterator(boards, error)) {
        std::vector<fs::path> files;
        std::uintmax_t size = 0;
        for (const auto& file : fs::directory_iterator(board.path(), error)) {
            if (file.path().extension() != ".gbr") continue;
            files.push_back(file.path());
            size += file.file_size(error);
        }
        // A board without .gbr files has size 0 and is never taken; on a tie the one met first
        // stays.
        if (size > most) {
            most = size;
            best = files;
        }
    }
    // Directory order is unspecified; sorting gives each file the same layer number in every run.
    std::sort(best.begin(), best.end());
    return best;
}

// The board loaded once for every benchmark of the run; its layer count.
int LoadBoardOnce() {
    // The static initialiser runs once per process and its result is kept, a failure's 0 included,
    // so later benchmarks skip without trying again.
    static const int layers = [] {
        const std::vector<fs::path> files = LargestBoardFiles();
        if (files.empty() || !display::StartDisplay()) return 0;
        display::ResetDisplayModules();
        engine::ApplyUnitSystem();
        int layer = 0;
        for (const fs::path& file : files) {
            // Files beyond the last layer are left out, and the count returned is that of the
            // layers filled.
            if (layer == engine::kLayerSetLastLayer) break;
            engine::SetCurrentLayer(++layer);
            // The loader takes its file name from entry 0 of the table, which is set anew for each
            // file; the data layers start at 1.
            engine::gLayerTable[0].name = file.string();
            if (!formats::LoadFilesIntoLayers(1, 0)) return 0;
        }
        return layer;
    }();
    return layers;
}

// The framework may call this several times, and the view and options are global, so all of them
// are set again on each call. The drawing area needs its size before the base scale and the
// fitting zoom are worked out.
void Pick(benchmark::State& state, bool endpointsOnly) {
    const int layers = LoadBoardOnce();
    if (layers == 0) {
        state.SkipWithError("no public board to load");
        return;
    }
    if (display::gLayerMask.data == nullptr) display::AllocateScreenMasks();
    engine::gPixelsPerMm =
        engine::PointD{display::kDefaultPixelsPerMm, display::kDefaultPixelsPerMm};
    display::ResizeDrawingArea(1920, 1080, 0);
    display::UpdateBaseScale();
    display::ZoomToShowAll();
    engine::gAllLayersMode = 1;
    const std::uint8_t options = engine::gOptions.gToolOptions();
    // Sets or clears just bit 0x02 and keeps the other options. Clearing matters too, since an
    // endpoints run may have left the bit on.
    engine::gOptions.gToolOptions() =
        static_cast<std::uint8_t>(endpointsOnly ? (options | 0x02) : (options & ~0x02));
    engine::Segment box;
    display::VisibleDataExtent(box, false);
    std::vector<engine::Point> points;
    for (int i = 0; i < kGrid; ++i) {
        for (int j = 0; j < kGrid; ++j) {
            // Takes the middle of each grid cell, so no point lies on the box's edge: for x from 0
            // to 3200, i = 0 gives 3200 * 1 / 32 = 100 and i = 15 gives 3100. The 64-bit
            // arithmetic is needed because the extent times 31 can overflow 32 bits.
            points.push_back(
                engine::Point{static_cast<std::int32_t>(box.x1 + (std::int64_t{box.x2} - box.x1) *
                                                                     (2 * i + 1) / (2 * kGrid)),
                              static_cast<std::int32_t>(box.y1 + (std::int64_t{box.y2} - box.y1) *
                                                                     (2 * j + 1) / (2 * kGrid))});
        }
    }
    std::size_t next = 0;
    int found = 0;
    engine::ElementRegister element;
    for (auto _ : state) {
        // The picker reads the cursor from this global, so it must be set before the call. The 256
        // points are taken in turn and start over, which spreads the picks evenly over the data.
        engine::gCursorPos = points[next];
        next = (next + 1) % points.size();
        found += display::FindNearestElement(element, 2, false, false) ? 1 : 0;
        benchmark::DoNotOptimize(display::gPickBest);
    }
    state.counters["layers"] = layers;
    // The share of picks that hit an element, such as 192 of 256 giving 0.75; the lower bound of 1
    // avoids a division by zero.
    state.counters["found_share"] =
        static_cast<double>(found) /
        static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
}

void BM_FindNearestElementBodyRule(benchmark::State& state) { Pick(state, false); }
void BM_FindNearestElementEndpointsRule(benchmark::State& state) { Pick(state, true); }

// Whichever benchmark runs first loads the board, but before its timing loop, so neither time
// includes the load.
BENCHMARK(BM_FindNearestElementBodyRule)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindNearestElementEndpointsRule)->Unit(benchmark::kMicrosecond);

}  // namespace
