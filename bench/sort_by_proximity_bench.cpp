// Sort By Proximity on one layer of random traces or pads: the greedy tour
// over the block's point quadtree should grow about as n log n.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/apertures/aperture_table.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_table.h"
#include "engine/job/staging_banks.h"
#include "engine/paths/sort_by_proximity.h"
#include "engine/startup.h"

namespace {

using namespace engine;

// A job with n elements of one kind on layer 1, and their order to restore.
class RandomLayer {
  public:
    // Fills the engine's global database through its own insertion calls, then walks the finished
    // chain to record what Restore has to put back.
    RandomLayer(int64_t n, uint8_t kind) : kind_(kind) {
        StartEngine();
        ResetEngineModules();
        gMessagesMode = kBatchMessages;
        ApertureShape shape;
        shape.SetRound(8000);
        DefineDCodeShape(10, shape);
        const int slot = DCodeSlotIndex(10);

        // The fixed seed makes repeated runs draw the same numbers, and the braces around Point
        // and Segment fix the order of the draws from left to right.
        std::mt19937 random(2024);
        std::uniform_int_distribution<int32_t> position(0, 10000000);  // a 10 inch board
        std::uniform_int_distribution<int32_t> step(-50000, 50000);
        // Bank and block are chosen before the loop because AddPadNode and AddTraceNode are given
        // only coordinates.
        gInsertionBank = kUnselectedBank;
        SelectInsertionBlock(1, kind, static_cast<uint32_t>(slot));
        for (int64_t i = 0; i < n; ++i) {
            const Point p{position(random), position(random)};
            if (kind == kPadKind) {
                AddPadNode(p);
            } else {
                AddTraceNode(Segment{p.x, p.y, p.x + step(random), p.y + step(random)});
            }
        }
        // The order is read from the chain itself, so it is right whichever end the insertion
        // links new nodes to.
        block_ = gBanks[kUnselectedBank][1];
        for (void* node = block_->first; node != nullptr; node = NextNode(kind_, node)) {
            nodes_.push_back(node);
            if (kind_ == kTraceKind) segments_.push_back(static_cast<TraceNode*>(node)->segment);
        }
    }
    ~RandomLayer() { ResetElementDatabaseState(); }

    // Back to the order and directions of the start.
    void Restore() {
        // Needs at least one node, as front() of an empty vector is undefined; the sizes
        // registered below are all above zero.
        block_->first = nodes_.front();
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            // The last node gets a null link, which ends the walk over the chain.
            SetNextNode(kind_, nodes_[i], i + 1 < nodes_.size() ? nodes_[i + 1] : nullptr);
            if (kind_ == kTraceKind) static_cast<TraceNode*>(nodes_[i])->segment = segments_[i];
        }
    }

  private:
    uint8_t kind_;
    ElementBlock* block_ = nullptr;
    // Pointers into the element database, which this class does not own; for traces, segments_[i]
    // belongs to nodes_[i].
    std::vector<void*> nodes_;
    std::vector<Segment> segments_;
};

void SortLayer(benchmark::State& state, uint8_t kind) {
    RandomLayer layer(state.range(0), kind);
    for (auto _ : state) {
        // Without the restore after it, each later iteration would sort a layer that is already in
        // tour order; pausing the timer keeps that work out of the result.
        SortLayersByProximity(false);
        state.PauseTiming();
        layer.Restore();
        state.ResumeTiming();
    }
    // Gives the complexity fit its n: from 10000 to 100000 elements, n log n predicts 10 * 5 / 4 =
    // 12.5 times the time.
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SortTracesByProximity(benchmark::State& state) { SortLayer(state, kTraceKind); }
void BM_SortPadsByProximity(benchmark::State& state) { SortLayer(state, kPadKind); }

BENCHMARK(BM_SortTracesByProximity)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_SortPadsByProximity)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace
