/*
 * Gathers the ends of traces and arcs into a sorted array and walks from end to end to find what
 * hangs together. An element is stored once per direction, so a step along it means finding its
 * twin record and then looking at the neighbours that share the twin's end. A first pass over the
 * bank collects, sorting and duplicate removal prepare the lookups, the walk marks states, and a
 * second pass re-files the marked elements. The array is sorted by element before that second
 * pass, because a binary search needs the order its comparator expects.
 */
#include "engine/paths/chain_search.h"

#include <algorithm>
#include <limits>

#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"

namespace engine {

std::vector<ChainEnd> gChainEnds;
uint32_t gChainLength = 0;

namespace {

constexpr int kNothingToSearchError = 21;

// Stands in for the caller's layer hook during collection, so that the hook takes effect in the
// marking pass alone.
bool AcceptEveryLayer(int32_t, int) { return true; }

int ComparePointsOf(const Point& a, const Point& b) { return ComparePoints(a, b); }

template <typename T>
int CompareValues(T a, T b) {
    return (a > b) - (a < b);
}

// The records between the sentinels, as index bounds [First, Last).
std::size_t FirstRecord() { return 1; }
// With fewer than two records this gives 1, the same as FirstRecord, so the range is empty and
// size() - 1 cannot wrap around.
std::size_t LastRecord() { return gChainEnds.size() >= 2 ? gChainEnds.size() - 1 : 1; }

ChainEnd Sentinel(int32_t x) {
    ChainEnd s;
    s.end = {x, 0};
    s.otherEnd = {x, 0};
    return s;
}

// Capacity grows by a fixed step. A reallocation moves the records, so pointers into the array
// must not be kept across an append.
void AppendRecord(const ChainEnd& record) {
    if (gChainEnds.size() == gChainEnds.capacity())
        gChainEnds.reserve(gChainEnds.capacity() + kChainEndsGrowStep);
    gChainEnds.push_back(record);
}

// Records of identical elements on one layer: the same ends in the same
// roles, the same kind, and for arcs the same circle and start.
bool SameGeometry(const ChainEnd& a, const ChainEnd& b) {
    return a.end == b.end && a.otherEnd == b.otherEnd && a.layer == b.layer && a.kind == b.kind &&
           (a.kind != kArcKind || (a.arcCentre == b.arcCentre && a.arcStart == b.arcStart));
}

// Keeps the last record of each run of identical elements.
void RemoveDuplicateRecords() {
    const std::size_t last = LastRecord();
    std::size_t out = FirstRecord();
    for (std::size_t i = FirstRecord(); i < last; ++i) {
        // Relies on the CompareChainEnds order, whose last key is the element pointer. For two
        // identical elements A < B, the records in both directions keep B, so TwinOf still finds a
        // matching pair. The dropped A has no record left and is kept unchanged by
        // MarkChainElement.
        if (i + 1 < last && SameGeometry(gChainEnds[i], gChainEnds[i + 1])) continue;
        gChainEnds[out++] = gChainEnds[i];
    }
    gChainEnds[out++] = gChainEnds[last];  // the high sentinel
    gChainEnds.resize(out);
}

// Index of the record of the same element whose end and other end are r's
// other end and end; npos when there is none.
std::size_t TwinOf(std::size_t r) {
    // The search may land anywhere in a run of records with equal ends, for instance where traces
    // on two layers coincide, so the run is scanned both ways for the same element. A zero-length
    // trace, whose two records are merged into one, is its own twin.
    ChainEnd key;
    key.end = gChainEnds[r].otherEnd;
    key.otherEnd = gChainEnds[r].end;
    ChainEnd* found = FindChainEnd(key, CompareChainEndsBySegment);
    if (found == nullptr) return std::string::npos;
    const std::size_t at = static_cast<std::size_t>(found - gChainEnds.data());
    void* const element = gChainEnds[r].element;
    for (std::size_t i = at; i < LastRecord() && CompareChainEndsBySegment(gChainEnds[i], key) == 0;
         ++i) {
        if (gChainEnds[i].element == element) return i;
    }
    for (std::size_t i = at;
         i-- > FirstRecord() && CompareChainEndsBySegment(gChainEnds[i], key) == 0;) {
        if (gChainEnds[i].element == element) return i;
    }
    return std::string::npos;
}

// Unvisited records next to t with t's end: the count, and the first found
// (those after t first, then those before it).
std::size_t UnvisitedNeighbours(std::size_t t, std::size_t* first) {
    const Point at = gChainEnds[t].end;
    std::size_t count = 0;
    *first = std::string::npos;
    // The layer is not compared, so ends at the same point count as connected even on different
    // layers.
    auto look = [&](std::size_t i) {
        if (gChainEnds[i].state != ChainEnd::kUnvisited) return;
        if (count++ == 0) *first = i;
    };
    for (std::size_t i = t + 1; i < LastRecord() && gChainEnds[i].end == at; ++i) look(i);
    for (std::size_t i = t; i-- > FirstRecord() && gChainEnds[i].end == at;) look(i);
    return count;
}

std::size_t IndexOf(const ChainEnd* record) {
    return record != nullptr ? static_cast<std::size_t>(record - gChainEnds.data())
                             : std::string::npos;
}

// Follows elements from the start record's end to its other end. Marking both records of an
// element at once keeps it from being entered again from its far side, which also ends the walk on
// a closed loop. Without branching, the near end of the start element is not explored.
void WalkChain(std::size_t start, bool branching) {
    // Visited records whose end may still lead on; the branching walk comes
    // back to them when the element in hand leads nowhere new. The elements
    // reached are those connected to the start, whatever the order of visits.
    std::vector<std::size_t> pending;
    std::size_t r = start;
    for (;;) {
        const std::size_t t = TwinOf(r);
        if (t == std::string::npos) return;
        gChainEnds[r].state = ChainEnd::kVisited;
        gChainEnds[t].state = ChainEnd::kVisited;
        std::size_t next = std::string::npos;
        const std::size_t count = UnvisitedNeighbours(t, &next);
        if (!branching) {
            // Nothing means the chain ends here, and two or more mean a junction; with ends B and
            // C both meeting the far end of A, the chain is A alone.
            if (count != 1) return;
            r = next;
            continue;
        }
        if (count > 0) {
            // Both ends are remembered: the twin's end may have further branches, and the end of r
            // may have others that were passed over on the way in.
            pending.push_back(r);
            pending.push_back(t);
            r = next;
            continue;
        }
        // The count was 0, so the twin's end has nothing left to offer and just r has to be looked
        // at again.
        pending.push_back(r);
        r = std::string::npos;
        while (!pending.empty() && r == std::string::npos) {
            const std::size_t p = pending.back();
            // An entry stays on the stack while its end still yields unvisited records, so a
            // junction with three branches is returned to until all three are taken.
            r = IndexOf(FindUnvisitedChainEnd(gChainEnds[p].end.x, gChainEnds[p].end.y));
            if (r == std::string::npos) {
                gChainEnds[p].state = ChainEnd::kExhausted;
                pending.pop_back();
            }
        }
        if (r == std::string::npos) return;
    }
}

ApplyAction CollectTraceEnds() {
    AddChainEnds(static_cast<TraceNode*>(gCursor.node)->segment, gCursor.node, kTraceKind, nullptr);
    return ApplyAction::Keep;
}

ApplyAction CollectArcEnds() {
    const ArcRecord& arc = static_cast<ArcNode*>(gCursor.node)->arc;
    // A full circle has no ends at which something could connect, so it gets no records and cannot
    // join a chain.
    if (!arc.IsFullCircle()) AddChainEnds(ArcEndsAbsolute(arc), gCursor.node, kArcKind, &arc);
    return ApplyAction::Keep;
}

// Negative lengths count as 0, and the sum stops at the maximum instead of wrapping: 4294967000 +
// 500 gives 4294967295.
uint32_t AddSaturated(uint32_t total, int32_t length) {
    const uint64_t sum = uint64_t{total} + static_cast<uint64_t>(std::max(length, 0));
    return sum > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                      : static_cast<uint32_t>(sum);
}

// Needs the array sorted by element. Either of an element's two records will do, since WalkChain
// marks both, and exhausted records count as visited too.
ApplyAction MarkChainElement() {
    ChainEnd key;
    key.element = gCursor.node;
    const ChainEnd* record = FindChainEnd(key, CompareChainEndsByNode);
    if (record == nullptr || record->state == ChainEnd::kUnvisited) return ApplyAction::Keep;
    const int32_t length = gCurrentElement.kind == kArcKind
                               ? static_cast<ArcNode*>(gCursor.node)->arc.Length()
                               : static_cast<TraceNode*>(gCursor.node)->segment.Length();
    gChainLength = AddSaturated(gChainLength, length);
    // Without a target layer from the caller's layer hook the element keeps its own.
    if (IsDataLayer(gTargetLayer)) gCurrentElement.layer = static_cast<uint32_t>(gTargetLayer);
    return ApplyAction::Refile;
}

// The walk over the chosen bank of the apply layer range; a failed or
// interrupted walk cancels the work.
void WalkChainBank(int bank, ElementCallback traceCallback, ElementCallback arcCallback) {
    ElementCallbacks callbacks;
    callbacks.byKind[kTraceKind] = traceCallback;
    callbacks.byKind[kArcKind] = arcCallback;
    if (!ApplyToBankRange(false, callbacks, false, bank, bank) || gApplyAborted) CancelWork();
}

// Runs the whole search inside the caller's work guard. The low sentinel goes in before the
// collecting pass and the high one after it, because the helpers treat the first and last records
// as the frame.
void RunChainSearch(int bank, bool branching, ApplyLayerHook callerHook) {
    ShowProgressStatus("Searching for chain");
    gApplyLayerHook = AcceptEveryLayer;
    gChainEnds.clear();
    gChainEnds.reserve(kChainEndsGrowStep);
    gChainEnds.push_back(Sentinel(std::numeric_limits<int32_t>::min()));
    WalkChainBank(bank, CollectTraceEnds, CollectArcEnds);
    gChainEnds.push_back(Sentinel(std::numeric_limits<int32_t>::max()));
    // Two records are just the sentinels, so no trace or open arc was collected.
    if (gChainEnds.size() <= 2) AbortWork(kNothingToSearchError);

    SortChainEnds(CompareChainEnds);
    RemoveDuplicateRecords();
    // The match is exact: the cursor position must equal an element's end, not merely lie near it.
    const ChainEnd* start = FindUnvisitedChainEnd(gCursorPos.x, gCursorPos.y);
    if (start == nullptr) FailWork("There is no chain starting at cursor");
    WalkChain(IndexOf(start), branching);

    // The states travel with their records, but indices and pointers from the walk are meaningless
    // after this sort.
    SortChainEnds(CompareChainEndsByNode);
    gChainLength = 0;
    // The caller's hook has to be back before the marking pass, which reads gTargetLayer.
    gApplyLayerHook = callerHook;
    WalkChainBank(bank, MarkChainElement, MarkChainElement);
    ShowStatus(
        "Chain length = %s (%u traces)",
        FormatUserValueWithUnit(static_cast<int32_t>(std::min<uint32_t>(gChainLength, INT32_MAX)))
            .c_str(),
        gApplyCount);
}

}  // namespace

int CompareChainEndsBySegment(const ChainEnd& a, const ChainEnd& b) {
    const int c = ComparePointsOf(a.end, b.end);
    return c != 0 ? c : ComparePointsOf(a.otherEnd, b.otherEnd);
}

int CompareChainEndsByNode(const ChainEnd& a, const ChainEnd& b) {
    return CompareValues(reinterpret_cast<uintptr_t>(a.element),
                         reinterpret_cast<uintptr_t>(b.element));
}

// Begins with the segment order, so an array sorted this way can also be searched by segment or by
// end point alone.
int CompareChainEnds(const ChainEnd& a, const ChainEnd& b) {
    int c = CompareChainEndsBySegment(a, b);
    if (c == 0) c = CompareValues(a.layer, b.layer);
    if (c == 0) c = CompareValues(a.kind, b.kind);
    if (c == 0) c = ComparePointsOf(a.arcCentre, b.arcCentre);
    if (c == 0) c = ComparePointsOf(a.arcStart, b.arcStart);
    if (c == 0) c = CompareChainEndsByNode(a, b);
    return c;
}

void AddChainEnds(const Segment& s, void* element, uint8_t kind, const ArcRecord* arc) {
    ChainEnd record;
    record.end = s.Start();
    record.otherEnd = s.End();
    record.element = element;
    record.layer = static_cast<uint8_t>(gCurrentElement.layer);
    record.kind = kind;
    if (arc != nullptr) {
        record.arcCentre = arc->centre;
        // Stays the same in both records. Two arcs that complete one circle share both ends, P and
        // Q, but start at different ones, so they are not taken for duplicates.
        record.arcStart = arc->centre + arc->start;
    }
    AppendRecord(record);
    std::swap(record.end, record.otherEnd);
    AppendRecord(record);
}

void SortChainEnds(ChainEndComparator comparator) {
    // Three records hold a single one between the sentinels, which leaves nothing to sort.
    if (gChainEnds.size() <= 3) return;
    std::sort(gChainEnds.begin() + static_cast<std::ptrdiff_t>(FirstRecord()),
              gChainEnds.begin() + static_cast<std::ptrdiff_t>(LastRecord()),
              [comparator](const ChainEnd& a, const ChainEnd& b) { return comparator(a, b) < 0; });
}

// Halves the range [low, high) until a match turns up. The array must be sorted consistently with
// the comparator; among equal records the one returned is arbitrary, so callers scan its
// neighbours.
ChainEnd* FindChainEnd(const ChainEnd& key, ChainEndComparator comparator) {
    std::size_t low = FirstRecord();
    std::size_t high = LastRecord();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        const int c = comparator(gChainEnds[mid], key);
        if (c == 0) return &gChainEnds[mid];
        if (c < 0) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return nullptr;
}

ChainEnd* FindUnvisitedChainEnd(int32_t x, int32_t y) {
    ChainEnd key;
    key.end = {x, y};
    ChainEnd* found = FindChainEnd(
        key, [](const ChainEnd& a, const ChainEnd& b) { return ComparePoints(a.end, b.end); });
    if (found == nullptr) return nullptr;
    const std::size_t at = IndexOf(found);
    for (std::size_t i = at; i < LastRecord() && gChainEnds[i].end == key.end; ++i) {
        if (gChainEnds[i].state == ChainEnd::kUnvisited) return &gChainEnds[i];
    }
    for (std::size_t i = at; i-- > FirstRecord() && gChainEnds[i].end == key.end;) {
        if (gChainEnds[i].state == ChainEnd::kUnvisited) return &gChainEnds[i];
    }
    return nullptr;
}

void SelectChainAtCursor(int bank, bool branching) {
    // Taken before the search replaces the global, so that it can be put back when the search
    // fails midway.
    const ApplyLayerHook callerHook = gApplyLayerHook;
    if (bank != kUnselectedBank && bank != kSelectedBank) return;
    const int code = GuardWork([&] { RunChainSearch(bank, branching, callerHook); });
    if (code != 0) {
        ReportError(code);
        gApplyLayerHook = callerHook;
        // Nothing of a failed search stays staged, whatever the caller merges next.
        DiscardWork();
    }
    gChainEnds.clear();
    // Clearing alone would keep the capacity. gChainLength is left standing for use after the
    // search.
    gChainEnds.shrink_to_fit();
}

void ResetChainSearchState() {
    gChainEnds.clear();
    gChainEnds.shrink_to_fit();
    gChainLength = 0;
}

}  // namespace engine
