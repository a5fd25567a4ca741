/*
 * Records HPGL polygons, rectangles and wedges in a shared record buffer, then outlines or fills
 * what the buffer holds. Polygon mode and the shape commands write the records; decoding turns
 * them into sub-polygons with edges and a separate list of circles, which the outline and fill
 * routines both use. Rectangles and wedges can also be drawn directly, without the buffer.
 * Starting a new shape or entering polygon mode discards the previous contents, while leaving
 * polygon mode keeps them for later drawing.
 */
#include "formats/hpgl/hpgl_polygons.h"

#include <cmath>

#include "engine/core/abort.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/fill/fill_engine.h"
#include "engine/fill/fill_state.h"
#include "engine/fill/outline_points.h"
#include "engine/geometry/polygon_node.h"
#include "engine/job/staging_banks.h"
#include "formats/hpgl/hpgl_input.h"
#include "formats/hpgl/hpgl_reader.h"
#include "formats/hpgl/hpgl_state.h"
#include "formats/load_driver.h"
#include "formats/loader_callbacks.h"

namespace formats {

namespace {

constexpr uint8_t kFirstVertexFlags = kHpglNewSubPolygonFlag | kHpglPenDownFlag | kHpglVertexRecord;

uint8_t PenFlag() { return gHpglPlotter.penDown ? kHpglPenDownFlag : 0; }

// Restarts the buffer with a pen-down vertex that opens the first sub-polygon, so records added
// later have a point to continue from.
void BeginBuffer(const engine::Point& first) {
    ClearHpglPolygonBuffer();
    AppendHpglRecord(first.x, first.y, kFirstVertexFlags);
}

// A ring of outline points handed to the fill engine: repeated points and a
// closing copy of the first are dropped; fewer than three points make none.
void FinishRing(std::vector<engine::Point>& ring) {
    std::vector<engine::Point> clean;
    clean.reserve(ring.size());
    for (const engine::Point& p : ring) {
        // The points A A B C A become A B C: the repeat is dropped here, and the closing copy by
        // the loop below.
        if (clean.empty() || !(clean.back() == p)) clean.push_back(p);
    }
    while (clean.size() > 1 && clean.back() == clean.front()) clean.pop_back();
    if (clean.size() >= 3) {
        engine::gOutlinePoints.insert(engine::gOutlinePoints.end(), clean.begin(), clean.end());
        engine::FinishOutline();
    }
    // Emptied even when nothing was handed over, because the caller reuses the same vector for its
    // next ring.
    ring.clear();
}

bool CircleStart(const HpglCircle& c, engine::Point& start) {
    // Added in 64 bits, so a large centre plus radius cannot overflow before the range check. The
    // circle starts at its rightmost point.
    const int64_t x = int64_t{c.centre.x} + c.radius;
    if (c.radius <= 0 || !engine::IsCoordinateInRange(x)) return false;
    start = engine::Point{static_cast<int32_t>(x), c.centre.y};
    return true;
}

bool TurnWedgeStart(int32_t radius, double startAngle, engine::Point& start) {
    const engine::Point centre = gHpglPlotter.position;
    const int64_t x = int64_t{centre.x} + radius;
    // A wedge outside the coordinate range ends the read with the line message, unlike a circle,
    // which is passed over.
    if (!engine::IsCoordinateInRange(x)) HpglLineError();
    if (!TurnAboutCentre(centre, engine::Point{static_cast<int32_t>(x), centre.y}, startAngle,
                         start))
        HpglLineError();
    // False when the start falls on the centre, as with a radius of 0; the callers then have no
    // wedge to make.
    return !(start == centre);
}

}  // namespace

void DecodeHpglPolygonBuffer(std::vector<HpglSubPolygon>& polygons,
                             std::vector<HpglCircle>& circles) {
    polygons.clear();
    circles.clear();
    const uint32_t count = HpglRecordCount();
    // The current point: where the last vertex or arc ended, and so where the next arc starts.
    engine::Point at;
    for (uint32_t i = 0; i < count; ++i) {
        const HpglRecord r = HpglRecordAt(i);
        const uint8_t kind = r.flags & kHpglKindMask;
        const bool penDown = (r.flags & kHpglPenDownFlag) != 0;
        if (kind == kHpglCircleRecord || kind == kHpglArcRecord) {
            // Arcs and circles take two records; a last one without its partner ends the decoding.
            if (i + 1 >= count) break;
            const HpglRecord next = HpglRecordAt(++i);
            if (kind == kHpglCircleRecord) {
                // The second record carries the radius in x. Circles leave the current point and
                // the open sub-polygon as they are.
                circles.push_back(HpglCircle{engine::Point{r.x, r.y}, next.x});
                continue;
            }
            // An arc record holds no start point, so a sub-polygon opened by one begins at the
            // current point.
            if (polygons.empty() || (r.flags & kHpglNewSubPolygonFlag))
                polygons.push_back(HpglSubPolygon{at, {}});
            const double sweep = HpglRecordSweep(r);
            const engine::Point centre{next.x, next.y};
            engine::Point end = at;
            // For a full circle the end stays at the start. An arc whose end leaves the coordinate
            // range is dropped, and the current point does not move.
            if (std::fabs(sweep) < 360.0 && !TurnAboutCentre(centre, at, sweep, end)) continue;
            polygons.back().edges.push_back(HpglEdge{end, centre, sweep, true, penDown});
            at = end;
            continue;
        }
        const engine::Point p{r.x, r.y};
        if (polygons.empty() || (r.flags & kHpglNewSubPolygonFlag) || kind == kHpglPointRecord) {
            polygons.push_back(HpglSubPolygon{p, {}});
        } else {
            // Pen-up moves are kept as edges with penDown false: the outline skips them, but the
            // fill uses them as part of the boundary.
            polygons.back().edges.push_back(HpglEdge{p, engine::Point{}, 0.0, false, penDown});
        }
        at = p;
    }
}

// ---- Polygon mode
// ---------------------------------------------------------------------------------

void EnterHpglPolygonMode() {
    HpglPolygonMode& m = gHpglPolygonMode;
    m.active = true;
    m.newSubPolygon = false;
    // Recording must not move the plotter for good, so position and pen state are kept here and
    // put back by LeaveHpglPolygonMode.
    m.savedPosition = gHpglPlotter.position;
    m.savedUser = gHpglPlotter.user;
    m.savedPenDown = gHpglPlotter.penDown;
    BeginBuffer(gHpglPlotter.position);
}

// Only marks the break; the next vertex or arc carries the flag. Closing twice in a row therefore
// makes no empty sub-polygon.
void CloseHpglSubPolygon() { gHpglPolygonMode.newSubPolygon = true; }

void LeaveHpglPolygonMode() {
    HpglPolygonMode& m = gHpglPolygonMode;
    // Outside polygon mode nothing was saved, and restoring would overwrite the live position.
    if (!m.active) return;
    gHpglPlotter.position = m.savedPosition;
    gHpglPlotter.user = m.savedUser;
    gHpglPlotter.penDown = m.savedPenDown;
    m = HpglPolygonMode{};
}

void RecordHpglVertex(const engine::Point& p) {
    uint8_t flags = static_cast<uint8_t>(kHpglVertexRecord | PenFlag());
    if (gHpglPolygonMode.newSubPolygon) flags |= kHpglNewSubPolygonFlag;
    // The mark is used up by one record, so the vertices after it continue the same sub-polygon.
    gHpglPolygonMode.newSubPolygon = false;
    AppendHpglRecord(p.x, p.y, flags);
}

void RecordHpglArc(double sweep, const engine::Point& centre) {
    uint8_t flags = PenFlag();
    if (gHpglPolygonMode.newSubPolygon) flags |= kHpglNewSubPolygonFlag;
    gHpglPolygonMode.newSubPolygon = false;
    AppendHpglArcRecord(sweep, centre, flags);
}

void RecordHpglCircle(const engine::Point& centre, int32_t radius) {
    // Recorded as pen down whatever the pen state, and a pending sub-polygon break stays pending
    // for the next vertex or arc.
    AppendHpglCircleRecord(centre, radius, kHpglPenDownFlag);
}

// ---- Shapes
// -----------------------------------------------------------------------------------------

void BufferHpglRectangle(const engine::Point& corner) {
    const engine::Point a = gHpglPlotter.position;
    BeginBuffer(a);
    AppendHpglRecord(corner.x, a.y, kHpglPenDownFlag | kHpglVertexRecord);
    AppendHpglRecord(corner.x, corner.y, kHpglPenDownFlag | kHpglVertexRecord);
    // The fourth side is not recorded: outlining adds the closing segment, and rings are passed to
    // the fill without a closing copy.
    AppendHpglRecord(a.x, corner.y, kHpglPenDownFlag | kHpglVertexRecord);
}

void DrawHpglRectangle(const engine::Point& corner) {
    const engine::Point a = gHpglPlotter.position;
    const engine::Point b{corner.x, a.y};
    const engine::Point d{a.x, corner.y};
    DrawHpglSegment(a, b);
    DrawHpglSegment(b, corner);
    DrawHpglSegment(corner, d);
    DrawHpglSegment(d, a);
}

void BufferHpglWedge(int32_t radius, double startAngle, double sweep) {
    engine::Point start;
    if (!TurnWedgeStart(radius, startAngle, start) || sweep == 0.0) {
        // A degenerate wedge empties the buffer, so a later fill or outline does not repeat the
        // previous shape.
        ClearHpglPolygonBuffer();
        return;
    }
    BeginBuffer(gHpglPlotter.position);
    AppendHpglRecord(start.x, start.y, kHpglPenDownFlag | kHpglVertexRecord);
    // Centre (0,0), radius 100, start angle 0 and sweep 90 give the vertices (0,0) and (100,0) and
    // an arc ending at (0,100); the side back to the centre is implied.
    AppendHpglArcRecord(sweep, gHpglPlotter.position, kHpglPenDownFlag);
}

void DrawHpglWedge(int32_t radius, double startAngle, double sweep, const HpglChords& chords) {
    engine::Point start;
    if (!TurnWedgeStart(radius, startAngle, start) || sweep == 0.0) return;
    const engine::Point centre = gHpglPlotter.position;
    engine::Point end = start;
    // The end is worked out before anything is drawn, so a range error leaves no partial wedge.
    // From 360 degrees on it equals the start, and the last segment retraces the first.
    if (std::fabs(sweep) < 360.0 && !TurnAboutCentre(centre, start, sweep, end)) HpglLineError();
    DrawHpglSegment(centre, start);
    DrawHpglArc(centre, start, sweep, chords);
    DrawHpglSegment(end, centre);
}

void DrawHpglPolygonBuffer() {
    std::vector<HpglSubPolygon> polygons;
    std::vector<HpglCircle> circles;
    DecodeHpglPolygonBuffer(polygons, circles);
    for (const HpglSubPolygon& sub : polygons) {
        engine::Point at = sub.start;
        for (const HpglEdge& e : sub.edges) {
            if (e.penDown) {
                if (e.arc) {
                    // Default chords mean that buffered arcs are emitted as true arcs, even if the
                    // arc command asked for chords.
                    DrawHpglArc(e.centre, at, e.sweep, HpglChords{});
                } else {
                    DrawHpglSegment(at, e.to);
                }
            }
            // Followed for pen-up edges too, so the next drawn edge starts at the right point.
            at = e.to;
        }
        // The closing side is drawn regardless of the pen state of the recorded edges.
        if (!(at == sub.start)) DrawHpglSegment(at, sub.start);
    }
    for (const HpglCircle& c : circles) {
        engine::Point start;
        if (CircleStart(c, start)) DrawHpglArc(c.centre, start, 360.0, HpglChords{});
    }
}

void FillHpglPolygonBuffer() {
    if (engine::gOptions.gHpglOptions() & kHpglIgnoreFills) return;
    // Besides selecting the aperture, this guarantees a valid pen number for the penWidth index
    // below and an up-to-date penDCode for the fill.
    if (HpglRecordCount() == 0 || !PrepareHpglPen()) return;
    std::vector<HpglSubPolygon> polygons;
    std::vector<HpglCircle> circles;
    DecodeHpglPolygonBuffer(polygons, circles);

    // The angle last accepted by HpglChordsFor applies to all arcs and circles of this fill.
    const double chord = gHpglArc.chordAngle;
    engine::RunFillEngine(engine::kFillModeFree, 0, 0);
    engine::AddOutlineGuardPoints(true);
    std::vector<engine::Point> ring;
    for (const HpglSubPolygon& sub : polygons) {
        engine::Point at = sub.start;
        // The start must be added here, since HpglArcChordPoints appends only the chord ends.
        ring.push_back(at);
        for (const HpglEdge& e : sub.edges) {
            if (e.arc) {
                HpglArcChordPoints(e.centre, at, e.sweep, chord, ring);
            } else {
                ring.push_back(e.to);
            }
            at = e.to;
        }
        FinishRing(ring);
    }
    for (const HpglCircle& c : circles) {
        engine::Point start;
        if (!CircleStart(c, start)) continue;
        // No start point is added for a circle: its last chord ends there.
        HpglArcChordPoints(c.centre, start, 360.0, chord, ring);
        FinishRing(ring);
    }
    if (engine::gPolygonList == nullptr) return;

    const HpglFillState& f = gHpglFill;
    const bool hatched = f.type == 3 || f.type == 4;
    // Solid fills space their strokes one mil closer than the pen width so that neighbours
    // overlap; a pen of 10 mils gives 9.
    int32_t spacing =
        gHpglPlotter.penWidth[static_cast<std::size_t>(gHpglPlotter.pen)] - engine::gUnitsPerMil;
    // Without a positive spacing, hatching uses a hundredth of the horizontal extent: 40000 units
    // give 400.
    if (hatched) spacing = f.spacing > 0 ? f.spacing : std::abs(gHpglPlotter.extent.x) / 100;
    const double first = hatched ? f.angle : 0.0;
    // Type 4 passes 90 as its second angle for the crossing strokes; the other types pass 0.
    const double second = f.type == 4 ? 90.0 : 0.0;
    AdvanceLoadLayerIfPending();
    // GuardWork hands back the failure as a code, so that the spent budget can be treated apart
    // from other errors.
    const int code = engine::GuardWork(
        [&] { engine::FillCollectedOutlines(gHpglPlotter.penDCode, spacing, first, second, 0); });
    if (code == engine::kFillBudgetError) {
        // The read's fill budget is spent: this fill is dropped whole.
        engine::DiscardStagingBanks();
        engine::RunFillEngine(engine::kFillModeFree, 0, 0);
        engine::gFillTracesLeft = 0;
        // Throws or cancels and so does not return; the clean-up above has to come first.
        HpglWarning(engine::kFillBudgetError, HpglCommandText());
    }
    // Passes on any other failure that GuardWork caught.
    engine::AbortWork(code);
    ForgetLoaderApertures();
}

}  // namespace formats
