// Text drawn as traces: the Add Text command's text at the cursor, and the
// text records of the HPGL reader's labels.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/hook.h"
#include "engine/geometry/point.h"
#include "engine/job/element_register.h"
#include "formats/fonts/text_layout.h"

namespace formats {

// A text with its size, direction, spacing and label origin mode.
struct TextRecord {
    int32_t width = 0;        // internal units; 0: proportional
    int32_t height = 0;       // internal units
    double direction = 0.0;   // degrees
    double extraSpace = 0.0;  // fraction of each advance added
    double extraLine = 0.0;   // fraction of the cell height added to a line
    engine::Point position;   // where the text starts; advanced by the rendering
    engine::Point lineStart;  // where a CR returns to; moved down by line feeds
    const char* text = nullptr;
    uint8_t labelOriginMode = 1;  // 1..9 or 11..19
    uint8_t fontIndex = 0;
};

// ---- Add Text settings (the height and the font are in the settings record) ---------------

extern double gTextAngle;  // degrees, initially 0
extern bool gTextMirrored;
extern std::string gTextString;
extern int32_t gTextDCode;

// ---- Calls into the view and the program shell -------------------------------------------

// Inserts a copy of the register (null: gCurrentElement) into staging bank 2
// of every active layer. Default: the current layer only.
extern engine::Hook<bool(const engine::ElementRegister* reg)> AddElementToActiveLayersHook;
// Runs the Add Text dialog; true on OK. Default: false (no dialog).
extern engine::Hook<bool()> AddTextDialogHook;

// ---- Rendering ------------------------------------------------------------------------------

// A null record opens the Add Text dialog (true on OK). Otherwise selects the
// record's font (false if that fails) and lays out its text, each stroke going
// through InsertCurrentElement with the aperture and layer the caller put in
// the working element; the With variant sends the strokes to sink instead.
//
// Every CR starts a new piece: the first at the record's position, the later
// ones at the line start lowered by the line feeds seen so far. Label origin
// modes above 1 measure each piece first and pull its origin back, in design
// units that are scaled but not rotated. Horizontally: nothing for modes 1-3,
// half the advance for 4-6, the full advance for 7-9. Vertically: nothing for
// 1, 4, 7, h/2 for 2, 5, 8, h for 3, 6, 9, where h is half the line height
// less the pen's y after measuring. Modes 11-19 are 1-9 shifted once more by a
// quarter cell width (spacing included) rightwards for 11-13, leftwards for
// 17-19, and by a quarter line height upwards for 11, 14, 17, downwards for
// 13, 16, 19. The record keeps the pen's end as its position and the last
// line's start as its line start. Records are drawn unmirrored, which resets
// the Add Text mirror setting. A stroke out of range ends the text, yet the
// result is still true.
bool RenderTextRecord(TextRecord* record);
bool RenderTextRecordWith(TextRecord* record, const StrokeSink& sink);

// Writes text at the cursor with the Add Text settings, as traces of dcode
// (created if missing) on the active layers, then paints and merges them in
// one undo step (as selected with selectNew) and notes the change. Does
// nothing without a usable font or D code; stops at a character that fails.
void RenderTextAtCursor(const char* text, int dcode, bool selectNew);
// RenderTextAtCursor with the dialog's text and D code, the new traces selected.
void InsertTextAtCursor();

// The Add Text settings, the layout state and the loaded font back to their
// initial state; the hooks keep what was installed.
void ResetTextState();

}  // namespace formats
