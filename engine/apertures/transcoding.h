// Transcoding: new D code numbers (and new drill tool numbers) for apertures
// that a file being read would otherwise overwrite.
//
// During a read, an incoming D code that clashes with a different shape in
// the job is redirected: to an aperture already holding that shape, or to a
// fresh slot with the code but no directory entry. Elements read meanwhile
// use the redirected slot. CompleteTranscoding then numbers the fresh slots
// that got used, discards the rest, and logs each renumbering ("D%-4d --> D%d",
// "T%-3d --> T%d") to the report file under the operation's label.
//
// Drill tools whose size changes while they are in use get a new NC-tool slot
// (pending list, D code 1 until the read ends) when the Autotranscode D Codes
// option is on.
#pragma once

#include <cstdint>

#include "engine/apertures/aperture_table.h"
#include "engine/core/hook.h"

namespace engine {

// ---- Module state ------------------------------------------------------------------

// NC-tool slots created for tools whose size changed while in use, linked
// through their transcodeLink fields; null when none.
extern ApertureSlot* gTranscodePending;
// Set once this read has redirected some incoming definition.
extern uint8_t gTranscodeHappened;
// Report lines written since the last EndTranscodeReport.
extern int32_t gTranscodeCount;

// The Autotranscode D Codes bit of gOptionBits (gToolOptions).
inline constexpr uint8_t kAutoTranscodeOption = 0x08;
bool IsAutoTranscodeOn();

// Back to the state of a new job: no pending slots, nothing transcoded.
// Pending slots still held are released.
void ResetTranscodingState();

// ---- Calls into the load driver and the report file --------------------------------

// The operation label: the current input file name or a command's label
// (CurrentInputFileName of the load driver); null when none is set. Default: null.
extern Hook<const char*()> OperationLabelHook;
// The report file's section frame (OpenOrCloseReport). Default: false, no
// report file (a closing text only goes to the status pane).
extern Hook<bool(bool open, const char* text)> OpenOrCloseReportHook;
// Text into the open report section (ReportPuts). Default: nothing.
extern Hook<void(const char* text)> ReportPutsHook;

// ---- Definitions with transcoding ------------------------------------------------------

// DefineTargetDCodeShape of gTargetDCode with ResolveDCodeConflict as the
// conflict callback when autoTranscode, else without one (a redefinition then
// overwrites).
bool DefineTargetDCodeWithTranscode(const ApertureShape* shape, bool autoTranscode);
// The conflict callback, for a target D code that is already defined: -1 keep
// what *slot (possibly replaced) holds, 1 assign the incoming shape to *slot,
// 0 fail (no free slot).
int ResolveDCodeConflict(ApertureSlot** slot, const ApertureShape* incoming);

// ---- Drill tools --------------------------------------------------------------------------

// With no current aperture, value names a tool and the result is its pending
// slot or its NC-tool aperture (looked up, or added from gFirstNewDCode).
// Otherwise value is a new diameter for the current aperture's tool
// (SetDrillToolSize). A bad tool or no free slot aborts silently via gAbortJump.
ApertureSlot* ResolveDrillToolAperture(ApertureSlot* current, int value);
// The slot to use for the tool at that size: the slot itself when the size is
// unchanged or the tool simply takes the new size; with Autotranscode on, the
// tool's pending slot (resized) or a new pending slot when the tool is in use.
ApertureSlot* SetDrillToolSize(ApertureSlot* slot, int size, int tool);
// The pending slot whose NC-tool number is tool; null when none.
ApertureSlot* FindPendingToolSlot(int tool);

// ---- Completion ------------------------------------------------------------------------------

// After the data have been read: pending tool slots placed and renumbered,
// every link settled, flags 0x0020 and 0x0040 cleared, the report closed.
// Returns the number of report lines written.
int CompleteTranscoding();
// Settles one slot's link: a used linked slot gets a directory entry (a new
// slot) and a report line; an unused new slot is dropped; the link is cleared.
void ResolveTranscodeLink(ApertureSlot* slot);
// Enters the slot into the directory under NextFreeOrReusableDCode(firstNewDCode).
bool PlaceTranscodedSlot(int firstNewDCode, ApertureSlot* slot);
// D code 0, shape undefined: the slot is free again.
void DropTranscodedSlot(ApertureSlot* slot);

// ---- Report lines ------------------------------------------------------------------------------

// Counts one line; with an operation label opens the section "Transcoding '%s'".
void BeginTranscodeReport();
// BeginTranscodeReport, then "D%-4d --> D%d\n".
void ReportTranscodedDCode(int oldCode, int newCode);
// The count (reset to 0); with an operation label the section is closed, with
// the summary "%d D Codes transcoded in last operation" when lines were written
// and no error is pending.
int EndTranscodeReport();

}  // namespace engine
