/*
 * Walks the elements stored in one bank and layer and hands them one at a time to a handler,
 * through thread-local globals. The walk follows the block list and descends into step-and-repeat
 * blocks once per copy, adding the copy's offset to gRepeatCopy. For each ordinary block
 * BeginBlockEnumeration must come first, because the choice of stepper and the stepper itself rely
 * on the window, flag and first node it sets. The stepper then fills gCursor and gCurrentElement
 * before each handler call. A handler that starts another walk on the same thread overwrites this
 * state and disturbs the walk that called it.
 */
#include "engine/job/element_enumerator.h"

#include <vector>

#include "engine/apertures/aperture_table.h"
#include "engine/core/view_state.h"
#include "engine/job/block_index.h"
#include "engine/job/element_callbacks.h"
#include "engine/job/element_database.h"
#include "engine/job/extents.h"
#include "engine/job/step_repeat.h"

namespace engine {

// Kept in the block's stored coordinates, so it holds for one block in one copy and is computed
// anew by each BeginBlockEnumeration that gets as far as the box test.
constinit thread_local Segment gCullWindow;
constinit thread_local RepeatCopy gRepeatCopy;
// 1 when the block's whole box lies in gCullWindow, so that the steppers can leave out the test of
// each node and no grid lookup is needed.
constinit thread_local uint8_t gBlockInsideWindow = 0;

namespace {

// The node the next step yields.
constinit thread_local void* gNextNode = nullptr;

// The pixel mapping of the walk in progress (null: every copy is visited).
constinit thread_local const CopyPixels* gCopyPixels = nullptr;

// Coordinates plus an offset, wrapping instead of overflowing (stored grids
// keep their copies within the coordinate range, so this never wraps for them).
inline int32_t Shift(int32_t v, int32_t d) {
    // Unsigned arithmetic is used because signed overflow is undefined behaviour.
    return static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(d));
}

inline Point RepeatOffset() { return {gRepeatCopy.offsetX, gRepeatCopy.offsetY}; }

inline bool InWindow(const PadNode& n) { return gCullWindow.ContainsPoint({n.x, n.y}); }
inline bool InWindow(const TraceNode& n) { return n.segment.SpanOverlaps(gCullWindow); }
inline bool InWindow(const ArcNode& n) { return n.arc.BoundingBox().Overlaps(gCullWindow); }
// A polygon without bounds counts as outside, so the windowed steppers pass over it, while the
// plain ones, which make no test, still yield it.
inline bool InWindow(const Polygon& n) {
    const Segment* bounds = n.Bounds();
    return bounds != nullptr && bounds->Overlaps(gCullWindow);
}

template <bool kShifted>
inline void Load(const PadNode& n) {
    gCurrentElement.segment.x1 = kShifted ? Shift(n.x, gRepeatCopy.offsetX) : n.x;
    gCurrentElement.segment.y1 = kShifted ? Shift(n.y, gRepeatCopy.offsetY) : n.y;
}

template <bool kShifted>
inline void Load(const TraceNode& n) {
    Segment& s = gCurrentElement.segment;
    s = n.segment;
    if constexpr (kShifted) {
        s.x1 = Shift(s.x1, gRepeatCopy.offsetX);
        s.y1 = Shift(s.y1, gRepeatCopy.offsetY);
        s.x2 = Shift(s.x2, gRepeatCopy.offsetX);
        s.y2 = Shift(s.y2, gRepeatCopy.offsetY);
    }
}

// Only the centre is moved, which is enough as long as the other fields of ArcRecord do not hold
// absolute positions.
template <bool kShifted>
inline void Load(const ArcNode& n) {
    ArcRecord& a = gCurrentElement.arc;
    a = n.arc;
    if constexpr (kShifted) {
        a.centre.x = Shift(a.centre.x, gRepeatCopy.offsetX);
        a.centre.y = Shift(a.centre.y, gRepeatCopy.offsetY);
    }
}

// The node argument is ignored: LoadPolygonCopy reads gCursor.node, so the cursor must be set
// before this is called. The translation is applied to the register's own copy and leaves the
// stored polygon where it is.
template <bool kShifted>
inline void Load(const Polygon&) {
    LoadPolygonCopy();
    if constexpr (kShifted) {
        if (gCurrentElement.polygon) gCurrentElement.polygon->Translate(RepeatOffset());
    }
}

// Yields the next node of the list that starts at gNextNode, or false at its end. Node must be the
// type that belongs to the block's kind, as the cast is unchecked.
template <typename Node, bool kInWindow, bool kShifted>
bool Step() {
    for (;;) {
        auto* node = static_cast<Node*>(gNextNode);
        if (node == nullptr) return false;
        // The successor is read before the handler sees the node, so a handler may unlink or free
        // the current node without breaking the walk; freeing the following one would leave
        // gNextNode dangling.
        gNextNode = node->next;
        if constexpr (kInWindow) {
            if (!InWindow(*node)) continue;
        }
        gCursor.node = node;
        Load<kShifted>(*node);
        return true;
    }
}

// The nodes a block's grid offered for the window, and the next one to test.
constinit thread_local std::vector<void*> gIndexedNodes;
constinit thread_local std::size_t gIndexedAt = 0;

// How many nodes ahead of the one tested the indexed walk asks the cache
// for: the grid's nodes lie scattered in the pools, and each element's
// painting takes long enough to hide the fetch of a node a few steps ahead.
constexpr std::size_t kPrefetchAhead = 4;

// Counterpart of Step over the list gathered by CollectIndexedNodes. What the grid offers is only
// a list of candidates, so each node is still tested against gCullWindow.
template <typename Node, bool kShifted>
bool StepIndexed() {
    const std::size_t count = gIndexedNodes.size();
    void* const* nodes = gIndexedNodes.data();
    while (gIndexedAt < count) {
        // With 10 nodes, the step at index 3 fetches node 7 ahead, and from index 6 on nothing is
        // fetched, which keeps the read inside the vector.
        if (gIndexedAt + kPrefetchAhead < count)
            __builtin_prefetch(nodes[gIndexedAt + kPrefetchAhead]);
        auto* node = static_cast<Node*>(nodes[gIndexedAt++]);
        if (!InWindow(*node)) continue;
        gCursor.node = node;
        Load<kShifted>(*node);
        return true;
    }
    return false;
}

// The stepper over the nodes the block's grid offers, when it has a grid
// that leaves out enough of the block; else null.
ElementStepper ChooseIndexedStepper(const ElementBlock* block) {
    static constexpr ElementStepper kSteppers[3][2] = {
        {StepIndexed<PadNode, false>, StepIndexed<PadNode, true>},
        {StepIndexed<TraceNode, false>, StepIndexed<TraceNode, true>},
        {StepIndexed<ArcNode, false>, StepIndexed<ArcNode, true>},
    };
    // A block wholly inside the window would have all its nodes offered anyway, and the table
    // above has no row for polygons.
    if (gBlockInsideWindow != 0 || block->kind > kArcKind) return nullptr;
    if (!CollectIndexedNodes(block, gCullWindow, gIndexedNodes)) return nullptr;
    gIndexedAt = 0;
    // Fetches the first four nodes here, since the look-ahead in StepIndexed begins with the
    // fifth.
    for (std::size_t i = 0; i < kPrefetchAhead && i < gIndexedNodes.size(); ++i)
        __builtin_prefetch(gIndexedNodes[i]);
    const bool shifted = gRepeatCopy.offsetX != 0 || gRepeatCopy.offsetY != 0;
    return kSteppers[block->kind][shifted ? 1 : 0];
}

// The width and height by which culling widens the window. Arcs and shapes without a second size
// use sizeX both ways: a trace with a 40 by 10 rectangle gives 40 by 10, but an arc with the same
// aperture gives 40 by 40.
ApertureExtent EnumerationExtent(const ElementBlock& block, const ApertureShape& shape) {
    const bool secondSize =
        (block.kind == kPadKind && ShapeTypeHas(shape.type, kSecondOuterSize)) ||
        (block.kind == kTraceKind && shape.type == kRectangleShape);
    return {shape.sizeX, secondSize ? shape.sizeY : shape.sizeX};
}

// Without the clamp a negative size would turn into a huge unsigned one.
uint32_t NonNegative(int32_t v) { return v < 0 ? 0u : static_cast<uint32_t>(v); }

// The order matters: BeginBlockEnumeration sets the window and flag that both stepper choices
// read, and blockStart runs last so that it finds the aperture, gCursor.block and the element's
// kind already loaded. A null handler from blockStart skips the block.
void RunBlock(ElementBlock* block, BlockStartFn blockStart) {
    if (!BeginBlockEnumeration(block)) return;
    const ElementStepper indexed = ChooseIndexedStepper(block);
    const ElementStepper stepper = indexed != nullptr ? indexed : ChooseElementStepper(block);
    const ElementHandler handler = blockStart();
    if (handler == nullptr) return;
    while (stepper()) handler();
}

// Uses the list steppers alone, so the nodes come in list order. The callback is looked up first,
// which spares the setup for kinds nobody asked for.
void RunBlockByKind(ElementBlock* block, const ElementCallbacks& callbacks) {
    const ElementCallback callback = callbacks.For(block->kind);
    if (callback == nullptr || !BeginBlockEnumeration(block)) return;
    const ElementStepper stepper = ChooseElementStepper(block);
    while (stepper()) callback();
}

void WalkList(ElementBlock* list, uint8_t kind, BlockStartFn blockStart) {
    // block->next is read after the block has been run, so a handler must not free the block
    // itself, as UpdateBlockAfterRemoval does once a block's last node is gone.
    for (ElementBlock* block = list; block; block = block->next) {
        if (block->kind == kStepRepeatKind) {
            EnumerateRepeatCopies(*block->Repeat(), kind, blockStart);
        } else if (block->kind == kind) {
            RunBlock(block, blockStart);
        }
    }
}

void WalkListByKind(ElementBlock* list, const ElementCallbacks& callbacks) {
    for (ElementBlock* block = list; block; block = block->next) {
        if (block->kind == kStepRepeatKind) {
            EnumerateRepeatCopiesByKind(*block->Repeat(), callbacks);
        } else {
            RunBlockByKind(block, callbacks);
        }
    }
}

// Visits the copies from the highest index down, Y fastest: counts of 3 by 2 give (2,1), (2,0),
// (1,1), (1,0), (0,1), (0,0). A count of 0 starts at -1 and visits nothing.
template <typename Visit>
void ForEachCopy(const StepRepeatLevel& level, Visit&& visit) {
    // The offset on entry is that of the enclosing copy, and this level's offsets are added to it:
    // an outer offset of 1000 and an inner one of 50 give 1050. It is put back at the end so that
    // the blocks after this repeat start from the enclosing copy again.
    const int32_t baseX = gRepeatCopy.offsetX;
    const int32_t baseY = gRepeatCopy.offsetY;
    for (int64_t i = int64_t{level.countX} - 1; i >= 0; --i) {
        for (int64_t j = int64_t{level.countY} - 1; j >= 0; --j) {
            SetRepeatCopyOffset(gRepeatCopy, baseX, baseY, static_cast<int>(i), static_cast<int>(j),
                                level);
            visit();
        }
    }
    gRepeatCopy.offsetX = baseX;
    gRepeatCopy.offsetY = baseY;
}

// The boxes of the elements of one kind in a block list, the copies of nested
// repeats included: as stored (pad points, trace ends, polygon boxes) and
// grown as the culling grows them.
struct KindExtent {
    Segment stored = EmptyBox();
    Segment grown = EmptyBox();
};

// Both boxes of out are extended together, so testing stored for emptiness answers for grown as
// well. A nested repeat is measured on its own first and then spread over its level's copies.
void AddKindExtent(const ElementBlock* list, uint8_t kind, KindExtent& out) {
    for (const ElementBlock* block = list; block; block = block->next) {
        if (block->kind == kStepRepeatKind) {
            KindExtent nested;
            AddKindExtent(block->Repeat()->nested, kind, nested);
            // The corners of an empty box are not points of any element and must not be included.
            if (nested.stored.IsEmpty()) continue;
            AddStepRepeatSpan(nested.stored, block->Repeat()->level);
            AddStepRepeatSpan(nested.grown, block->Repeat()->level);
            out.stored.Include(nested.stored.Start());
            out.stored.Include(nested.stored.End());
            out.grown.Include(nested.grown.Start());
            out.grown.Include(nested.grown.End());
            continue;
        }
        if (block->kind != kind || !block->box.IsNormalized()) continue;
        Segment grown = block->box;
        if (kind != kPolygonKind) {
            // A block the culling never draws adds nothing.
            if (!IsApertureSlotIndex(block->aperture)) continue;
            const ApertureShape& shape = *ApertureShapeOf(block->aperture);
            if (shape.type == kBlankedShape) continue;
            const ApertureExtent e = EnumerationExtent(*block, shape);
            grown.GrowBy(HalfExtent(NonNegative(e.width), NonNegative(e.height)));
        }
        out.stored.Include(block->box.Start());
        out.stored.Include(block->box.End());
        out.grown.Include(grown.Start());
        out.grown.Include(grown.End());
    }
}

// The copies of one axis of a level that a pixel walk visits: a copy wholly
// outside the window is left out, and of the copies whose stored extent lies
// in the window within one pixel, only the first of each pixel. Copies come
// in order of their index, so those of one pixel follow each other.
class CopyAxis {
  public:
    // The arguments are 32-bit but the members 64-bit, so that adding step times index to them
    // does not wrap.
    CopyAxis(int64_t base, int32_t step, int32_t storedLow, int32_t storedHigh, int32_t grownLow,
             int32_t grownHigh, int32_t windowLow, int32_t windowHigh, int32_t (*pixel)(int32_t))
        : base_(base),
          step_(step),
          storedLow_(storedLow),
          storedHigh_(storedHigh),
          grownLow_(grownLow),
          grownHigh_(grownHigh),
          windowLow_(windowLow),
          windowHigh_(windowHigh),
          pixel_(pixel) {}

    void Restart() { collapsed_ = false; }

    // Must be called with indices in steady order, since it compares with the previous copy only.
    // Example: step 10, stored 0..4, grown -2..6, window 0..100, pixels 25 wide. Index 11 starts
    // at 108 and is left out; 10 reaches 104, past the edge, and is visited; 9 (90..94) is the
    // first in pixel 3 and is visited; 8 (80..84) is skipped; 7 (70..74) opens pixel 2.
    bool Visits(int64_t index) {
        const int64_t offset = base_ + step_ * index;
        if (grownHigh_ + offset < windowLow_ || grownLow_ + offset > windowHigh_) {
            collapsed_ = false;
            return false;
        }
        const int64_t low = storedLow_ + offset;
        const int64_t high = storedHigh_ + offset;
        if (low < windowLow_ || high > windowHigh_) {
            collapsed_ = false;
            return true;
        }
        // The casts lose nothing: both ends have just been found to lie within the window, whose
        // limits came from 32-bit values.
        const int32_t p = pixel_(static_cast<int32_t>(low));
        if (p != pixel_(static_cast<int32_t>(high))) {
            collapsed_ = false;
            return true;
        }
        const bool repeated = collapsed_ && p == lastPixel_;
        collapsed_ = true;
        lastPixel_ = p;
        return !repeated;
    }

  private:
    int64_t base_;
    int64_t step_;
    int64_t storedLow_, storedHigh_, grownLow_, grownHigh_;
    int64_t windowLow_, windowHigh_;
    int32_t (*pixel_)(int32_t);
    bool collapsed_ = false;
    int32_t lastPixel_ = 0;
};

// The copies of a repeat that a pixel walk of one kind visits, in the order
// of ForEachCopy.
template <typename Visit>
void ForEachDistinctCopy(const StepRepeatBlock& repeat, uint8_t kind, Visit&& visit) {
    KindExtent extent;
    AddKindExtent(repeat.nested, kind, extent);
    // Nothing of this kind in the repeat can be drawn, so no copy is visited.
    if (extent.stored.IsEmpty()) return;
    const StepRepeatLevel& level = repeat.level;
    const int32_t baseX = gRepeatCopy.offsetX;
    const int32_t baseY = gRepeatCopy.offsetY;
    // The plain visible window is right here, because the grown extents already include the
    // aperture; gCullWindow still belongs to whichever block was begun last.
    const Segment& w = gVisibleWindow;
    CopyAxis columns(baseX, level.stepX, extent.stored.x1, extent.stored.x2, extent.grown.x1,
                     extent.grown.x2, w.x1, w.x2, gCopyPixels->column);
    CopyAxis rows(baseY, level.stepY, extent.stored.y1, extent.stored.y2, extent.grown.y1,
                  extent.grown.y2, w.y1, w.y2, gCopyPixels->row);
    for (int64_t i = int64_t{level.countX} - 1; i >= 0; --i) {
        if (!columns.Visits(i)) continue;
        // Otherwise the last pixel of the previous column could suppress the first row copy of
        // this one.
        rows.Restart();
        for (int64_t j = int64_t{level.countY} - 1; j >= 0; --j) {
            if (!rows.Visits(j)) continue;
            SetRepeatCopyOffset(gRepeatCopy, baseX, baseY, static_cast<int>(i), static_cast<int>(j),
                                level);
            visit();
        }
    }
    gRepeatCopy.offsetX = baseX;
    gRepeatCopy.offsetY = baseY;
}

}  // namespace

void SetRepeatCopyOffset(RepeatCopy& copy, int32_t baseX, int32_t baseY, int i, int j,
                         const StepRepeatLevel& level) {
    Point offset;
    level.OffsetOf(&offset, i, j);
    copy.offsetX = Shift(baseX, offset.x);
    copy.offsetY = Shift(baseY, offset.y);
}

// Prepares the globals for one block in the current copy. It returns false for an invalid aperture
// slot, a blanked shape or a box outside the window; gCursor and gCurrentElement are then
// unchanged, but gCurrentAperture and the window may already be overwritten.
bool BeginBlockEnumeration(ElementBlock* block) {
    ApertureExtent extent{0, 0};
    if (block->kind == kPolygonKind) {
        gCurrentAperture = ApertureShape();
        gCurrentAperture.type = kPolygonOutlineShape;
        gCurrentAperture.savedType = kUndefinedShape;
        gCurrentAperture.sizeX = 0;
        gCurrentAperture.sizeY = 0;
    } else {
        if (!IsApertureSlotIndex(block->aperture)) return false;
        const ApertureShape& shape = *ApertureShapeOf(block->aperture);
        if (shape.type == kBlankedShape) return false;
        gCurrentAperture = shape;
        extent = EnumerationExtent(*block, shape);
    }
    gCurrentApertureExtent = extent;
    gApertureHalfSize = HalfExtent(NonNegative(extent.width), NonNegative(extent.height));
    // The window is moved back instead of moving every node forward. A visible range 0..100 with a
    // half size of 5 becomes -5..105, and for a copy offset of 1000 it becomes -1005..-895; a pad
    // stored at -950 passes and appears at 50.
    gCullWindow = gVisibleWindow;
    gCullWindow.GrowBy(gApertureHalfSize);
    gCullWindow.TranslateBack(RepeatOffset());
    if (!block->box.Overlaps(gCullWindow)) return false;
    gCurrentElement.aperture = block->aperture;
    gCurrentElement.kind = block->kind;
    gCursor.block = block;
    gCursor.node = nullptr;
    gNextNode = block->first;
    gBlockInsideWindow = block->box.IsInside(gCullWindow) ? 1 : 0;
    return true;
}

ElementStepper ChooseElementStepper(const ElementBlock* block) {
    // By kind, then plain, in window, shifted, shifted and in window.
    static constexpr ElementStepper kSteppers[kElementKindCount][4] = {
        {NextPad, NextPadInWindow, NextPadShifted, NextPadShiftedInWindow},
        {NextTrace, NextTraceInWindow, NextTraceShifted, NextTraceShiftedInWindow},
        {NextArc, NextArcInWindow, NextArcShifted, NextArcShiftedInWindow},
        {NextPolygon, NextPolygonInWindow, NextPolygonShifted, NextPolygonShiftedInWindow},
    };
    // An unknown kind gets a stepper that ends at once, which also keeps the table index in range.
    if (block->kind >= kElementKindCount) return [] { return false; };
    const bool shifted = gRepeatCopy.offsetX != 0 || gRepeatCopy.offsetY != 0;
    const bool inWindow = gBlockInsideWindow == 0;
    // Two bits form the column: a shifted copy that is partly outside the window gives 2 + 1 = 3,
    // the shifted and tested stepper.
    return kSteppers[block->kind][(shifted ? 2 : 0) + (inWindow ? 1 : 0)];
}

void EnumerateElements(int32_t bank, int32_t layer, uint8_t kind, BlockStartFn blockStart,
                       const CopyPixels* pixels) {
    if (!IsBankNumber(bank) || !IsDataLayer(layer) || blockStart == nullptr) return;
    // Only the offsets are cleared; this walk does not maintain gRepeatCopy.id or set
    // gCursor.bank, as EnumerateElementsByKind does.
    gRepeatCopy.offsetX = 0;
    gRepeatCopy.offsetY = 0;
    // Arcs are drawn from their centres, which may lie outside their extent.
    gCopyPixels = kind == kArcKind ? nullptr : pixels;
    // The destructor clears the mapping on every way out, exceptions included, so a later direct
    // call of EnumerateRepeatCopies visits every copy.
    struct Restore {
        ~Restore() { gCopyPixels = nullptr; }
    } restore;
    WalkList(gBanks[bank][layer], kind, blockStart);
}

void EnumerateElementsByKind(int32_t bank, int32_t layer, const ElementCallbacks& callbacks) {
    if (!IsBankNumber(bank) || !IsDataLayer(layer)) return;
    gRepeatCopy = RepeatCopy();
    gCursor.bank = bank;
    WalkListByKind(gBanks[bank][layer], callbacks);
}

void EnumerateRepeatCopies(const StepRepeatBlock& repeat, uint8_t kind, BlockStartFn blockStart) {
    const auto visit = [&] { WalkList(repeat.nested, kind, blockStart); };
    if (gCopyPixels != nullptr) {
        ForEachDistinctCopy(repeat, kind, visit);
    } else {
        ForEachCopy(repeat.level, visit);
    }
}

void EnumerateRepeatCopiesByKind(const StepRepeatBlock& repeat, const ElementCallbacks& callbacks) {
    // During the callbacks the id is that of the innermost repeat; the enclosing one's is restored
    // for the blocks that follow.
    const uint32_t outerId = gRepeatCopy.id;
    gRepeatCopy.id = repeat.level.id;
    ForEachCopy(repeat.level, [&] { WalkListByKind(repeat.nested, callbacks); });
    gRepeatCopy.id = outerId;
}

void LoadPolygonCopy() {
    const auto* node = static_cast<const Polygon*>(gCursor.node);
    if (node == nullptr) return;
    // The register's polygon is reused to save an allocation, unless it is the stored node itself,
    // in which case a new copy is made so that later changes to the register do not reach the
    // database.
    if (gCurrentElement.polygon != nullptr && gCurrentElement.polygon != node) {
        *gCurrentElement.polygon = *node;
        // The register's copy stands alone and must not lead into the block's list.
        gCurrentElement.polygon->next = nullptr;
    } else {
        gCurrentElement.polygon = new Polygon(*node);
    }
}

void LoadPadShifted() { Load<true>(*static_cast<const PadNode*>(gCursor.node)); }
void LoadTraceShifted() { Load<true>(*static_cast<const TraceNode*>(gCursor.node)); }
void LoadArcShifted() { Load<true>(*static_cast<const ArcNode*>(gCursor.node)); }
void LoadPolygonShifted() { Load<true>(*static_cast<const Polygon*>(gCursor.node)); }

// Reloads the cursor's node at the current copy offset without advancing the walk; with no node or
// an unknown kind the register stays as it is.
void LoadCursorElementShifted(uint8_t kind) {
    if (gCursor.node == nullptr) return;
    switch (kind) {
        case kPadKind:
            LoadPadShifted();
            break;
        case kTraceKind:
            LoadTraceShifted();
            break;
        case kArcKind:
            LoadArcShifted();
            break;
        case kPolygonKind:
            LoadPolygonShifted();
            break;
        default:
            break;
    }
}

// In these instances the first flag turns on the window test and the second the shift. Each relies
// on gNextNode, so BeginBlockEnumeration must have accepted a block of the same kind.
bool NextPad() { return Step<PadNode, false, false>(); }
bool NextPadInWindow() { return Step<PadNode, true, false>(); }
bool NextPadShifted() { return Step<PadNode, false, true>(); }
bool NextPadShiftedInWindow() { return Step<PadNode, true, true>(); }
bool NextTrace() { return Step<TraceNode, false, false>(); }
bool NextTraceInWindow() { return Step<TraceNode, true, false>(); }
bool NextTraceShifted() { return Step<TraceNode, false, true>(); }
bool NextTraceShiftedInWindow() { return Step<TraceNode, true, true>(); }
bool NextArc() { return Step<ArcNode, false, false>(); }
bool NextArcInWindow() { return Step<ArcNode, true, false>(); }
bool NextArcShifted() { return Step<ArcNode, false, true>(); }
bool NextArcShiftedInWindow() { return Step<ArcNode, true, true>(); }
bool NextPolygon() { return Step<Polygon, false, false>(); }
bool NextPolygonInWindow() { return Step<Polygon, true, false>(); }
bool NextPolygonShifted() { return Step<Polygon, false, true>(); }
bool NextPolygonShiftedInWindow() { return Step<Polygon, true, true>(); }

void ResetEnumeratorState() {
    gCullWindow = Segment();
    gRepeatCopy = RepeatCopy();
    gBlockInsideWindow = 0;
    gNextNode = nullptr;
    // Assigning a new vector gives back the memory, which clear() would keep.
    gIndexedNodes = std::vector<void*>();
    gIndexedAt = 0;
    ResetBlockIndexState();
}

}  // namespace engine
