/*
 * Keeps the preview lines that follow the cursor while an element is drawn, a frame is spanned or
 * a distance is measured. Draw(true) runs Follow, which moves the band's end to the cursor and has
 * CollectLines build world segments for the current stroke; these are converted to pixels, kept
 * and XOR-drawn. Draw(false) draws the kept pixels again, which removes them. One bit of
 * display::gCursorCrossShown records which state the screen is in, so a change to the band has to
 * be made between a hide and a show. Arc strokes also leave their fitted arc in gDrawElement, with
 * gArcPreviewValid telling whether it holds.
 */
#include "app/tools/rubber_band.h"

#include <cmath>
#include <cstdlib>

#include "app/tools/drawing_tool.h"
#include "app/tools/measuring.h"
#include "app/tools/pad_edge.h"
#include "display/view_dc.h"
#include "display/viewport.h"
#include "engine/core/program_options.h"
#include "engine/core/view_state.h"
#include "engine/geometry/transform.h"

namespace app {

RubberBand gRubberBand;
engine::Point gMeasureEnd;

namespace {

using engine::Point;
using engine::Segment;

// Bit of gCursorCrossShown: the band is on the screen.
constexpr std::uint8_t kBandShownBit = 0x04;
// Tangents of 22.5 and 67.5 degrees: where an orthogonal trace turns from
// horizontal to 45 degrees and from 45 degrees to vertical.
constexpr double kTan22 = 0.4142135624;
constexpr double kTan67 = 2.4142135624;
// The chord angle of arc previews, in radians.
constexpr double kPreviewChordAngle = 0.05;

// The band's lines in world and in pixel coordinates as drawn, so that the
// erase repeats exactly what was drawn.
std::vector<Segment> gWorldLines;
std::vector<Segment> gPixelLines;

// Drawing the same pixels a second time restores the screen, so each segment drawn while showing
// must be drawn once more, unchanged, while hiding. The segment is handed over through the global
// gLinePixels.
void XorPixelLine(const Segment& pixels) {
    display::gLinePixels = pixels;
    display::DrawClippedCurrentLine();
}

void AddLine(const Point& a, const Point& b) { gWorldLines.push_back(Segment{a.x, a.y, b.x, b.y}); }

void AddPath(const std::vector<Point>& path) {
    for (std::size_t i = 1; i < path.size(); ++i) AddLine(path[i - 1], path[i]);
}

void AddArc(const engine::ArcRecord& arc) {
    engine::ArcToChords(arc, true, kPreviewChordAngle,
                        [](const Segment& chord) { gWorldLines.push_back(chord); });
}

// Relies on the caller having set or cleared gArcPreviewValid for the present cursor; otherwise an
// arc from an earlier position would be drawn.
void AddArcPreview() {
    if (gArcPreviewValid) AddArc(gDrawElement.arc);
}

// Widening to 64 bits comes before abs, because the absolute value of the smallest 32-bit integer
// does not fit in 32 bits.
bool InRange(const Point& p) {
    return std::abs(std::int64_t{p.x}) <= engine::kCoordinateLimit &&
           std::abs(std::int64_t{p.y}) <= engine::kCoordinateLimit;
}

// The arc from start to end about centre, clockwise unless reversed, fitted;
// copied into the element being drawn when it fits.
void FitPreviewArc(const Point& start, const Point& end, const Point& centre, bool reverse) {
    // Works on a local arc whose ends are relative to the centre. When either step fails,
    // gDrawElement.arc and gArcPreviewValid stay as they were, so callers clear the flag first.
    engine::ArcRecord arc;
    arc.centre = centre;
    arc.start = start - centre;
    arc.end = end - centre;
    if (!arc.ComputeRadius()) return;
    if (!arc.Fit(reverse, true)) return;
    gDrawElement.arc = arc;
    gArcPreviewValid = true;
}

// The clockwise angle from a to b about the origin, in [0, 2 pi).
double ClockwiseAngle(const Point& a, const Point& b) {
    // atan2 grows counterclockwise, hence from minus to. With a = (0, 1) and b = (1, 0) this gives
    // pi/2 - 0, a quarter turn clockwise; swapping them gives -pi/2, which the first loop lifts to
    // 3 pi/2.
    const double from = std::atan2(static_cast<double>(a.y), static_cast<double>(a.x));
    const double to = std::atan2(static_cast<double>(b.y), static_cast<double>(b.x));
    double sweep = from - to;
    while (sweep < 0) sweep += 2 * M_PI;
    while (sweep >= 2 * M_PI) sweep -= 2 * M_PI;
    return sweep;
}

// Arcs of three points (8) and of a chord and a point on them (10).
void AddChordArc(std::uint8_t mode, const Point& cursor) {
    const Point first = gDrawSource.segment.Start();
    const Point second = gDrawSource.segment.End();
    AddLine(first, second);
    gArcPreviewValid = false;
    // The centre is where gChordBisector meets the bisector of first and cursor, so it is equally
    // far from those two points. gChordBisector has to be set for the current chord before the
    // band is drawn.
    const Point centre =
        gChordBisector.Intersect(engine::LineEquation::PerpendicularBisector(first, cursor));
    // Nearly collinear points push the centre far away. The chord then remains as the whole
    // preview and the arc stays marked invalid.
    if (!InRange(centre)) return;
    if (mode == kDrawArc3Point) {
        FitPreviewArc(first, cursor, centre, gRubberBand.clockwise == 0);
    } else {
        // Clockwise from first to second unless the cursor lies on the other way round.
        const bool passes = ClockwiseAngle(first - centre, cursor - centre) <=
                            ClockwiseAngle(first - centre, second - centre);
        FitPreviewArc(first, second, centre, !passes);
    }
    AddArcPreview();
}

void AddTangentArc(const Point& cursor) {
    const Point first = gDrawSource.segment.Start();
    const Point second = gDrawSource.segment.End();
    AddLine(second, cursor);
    gArcPreviewValid = false;
    // A centre on the perpendicular through second makes the line from second to the cursor the
    // tangent there, so the cursor sets the direction of the arc at second and not a point on it.
    const Point centre = gChordBisector.Intersect(
        engine::LineEquation::PerpendicularThrough(second, cursor, second));
    if (InRange(centre)) FitPreviewArc(first, second, centre, gRubberBand.clockwise == 0);
    AddArcPreview();
}

void AddCentreChordArc(const Point& cursor) {
    const Point centre = gDrawSource.segment.Start();
    const Point start = gDrawSource.segment.End();
    AddLine(centre, cursor);
    gArcPreviewValid = false;
    // A cursor on the centre gives no direction and would make length zero in the division below.
    if (start != cursor && cursor != centre) {
        engine::ArcRecord arc;
        arc.centre = centre;
        arc.start = start - centre;
        if (arc.ComputeRadius()) {
            const Point d = cursor - centre;
            const double length = std::hypot(static_cast<double>(d.x), static_cast<double>(d.y));
            // Projects the cursor onto the circle through start. With radius 1000 and d = (300,
            // 400), length is 500, scale is 2 and the end becomes (600, 800).
            const double scale = arc.radius / length;
            arc.end = Point{static_cast<std::int32_t>(std::lrint(d.x * scale)),
                            static_cast<std::int32_t>(std::lrint(d.y * scale))};
            // Exchanging the ends selects the other way round the circle, which is why Fit is
            // called without its reverse flag here.
            if (gRubberBand.clockwise == 0) std::swap(arc.start, arc.end);
            if (arc.Fit(false, true)) {
                gDrawElement.arc = arc;
                gArcPreviewValid = true;
            }
        }
    }
    AddArcPreview();
}

// The world lines of the band for the cursor at c (the end already follows it).
void CollectLines(const Point& c) {
    RubberBand& band = gRubberBand;
    Segment measuring{};
    if (band.Polar()) {
        gMeasureEnd = c;
        measuring = Segment{gRelativeOrigin.x, gRelativeOrigin.y, c.x, c.y};
        // The edge point depends on the cursor, so gRelativeOrigin is rewritten on every pass and
        // later readings start from the outline, not from the point first set.
        if ((engine::gOptions.gToolOptions() & kMeasureFromEdgeBit) != 0) {
            SnapToActiveEdge(measuring);
            gRelativeOrigin = measuring.Start();
        }
        AddLine(measuring.Start(), measuring.End());
    }
    switch (band.Stroke()) {
        case kDrawTrace:
        case kDrawStretchTrace:
        case kDrawArcFirstChord: {
            const Segment line{band.start.x, band.start.y, band.end.x, band.end.y};
            // When the polar line already covers the trace, adding it again would XOR the same
            // pixels twice and make both vanish.
            if (!(band.Polar() && line == measuring)) AddLine(band.start, band.end);
            break;
        }
        case kDrawOrthogonalTrace:
            AddLine(band.start, band.end);
            break;
        case kDrawTracePair:
        case kDrawElbow90:
        case kDrawRectangle:  // also the frame band of the frame tools
            AddPath(band.CornerPath());
            break;
        case kDrawElbow:
            AddLine(gDrawSource.segment.Start(), band.end);
            AddLine(gDrawSource.segment.End(), band.end);
            break;
        case kDrawCircle: {
            engine::ArcRecord& arc = gDrawElement.arc;
            // Start and end coincide at the cursor's offset from the centre, so the radius is the
            // distance to the cursor; the full-circle mask makes this a whole turn and not an
            // empty arc.
            arc.start = arc.end = c - arc.centre;
            gArcPreviewValid = arc.ComputeRadius();
            arc.quadrantMask = engine::kArcMaskFullCircle;
            AddArcPreview();
            break;
        }
        case kDrawArc3Point:
        case kDrawArcChordPoint:
            AddChordArc(band.Stroke(), c);
            break;
        case kDrawArcChordTangent:
            AddTangentArc(c);
            break;
        case kDrawArcCentreChord:
            AddCentreChordArc(c);
            break;
        case kDrawStretchArc: {
            const bool moveStart = gDrawSource.pointSelector == engine::kFirstEndPoint;
            gArcPreviewValid = engine::StretchArcEnd(gDrawElement.arc, moveStart);
            AddArcPreview();
            break;
        }
        default:
            break;
    }
}

}  // namespace

Point OrthogonalEnd(const Point& start, const Point& cursor) {
    const std::int64_t dx = std::int64_t{cursor.x} - start.x;
    const std::int64_t dy = std::int64_t{cursor.y} - start.y;
    const double ax = std::fabs(static_cast<double>(dx));
    const double ay = std::fabs(static_cast<double>(dy));
    // Testing dx first keeps the division from seeing zero, and also covers a cursor on the start
    // point. An offset of (100, 300) has ratio 3 and becomes vertical.
    if (dx == 0 || ay / ax >= kTan67) return Point{start.x, cursor.y};
    if (ay / ax <= kTan22) return Point{cursor.x, start.y};
    // 45 degrees: the shorter leg sets the length of both.
    const std::int64_t len = std::min(std::llabs(dx), std::llabs(dy));
    // From (0, 0) with the cursor at (100, -70) the ratio is 0.7 and len is 70, so the end is (70,
    // -70); each axis keeps its own sign.
    const std::int64_t x = start.x + (dx < 0 ? -len : len);
    const std::int64_t y = start.y + (dy < 0 ? -len : len);
    return Point{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

void RubberBand::Draw(bool show) {
    const bool onScreen = (display::gCursorCrossShown & kBandShownBit) != 0;
    // A repeated show or hide must do nothing, since a second XOR would reverse the first.
    if (show == onScreen) return;
    if (!show) {
        for (const Segment& s : gPixelLines) XorPixelLine(s);
        gPixelLines.clear();
        gWorldLines.clear();
        display::gCursorCrossShown &= static_cast<std::uint8_t>(~kBandShownBit);
        return;
    }
    // With no band there is nothing to follow, and the translation belongs to
    // whatever command set it (a job merged at an offset, a move).
    if (mode == 0) return;
    Follow();
    // Leaves the shown bit clear, so a later hide has nothing to undo. Follow has still updated
    // the end and the translation.
    if (gWorldLines.empty()) return;
    // Pixels are fixed at this moment. If the view is scrolled or zoomed before the hide,
    // converting the world lines again would miss what is on the screen.
    for (const Segment& w : gWorldLines) {
        const Point a = display::WorldToScreen(w.Start());
        const Point b = display::WorldToScreen(w.End());
        gPixelLines.push_back(Segment{a.x, a.y, b.x, b.y});
        XorPixelLine(gPixelLines.back());
    }
    display::gCursorCrossShown |= kBandShownBit;
}

void RubberBand::Follow() {
    const Point cursor = engine::gCursorPos;
    if (frozen == 0) {
        // Must come before end is overwritten: the translation is the step from the old end to the
        // cursor. An end of (10, 10) and a cursor at (15, 12) give (5, 2). A frozen band keeps its
        // end and gets a zero translation.
        engine::gTranslation = cursor - end;
        end = Stroke() == kDrawOrthogonalTrace ? OrthogonalEnd(start, cursor) : cursor;
    } else {
        engine::gTranslation = Point{};
    }
    gWorldLines.clear();
    CollectLines(cursor);
}

void RubberBand::HideDuring(const std::function<void()>& fn) {
    const bool drawn = mode != 0;
    if (drawn) Draw(false);
    if (fn) fn();
    // The mode is read again because fn may have started or ended a stroke. The band is shown
    // whenever a mode is set afterwards, even if it was hidden before the call.
    if (mode != 0) Draw(true);
}

void RubberBand::Cancel() {
    Draw(false);
    // Works in stages: a running stroke is ended first, and the polar bit is cleared here just
    // when no stroke is active. The band is erased beforehand, while its stored lines still match
    // the screen.
    if (Stroke() != 0) {
        EndStroke();
    } else {
        mode &= static_cast<std::uint8_t>(~kPolarBit);
    }
    frozen = 0;
}

std::vector<Point> RubberBand::CornerPath() const {
    const Point s = start;
    const Point e = end;
    switch (Stroke()) {
        case kDrawTracePair:
            return {s, {e.x, s.y}, e};
        case kDrawRectangle:
            return {e, {s.x, e.y}, s, {e.x, s.y}, e};
        // Leaves a and reaches b horizontally when e.y lies between theirs. For a = (0, 0), b =
        // (10, 10), e = (5, 5) the path is (0, 0), (5, 0), (5, 10), (10, 10). With e = (5, 15) it
        // runs on to e and comes back down through (10, 15).
        case kDrawElbow90: {
            const Point a = gDrawSource.segment.Start();
            const Point b = gDrawSource.segment.End();
            std::vector<Point> path{a};
            if (e.y >= a.y) {
                path.push_back({e.x, a.y});
            } else {
                path.push_back({a.x, e.y});
                path.push_back(e);
            }
            if (e.y <= b.y) {
                path.push_back({e.x, b.y});
            } else {
                path.push_back(e);
                path.push_back({b.x, e.y});
            }
            path.push_back(b);
            return path;
        }
        default:
            return {s, e};
    }
}

bool IsFrameBandSpanned() { return (gRubberBand.mode & kFrameBandBits) == kFrameBandBits; }

void SetFrameBand(bool start, const Point& p) {
    RubberBand& band = gRubberBand;
    // Erased before the corners change, so the drawn state and the band stay in step.
    if (IsFrameBandSpanned()) band.Draw(false);
    if (start) {
        // Keeps the polar bit and replaces any other stroke. Nothing is drawn yet, as both corners
        // coincide until the next call with start false.
        band.mode = static_cast<std::uint8_t>((band.mode & kPolarBit) | kFrameBandBits);
        band.start = band.end = p;
        return;
    }
    band.end = p;
    // Draw runs Follow, so unless the band is frozen the end moves on from p to the current cursor
    // position.
    if (IsFrameBandSpanned()) band.Draw(true);
}

void FrameBandAtPixel(bool start, int x, int y) {
    const Point p = display::ScreenToWorld(x, y);
    // A pixel that maps outside the coordinate range is ignored and the frame keeps its previous
    // corners.
    if (std::abs(std::int64_t{p.x}) > engine::kCoordinateLimit ||
        std::abs(std::int64_t{p.y}) > engine::kCoordinateLimit)
        return;
    SetFrameBand(start, p);
}

Segment FrameBandRectangle() {
    Segment s{gRubberBand.start.x, gRubberBand.start.y, gRubberBand.end.x, gRubberBand.end.y};
    // The corners may have been dragged in any direction, so they are put in order for the caller
    // while the band itself keeps its own start and end.
    s.Normalize();
    return s;
}

// Not recorded in the band's shown bit or line lists. Calling it again with the same marked
// position, cross size and view removes the mark.
void DrawMarkedPosition() {
    const Point p = display::WorldToScreen(engine::gMarkedPos);
    const Point half{engine::gCrossSize.x / 2, engine::gCrossSize.y / 2};
    const std::int64_t gx = std::llrint(half.x * 1.4142135623730951);
    const std::int64_t gy = std::llrint(half.y * 1.4142135623730951);
    const std::int64_t w = engine::gClientSize.x;
    const std::int64_t h = engine::gClientSize.y;
    // Skips the mark when it lies wholly outside the client area, with a margin of half the cross
    // size times the square root of two: a half size of 10 gives 14 pixels.
    if (p.x + gx < 0 || p.y + gy < 0 || p.x - gx > w || p.y - gy > h) return;
    XorPixelLine(Segment{p.x - half.x, p.y - half.y, p.x + half.x, p.y + half.y});
    XorPixelLine(Segment{p.x - half.x, p.y + half.y, p.x + half.x, p.y - half.y});
    // The circle through the ends of the X's arms, as a closed run of chords.
    constexpr int kChords = 16;
    Point previous{p.x + half.x, p.y};
    for (int i = 1; i <= kChords; ++i) {
        // Steps of 22.5 degrees; the last one is a full turn and rounds back to the first point,
        // closing the run.
        const double a = 2 * M_PI * i / kChords;
        const Point next{p.x + static_cast<std::int32_t>(std::lrint(half.x * std::cos(a))),
                         p.y + static_cast<std::int32_t>(std::lrint(half.y * std::sin(a)))};
        XorPixelLine(Segment{previous.x, previous.y, next.x, next.y});
        previous = next;
    }
}

const std::vector<Segment>& RubberBandLines() {
    static const std::vector<Segment> kNone;
    // The reference is to the live list, so its contents change with the next Draw; copy it to
    // keep the lines longer.
    return (display::gCursorCrossShown & kBandShownBit) != 0 ? gWorldLines : kNone;
}

// Forgets the band without erasing it from the screen. Clearing the bit together with the lists
// lets the next Draw(true) start afresh.
void ResetRubberBandState() {
    gRubberBand = RubberBand{};
    gMeasureEnd = Point{};
    gWorldLines.clear();
    gPixelLines.clear();
    display::gCursorCrossShown &= static_cast<std::uint8_t>(~kBandShownBit);
}

}  // namespace app
