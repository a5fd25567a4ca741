#include "engine/job/block_index.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/job/element_block.h"
#include "engine/job/element_database.h"
#include "engine/job/element_edits.h"
#include "engine/job/step_repeat.h"

namespace engine {

uint64_t gElementEdits = 0;

namespace {

// Nodes per cell the grid aims at, the most cells a side, and the most
// cells one node is listed in (a node reaching further is listed apart and
// offered to every window).
constexpr double kNodesPerCell = 4.0;
constexpr int64_t kMaxCellsPerSide = 1024;
constexpr int64_t kMaxCellsPerNode = 64;

struct CellRange {
    int64_t column1, row1, column2, row2;
    int64_t Count() const { return (column2 - column1 + 1) * (row2 - row1 + 1); }
};

struct BlockIndex {
    Segment box;
    int64_t columns = 1;
    int64_t rows = 1;
    int64_t cellWidth = 1;
    int64_t cellHeight = 1;
    std::vector<void*> nodes;       // in list order
    std::vector<uint32_t> starts;   // per cell, row by row, its first entry; one more at the end
    std::vector<uint32_t> entries;  // node positions, cell by cell, ascending in each
    std::vector<uint32_t> wide;     // positions of the nodes listed apart

    int64_t Column(int64_t x) const {
        return std::clamp<int64_t>((x - box.x1) / cellWidth, 0, columns - 1);
    }
    int64_t Row(int64_t y) const {
        return std::clamp<int64_t>((y - box.y1) / cellHeight, 0, rows - 1);
    }
    CellRange Cells(const Segment& s) const {
        return {Column(std::min(s.x1, s.x2)), Row(std::min(s.y1, s.y2)),
                Column(std::max(s.x1, s.x2)), Row(std::max(s.y1, s.y2))};
    }
};

std::unordered_map<const ElementBlock*, BlockIndex> gIndexes;
// gElementEdits when the grids were built (they are current while it is unchanged).
uint64_t gIndexedEdits = 0;
bool gIndexesBuilt = false;

// The box the enumerator's window test uses for a node of the kind.
Segment NodeExtent(uint8_t kind, const void* node) {
    switch (kind) {
        case kPadKind: {
            const auto* pad = static_cast<const PadNode*>(node);
            return {pad->x, pad->y, pad->x, pad->y};
        }
        case kTraceKind:
            return static_cast<const TraceNode*>(node)->segment;
        default:
            return static_cast<const ArcNode*>(node)->arc.BoundingBox();
    }
}

void BuildIndex(const ElementBlock& block, BlockIndex& index) {
    for (void* node = block.first; node != nullptr; node = NextNode(block.kind, node))
        index.nodes.push_back(node);
    const double count = static_cast<double>(index.nodes.size());
    index.box = block.box;
    const double width = static_cast<double>(int64_t{block.box.x2} - block.box.x1) + 1.0;
    const double height = static_cast<double>(int64_t{block.box.y2} - block.box.y1) + 1.0;
    // Cells about as wide as high, about kNodesPerCell nodes in each.
    const double side = std::sqrt(width * height * kNodesPerCell / count);
    index.columns = std::clamp<int64_t>(std::llround(width / side), 1, kMaxCellsPerSide);
    index.rows = std::clamp<int64_t>(std::llround(height / side), 1, kMaxCellsPerSide);
    index.cellWidth = std::max<int64_t>(1, std::llround(std::ceil(width / index.columns)));
    index.cellHeight = std::max<int64_t>(1, std::llround(std::ceil(height / index.rows)));

    // Two passes over the nodes: the count of every cell, then the entries.
    std::vector<uint32_t>& starts = index.starts;
    starts.assign(static_cast<std::size_t>(index.columns * index.rows) + 1, 0);
    const auto forEachListed = [&](auto&& visit) {
        for (uint32_t i = 0; i < index.nodes.size(); ++i) {
            const CellRange r = index.Cells(NodeExtent(block.kind, index.nodes[i]));
            if (r.Count() > kMaxCellsPerNode) continue;
            for (int64_t row = r.row1; row <= r.row2; ++row) {
                for (int64_t column = r.column1; column <= r.column2; ++column)
                    visit(static_cast<std::size_t>(row * index.columns + column), i);
            }
        }
    };
    forEachListed([&](std::size_t cell, uint32_t) { ++starts[cell + 1]; });
    for (std::size_t c = 1; c < starts.size(); ++c) starts[c] += starts[c - 1];
    index.entries.resize(starts.back());
    std::vector<uint32_t> fill(starts.begin(), starts.end() - 1);
    forEachListed([&](std::size_t cell, uint32_t i) { index.entries[fill[cell]++] = i; });
    for (uint32_t i = 0; i < index.nodes.size(); ++i) {
        if (index.Cells(NodeExtent(block.kind, index.nodes[i])).Count() > kMaxCellsPerNode)
            index.wide.push_back(i);
    }
}

void IndexList(const ElementBlock* list) {
    for (const ElementBlock* block = list; block != nullptr; block = block->next) {
        if (block->kind == kStepRepeatKind) {
            IndexList(block->Repeat()->nested);
            continue;
        }
        if (block->kind > kArcKind || !block->box.IsNormalized()) continue;
        if (CountBlockElements(block) < kMinIndexedNodes) continue;
        BuildIndex(*block, gIndexes[block]);
    }
}

bool IndexesCurrent() { return gIndexesBuilt && gIndexedEdits == gElementEdits; }

}  // namespace

void RefreshBlockIndexes() {
    if (IndexesCurrent()) return;
    gIndexes.clear();
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int layer = 1; layer <= gHighestLayer[bank]; ++layer) IndexList(gBanks[bank][layer]);
    }
    gIndexedEdits = gElementEdits;
    gIndexesBuilt = true;
}

bool CollectIndexedNodes(const ElementBlock* block, const Segment& window,
                         std::vector<void*>& out) {
    if (!IndexesCurrent()) return false;
    const auto found = gIndexes.find(block);
    if (found == gIndexes.end()) return false;
    const BlockIndex& index = found->second;
    const CellRange r = index.Cells(window);
    if (2 * r.Count() > index.columns * index.rows) return false;
    // Positions met in the cells, marked in a bitmap read in ascending order:
    // list order, each node once.
    thread_local std::vector<uint64_t> marks;
    marks.assign((index.nodes.size() + 63) / 64, 0);
    const auto mark = [&](uint32_t i) { marks[i >> 6] |= uint64_t{1} << (i & 63); };
    for (int64_t row = r.row1; row <= r.row2; ++row) {
        const std::size_t first = static_cast<std::size_t>(row * index.columns + r.column1);
        const std::size_t last = static_cast<std::size_t>(row * index.columns + r.column2);
        for (uint32_t e = index.starts[first]; e < index.starts[last + 1]; ++e)
            mark(index.entries[e]);
    }
    for (const uint32_t i : index.wide) mark(i);
    out.clear();
    for (std::size_t w = 0; w < marks.size(); ++w) {
        for (uint64_t bits = marks[w]; bits != 0; bits &= bits - 1) {
            out.push_back(index.nodes[w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits))]);
        }
    }
    return true;
}

std::size_t CurrentBlockIndexCount() { return IndexesCurrent() ? gIndexes.size() : 0; }

void ResetBlockIndexState() {
    gIndexes.clear();
    gIndexesBuilt = false;
    gIndexedEdits = 0;
}

}  // namespace engine
