// Execution of parsed Gerber blocks: positions, draws, arcs, flashes, areas
// and M codes.
#include <cstdlib>

#include "engine/core/messages.h"
#include "engine/core/units.h"
#include "engine/job/rectangle_fill.h"
#include "engine/job/step_repeat.h"
#include "engine/polygons/polygon.h"
#include "formats/gerber/block_reader.h"
#include "formats/reader_abort.h"
#include "formats/reader_hooks.h"

namespace formats {

namespace {

using engine::ArcRecord;
using engine::Point;
using engine::Segment;

constexpr uint8_t kCoordinateFields = kFieldX | kFieldY | kFieldI | kFieldJ;

bool InRange(int64_t v) { return v >= -engine::kCoordinateLimit && v <= engine::kCoordinateLimit; }

// A raw value of the axis in internal units: scaled, and negated when the
// image is mirrored on that axis (no offsets added).
int64_t ImageValue(int64_t raw, ImageAxis axis) {
    const GerberImage& image = gGerber.image;
    // Scaling comes before the sign change, and the value stays in 64 bits so that callers can
    // test it against the limit before narrowing it.
    const int64_t v = ScaleRawValue(raw, image.scale[axis]);
    return image.mirror[axis] ? -v : v;
}

// Internal position of a raw position: the image value + image offset +
// origin offset; beyond the coordinate limits the read ends with error 4.
Point ToInternal(const RawPoint& raw) {
    const GerberImage& image = gGerber.image;
    const int64_t x = ImageValue(raw.x, kAxisX) + image.offset.x + gGerber.origin.x;
    const int64_t y = ImageValue(raw.y, kAxisY) + image.offset.y + gGerber.origin.y;
    if (!InRange(x) || !InRange(y)) AbortAboutGerberBlock(4);
    return Point{static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

int32_t ScaleOffset(int64_t raw, ImageAxis axis) {
    const int64_t v = ImageValue(raw, axis);
    if (!InRange(v)) AbortAboutGerberBlock(4);
    return static_cast<int32_t>(v);
}

// One mirrored axis turns clockwise arcs into counter-clockwise ones.
bool ImageReversesArcs() { return gGerber.image.mirror[kAxisX] != gGerber.image.mirror[kAxisY]; }

// ---- Areas ------------------------------------------------------------------------------

void SendOutline(engine::OutlineBuilder& builder) {
    engine::Outline built;
    const PolygonSink sink = CurrentGerberSinks().polygon;
    // An outline that can't be finished, has fewer than two vertices or has no sink to go to is
    // dropped without a message.
    if (!builder.Finish(built) || sink == nullptr || built.VertexCount() < 2) return;
    // The builder's array keeps room to grow; the copy holds just the words.
    auto* outline = new engine::Outline(built);
    auto* polygon = new engine::Polygon;
    polygon->AppendOutline(outline);
    sink(polygon);
}

void ContourTrace(const Segment& s) {
    engine::OutlineBuilder& b = gGerber.contour;
    b.AddVertex(s.Start() == b.pending ? s.End() : s.Start());
}

// A full circle is part of the contour's one path: a contour that comes in
// along a cut-in line, goes round the circle and back out encloses the circle
// as a hole under the even-odd fill.
void ContourArc(const ArcRecord& arc) {
    if (arc.IsFullCircle()) {
        gGerber.contour.AddCircleFromStart(arc);
    } else {
        gGerber.contour.AddArc(arc);
    }
}

// While a contour is open its builder takes the traces and arcs in place of
// the trace and arc sinks.
void OpenContour(const Point& start) {
    // From here until CloseContour, draws feed the builder. The start is kept apart from the
    // builder because closing has to compare with it.
    gGerber.areaState = kContourOpen;
    engine::ForgetLoaderAperturesHook();
    gGerber.contourStart = start;
    gGerber.contour = engine::OutlineBuilder(start);
}

void CloseContour() {
    // A contour whose last draw stopped short of its start gets a closing vertex; one that already
    // came back gets no duplicate.
    if (gGerber.contour.pending != gGerber.contourStart)
        gGerber.contour.AddVertex(gGerber.contourStart);
    // Back to area mode rather than none, so the next draw before G37 opens another contour.
    gGerber.areaState = kAreaMode;
    // The builder is moved out and replaced first, so the reader's state holds no open contour by
    // the time the polygon sink runs.
    engine::OutlineBuilder contour = std::move(gGerber.contour);
    gGerber.contour = engine::OutlineBuilder();
    SendOutline(contour);
}

// ---- Draws ------------------------------------------------------------------------------

void MakeMark(const RawPoint& raw) {
    // The mark is the raw end of the last draw or flash with its D code. Execute compares a new
    // flash with it to skip a repeat.
    gGerber.markRaw = raw;
    gGerber.markDCode = gGerber.dcode;
}

// A draw without length: a pad when the options ask for one and the user
// agreed (asked once per run), else nothing.
void ZeroLengthDraw(bool hadCoordinates) {
    const uint8_t options = GerberInterpretFlags();
    if (!hadCoordinates && !(options & kIsolatedDrawIsZeroLength)) return;
    if (!(options & kZeroLengthDrawsMakePads) || gGerber.areaState != kNoArea) return;
    // True only the first time in a run; later zero length draws reuse the stored answer without
    // asking.
    if (TestAndSetGerberWarning(kZeroLengthQuestion)) {
        gZeroLengthAnswer = engine::AskYesNoQuestion("Zero length draw detected. Convert to pad");
    }
    if (gZeroLengthAnswer && CurrentGerberSinks().pad != nullptr)
        CurrentGerberSinks().pad(gGerber.current);
}

void StraightDraw(bool hadCoordinates) {
    const Segment s{gGerber.previous.x, gGerber.previous.y, gGerber.current.x, gGerber.current.y};
    if (s.HasLength()) {
        if (gGerber.areaState == kContourOpen) {
            ContourTrace(s);
        } else if (CurrentGerberSinks().trace != nullptr) {
            CurrentGerberSinks().trace(s);
        }
    } else {
        ZeroLengthDraw(hadCoordinates);
    }
}

void ArcDraw(bool rawChanged, bool hadCoordinates) {
    const GerberBlock& b = gGerberBlock;
    const Point& start = gGerber.previous;
    const Point& end = gGerber.current;
    // G03 gives true, and a single mirrored axis flips it: with only X mirrored, true != true is
    // false, so the arc runs clockwise.
    const bool counterClockwise = (gGerber.interpolation == 3) != ImageReversesArcs();
    // Equal ends mean a full circle only when the raw position stayed the same and the block had
    // coordinates. If the raw position changed, the move was merely too small to show in internal
    // units.
    if (start == end && (rawChanged || !hadCoordinates)) {
        ZeroLengthDraw(hadCoordinates);
        return;
    }
    if (start == end && !gGerber.multiQuadrant) {
        AskAboutGerberBlockOnce(27, kNullArcWarning);
        return;
    }
    // rawI and rawJ keep values from earlier blocks, so the flags decide; an offset missing from
    // this block is 0.
    int64_t i = (b.flags & kFieldI) ? ScaleOffset(b.rawI, kAxisX) : 0;
    int64_t j = (b.flags & kFieldJ) ? ScaleOffset(b.rawJ, kAxisY) : 0;
    if (!gGerber.multiQuadrant) {
        // The signs are the file's; they follow from the ends in the image.
        if (((b.flags & kFieldI) && b.rawI < 0) || ((b.flags & kFieldJ) && b.rawJ < 0))
            AskAboutGerberBlockOnce(72, kSignedOffsetWarning);
        // Single-quadrant offsets are used as magnitudes, with signs taken from the direction of
        // travel. From (10,0) to (0,10) with I10 J0, i is 10 * Sign(10) = 10; counter-clockwise
        // negates it to -10, which puts the centre at (0,0).
        i = std::llabs(i) * engine::Sign(int64_t{end.y} - start.y);
        j = std::llabs(j) * engine::Sign(int64_t{start.x} - end.x);
        if (counterClockwise) {
            i = -i;
            j = -j;
        }
    }
    // Without an offset the centre would be the start itself, leaving no radius, so the draw goes
    // straight.
    if (i == 0 && j == 0) {
        StraightDraw(hadCoordinates);
        return;
    }
    const int64_t cx = int64_t{start.x} + i;
    const int64_t cy = int64_t{start.y} + j;
    if (!InRange(cx) || !InRange(cy)) AbortAboutGerberBlock(4);
    ArcRecord arc;
    arc.centre = Point{static_cast<int32_t>(cx), static_cast<int32_t>(cy)};
    // The record holds both ends relative to the centre, so the centre must be set first and Fit
    // called last.
    arc.start = start - arc.centre;
    arc.end = end - arc.centre;
    if (!arc.Fit(counterClockwise, false)) AbortAboutGerberBlock(16);
    const int32_t mil = engine::gUnitsPerMil;
    // An arc with an empty quadrant mask and ends at most one mil apart on both axes is drawn as a
    // line.
    if (arc.quadrantMask == engine::kArcMaskNone && std::llabs(int64_t{start.x} - end.x) <= mil &&
        std::llabs(int64_t{start.y} - end.y) <= mil) {
        StraightDraw(hadCoordinates);
        return;
    }
    if (gGerber.areaState == kContourOpen) {
        ContourArc(arc);
    } else if (CurrentGerberSinks().arc != nullptr) {
        CurrentGerberSinks().arc(arc);
    }
}

// Aperture select, position, then the operation.
void Execute(bool withArcs) {
    const GerberBlock& b = gGerberBlock;
    GerberState& g = gGerber;
    bool fill = false;
    if (b.flags & kFieldAperture) {
        // The aperture is selected before any drawing, so D10 and a draw in one block use the new
        // aperture.
        if (engine::IsValidDCodeNumber(b.aperture)) {
            SelectGerberDCode(b.aperture);
        } else if (b.aperture == 9) {
            fill = true;
        } else {
            AskAboutGerberBlock(2);
        }
    }
    // The operation is modal: coordinates alone repeat the last one. A block with neither
    // operation, coordinates nor fill stops here, so a lone aperture select moves nothing.
    if (b.flags & kFieldOperation) {
        g.operation = b.operation;
    } else if (!fill && !(b.flags & kCoordinateFields)) {
        return;
    }
    const bool hadCoordinates = (b.flags & kCoordinateFields) != 0;
    g.previous = g.current;
    RawPoint raw{b.rawX, b.rawY};
    // Incremental values add to the last raw position: 500 followed by X100 gives 600. They are
    // then zeroed so that an axis missing from the next block moves by 0. In absolute mode they
    // stay, and a missing axis keeps its position.
    if (!gReaderFormat.absolute) {
        raw = RawPoint{g.lastRaw.x + b.rawX, g.lastRaw.y + b.rawY};
        gGerberBlock.rawX = 0;
        gGerberBlock.rawY = 0;
    }
    if (raw.x < -kMaxRawCoordinate || raw.x > kMaxRawCoordinate || raw.y < -kMaxRawCoordinate ||
        raw.y > kMaxRawCoordinate) {
        AbortAboutGerberBlock(78);
    }
    g.current = ToInternal(raw);
    // Must be worked out before lastRaw is updated at the end.
    const bool rawChanged = !(raw == g.lastRaw);
    if (fill) {
        engine::QueueFillRectangle(g.current, Point{b.u, b.v});
    } else if (g.operation == 1) {
        // The contour begins where the tool stood before this draw, not at the draw's end.
        if (g.areaState == kAreaMode) OpenContour(g.previous);
        if (withArcs) {
            ArcDraw(rawChanged, hadCoordinates);
        } else {
            StraightDraw(hadCoordinates);
        }
        MakeMark(raw);
    } else if (g.operation == 2) {
        // A move ends the contour; outside one it only changes the position.
        if (g.areaState == kContourOpen) CloseContour();
    } else if (g.operation == 3 &&
               ((b.flags & kFieldOperation) || (GerberInterpretFlags() & kModalFlash))) {
        // SelectGerberDCode clears markDCode, so selecting an aperture again, even the same one,
        // lets it flash at the same place. Moves leave the mark alone.
        const bool repeated = g.markDCode == g.dcode && g.markRaw == raw;
        if (!repeated && CurrentGerberSinks().pad != nullptr) CurrentGerberSinks().pad(g.current);
        MakeMark(raw);
    }
    g.lastRaw = raw;
}

// M codes, after the block's action.
bool ServeMCode() {
    if (!(gGerberBlock.flags & kFieldM)) return true;
    const int m = gGerberBlock.mcode;
    switch (m) {
        case 0:
        case 1:
        case 60:
        case 61:
        case 62:
        case 63:
            return true;
        case 2:
            // M02 restores the start state but reading goes on, so a further program in the file
            // is read too; M03 and M30 end the read.
            SetGerberStartState(true);
            return true;
        case 3:
        case 30:
            return false;
        case 64:
            // Later raw coordinates count from the current position, with the last raw position
            // reset to zero.
            SetGerberOrigin(gGerber.current);
            return true;
        default:
            AskAboutGerberBlock(3);
            return true;
    }
}

}  // namespace

bool ExecuteGerberBlock() {
    GerberBlock& b = gGerberBlock;
    GerberState& g = gGerber;
    // A block without a G code runs under the modal interpolation, which is 1, 2 or 3.
    const int code = (b.flags & kFieldG) ? b.gcode : g.interpolation;
    switch (code) {
        case 0:
            // Inside an area G00 forces a move, which closes an open contour. Elsewhere it behaves
            // like G01 and keeps the modal operation.
            if (g.areaState != kNoArea) g.operation = 2;
            g.interpolation = 1;
            Execute(false);
            break;
        case 1:
            g.interpolation = 1;
            Execute(false);
            break;
        case 2:
        case 20:
        case 21:
            g.interpolation = 2;
            Execute(true);
            break;
        case 3:
        case 30:
        case 31:
            g.interpolation = 3;
            Execute(true);
            break;
        case 54:
        case 55:
            // Drawn straight, but the modal interpolation is kept for the next block.
            Execute(false);
            break;
        case 36:
            // A repeated G36 changes nothing, so an open contour survives it.
            if (g.areaState == kNoArea) g.areaState = kAreaMode;
            break;
        case 37:
            CloseGerberArea();
            break;
        case 70:
        case 71:
            SetReaderMetric(code == 71);
            break;
        case 74:
            g.multiQuadrant = false;
            g.interpolation = 1;
            break;
        case 75:
            g.multiQuadrant = true;
            break;
        case 90:
        case 91:
            gReaderFormat.absolute = code == 90;
            // Reloads the raw values for the new mode: with the last X at 300, G90 sets 300 so a
            // missing X stays put, and G91 sets 0 so it adds nothing.
            b.rawX = code == 90 ? g.lastRaw.x : 0;
            b.rawY = code == 90 ? g.lastRaw.y : 0;
            break;
        default:
            AskAboutGerberBlock(1);
            // An unknown G code that the user accepts also skips the block's M code.
            return true;
    }
    return ServeMCode();
}

void CloseGerberArea() {
    // CloseContour sets the state back to area mode, so the state can be cleared only after it.
    if (gGerber.areaState == kContourOpen) CloseContour();
    gGerber.areaState = kNoArea;
}

}  // namespace formats
