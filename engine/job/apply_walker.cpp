/*
 * Walks block lists layer by layer, offers each element that passes the filters to a callback and
 * carries out the action it returns. A run function enters RunApply, whose body goes through
 * layers and banks to ApplyToLayerList and WalkBlockNodes. gApplyBlock and gApplyBlockCount are
 * shared with the message reporter, which can close the current block in the middle of a callback;
 * the walk notices because gApplyBlock has moved. Layer hook, block filter and aperture switch
 * have to be set before each run, since EndApply resets them. The hooks must be installed before
 * the first run.
 */
#include "engine/job/apply_walker.h"

#include <string>
#include <unordered_set>

#include "engine/apertures/aperture_table.h"
#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/job/element_database.h"
#include "engine/job/element_edits.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/staging_banks.h"
#include "engine/job/undo.h"

namespace engine {

namespace {

// gApplyLayerHook is called without a null test, so a layer hook is switched off by putting this
// one back, not by null.
bool AlwaysTrueLayerHook(int32_t, int) { return true; }
bool AlwaysTrueBlockFilter(ElementBlock*) { return true; }
bool AlwaysPasses() { return true; }

// The error of a callback result the walker does not accept.
constexpr int kRejectedActionError = 46;

// The bank the walker is in, so that a block emptied while the bookkeeping is
// closed from the message reporter is unlinked from the right list.
int gApplyBank = 0;
// Bits of the banks the current run walks.
unsigned gApplyWalkedBanks = 0;
// Nodes re-filed during the run into a bank the run walks. A node re-filed into
// a later block, or a later layer, of a walked list is not visited again.
std::unordered_set<const void*> gRefiledNodes;

const Segment& ApplyWindow() { return gApplyWindow != nullptr ? *gApplyWindow : gFrame; }

bool PointInsideWindow(const Point& p) { return ApplyWindow().ContainsPoint(p); }

// The cast is unchecked: these accessors hold only while gCursor is on a node of that kind, which
// ChooseWindowTest ensures by pairing tests with block kinds.
const PadNode* CursorPad() { return static_cast<const PadNode*>(gCursor.node); }
const TraceNode* CursorTrace() { return static_cast<const TraceNode*>(gCursor.node); }
const ArcNode* CursorArc() { return static_cast<const ArcNode*>(gCursor.node); }
const Polygon* CursorPolygon() { return static_cast<const Polygon*>(gCursor.node); }

// Takes the node out of gApplyBlock; link is where the walk expects it.
void UnlinkWalkedNode(ElementLink& link, void* node) {
    if (link.Node() != node) link = FindNodeLink(node);  // the callback changed the list
    // A node that is no longer in the block cannot be unlinked, so the run is abandoned here.
    if (!link) AbortTo<gAbortJump>(kRejectedActionError);
    link.Unlink();
}

// The elements of one block. False ends the walk of the list: a stop, or the
// block's bookkeeping closed by an error a callback reported.
bool WalkBlockNodes(ElementBlock* block, ElementCallback callback, WindowTest test, int32_t layer) {
    // Callbacks may change nodes in place.
    NoteElementEdit();
    const uint8_t kind = block->kind;
    // link.previous is the last node that stayed in the block, null before the first. A removal
    // leaves it alone: in A, B, C with B deleted it is still A when C is visited.
    ElementLink link{block, nullptr};
    void* node = block->first;
    while (node != nullptr) {
        // Read before the callback, because the action may free the node or link it into another
        // list. A callback must therefore leave the following node in place.
        void* const next = NextNode(kind, node);
        // A node this run has already re-filed is passed over without calling the callback again,
        // but the link still has to move past it.
        if (!gRefiledNodes.empty() && gRefiledNodes.count(node) != 0) {
            if (link.Node() != node) link = FindNodeLink(node);
            link.previous = node;
            node = next;
            continue;
        }
        // Filled for every node, not once per block, so that changes a callback made to the
        // register do not carry over to the next element.
        gCurrentElement.layer = static_cast<uint32_t>(layer);
        gCurrentElement.aperture = block->aperture;
        gCurrentElement.kind = kind;
        gCursor.bank = gApplyBank;
        gCursor.block = block;
        gCursor.node = node;

        // An element that fails the window test is treated as Keep, so the link still advances.
        const ApplyAction action = test() ? callback() : ApplyAction::Keep;
        // Reporting an error runs LeaveApplyBlock, which moves gApplyBlock on and may remove this
        // block. The action is dropped and neither block nor node is touched again.
        if (gApplyBlock != block) return false;  // an error was reported inside the callback
        switch (action) {
            case ApplyAction::Keep:
                if (link.Node() != node) link = FindNodeLink(node);
                link.previous = node;
                break;
            case ApplyAction::Refile: {
                ++gApplyBlockCount;
                // The node leaves its old list before it is filed again, as its next link is
                // reused by the list it enters.
                UnlinkWalkedNode(link, node);
                const int target = gInsertionBank;
                RelinkNodeForCurrent(node);
                // Only targets the run itself walks need remembering. With banks 0 and 1 walked
                // the bits are 3: staging into bank 2 tests bit 2 and is skipped, while an
                // in-place refile into bank 0 is recorded.
                if (IsBankNumber(target) && ((gApplyWalkedBanks >> target) & 1u) != 0) {
                    gRefiledNodes.insert(node);
                }
                break;
            }
            case ApplyAction::DeleteWithUndo:
                // SaveElementForUndo takes no argument, so the cursor is pointed back at the node
                // in case the callback moved it. The record has to be made before the fall-through
                // frees the node.
                gCursor.node = node;
                SaveElementForUndo();
                [[fallthrough]];
            case ApplyAction::Delete:
                ++gApplyBlockCount;
                // Deleting from a staging bank does not ask for a redraw.
                if (gApplyBank == kUnselectedBank || gApplyBank == kSelectedBank)
                    gRedrawPending = 1;
                UnlinkWalkedNode(link, node);
                FreeElementNode(node, kind);
                break;
            case ApplyAction::Stop:
                // A stop takes the error path, which closes the block and makes the run return
                // false; a user abort does not.
                ReportError(-1);
                return false;
            case ApplyAction::Reject:
            // An action value outside the known ones is handled like Reject.
            default:
                AbortTo<gAbortJump>(kRejectedActionError);
        }
        node = next;
    }
    return true;
}

// A guarded run: body walks the layers. Errors and running out of memory are
// reported here; the block the walker was in is closed by the reporter.
template <typename Body>
bool RunApply(unsigned walkedBanks, Body&& body) {
    // BeginApply clears gLastError and EndApply reads it, so the result also covers errors
    // reported inside callbacks, not just the code that comes back from the guard.
    BeginApply();
    gApplyWalkedBanks = walkedBanks;
    const int code = GuardAbort(std::forward<Body>(body));
    if (code != 0) ReportError(code);
    return EndApply();
}

// Pulls a bank to the nearer of 0 and 1: -1 gives 0, 3 gives 1.
int ClampBank(int bank) {
    return bank < kUnselectedBank ? kUnselectedBank : bank > kSelectedBank ? kSelectedBank : bank;
}

// Banks 0..1 give 1 | 2 = 3; a first bank above the last gives 0.
unsigned BankBits(int firstBank, int lastBank) {
    unsigned bits = 0;
    for (int b = firstBank; b <= lastBank; ++b) bits |= 1u << b;
    return bits;
}

// The layers of the apply range, kept inside 1..99.
int32_t FirstApplyLayer() { return gApplyFirstLayer < 1 ? 1 : gApplyFirstLayer; }
// The layer loops call this on every pass, so a change of gApplyLastLayer during a run takes
// effect at once. A last layer of 0 makes the run empty.
int32_t LastApplyLayer() {
    return gApplyLastLayer > kHighestLayerNumber ? kHighestLayerNumber : gApplyLastLayer;
}

// One layer of a one-bank run: the layer hook around the list.
bool ApplyToOneBankLayer(int32_t layer, bool useWindow, const ElementCallbacks& callbacks, int bank,
                         int insertionBank) {
    // A refused layer is a skip, not a failure, so the run goes on. Phase 1 is then not called,
    // nor is it after a walk that ended early, so a hook cannot count on it to undo what phase 0
    // set up.
    if (!gApplyLayerHook(layer, 0)) return true;
    gFoundBank = static_cast<int8_t>(bank);
    gInsertionBank = static_cast<int8_t>(insertionBank);
    if (!ApplyToLayerList(useWindow, callbacks, layer)) return false;
    return gApplyLayerHook(layer, 1);
}

// The phrase, after "Aborted... " when the last run was cut short by the user.
void ShowCountPhrase(const char* verb, uint32_t count, bool aborted) {
    const std::string phrase = FormatCountPhrase(verb, count, "element");
    if (aborted) {
        // The phrase is passed as an argument and not as the format, so a percent sign in the verb
        // is shown as it stands.
        ShowStatus("Aborted... %s", phrase.c_str());
    } else {
        ShowStatus("%s", phrase.c_str());
    }
}

}  // namespace

const Segment* gApplyWindow = &gFrame;
uint8_t gApplyInside = 1;
uint8_t gApplyTouching = 0;
uint8_t gApplyAllApertures = 1;
ApplyLayerHook gApplyLayerHook = AlwaysTrueLayerHook;
ApplyBlockFilter gApplyBlockFilter = AlwaysTrueBlockFilter;
uint8_t gApplyWithinWindow = 0;
uint32_t gApplyCount = 0;
uint32_t gApplyBlockCount = 0;
ElementBlock* gApplyBlock = nullptr;
bool gApplyAborted = false;

// ---- Runs ---------------------------------------------------------------------------

bool ApplyToVisibleElements(bool useWindow, const ElementCallbacks& callbacks) {
    return ApplyToBankRange(useWindow, callbacks, false, kUnselectedBank, kSelectedBank);
}

bool ApplyToVisibleElementsEx(bool useWindow, const ElementCallbacks& callbacks, bool inPlace) {
    return ApplyToBankRange(useWindow, callbacks, inPlace, kUnselectedBank, kSelectedBank);
}

bool ApplyToVisibleElementsFiltered(bool useWindow, const ElementCallbacks& callbacks,
                                    ApplyBlockFilter blockFilter) {
    // BeginApply leaves the filter alone, so it can be set ahead of the run; EndApply takes it out
    // again.
    if (blockFilter != nullptr) gApplyBlockFilter = blockFilter;
    return ApplyToVisibleElements(useWindow, callbacks);
}

bool ApplyToAllKinds(ElementCallback callback, const char* verb) {
    if (!ApplyToBankRange(false, ElementCallbacks::AllKinds(callback), false, kUnselectedBank,
                          kSelectedBank)) {
        DiscardStagingBanks();
        return false;
    }
    // A user abort also gets here, since the run returned true, and its staged elements are merged
    // like those of a full run.
    const bool aborted = gApplyAborted;
    const uint32_t merged = MergeStagingBanksAndRedraw();
    // The number is what was merged, so elements the callback deleted are not in it, unlike the
    // count of ReportApplyCount.
    if (verb != nullptr) ShowCountPhrase(verb, merged, aborted);
    return true;
}

bool ApplyToBankRange(bool useWindow, const ElementCallbacks& callbacks, bool inPlace,
                      int firstBank, int lastBank) {
    firstBank = ClampBank(firstBank);
    lastBank = ClampBank(lastBank);
    return RunApply(BankBits(firstBank, lastBank), [&] {
        for (int32_t layer = FirstApplyLayer(); layer <= LastApplyLayer(); ++layer) {
            if (!LayerIsVisibleWithElements(layer)) continue;
            // The break says only that the walk ended. Whether it failed is read from gLastError
            // in EndApply, which is how an abort by the user still gives true.
            if (!ApplyToLayerBanks(layer, useWindow, callbacks, inPlace, firstBank, lastBank))
                break;
        }
    });
}

bool ApplyToLayerBanks(int32_t layer, bool useWindow, const ElementCallbacks& callbacks,
                       bool inPlace, int firstBank, int lastBank) {
    if (!gApplyLayerHook(layer, 0)) return true;
    for (int bank = ClampBank(firstBank); bank <= ClampBank(lastBank); ++bank) {
        // Bank 0 is shown by mask bit 4 and bank 1 by bit 8.
        if ((gVisibilityMask & (4u << bank)) == 0) continue;
        gFoundBank = static_cast<int8_t>(bank);
        // Bank 0 stages into 2 and bank 1 into 3. Neither is walked by this run, so staged
        // elements are not visited again.
        gInsertionBank = static_cast<int8_t>(inPlace ? bank : bank + 2);
        if (!ApplyToLayerList(useWindow, callbacks, layer)) return false;
    }
    return gApplyLayerHook(layer, 1);
}

bool ApplyToLayerList(bool useWindow, const ElementCallbacks& callbacks, int32_t layer) {
    // A layer or bank out of range counts as an empty list and does not end the run.
    if (!IsDataLayer(layer) || !IsBankNumber(gFoundBank)) return true;
    // The walker keeps its own copy of the bank, because a callback may change gFoundBank.
    gApplyBank = gFoundBank;
    gApplyBlockCount = 0;
    gApplyBlock = gBanks[gApplyBank][layer];
    while (gApplyBlock != nullptr) {
        // Polled between blocks, when the previous block's count has already been added, so an
        // abort leaves the totals complete. A block once started is finished first.
        if (PollUserAbort()) {
            gApplyAborted = true;
            return false;
        }
        ElementBlock* const block = gApplyBlock;
        gCurrentElement.kind = block->kind;
        const ElementCallback callback = callbacks.For(block->kind);
        // Step-and-repeat blocks are passed over whatever the callbacks are; a null callback skips
        // the blocks of its kind.
        if (block->kind != kStepRepeatKind && callback != nullptr &&
            BlockPassesApertureFilter(block, gApplyAllApertures != 0)) {
            const WindowTest test = ChooseWindowTest(useWindow, block);
            if (test != nullptr && (gApplyBlockFilter == nullptr || gApplyBlockFilter(block))) {
                // No LeaveApplyBlock here: the error report has already closed the block, and a
                // second call would close the one after it.
                if (!WalkBlockNodes(block, callback, test, layer)) return false;
            }
        }
        // The only step to the next block, also for blocks that were filtered out. Their count is
        // 0, so they are left untouched.
        LeaveApplyBlock();
    }
    return true;
}

bool ApplyToBank(bool useWindow, const ElementCallbacks& callbacks, int bank, int insertionBank,
                 ApplyLayerTest layerTest) {
    // Tested before the bank is used as a shift and an index. Returning ahead of BeginApply leaves
    // gApplyCount and gLastError from the run before.
    if (!IsBankNumber(bank) || !IsBankNumber(insertionBank)) return false;
    return RunApply(1u << bank, [&] {
        for (int32_t layer = FirstApplyLayer(); layer <= LastApplyLayer(); ++layer) {
            if (gBanks[bank][layer] == nullptr) continue;
            // The bank's own visibility flag is not consulted; layerTest alone decides, and null
            // accepts every layer that has data.
            if (layerTest != nullptr && !layerTest(layer)) continue;
            if (!ApplyToOneBankLayer(layer, useWindow, callbacks, bank, insertionBank)) break;
        }
    });
}

bool ApplyToCurrentLayer(bool useWindow, const ElementCallbacks& callbacks, int bank,
                         int insertionBank) {
    if (!IsBankNumber(bank) || !IsBankNumber(insertionBank)) return false;
    // Read once, so a hook or callback that changes the current layer does not redirect the run.
    // The apply range and layer visibility play no part.
    const int32_t layer = gCurrentLayer;
    return RunApply(1u << bank, [&] {
        if (IsDataLayer(layer) && gBanks[bank][layer] != nullptr) {
            ApplyToOneBankLayer(layer, useWindow, callbacks, bank, insertionBank);
        }
    });
}

bool ApplyToMarkedLayers(bool useWindow, const ElementCallbacks& callbacks, int lastBank) {
    lastBank = ClampBank(lastBank);
    return RunApply(BankBits(kUnselectedBank, lastBank), [&] {
        // The apply range is ignored in favour of the marks, but ApplyToLayerBanks still leaves
        // out banks the visibility mask hides.
        for (int32_t layer = 1; layer <= kHighestLayerNumber; ++layer) {
            if (!LayerIsMarked(layer)) continue;
            if (!ApplyToLayerBanks(layer, useWindow, callbacks, false, kUnselectedBank, lastBank))
                break;
        }
    });
}

void BeginApply() {
    gApplyCount = 0;
    gApplyBlockCount = 0;
    gLastError = 0;
    gApplyAborted = false;
    gRefiledNodes.clear();
    // An Esc pressed before the run would otherwise end it at the first block.
    ClearUserAbort();
}

// gApplyCount and gApplyAborted are kept for the report that follows. The window settings
// gApplyWindow, gApplyInside and gApplyTouching are kept too, so a caller that changed them has to
// restore them.
bool EndApply() {
    gApplyAllApertures = 1;
    gApplyLayerHook = AlwaysTrueLayerHook;
    gApplyBlockFilter = AlwaysTrueBlockFilter;
    gCurrentElement.Reset();
    gApplyBlock = nullptr;
    gApplyBlockCount = 0;
    gApplyWalkedBanks = 0;
    gRefiledNodes.clear();
    return gLastError == 0;
}

void LeaveApplyBlock() {
    ElementBlock* const block = gApplyBlock;
    if (block == nullptr) return;
    gApplyCount += gApplyBlockCount;
    if (gApplyBlockCount != 0) {
        // Put back in case a callback changed it, so that the block is updated in the bank being
        // walked.
        gFoundBank = static_cast<int8_t>(gApplyBank);
        // The block may be gone after this call, so the next one is taken from its result and not
        // from block->next.
        gApplyBlock = UncountAndUpdateBlock(block, gApplyBlockCount);
    } else {
        gApplyBlock = block->next;
    }
    // Zeroed so that nothing is added twice. With gApplyCount at 5 and three nodes gone from this
    // block, the total becomes 8 and the next block starts at 0.
    gApplyBlockCount = 0;
}

ElementLink FindNodeLink(const void* node) { return FindLinkInBlock(gApplyBlock, node); }

bool BlockPassesApertureFilter(const ElementBlock* block, bool allApertures) {
    if (!allApertures) {
        const ApertureSlot* current = CurrentApertureSlot();
        // Without a current aperture no block passes.
        if (current == nullptr || block->aperture != ApertureSlotIndex(current)) return false;
    }
    return block->IsShown();
}

// First rules out whole blocks by their box, then picks the element test. In inside mode with a
// window of 0..10 on both axes, a box of 20..30 is skipped. In outside mode a box of 2..8 is
// skipped, as nothing in it can lie outside, while one of 5..15 has its elements tested.
WindowTest ChooseWindowTest(bool useWindow, const ElementBlock* block) {
    if (!useWindow) return AlwaysPasses;
    const Segment& window = ApplyWindow();
    if (gApplyInside != 0) {
        if (!block->box.Overlaps(window)) return nullptr;
    } else if (block->box.IsInside(window)) {
        return nullptr;
    }
    const bool touching = gApplyTouching != 0;
    switch (block->kind) {
        case kPadKind:
            // A pad is judged by a single point, so touching and whole come to the same.
            return PadOnWindowSide;
        case kTraceKind:
            if (touching) return TraceTouchesWindowSide;
            return gApplyInside != 0 ? TraceInsideWindow : TraceOutsideWindow;
        case kArcKind:
            return touching ? ArcTouchesWindowSide : ArcOnWindowSide;
        case kPolygonKind:
            return touching ? PolygonTouchesWindowSide : PolygonOnWindowSide;
        default:
            return nullptr;
    }
}

void SetApplyRangeToAllLayers() {
    gApplyFirstLayer = 1;
    gApplyLastLayer = gHighestLayerShown;
}

void* SetCurrentElementFromBlock(ElementBlock* block) {
    gCurrentElement.layer = block->layer;
    gCurrentElement.kind = block->kind;
    gCurrentElement.SetPolygonCopy(nullptr);
    if (block->kind == kPolygonKind) {
        gCurrentElement.aperture = kPolygonApertureSlot;
        gCurrentElement.polygon = block->First<Polygon>();
    } else {
        gCurrentElement.aperture = block->aperture;
    }
    return block->first;
}

// ---- Window tests --------------------------------------------------------------------

bool PointOnWindowSide(const Point& p) { return PointInsideWindow(p) == (gApplyInside != 0); }
bool PointOutsideWindow(const Point& p) { return !PointInsideWindow(p); }

// The ends alone decide. A level segment from x -5 to 15 across a window of x 0..10 does not touch
// the inside, but with gApplyInside 0 it does touch the outside.
bool SegmentTouchesWindowSide(const Segment& s) {
    return PointOnWindowSide(s.Start()) || PointOnWindowSide(s.End());
}
bool SegmentOnWindowSide(const Segment& s) {
    return PointOnWindowSide(s.Start()) && PointOnWindowSide(s.End());
}
bool SegmentOutsideWindow(const Segment& s) {
    return PointOutsideWindow(s.Start()) && PointOutsideWindow(s.End());
}

bool PadOnWindowSide() { return PointOnWindowSide(Point{CursorPad()->x, CursorPad()->y}); }
bool TraceTouchesWindowSide() { return SegmentTouchesWindowSide(CursorTrace()->segment); }
// Names its side outright instead of reading gApplyInside; ChooseWindowTest has already chosen by
// that flag, as it has for TraceOutsideWindow.
bool TraceInsideWindow() {
    const Segment& s = CursorTrace()->segment;
    return PointInsideWindow(s.Start()) && PointInsideWindow(s.End());
}
bool TraceOutsideWindow() { return SegmentOutsideWindow(CursorTrace()->segment); }
bool ArcTouchesWindowSide() { return SegmentTouchesWindowSide(CursorArc()->arc.BoundingBox()); }
bool ArcOnWindowSide() { return SegmentOnWindowSide(CursorArc()->arc.BoundingBox()); }
bool PolygonTouchesWindowSide() {
    const Segment* bounds = CursorPolygon()->Bounds();
    // A polygon without bounds fails here and in PolygonOnWindowSide, whichever side is asked for.
    return bounds != nullptr && SegmentTouchesWindowSide(*bounds);
}
bool PolygonOnWindowSide() {
    const Segment* bounds = CursorPolygon()->Bounds();
    return bounds != nullptr && SegmentOnWindowSide(*bounds);
}

// ---- Result phrases ---------------------------------------------------------------------

std::string FormatCountPhrase(const char* verb, uint32_t count, const char* noun) {
    // Null texts become empty strings, because %s needs a valid pointer. A count of 3 with
    // "element" and "moved" gives "3 elements moved".
    const char* v = verb != nullptr ? verb : "";
    const char* n = noun != nullptr ? noun : "";
    if (count > 1) return FormatText("%u %ss %s", count, n, v);
    if (count == 0) return FormatText("No %ss %s", n, v);
    return FormatText("One %s %s", n, v);
}

uint32_t ReportElementCount(const char* verb, uint32_t count) {
    ShowCountPhrase(verb, count, false);
    return count;
}

void ReportApplyCount(const char* verb) { ShowCountPhrase(verb, gApplyCount, gApplyAborted); }

void InstallApplyWalkerHooks() {
    // WalkBlockNodes depends on this hook: it is what moves gApplyBlock when an error is reported
    // inside a callback.
    LeaveApplyBlockHook.Set([] { LeaveApplyBlock(); });
    ClearApplyCountHook.Set([] { gApplyCount = 0; });
}

void ResetApplyWalkerState() {
    gApplyWindow = &gFrame;
    gApplyInside = 1;
    gApplyTouching = 0;
    gApplyWithinWindow = 0;
    gApplyBlock = nullptr;
    // Resets the per-run switches; the count, abort flag and bank below are not covered by it.
    EndApply();
    gApplyCount = 0;
    gApplyAborted = false;
    gApplyBank = 0;
}

}  // namespace engine
