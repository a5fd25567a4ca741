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

// Nodes per cell the grid aims at, the most cells a side (below 2^16, the
// packing of a node's cells), and the most cells one node is listed in (a
// node reaching further is listed apart and offered to every window).
constexpr double kNodesPerCell = 4.0;
constexpr int64_t kMaxCellsPerSide = 1024;
constexpr int64_t kMaxCellsPerNode = 64;

struct CellRange {
    int64_t column1, row1, column2, row2;
    int64_t Count() const { return (column2 - column1 + 1) * (row2 - row1 + 1); }
};

struct BlockIndex {
    Segment box;
    // Cells are 2^shift units square: a node's cell is found by shifts.
    int shift = 0;
    int64_t columns = 1;
    int64_t rows = 1;
    std::vector<void*> nodes;       // in list order
    std::vector<uint32_t> starts;   // per cell, row by row, its first entry; one more at the end
    std::vector<uint32_t> entries;  // node positions, cell by cell, ascending in each
    std::vector<uint32_t> wide;     // positions of the nodes listed apart

    int64_t Column(int64_t x) const {
        return std::clamp<int64_t>((x - box.x1) >> shift, 0, columns - 1);
    }
    int64_t Row(int64_t y) const { return std::clamp<int64_t>((y - box.y1) >> shift, 0, rows - 1); }
    CellRange Cells(const Segment& s) const {
        return {Column(std::min(s.x1, s.x2)), Row(std::min(s.y1, s.y2)),
                Column(std::max(s.x1, s.x2)), Row(std::max(s.y1, s.y2))};
    }
};

std::unordered_map<const ElementBlock*, BlockIndex> gIndexes;
// gElementEdits when the grids were built (they are current while it is unchanged).
uint64_t gIndexedEdits = 0;
bool gIndexesBuilt = false;
// gElementEdits at the last refresh, when there was one.
uint64_t gPaintedEdits = 0;
bool gPaintedOnce = false;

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

// The smallest shift that keeps a side of the given length within the most cells.
int ShiftForSide(int64_t length) {
    int shift = 0;
    while ((length >> shift) >= kMaxCellsPerSide) ++shift;
    return shift;
}

void BuildIndex(const ElementBlock& block, uint32_t count, BlockIndex& index) {
    index.box = block.box;
    const int64_t width = int64_t{block.box.x2} - block.box.x1 + 1;
    const int64_t height = int64_t{block.box.y2} - block.box.y1 + 1;
    // Cells about kNodesPerCell nodes each, the side a power of two.
    const double side =
        std::sqrt(static_cast<double>(width) * static_cast<double>(height) * kNodesPerCell / count);
    int shift = side >= 2.0 ? static_cast<int>(std::lround(std::log2(side))) : 0;
    shift = std::max({shift, ShiftForSide(width), ShiftForSide(height)});
    index.shift = shift;
    index.columns = ((width - 1) >> shift) + 1;
    index.rows = ((height - 1) >> shift) + 1;

    // The cells of every node found once, counted per cell; the entries filled
    // from the counts in a second pass over the kept ranges.
    index.nodes.reserve(count);
    std::vector<uint64_t> ranges;
    ranges.reserve(count);
    std::vector<uint32_t>& starts = index.starts;
    starts.assign(static_cast<std::size_t>(index.columns * index.rows) + 1, 0);
    const auto pack = [](const CellRange& r) {
        return static_cast<uint64_t>(r.column1) | static_cast<uint64_t>(r.row1) << 16 |
               static_cast<uint64_t>(r.column2) << 32 | static_cast<uint64_t>(r.row2) << 48;
    };
    const auto unpack = [](uint64_t v) {
        return CellRange{static_cast<int64_t>(v & 0xFFFF), static_cast<int64_t>((v >> 16) & 0xFFFF),
                         static_cast<int64_t>((v >> 32) & 0xFFFF), static_cast<int64_t>(v >> 48)};
    };
    const auto forEachCell = [&](const CellRange& r, auto&& visit) {
        for (int64_t row = r.row1; row <= r.row2; ++row) {
            const std::size_t base = static_cast<std::size_t>(row * index.columns);
            for (int64_t column = r.column1; column <= r.column2; ++column)
                visit(base + static_cast<std::size_t>(column));
        }
    };
    for (void* node = block.first; node != nullptr; node = NextNode(block.kind, node)) {
        const uint32_t i = static_cast<uint32_t>(index.nodes.size());
        index.nodes.push_back(node);
        const CellRange r = index.Cells(NodeExtent(block.kind, node));
        if (r.Count() > kMaxCellsPerNode) {
            index.wide.push_back(i);
            ranges.push_back(~uint64_t{0});
            continue;
        }
        ranges.push_back(pack(r));
        forEachCell(r, [&](std::size_t cell) { ++starts[cell + 1]; });
    }
    for (std::size_t c = 1; c < starts.size(); ++c) starts[c] += starts[c - 1];
    index.entries.resize(starts.back());
    std::vector<uint32_t> fill(starts.begin(), starts.end() - 1);
    for (uint32_t i = 0; i < ranges.size(); ++i) {
        if (ranges[i] == ~uint64_t{0}) continue;
        forEachCell(unpack(ranges[i]), [&](std::size_t cell) { index.entries[fill[cell]++] = i; });
    }
}

void IndexList(const ElementBlock* list) {
    for (const ElementBlock* block = list; block != nullptr; block = block->next) {
        if (block->kind == kStepRepeatKind) {
            IndexList(block->Repeat()->nested);
            continue;
        }
        if (block->kind > kArcKind || !block->box.IsNormalized()) continue;
        const uint32_t count = CountBlockElements(block);
        if (count < kMinIndexedNodes) continue;
        BuildIndex(*block, count, gIndexes[block]);
    }
}

bool IndexesCurrent() { return gIndexesBuilt && gIndexedEdits == gElementEdits; }

}  // namespace

void RefreshBlockIndexes() {
    if (IndexesCurrent()) return;
    gIndexes.clear();
    gIndexesBuilt = false;
    // The first picture of changed elements walks every node: a building
    // would cost that picture more than it saves it. The grids pay from the
    // second picture of the same elements on (a pan, a zoom).
    if (!gPaintedOnce || gPaintedEdits != gElementEdits) {
        gPaintedOnce = true;
        gPaintedEdits = gElementEdits;
        return;
    }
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
    gPaintedOnce = false;
    gPaintedEdits = 0;
}

}  // namespace engine
