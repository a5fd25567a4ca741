// The view's mouse tools: one tool at a time is current, named by the
// command id that started it, and each click in the view is one step of it.
// Starting a tool ends the modes of the one before (its stroke, measuring,
// frame rectangle, chosen layers); 0 goes back to the tool used before.
#pragma once

#include <cstdint>

#include "engine/geometry/point.h"

namespace app {

// ---- Tool state ------------------------------------------------------------------------

extern int gCurrentTool;       // command id of the current tool (0: none)
extern int gToolStep;          // click step within the tool (0 when it starts)
extern int gPreviousTool;      // the tool and step before the last switch;
extern int gPreviousToolStep;  // StartTool (0) returns to them

// ---- Starting, clicking, ending ----------------------------------------------------------

// Ends the current tool's modes, makes the command the current tool after its
// set-up dialog and shows its prompt and cursor. 0 returns to the previous
// tool (also after a set-up dialog was cancelled).
void StartTool(int commandId);
// One click of the current tool at the cursor (view clicks, Enter, Tab).
void PerformCurrentToolClick();
// Esc in the view: ends frame-corner marking, else cancels the stroke in
// progress, else leaves the tool.
void CancelTool();

// The tool takes a frame dragged in the rubber band: Selection Tool, Zoom
// Tool, Break Traces, Break Traces And Replace, and Stretch Traces at step 0.
bool IsFrameTool();
// The insert tools that draw with the rubber band.
bool IsDrawingTool(int tool);

// The status-bar prompt of the current tool and step.
void ShowPromptForStep();
// The string id ShowPromptForStep shows for the current tool and step.
int PromptIdForStep();
// Chooses the current tool's cursor for the modifiers held, stores it as the
// view's tool cursor and shows it.
void SetToolCursor();
// The name of the cursor resource SetToolCursor chooses (empty: the arrow).
const char* ToolCursorName();

// -1 while Ctrl is held, else 1 while Shift is held, else 0: remove from,
// add to or replace the selection.
int SelectionModifier();

// gCurrentTool and gToolStep, for callers that only read them.
inline int CurrentTool() { return gCurrentTool; }
inline int ToolStep() { return gToolStep; }
// SetToolCursor for the modifier keys now held, for the tools whose cursor
// has modifier variants (selection, zoom, chain).
void RefreshToolCursor();

// ---- Coordinate display and selection the view's commands reach ------------------------

// The read-outs show distance and angle (the rubber band's polar bit).
bool IsPolarDisplay();
// Flips the polar display with the rubber band hidden around the change,
// updates the captions and gives the view the focus.
void TogglePolarDisplay();
// Select > Global: every shown element passing the special selection, as a
// new selection (0), added (1) or taken away (-1).
void SelectGlobal(int mode);
// Go > Closest > Properties: the nearest element of either bank becomes the
// active element, its properties shown and the cursor put on it.
void InspectAtCursor();
// The special selection (and the net filter) accepts gCurrentElement.
bool SpecialSelectionAccepts();

// Back to no tool, no previous tool, step 0.
void ResetToolState();

}  // namespace app
