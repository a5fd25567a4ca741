/*
 * Renders text records, and text at the cursor, as strokes through the shared layout state. A
 * record is cut at carriage returns; each piece is measured if its label origin needs it, then
 * drawn, and the end point and line start go back into the record so that later text can carry on
 * from there. Cursor text is staged as elements instead, then painted and merged inside one undo
 * step. Both paths select the font before they set the scale, which depends on it.
 */
#include "formats/fonts/text_render.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/apertures/aperture_table.h"
#include "engine/core/numeric.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/job/element_block.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/staging_banks.h"
#include "engine/job/undo.h"
#include "formats/fonts/vector_font.h"

namespace formats {

// ResetTextState repeats these starting values, so a change here belongs there too.
double gTextAngle = 0.0;
bool gTextMirrored = false;
std::string gTextString;
int32_t gTextDCode = 10;

engine::Hook<bool(const engine::ElementRegister*)> AddElementToActiveLayersHook(
    "AddElementToActiveLayers", [](const engine::ElementRegister* reg) {
        // Works on a copy, so forcing the current layer leaves the caller's register alone. Null
        // stands for gCurrentElement.
        engine::ElementRegister copy = reg != nullptr ? *reg : engine::gCurrentElement;
        copy.layer = static_cast<uint32_t>(engine::gCurrentLayer);
        return engine::InsertElementStaged(copy);
    });

engine::Hook<bool()> AddTextDialogHook("AddTextDialog", [] { return false; });

namespace {

constexpr uint8_t kFirstOffsetMode = 11;

// The offset by which a piece's origin moves back, in design units, from the
// pen's end point (mx, my) after measuring the piece.
engine::PointD LabelOriginOffset(uint8_t mode, int64_t mx, int64_t my) {
    const bool shifted = mode >= kFirstOffsetMode;
    // Modes 11 to 19 place text like 1 to 9 and add a gap. Modes 0, 10 and 20 upwards fall outside
    // the base range and give no offset.
    const int base = shifted ? mode - 10 : mode;
    if (base < 1 || base > 9) return {};
    const int column = (base - 1) / 3;  // 0 left, 1 centre, 2 right
    const int row = (base - 1) % 3;     // 0 bottom, 1 centre, 2 top
    const double lineHeight = static_cast<double>(TextLineHeight());
    // my is zero or negative. With a line height of 24 and one line feed, my is -24 and h is 36,
    // so a centred row moves by 18 and a top row by 36.
    const double h = lineHeight / 2.0 - static_cast<double>(my);
    engine::PointD offset{column * static_cast<double>(mx) / 2.0, row * h / 2.0};
    if (shifted) {
        const double quarterCell = static_cast<double>(TextAdvance(gVectorFont.cellWidth)) / 4.0;
        const double quarterLine = lineHeight / 4.0;
        // The offset is later subtracted from the origin, so a smaller x pushes left-aligned text
        // to the right, away from its point. Centred columns and rows get no gap.
        if (column == 0) offset.x -= quarterCell;
        if (column == 2) offset.x += quarterCell;
        if (row == 0) offset.y -= quarterLine;
        if (row == 2) offset.y += quarterLine;
    }
    return offset;
}

// A point of internal units as a double pair.
engine::PointD ToD(const engine::Point& p) {
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

// The glyph origin of the pen as a point, kept when it cannot be one.
void StorePenPoint(engine::Point& out) {
    engine::Point p;
    if (TextPointToInternal(0, 0, p)) out = p;
}

// The pen at the line start moved down by the line feeds so far (turned with
// the text); returns that point.
engine::PointD MoveToLineStart(const engine::PointD& lineStart, int64_t linesDown) {
    gTextState.origin = lineStart;
    gTextState.penX = 0;
    // The drop goes in through the pen rather than the origin so that it is scaled and turned with
    // the text. The pen stays there, and a caller about to draw must reset it.
    gTextState.penY = linesDown;
    return TextPointToInternalD(0, 0);
}

bool InsertStroke(const engine::Segment& stroke) {
    // Only the segment and kind are set; the aperture, layer and other fields stay as the current
    // element has them.
    engine::gCurrentElement.segment = stroke;
    engine::gCurrentElement.kind = engine::kTraceKind;
    return engine::InsertCurrentElement();
}

}  // namespace

bool RenderTextRecordWith(TextRecord* record, const StrokeSink& sink) {
    if (record == nullptr) return AddTextDialogHook();
    if (!SelectVectorFont(record->fontIndex)) return false;
    // This also clears the setting for cursor text, so text inserted later is not mirrored either.
    gTextMirrored = false;
    gTextState.mirrored = false;
    gTextState.extraSpace = std::isfinite(record->extraSpace) ? record->extraSpace : 0.0;
    gTextState.extraLine = std::isfinite(record->extraLine) ? record->extraLine : 0.0;
    SetTextAngle(record->direction);
    // A height below 1 counts as handled: nothing is drawn and the record keeps its position.
    if (!SetTextScale(record->width, record->height)) return true;

    const std::string_view text = record->text != nullptr ? record->text : "";
    const engine::PointD lineStart = ToD(record->lineStart);
    int64_t linesDown = 0;  // pen y of the line feeds so far, design units
    std::size_t start = 0;
    bool first = true;
    for (;;) {
        const std::size_t cr = text.find('\r', start);
        const std::string_view piece =
            text.substr(start, cr == std::string_view::npos ? cr : cr - start);
        // The piece's origin: the position, or the line start below the lines so far.
        gTextState.sink = nullptr;
        const engine::PointD origin =
            first ? ToD(record->position) : MoveToLineStart(lineStart, linesDown);
        gTextState.origin = origin;
        gTextState.penX = 0;
        gTextState.penY = 0;
        // Modes 0 and 1 have a zero offset, so the measuring pass can be skipped.
        if (record->labelOriginMode > 1) {
            DrawTextRun(piece);
            const engine::PointD offset =
                LabelOriginOffset(record->labelOriginMode, gTextState.penX, gTextState.penY);
            gTextState.origin = {origin.x - offset.x * gTextState.scaleX,
                                 origin.y - offset.y * gTextState.scaleY};
            gTextState.penX = 0;
            gTextState.penY = 0;
        }
        gTextState.sink = sink;
        const bool complete = DrawTextRun(piece);
        StorePenPoint(record->position);
        // The pen started at 0, so penY is this piece's own drop: two line feeds at height 24 add
        // -48.
        linesDown += gTextState.penY;
        gTextState.sink = nullptr;
        // A refused stroke ends the text early, yet the position and line start are still stored
        // and the result stays true.
        if (!complete || cr == std::string_view::npos) break;
        start = cr + 1;
        first = false;
    }
    // The line start of the last line.
    MoveToLineStart(lineStart, linesDown);
    StorePenPoint(record->lineStart);
    return true;
}

bool RenderTextRecord(TextRecord* record) { return RenderTextRecordWith(record, InsertStroke); }

void RenderTextAtCursor(const char* text, int dcode, bool selectNew) {
    if (text == nullptr) return;
    if (!SelectVectorFont(engine::gOptions.gTextFont())) return;
    if (!engine::DefineDCodeChecked(dcode)) return;
    // Read straight after the D-code is defined, before another definition can replace it.
    const int slot = engine::gLastDefinedSlot;
    gTextState.mirrored = gTextMirrored;
    gTextState.extraSpace = 0.0;
    gTextState.extraLine = 0.0;
    SetTextAngle(gTextAngle);
    if (!SetTextScale(0, engine::gOptions.gTextHeight())) return;
    gTextState.origin = ToD(engine::gCursorPos);

    engine::gCurrentElement.Reset();
    engine::gCurrentElement.aperture = static_cast<uint32_t>(slot);
    engine::gCurrentElement.layer = static_cast<uint32_t>(engine::gCurrentLayer);
    engine::gCurrentElement.kind = engine::kTraceKind;
    engine::gCurrentElement.attribute = 0;
    gTextState.sink = [](const engine::Segment& stroke) {
        engine::gCurrentElement.segment = stroke;
        engine::gCurrentElement.kind = engine::kTraceKind;
        // Null makes the hook take gCurrentElement, which was just given this stroke.
        return AddElementToActiveLayersHook(nullptr);
    };
    // The result is not used: strokes staged before a failure are still painted and merged below.
    DrawTextRun(text);
    gTextState.sink = nullptr;

    engine::BracketUndoStep(true);
    // Runs between the two bracket calls so that the whole text is undone as one step.
    const uint32_t count = engine::PaintAndMergeNewData(selectNew);
    engine::BracketUndoStep(false);
    engine::NoteDocumentChange(count > 0, true);
}

void InsertTextAtCursor() { RenderTextAtCursor(gTextString.c_str(), gTextDCode, true); }

void ResetTextState() {
    gTextAngle = 0.0;
    gTextMirrored = false;
    gTextString.clear();
    gTextDCode = 10;
    ResetTextLayoutState();
    ResetVectorFontState();
}

}  // namespace formats
