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

// Null: the Add Text dialog, true on OK. Otherwise the record's font is
// selected (false when that fails) and its text laid out, every stroke
// inserted with InsertCurrentElement: the caller has prepared the working
// element's aperture and layer. The variant hands the strokes to the sink.
//
// The text is cut at CR characters: the first piece starts at the record's
// position, each further one at the line start moved down by the line feeds
// before it. With a label origin mode above 1 each piece is measured first
// and its origin moved back by an offset in design units (scaled, not turned
// by the direction): across, 0 for modes 1-3, half the piece's advance for
// 4-6, all of it for 7-9; up, 0 for modes 1, 4, 7, h/2 for 2, 5, 8 and h for
// 3, 6, 9, with h = half the line height - the pen's y after measuring. Modes
// 11 to 19 are modes 1 to 9 placed a further quarter of the cell width (with
// extra space) right (11-13) or left (17-19), and a quarter of the line
// height up (11, 14, 17) or down (13, 16, 19). Afterwards the position is the
// pen's end point and the line start that of the last line. A record is
// never mirrored: rendering one clears the Add Text mirrored setting. A
// stroke outside the coordinate range stops the text (true all the same).
bool RenderTextRecord(TextRecord* record);
bool RenderTextRecordWith(TextRecord* record, const StrokeSink& sink);

// The text with the Add Text settings at the cursor as new traces of the D
// code (defined on demand) on the active layers; then, inside one undo step,
// the new data painted and merged (selected when asked) and the document
// change noted. Nothing happens when the font or the D code cannot be had; a
// character that cannot be inserted stops the text.
void RenderTextAtCursor(const char* text, int dcode, bool selectNew);
// RenderTextAtCursor with the dialog's text and D code, the new traces selected.
void InsertTextAtCursor();

// The Add Text settings, the layout state and the loaded font back to their
// initial state; the hooks keep what was installed.
void ResetTextState();

}  // namespace formats
