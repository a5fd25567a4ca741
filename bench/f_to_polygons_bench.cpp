// F To Polygons on a selected layer of outline traces: squares of four F
// traces on a grid, every fifth with a square hole, the traces in random
// order. The chain following through the end-point quadtree and the pairing
// through the outline-box quadtree should grow about as n log n.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/apertures/aperture_service.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/fill/f_traces.h"
#include "engine/fill/fill_engine.h"
#include "engine/fill/traces_to_polygons.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/staging_banks.h"
#include "engine/job/undo.h"
#include "engine/paths/quadtree.h"
#include "engine/startup.h"

namespace {

using namespace engine;

// The traces of n / 4 rings, shuffled.
std::vector<Segment> OutlineTraces(int64_t n) {
    std::vector<Segment> traces;
    const auto rings = static_cast<int64_t>(n / 4);
    const auto perRow = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(rings))));
    const auto ring = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        traces.push_back({x1, y1, x2, y1});
        traces.push_back({x2, y1, x2, y2});
        traces.push_back({x2, y2, x1, y2});
        traces.push_back({x1, y2, x1, y1});
    };
    for (int64_t i = 0; i < rings; ++i) {
        const auto x = static_cast<int32_t>((i % perRow) * 30000);
        const auto y = static_cast<int32_t>((i / perRow) * 30000);
        if (i % 5 == 4) {
            ring(x - 20000, y + 5000, x - 10000, y + 15000);  // a hole of the ring before
        } else {
            ring(x, y, x + 20000, y + 20000);
        }
    }
    std::mt19937 random(2024);
    std::shuffle(traces.begin(), traces.end(), random);
    return traces;
}

class OutlineLayer {
  public:
    explicit OutlineLayer(int64_t n) : traces_(OutlineTraces(n)) {
        StartEngine();
        ResetEngineModules();
        gMessagesMode = kBatchMessages;
        gOptions.gUndoLimit() = 0;  // the benchmark measures the conversion, not the undo copies
        ApertureShape shape;
        shape.SetUndefined();
        shape.type = kPolygonOutlineShape;
        shape.savedType = kPolygonOutlineShape;
        shape.sizeX = 1;
        shape.sizeY = 0;
        DefineDCodeShape(20, shape);
        slot_ = DCodeSlotIndex(20);
    }
    ~OutlineLayer() { ResetElementDatabaseState(); }

    void Fill() {
        ResetElementDatabaseState();
        gInsertionBank = kSelectedBank;
        SelectInsertionBlock(1, kTraceKind, static_cast<uint32_t>(slot_));
        for (const Segment& s : traces_) AddTraceNode(s);
    }

  private:
    std::vector<Segment> traces_;
    int slot_ = 0;
};

void BM_FTracesToPolygons(benchmark::State& state) {
    OutlineLayer layer(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        layer.Fill();
        state.ResumeTiming();
        ConvertSelectionPolygons(kFTracesToPolygons);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_FTracesToPolygons)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace
