/*
 * Turns HPGL segments, arcs and labels into traces, pads and arc records, passed to whichever
 * loader sinks are current at each call. Segments and arcs go through the pen preparation, which
 * maps the pen number to a D code and makes it the loader's current one. Arcs are first normalised
 * to clockwise records about their centre, then emitted whole or cut into chords. Labels run
 * through the vector-font renderer, whose strokes come back through a sink. Pen, arc and label
 * settings live in global state, so the result depends on the commands executed before.
 */
#include "formats/hpgl/hpgl_drawing.h"

#include <algorithm>
#include <cmath>

#include "engine/apertures/aperture_service.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/transcoding.h"
#include "engine/core/abort.h"
#include "engine/core/numeric.h"
#include "engine/core/program_options.h"
#include "formats/fonts/text_render.h"
#include "formats/gerber/block_reader.h"
#include "formats/hpgl/hpgl_reader.h"
#include "formats/hpgl/hpgl_state.h"
#include "formats/loader_callbacks.h"

namespace formats {

namespace {

constexpr uint8_t kLabelFont = 0;
constexpr double kMinChordDegrees = 0.5;
constexpr double kMaxChordDegrees = 180.0;
constexpr int kTextDCodeOffset = 100;
constexpr int32_t kTextApertureStep = 10;

void EmitTrace(const engine::Segment& s) {
    // An unset sink drops the primitive silently, here and in the two emitters below.
    if (const TraceSink sink = CurrentGerberSinks().trace) sink(s);
}

void EmitPad(const engine::Point& p) {
    if (const PadSink sink = CurrentGerberSinks().pad) sink(p);
}

void EmitArc(const engine::ArcRecord& arc) {
    if (const ArcSink sink = CurrentGerberSinks().arc) sink(arc);
}

void SelectDCode(int dcode) {
    if (gGerber.dcode != dcode) SelectGerberDCode(dcode);
}

// The round aperture of labels with option 0x08.
int TextDCode(int32_t height) {
    // A height of 1400 gives 1400 / 14 = 100. A height so small that the rounding gives 0 is
    // raised to 1 by the next step, so the aperture has a positive size.
    int32_t size = engine::RoundToMultiple(engine::RoundToInt32(height / 14.0), kTextApertureStep);
    size = std::max<int32_t>(size, 1);
    engine::ApertureShape shape;
    shape.SetRound(size);
    int slot = engine::kPolygonSlot;
    const int from = engine::gOptions.gHpglFirstDCode() + kTextDCodeOffset;
    if (!engine::FindOrCreateAperture(&slot, &shape, engine::kFindAnyElseFirstUnused, from,
                                      false) ||
        !engine::IsApertureSlot(slot)) {
        // CancelWork does not return, so the slot used as an index below is a valid one.
        engine::CancelWork();
    }
    return engine::gApertureSlots[static_cast<std::size_t>(slot)].dcode;
}

}  // namespace

bool PrepareHpglPen() {
    HpglPlotter& p = gHpglPlotter;
    // This range check also guards the index into penWidth below.
    if (p.pen < 1 || p.pen > kHpglMaxPen) return false;
    if (p.penChanged) {
        // With a first new D code of 10, pen 1 maps to 10 and pen 3 to 12.
        const int dcode = p.pen + engine::gOptions.gHpglFirstDCode() - 1;
        if (!engine::CheckDCodeNumber(dcode)) engine::CancelWork();
        if (engine::gOptions.gHpglOptions() & kHpglDefinePenApertures) {
            engine::ApertureShape shape;
            shape.SetRound(p.penWidth[static_cast<std::size_t>(p.pen)]);
            engine::gTargetDCode = dcode;
            if (!engine::DefineTargetDCodeWithTranscode(&shape, engine::IsAutoTranscodeOn()))
                engine::CancelWork();
            ForgetLoaderApertures();
        }
        p.penDCode = dcode;
        // Cleared only once the D code is checked and any definition has succeeded; a cancelled
        // read leaves the flag set.
        p.penChanged = false;
    }
    // Needed even for an unchanged pen, because a label with its own text aperture may have made
    // another D code current since.
    SelectDCode(p.penDCode);
    return true;
}

void DrawHpglSegment(const engine::Point& a, const engine::Point& b) {
    if (!PrepareHpglPen()) return;
    if (a == b) {
        if (engine::gOptions.gHpglOptions() & kHpglZeroLengthPads) EmitPad(a);
        return;
    }
    EmitTrace(engine::Segment{a.x, a.y, b.x, b.y});
}

HpglChords HpglChordsFor(bool given, double value, int32_t radius) {
    // The request and the radius are stored even when the value is refused below; the chord angle
    // changes only for an accepted value.
    gHpglArc.chordsRequested = given;
    gHpglArc.lastRadius = radius;
    if (!given || !std::isfinite(value)) return {};
    double angle = 0.0;
    if (gHpglArc.toleranceMode == 0) {
        if (value < kMinChordDegrees || value > kMaxChordDegrees) return {};
        angle = value * engine::kRadiansPerDegree;
    } else {
        if (radius <= 0) return {};
        const double r = radius;
        // The factor brings the user-unit deviation to the internal units of the radius; fabs lets
        // a negative value or a mirrored axis give the same distance.
        const double d = std::fabs(value * gHpglPlotter.factor.x);
        // For r = 1000 and d = 100 the cosine is 0.9, its angle about 25.8 degrees, and the chord
        // spans about 51.7 degrees. The clamp keeps acos defined when d exceeds 2r.
        angle = 2.0 * std::acos(std::clamp((r - d) / r, -1.0, 1.0));
    }
    gHpglArc.chordAngle = angle;
    return HpglChords{true, angle};
}

bool TurnAboutCentre(const engine::Point& centre, const engine::Point& p, double sweep,
                     engine::Point& out) {
    const double radians = sweep * engine::kRadiansPerDegree;
    const double dx = static_cast<double>(p.x) - centre.x;
    const double dy = static_cast<double>(p.y) - centre.y;
    const double x = centre.x + dx * std::cos(radians) - dy * std::sin(radians);
    const double y = centre.y + dx * std::sin(radians) + dy * std::cos(radians);
    // Written as a negated <= so that NaN fails too. The test comes before the conversion to
    // 32-bit integers, and out stays untouched on failure.
    if (!(std::fabs(x) <= engine::kCoordinateLimit) || !(std::fabs(y) <= engine::kCoordinateLimit))
        return false;
    out = engine::Point{engine::RoundToInt32(x), engine::RoundToInt32(y)};
    return true;
}

bool MakeHpglArc(const engine::Point& centre, const engine::Point& start, double sweep,
                 engine::ArcRecord& arc) {
    // A start on the centre means a radius of 0.
    if (sweep == 0.0 || !std::isfinite(sweep) || start == centre) return false;
    engine::Point end = start;
    const bool full = std::fabs(sweep) >= 360.0;
    if (!full) {
        if (!TurnAboutCentre(centre, start, sweep, end) || end == start) return false;
    }
    arc = engine::ArcRecord{};
    arc.centre = centre;
    const engine::Point a = start - centre;
    const engine::Point b = end - centre;
    // A positive sweep runs counter-clockwise, so its ends are swapped to make the record
    // clockwise. About (0,0) from (100,0) by 90 degrees, the turn ends at (0,100), and the record
    // runs from (0,100) to (100,0). For a full circle both ends are equal.
    arc.start = sweep > 0.0 ? b : a;
    arc.end = sweep > 0.0 ? a : b;
    return arc.Fit(false, true);
}

void DrawHpglArc(const engine::Point& centre, const engine::Point& start, double sweep,
                 const HpglChords& chords) {
    engine::ArcRecord arc;
    // The geometry is tested first, so a degenerate arc does not cause a pen aperture to be
    // defined.
    if (!MakeHpglArc(centre, start, sweep, arc) || !PrepareHpglPen()) return;
    if (chords.cut) {
        // The record has lost the drawing direction, so the sign of the sweep is passed along to
        // restore it.
        engine::ArcToChords(arc, sweep < 0.0, chords.angle, EmitTrace);
    } else {
        EmitArc(arc);
    }
}

void HpglArcChordPoints(const engine::Point& centre, const engine::Point& start, double sweep,
                        double angle, std::vector<engine::Point>& out) {
    engine::ArcRecord arc;
    if (!MakeHpglArc(centre, start, sweep, arc)) return;
    engine::ArcToChords(arc, sweep < 0.0, angle, [&out](const engine::Segment& chord) {
        // Only chord ends are stored; a caller that needs the start must add it first.
        out.push_back(engine::Point{chord.x2, chord.y2});
    });
}

void DrawHpglLabel(const std::string& text, uint8_t originMode, bool movePosition) {
    HpglPlotter& p = gHpglPlotter;
    HpglLabelState& l = gHpglLabel;
    TextRecord record;
    record.width = l.width;
    record.height = l.height;
    record.direction = l.direction;
    record.extraSpace = l.extraSpace;
    record.extraLine = l.extraLine;
    record.position = p.position;
    record.lineStart = l.origin;
    record.text = text.c_str();
    record.labelOriginMode = originMode;
    record.fontIndex = kLabelFont;

    // Without a pen the text is still rendered, so that the position can advance past it.
    int dcode = 0;  // 0: no pen, nothing drawn
    if (p.pen >= 1 && p.pen <= kHpglMaxPen) {
        if (engine::gOptions.gHpglOptions() & kHpglAutoTextDCode) {
            dcode = TextDCode(l.height);
        } else if (PrepareHpglPen()) {
            dcode = p.penDCode;
        }
    }
    const StrokeSink sink = [dcode](const engine::Segment& stroke) {
        if (dcode == 0) return true;
        // Selected when a stroke arrives, so a label without strokes leaves the current D code
        // alone when the text aperture is used.
        SelectDCode(dcode);
        EmitTrace(stroke);
        return true;
    };
    if (!RenderTextRecordWith(&record, sink)) engine::CancelWork();
    if (movePosition) {
        p.position = record.position;
        // The user-unit position is derived again so that both forms of the position agree.
        p.user = HpglInternalToUser(p.position);
        l.origin = record.lineStart;
    }
}

}  // namespace formats
