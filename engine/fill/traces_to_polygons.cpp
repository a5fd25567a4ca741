/*
 * Collects closed chains of outline traces and arcs from one layer of a bank and groups the
 * resulting outlines into polygons. The walk callbacks take no context, so the pass number, the
 * end-point tree and the collector reach them through globals that must be set before a walk
 * starts. Each pass measures its blocks, fills a tree with element ends, then empties that tree
 * chain by chain into the collector. Pairing starts only after the last pass, because a boundary
 * of one polarity can hold holes of another. ConvertCapturedOutlines wraps such a run and disposes
 * of the source elements afterwards.
 */
#include "engine/fill/traces_to_polygons.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_map>

#include "engine/apertures/aperture_table.h"
#include "engine/fill/outline_area.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/staging_banks.h"

namespace engine {

// Both the block filter and BuildOutlineFromChain read this, so it must be set before a pass walks
// and must not change until its chains are followed.
int8_t gOutlinePass = 0;
OutlineCollector* gOutlineCollector = nullptr;
std::vector<const void*>* gConvertedNodes = nullptr;
// A run does not clear this, so the first point noted stays until ResetTracesToPolygonsState.
Point gOpenChainPoint{kNoPoint, kNoPoint};
uint32_t gPassElementCount = 0;

namespace {

constexpr std::size_t kChainGrowStep = 300;
constexpr std::size_t kCollectorGrowStep = 40;
constexpr int kOutlinePassShift = 16;

// A walk over the source bank failed; the run hands nothing over.
struct WalkFailed {};

// ---- The passes ---------------------------------------------------------------------

bool IsOutlineBlockOfPass(ElementBlock* block) {
    if (block->kind != kTraceKind && block->kind != kArcKind) return false;
    if (!IsApertureSlot(block->aperture)) return false;
    const ApertureShape* shape = ApertureShapeOf(block->aperture);
    // For this shape type sizeY holds the polarity, so comparing it with the pass selects the
    // blocks of one polarity.
    return shape != nullptr && shape->type == kPolygonOutlineShape && shape->sizeY == gOutlinePass;
}

// Accepts no block: measures the outline blocks of the pass.
bool MeasureOutlineBlock(ElementBlock* block) {
    if (IsOutlineBlockOfPass(block)) {
        gExtentBox.Include(block->box.x1, block->box.y1);
        gExtentBox.Include(block->box.x2, block->box.y2);
        // The counting happens here in the filter; since each block is then refused, the element
        // callbacks of this walk have nothing to do.
        gPassElementCount += CountBlockElements(block);
    }
    return false;
}

ApplyAction KeepElement() { return ApplyAction::Keep; }

// The element pointer is untyped, so arcFlag alone decides the cast and must match the node it was
// stored with.
Segment EndsOf(const TraceEndItem& item) {
    return item.arcFlag ? ArcEndpoints(static_cast<const ArcNode*>(item.element)->arc)
                        : static_cast<const TraceNode*>(item.element)->segment;
}

ApplyAction InsertTraceEnds() {
    void* node = gCursor.node;
    const Segment& s = static_cast<const TraceNode*>(node)->segment;
    // Each end gets its own item, so a chain can enter the element from either side.
    gEndPointTree->Insert(TraceEndItem{node, 0, s.Start()});
    gEndPointTree->Insert(TraceEndItem{node, 0, s.End()});
    return ApplyAction::Keep;
}

ApplyAction InsertArcEnds() {
    void* node = gCursor.node;
    const ArcRecord& arc = static_cast<const ArcNode*>(node)->arc;
    // A full circle is closed by itself and has no ends to link, so it becomes an outline at once
    // as a chain of one entry and stays out of the tree.
    if (arc.IsFullCircle()) {
        const std::vector<TraceEndItem> chain{
            TraceEndItem{node, 1, AxisPoint(0, arc.radius) + arc.centre}};
        BuildOutlineFromChain(gOutlineCollector, chain);
        return ApplyAction::Keep;
    }
    const Segment ends = ArcEndpoints(arc);
    gEndPointTree->Insert(TraceEndItem{node, 1, ends.Start()});
    gEndPointTree->Insert(TraceEndItem{node, 1, ends.End()});
    return ApplyAction::Keep;
}

// Hands out a copy, because FollowChain goes on using the item after removing it from the tree.
bool TakeFirstItem(TraceEndItem* item, void* context) {
    *static_cast<TraceEndItem*>(context) = *item;
    return true;
}

void NoteOpenChain(const Point& p) {
    if (gOpenChainPoint.x == kNoPoint) gOpenChainPoint = p;
}

// Follows the chain that starts at the item, removing every end it passes.
void FollowChain(EndPointTree& tree, TraceEndItem current, uint32_t tolerance,
                 OutlineCollector* collector) {
    // Each entry records where the chain entered an element. For traces round the square (0,0),
    // (10,0), (10,10), (0,10), a chain entering the first at (0,0) leaves at (10,0), finds the
    // next trace's end there, and closes with four entries when it leaves the last at (0,0).
    std::vector<TraceEndItem> chain;
    chain.reserve(kChainGrowStep);
    const Point start = current.end;
    for (;;) {
        chain.push_back(current);
        // The entered end goes here and the opposite end two steps later, both before the search
        // for a neighbour. Otherwise the search at the leaving point could find the same element
        // again, and the chain might not end.
        tree.RemoveAtRoot(current);
        const Segment ends = EndsOf(current);
        // The element is left by whichever end it was not entered by, so the direction it was
        // drawn in does not matter.
        current.end = current.end == ends.Start() ? ends.End() : ends.Start();
        tree.RemoveAtRoot(current);
        // An exact return to the start is tested first and needs no gap entry. A chain that closes
        // without enclosing an area is noted like an open one.
        if (current.end == start) {
            if (!BuildOutlineFromChain(collector, chain)) NoteOpenChain(start);
            return;
        }
        TraceEndItem next = current;
        if (tolerance == 0) {
            if (tree.FindAtRoot(next)) {
                current = next;
                continue;
            }
            break;
        }
        // With a tolerance, coming near the start closes the chain even if another element
        // continues from here. With tolerance 5, start (0,0) and end (3,4) are 5 apart, so the
        // chain closes.
        if (static_cast<uint32_t>(Distance(start, current.end)) <= tolerance) {
            chain.push_back(TraceEndItem{nullptr, 0, current.end});
            if (!BuildOutlineFromChain(collector, chain)) NoteOpenChain(start);
            return;
        }
        // An exact meeting is preferred to the nearest end, as it needs no gap entry.
        if (tree.FindAtRoot(next)) {
            current = next;
            continue;
        }
        if (tree.NearestAtRoot(next, tolerance)) {
            // The search has put the neighbour into next. If the chain stops at (10,0) and the
            // nearest end within tolerance is (13,0), a gap entry to (13,0) comes first, and the
            // next round adds the element entered there.
            chain.push_back(TraceEndItem{nullptr, 0, next.end});
            current = next;
            continue;
        }
        break;
    }
    // Only dead ends get here. The ends passed are already gone from the tree, so these elements
    // form no outline; any elements before the start are still in the tree and are followed as a
    // chain of their own.
    NoteOpenChain(current.end);
}

void ChainTracesOfPass(int8_t sourceBank, OutlineCollector* collector, uint32_t tolerance) {
    ElementCallbacks measure;
    measure.byKind[kTraceKind] = KeepElement;
    measure.byKind[kArcKind] = KeepElement;
    gApplyBlockFilter = MeasureOutlineBlock;
    gExtentBox.SetEmpty();
    gPassElementCount = 0;
    // This first walk only supplies the box and the element count that the tree is created with.
    if (!ApplyToBank(false, measure, sourceBank, 0, IsLayerVisible)) throw WalkFailed{};
    if (gPassElementCount == 0) return;

    // The tree has to exist before the second walk, whose callbacks insert into it.
    EndPointTreePass pass(gExtentBox, gPassElementCount);
    ElementCallbacks collect;
    collect.byKind[kTraceKind] = InsertTraceEnds;
    collect.byKind[kArcKind] = InsertArcEnds;
    gApplyBlockFilter = IsOutlineBlockOfPass;
    if (!ApplyToBank(false, collect, sourceBank, 0, IsLayerVisible)) throw WalkFailed{};
    EndPointTree& tree = pass.Tree();
    TraceEndItem first;
    // Each call removes at least the item it starts from, so the loop ends when the tree is empty.
    while (tree.FindFirst(tree.root, TakeFirstItem, &first))
        FollowChain(tree, first, tolerance, collector);
}

// ---- Pairing --------------------------------------------------------------------------

int64_t BoxArea(const Segment& b) { return (int64_t{b.x2} - b.x1) * (int64_t{b.y2} - b.y1); }

// Largest box first; then class 1 before class 2; then order of collection.
struct BySizeDescending {
    const std::vector<std::unique_ptr<Outline>>& outlines;
    bool operator()(std::size_t a, std::size_t b) const {
        const int64_t aa = BoxArea(outlines[a]->box), ab = BoxArea(outlines[b]->box);
        if (aa != ab) return aa > ab;
        const int ca = OutlineClass(*outlines[a]), cb = OutlineClass(*outlines[b]);
        if (ca != cb) return ca < cb;
        // The index settles the remaining ties, so the order is fully determined although
        // std::sort is not stable.
        return a < b;
    }
};

// fn on every item whose box lies inside `box`: only the nodes whose cell
// meets the box are visited.
template <typename Fn>
void ForEachItemInside(OutlineBoxTree& tree, OutlineBoxTree::Node* node, const Segment& box,
                       Fn&& fn) {
    // The cursor's cell must be the cell of this node on entry, as NodeHolding leaves it. fn must
    // not change the tree, since the item lists are being iterated.
    if (node == nullptr) return;
    if (node->items != nullptr) {
        for (const OutlineBoxItem& item : *node->items) {
            if (item.box.IsInside(box)) fn(item);
        }
    }
    if (node->children == nullptr) return;
    // The recursion shares one cursor, so the cell is kept here and put back before each child and
    // on return; otherwise a descent would start from a sibling's cell.
    const Segment cell = tree.cursor.cell;
    for (int q = 0; q < 4; ++q) {
        OutlineBoxTree::Node* child = (*node->children)[q];
        if (child == nullptr) continue;
        tree.cursor.SetCell(cell);
        tree.cursor.Descend(q);
        if (tree.cursor.cell.Overlaps(box)) ForEachItemInside(tree, child, box, fn);
    }
    tree.cursor.SetCell(cell);
}

// The node below which every box inside `box` is stored: the descent follows
// the child that holds both corners. The cursor's cell is left at its cell.
OutlineBoxTree::Node* NodeHolding(OutlineBoxTree& tree, const Segment& box) {
    tree.cursor.SetCell(tree.cursor.rootBox);
    OutlineBoxTree::Node* node = tree.root;
    while (node != nullptr && node->children != nullptr) {
        const int q = tree.cursor.ChildQuadrant(box.Start());
        // When the corners fall into different quadrants, boxes inside may lie in several
        // children, so the search has to start here. In a cell from (0,0) to (100,100) split in
        // the middle, (10,10)-(30,30) goes down, while (40,10)-(60,30) stays. A missing child
        // gives null, which means no items.
        if (q != tree.cursor.ChildQuadrant(box.End())) break;
        tree.cursor.Descend(q);
        node = (*node->children)[q];
    }
    return node;
}

// Whether an item of the tree contains the box: only the nodes on the path
// down to where the box would be stored can hold one.
bool AnyItemContains(OutlineBoxTree& tree, const Outline& inner) {
    tree.cursor.SetCell(tree.cursor.rootBox);
    OutlineBoxTree::Node* node = tree.root;
    while (node != nullptr) {
        if (node->items != nullptr) {
            for (const OutlineBoxItem& item : *node->items) {
                // The box test rules out most pairs cheaply before the outlines themselves are
                // compared.
                if (inner.box.IsInside(item.box) && inner.LiesInside(*item.outline)) return true;
            }
        }
        if (node->children == nullptr) break;
        const int q = tree.cursor.ChildQuadrant(inner.box.Start());
        if (q != tree.cursor.ChildQuadrant(inner.box.End())) break;
        tree.cursor.Descend(q);
        node = (*node->children)[q];
    }
    return false;
}

// The holes of a boundary: the outlines inside it that are not POEX, largest
// first, leaving out those inside a hole already taken (islands).
std::vector<std::size_t> FindHolesInside(
    OutlineBoxTree& tree, const Outline& boundary,
    const std::unordered_map<const Outline*, std::size_t>& indexOf,
    const std::vector<std::unique_ptr<Outline>>& outlines) {
    std::vector<std::size_t> candidates;
    OutlineBoxTree::Node* const start = NodeHolding(tree, boundary.box);
    ForEachItemInside(tree, start, boundary.box, [&](const OutlineBoxItem& item) {
        if (OutlineClass(*item.outline) == 2) return;
        if (item.outline->LiesInside(boundary)) candidates.push_back(indexOf.at(item.outline));
    });
    std::vector<std::size_t> holes;
    if (candidates.empty()) return holes;
    std::sort(candidates.begin(), candidates.end(), BySizeDescending{outlines});
    // Every candidate's box lies inside the boundary's box, so that box can serve as the root
    // cell.
    OutlineBoxTree taken(boundary.box, static_cast<uint32_t>(candidates.size()));
    for (std::size_t c : candidates) {
        // Largest first means an enclosing outline is examined before what it encloses. With a 50
        // by 50 hole and a 20 by 20 outline inside it, the larger is taken and the smaller is
        // skipped, left for a later boundary.
        if (AnyItemContains(taken, *outlines[c])) continue;
        taken.Insert(OutlineBoxItem{outlines[c].get(), outlines[c]->box});
        holes.push_back(c);
    }
    return holes;
}

void PairOutlines(OutlineCollector& collector, PolygonCallback callback) {
    auto& outlines = collector.outlines;
    OutlineBoxTree tree(collector.box, static_cast<uint32_t>(outlines.size()));
    std::unordered_map<const Outline*, std::size_t> indexOf;
    for (std::size_t i = outlines.size(); i-- > 0;) {
        tree.Insert(OutlineBoxItem{outlines[i].get(), outlines[i]->box});
        indexOf.emplace(outlines[i].get(), i);
    }
    std::vector<std::size_t> boundaries;
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        // Class 0 outlines can only be holes, so they never start a polygon.
        if (OutlineClass(*outlines[i]) != 0) boundaries.push_back(i);
    }
    // Largest first lets an outer boundary claim its holes before those holes could have a turn as
    // boundaries.
    std::sort(boundaries.begin(), boundaries.end(), BySizeDescending{outlines});
    std::vector<bool> taken(outlines.size(), false);
    for (std::size_t b : boundaries) {
        if (taken[b]) continue;
        taken[b] = true;
        const Outline& boundary = *outlines[b];
        // The boundary fits its own box, so it must leave the tree before the search for its
        // holes.
        tree.RemoveAtRoot(OutlineBoxItem{outlines[b].get(), boundary.box});
        auto polygon = std::make_unique<Polygon>(boundary);
        for (std::size_t h : FindHolesInside(tree, boundary, indexOf, outlines)) {
            taken[h] = true;
            // Removing the hole keeps later boundaries from claiming it too, and the taken mark
            // keeps it from becoming a boundary.
            tree.RemoveAtRoot(OutlineBoxItem{outlines[h].get(), outlines[h]->box});
            // The polygon gets a copy; the collector keeps the original, which the tree and the
            // index map refer to by address.
            polygon->AppendOutline(new Outline(*outlines[h]));
        }
        // Ownership passes to the callback. Without one, the polygon is freed at the end of this
        // round.
        if (callback != nullptr) callback(polygon.release());
    }
}

// Restores what a run changes around itself.
class RunState {
  public:
    RunState() : banks_(SaveBankSelection()), first_(gApplyFirstLayer), last_(gApplyLastLayer) {}
    // Runs on every exit, exceptions included. The collector pointer is cleared because it refers
    // to a local of the run.
    ~RunState() {
        gOutlineCollector = nullptr;
        gApplyFirstLayer = first_;
        gApplyLastLayer = last_;
        RestoreBankSelection(banks_);
    }
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

  private:
    BankSelection banks_;
    int32_t first_;
    int32_t last_;
};

// ---- The load driver's capture -----------------------------------------------------------

const std::vector<const void*>* gDeleting = nullptr;

// The binary search needs the node list sorted by address, which ConvertCapturedOutlines does
// before the walk.
ApplyAction DeleteIfConverted() {
    return std::binary_search(gDeleting->begin(), gDeleting->end(),
                              static_cast<const void*>(gCursor.node))
               ? ApplyAction::Delete
               : ApplyAction::Keep;
}

}  // namespace

// The class sets the roles: 1 can be boundary or hole, 2 only a boundary, 0 only a hole. For
// example, flag value 0x10000 is pass 1 and gives class 2.
int OutlineClass(const Outline& outline) {
    switch ((outline.flags & kOutlinePassMask) >> kOutlinePassShift) {
        case 0:
            return 1;
        case 1:
            return 2;
        default:
            return 0;
    }
}

bool BuildOutlineFromChain(OutlineCollector* collector, const std::vector<TraceEndItem>& chain) {
    if (chain.empty() || collector == nullptr) return false;
    OutlineBuilder builder(chain.front().end);
    for (const TraceEndItem& entry : chain) {
        if (entry.element == nullptr) {
            builder.AddVertex(entry.end);
        } else if (entry.arcFlag == 0) {
            const Segment& s = static_cast<const TraceNode*>(entry.element)->segment;
            // The builder's pending point is where the outline has got to. If it is (10,0) and the
            // trace is stored from (10,10) to (10,0), the trace runs backwards and (10,10) is
            // added.
            builder.AddVertex(builder.pending == s.Start() ? s.End() : s.Start());
        } else {
            builder.AddArc(static_cast<const ArcNode*>(entry.element)->arc);
        }
    }
    auto outline = std::make_unique<Outline>();
    if (!builder.Finish(*outline)) return false;
    const bool hasArcs = (outline->flags & kOutlineHasArcs) != 0;
    // An outline with arcs may have fewer than 3 vertices, as a circle does, but the area test
    // applies to it too. The absolute value makes the direction of the chain irrelevant.
    if ((!hasArcs && outline->VertexCount() < 3) || std::fabs(OutlineArea(*outline)) < 0.5)
        return false;
    outline->flags |= static_cast<uint32_t>(gOutlinePass) << kOutlinePassShift;
    // This box becomes the root cell of the pairing tree, so it must cover each stored outline.
    collector->box.Include(outline->box.x1, outline->box.y1);
    collector->box.Include(outline->box.x2, outline->box.y2);
    if (collector->outlines.size() == collector->outlines.capacity()) {
        collector->outlines.reserve(collector->outlines.size() + kCollectorGrowStep);
    }
    collector->outlines.push_back(std::move(outline));
    // Nodes are listed only once the outline is stored, so elements of a rejected chain do not
    // count as converted. Gap entries have no node.
    if (gConvertedNodes != nullptr) {
        for (const TraceEndItem& entry : chain) {
            if (entry.element != nullptr) gConvertedNodes->push_back(entry.element);
        }
    }
    return true;
}

bool TracesToPolygons(uint32_t tolerance, int8_t sourceBank, int8_t targetBank, int layer,
                      PolygonCallback callback) {
    // Must come before the globals are changed, since it records the values to put back.
    RunState state;
    OutlineCollector collector;
    gOutlineCollector = &collector;
    gApplyFirstLayer = gApplyLastLayer = layer;
    try {
        for (int8_t pass = 0; pass <= 2; ++pass) {
            gOutlinePass = pass;
            ChainTracesOfPass(sourceBank, &collector, tolerance);
        }
    } catch (const WalkFailed&) {
        return false;
    }
    // Finding no outlines is a successful run with nothing to deliver.
    if (collector.outlines.empty()) return true;
    gInsertionBank = targetBank;
    PairOutlines(collector, callback);
    return true;
}

bool ConvertCapturedOutlines(PolygonCallback sink) {
    const int8_t target = gInsertionBank;
    // The staging bank is two above the insertion bank, so target 1 reads from 3; the next check
    // rejects a result out of range.
    const int8_t source = static_cast<int8_t>(target + 2);
    const int32_t layer = gCurrentLayer;
    if (!IsBankNumber(source) || !IsDataLayer(layer)) return false;
    std::vector<const void*> converted;
    gConvertedNodes = &converted;
    bool ok = false;
    try {
        // Tolerance 0 links only ends that meet exactly.
        ok = TracesToPolygons(0, source, target, layer, sink);
    } catch (...) {
        // The list is a local, so the global must not outlive it, even when the sink throws.
        gConvertedNodes = nullptr;
        throw;
    }
    gConvertedNodes = nullptr;
    if (!ok) return false;
    // The elements that went into outlines go; the rest stay as they were drawn.
    std::sort(converted.begin(), converted.end());
    gDeleting = &converted;
    const int32_t first = gApplyFirstLayer, last = gApplyLastLayer;
    gApplyFirstLayer = gApplyLastLayer = layer;
    ElementCallbacks callbacks;
    callbacks.byKind[kTraceKind] = DeleteIfConverted;
    callbacks.byKind[kArcKind] = DeleteIfConverted;
    // The deletion must come before the move below, or the converted elements would end up in the
    // target bank beside their polygons.
    if (!converted.empty()) ApplyToBank(false, callbacks, source, source, nullptr);
    gDeleting = nullptr;
    gApplyFirstLayer = first;
    gApplyLastLayer = last;
    gInsertionBank = target;
    MoveBankElementsNoUndo(target, source);
    return true;
}

void ResetTracesToPolygonsState() {
    FreeEndPointTree();
    gOutlinePass = 0;
    gOutlineCollector = nullptr;
    gConvertedNodes = nullptr;
    gOpenChainPoint = Point{kNoPoint, kNoPoint};
    gPassElementCount = 0;
}

}  // namespace engine
