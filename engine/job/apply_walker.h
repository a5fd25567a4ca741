// The apply walker: the walk over the elements the user can see, in the
// apply layer range, that nearly every edit command runs. A command passes
// one callback per element kind (ElementCallbacks); the callback looks at
// gCursor's node and gCurrentElement and answers with an ApplyAction: keep,
// re-file (into the staging banks, or in place), delete with or without an
// undo record, stop, or reject.
//
// Blocks are filtered before their elements are visited: kind shown and
// aperture not blanked, the current aperture only when gApplyAllApertures is
// 0, the window test of the run, and gApplyBlockFilter. Elements then pass a
// window test against gApplyWindow (inside or outside, touching or whole).
//
// A run polls for Esc and Ctrl+Break before every block. An abort stops the
// walk; the run still returns true so that the caller keeps (merges) what was
// done, and gApplyAborted tells it the walk was cut short. ReportApplyCount
// then shows "Aborted..." with the count reached.
#pragma once

#include <cstdint>
#include <string>

#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"
#include "engine/job/element_block.h"
#include "engine/job/element_callbacks.h"

namespace engine {

// Runs around each layer: phase 0 before it (returning false skips the
// layer), phase 1 after it (returning false ends the run).
using ApplyLayerHook = bool (*)(int32_t layer, int phase);
// An extra block test.
using ApplyBlockFilter = bool (*)(ElementBlock* block);
// A test on a layer number.
using ApplyLayerTest = bool (*)(int32_t layer);
// The per-element window test chosen for a block; works on gCursor's node.
using WindowTest = bool (*)();

// ---- Run state -------------------------------------------------------------------

// The window of the window tests: normally gFrame, pointed elsewhere by window
// selection (never null).
extern const Segment* gApplyWindow;
// 1: elements inside the window qualify; 0: elements outside it (initial 1).
extern uint8_t gApplyInside;
// 1: one point on the window side is enough; 0: every point must be there.
// Arcs and polygons are judged by the corners of their bounding box.
extern uint8_t gApplyTouching;
// 1: blocks of every aperture qualify; 0: only blocks of the current D code's
// aperture. Set back to 1 after every run.
extern uint8_t gApplyAllApertures;
// Reset to always-true after every run.
extern ApplyLayerHook gApplyLayerHook;
extern ApplyBlockFilter gApplyBlockFilter;
// The window flag that the all-kinds drivers pass (0).
extern uint8_t gApplyWithinWindow;
// Elements changed, re-filed or deleted in the run.
extern uint32_t gApplyCount;
// Elements that left the current block (re-filed or deleted).
extern uint32_t gApplyBlockCount;
// The block the walker is in; null outside a run.
extern ElementBlock* gApplyBlock;
// The last run was stopped by the user (Esc or Ctrl+Break); it returned true
// with the elements changed so far. Cleared when a run begins.
extern bool gApplyAborted;

// ---- Runs ---------------------------------------------------------------------------

// Banks 0 and 1, changed elements into the staging banks.
bool ApplyToVisibleElements(bool useWindow, const ElementCallbacks& callbacks);
bool ApplyToVisibleElementsEx(bool useWindow, const ElementCallbacks& callbacks, bool inPlace);
// gApplyBlockFilter = blockFilter for this run (null keeps the default), then
// ApplyToVisibleElements.
bool ApplyToVisibleElementsFiltered(bool useWindow, const ElementCallbacks& callbacks,
                                    ApplyBlockFilter blockFilter);
// One callback for pads, traces, arcs and polygons, ignoring the window, with
// results staged. On failure the staging banks are dropped (false); on success
// they are merged and redrawn, and a non-null verb reports how many merged.
bool ApplyToAllKinds(ElementCallback callback, const char* verb);
// The guarded run over the visible layers of the apply range that hold
// elements, banks firstBank..lastBank (0..1) as far as gVisibilityMask shows
// them. inPlace: changed elements stay in their bank; else they go to bank + 2.
// False after a reported error or a stop; true otherwise, also after a user abort.
bool ApplyToBankRange(bool useWindow, const ElementCallbacks& callbacks, bool inPlace,
                      int firstBank, int lastBank);
// One layer of a run: the layer hook, then each shown bank's list.
bool ApplyToLayerBanks(int32_t layer, bool useWindow, const ElementCallbacks& callbacks,
                       bool inPlace, int firstBank, int lastBank);
// One block list: gBanks[gFoundBank][layer]. False ends the run (a stop, or a
// user abort, which sets gApplyAborted).
bool ApplyToLayerList(bool useWindow, const ElementCallbacks& callbacks, int32_t layer);
// A guarded walk of one bank over the apply range, visiting each layer that
// has data there and satisfies layerTest (layer hook included). Elements
// written by the callbacks land in insertionBank.
bool ApplyToBank(bool useWindow, const ElementCallbacks& callbacks, int bank, int insertionBank,
                 ApplyLayerTest layerTest);
// The same for gCurrentLayer only.
bool ApplyToCurrentLayer(bool useWindow, const ElementCallbacks& callbacks, int bank,
                         int insertionBank);
// Layers 1..99 with the marked flag, banks 0..lastBank, not in place.
bool ApplyToMarkedLayers(bool useWindow, const ElementCallbacks& callbacks, int lastBank);

// gApplyCount = 0, gLastError = 0, gApplyAborted cleared, the user-abort flag cleared.
void BeginApply();
// Ends a run: puts the per-run switches back to their defaults, clears
// gCurrentElement and gApplyBlock, and returns whether no error was reported.
bool EndApply();
// Closes the bookkeeping of gApplyBlock: gApplyCount += gApplyBlockCount; a
// block that lost nodes is uncounted and refitted (removed when empty);
// gApplyBlock moves to the next block. Nothing outside a block.
void LeaveApplyBlock();
// The link that points at node in gApplyBlock's node list.
ElementLink FindNodeLink(const void* node);
// Unless allApertures, the block's aperture must be the current D code's; then
// the block must be shown.
bool BlockPassesApertureFilter(const ElementBlock* block, bool allApertures);
// The per-element test for the block, or null to skip the block.
WindowTest ChooseWindowTest(bool useWindow, const ElementBlock* block);
// The apply range = 1 .. gHighestLayerShown.
void SetApplyRangeToAllLayers();
// gCurrentElement's layer and kind from the block; polygon blocks: aperture
// 2000 and the register's polygon = the block's first node (borrowed: the
// caller gives it up with ReleasePolygon); other kinds: the block's aperture
// and no polygon. Returns the block's first node.
void* SetCurrentElementFromBlock(ElementBlock* block);

// ---- Window tests --------------------------------------------------------------------
// A point is on the window side when it lies inside gApplyWindow (edges
// included) while gApplyInside is 1, and outside it while gApplyInside is 0.

bool PointOnWindowSide(const Point& p);
bool PointOutsideWindow(const Point& p);
bool SegmentTouchesWindowSide(const Segment& s);  // either point on the side
bool SegmentOnWindowSide(const Segment& s);       // both points on the side
bool SegmentOutsideWindow(const Segment& s);      // both points outside
// On gCursor's node:
bool PadOnWindowSide();
bool TraceTouchesWindowSide();
bool TraceInsideWindow();
bool TraceOutsideWindow();
bool ArcTouchesWindowSide();  // either corner of the arc's bounding box
bool ArcOnWindowSide();       // both corners
bool PolygonTouchesWindowSide();
bool PolygonOnWindowSide();

// ---- Result phrases ---------------------------------------------------------------------

// count > 1: "%d %ss %s" (count, noun, verb); 0: "No %ss %s"; 1: "One %s %s".
std::string FormatCountPhrase(const char* verb, uint32_t count, const char* noun);
// Shows FormatCountPhrase(verb, count, "element") in the status pane; returns count.
uint32_t ReportElementCount(const char* verb, uint32_t count);
// ReportElementCount(verb, gApplyCount); after a run the user aborted, the
// phrase follows "Aborted... ".
void ReportApplyCount(const char* verb);

// Points the message reporter and the work guard at this module (the block
// bookkeeping on errors, the count cleared by BeginWork). Called at start-up.
void InstallApplyWalkerHooks();

// Back to the initial state of every run setting.
void ResetApplyWalkerState();

}  // namespace engine
