/*
 * Computes with arcs whose ends are vectors from their own centre, so most of the work happens
 * around the origin and the centre is added last. Fit settles the radius, the centre and the
 * quadrant mask; the sweep, box, corner and chord code then reads those fields without checking
 * them. After changing start, end or centre direction, run Fit again, or use SetCircle for a whole
 * circle. Transform and StretchArcEnd both finish with Fit for this reason.
 */
#include "engine/geometry/arc.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/core/numeric.h"
#include "engine/geometry/line.h"
#include "engine/geometry/transform.h"

namespace engine {

namespace {
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kHalfDegree = 0.008726646259971648;
constexpr double kQuarterTurn = 1.5707963267948966;
}  // namespace

// A vector on an axis counts as in the quadrant clockwise of it: (r, 0) gives 1, while EndQuadrant
// gives 0. An arc that starts or ends exactly on an axis therefore doesn't count as crossing it.
int StartQuadrant(const Point& v) {
    if (v.x > 0) return v.y > 0 ? 0 : 1;
    if (v.x < 0) return v.y < 0 ? 2 : 3;
    return v.y > 0 ? 0 : 2;
}

int EndQuadrant(const Point& v) {
    if (v.x > 0) return v.y < 0 ? 1 : 0;
    if (v.x < 0) return v.y > 0 ? 3 : 2;
    return v.y > 0 ? 3 : 1;
}

Point AxisPoint(int q, std::int32_t r) {
    switch (q & 3) {
        case 0:
            return {r, 0};
        case 1:
            return {0, NegateInt32(r)};
        case 2:
            return {NegateInt32(r), 0};
        default:
            return {0, r};
    }
}

void ArcRecord::ToAbsolute() {
    start = start + centre;
    end = end + centre;
}

void ArcRecord::ToRelative() {
    start = start - centre;
    end = end - centre;
}

void ArcRecord::ApplyTranslation() { centre = centre + gTranslation; }

bool ArcRecord::Equals(const ArcRecord& o) const {
    return centre == o.centre && start == o.start && end == o.end;
}

bool ArcRecord::ComputeRadius() {
    radius = start.Length();
    return IsLengthInRange(radius);
}

// Walks the quadrants clockwise from start to end, setting a bit for each one left. From quadrant
// 0 to quadrant 2 this sets bits 0 and 1, so the mask is 3.
void ArcRecord::ComputeQuadrantMask() {
    int s = StartQuadrant(start);
    const int e = EndQuadrant(end);
    const int cross = CrossProductSign(start, end);
    // Within one quadrant the cross product decides: positive puts the end counter-clockwise of
    // the start, so the clockwise arc has to go the long way round over all four axes.
    if (s == e) {
        quadrantMask = cross > 0 ? kArcMaskAllAxes : kArcMaskNone;
        return;
    }
    std::uint8_t mask = 0;
    int bits = 0;
    while (s != e) {
        mask = static_cast<std::uint8_t>(mask | (1u << s));
        s = (s + 1) & 3;
        ++bits;
    }
    // Three bits with a zero cross product arise when both ends lie on the same half axis, such as
    // (r, 0) with start quadrant 1 and end quadrant 0. The arc is then degenerate, not nearly a
    // full turn.
    quadrantMask = bits >= 3 && cross == 0 ? kArcMaskNone : mask;
}

bool ArcRecord::Fit(bool reverse, bool absoluteTolerance) {
    quadrantMask = kArcMaskNotComputed;
    if (!ComputeRadius()) return false;
    if (start == end) {
        quadrantMask = kArcMaskFullCircle;
        return true;
    }
    const std::int64_t d = std::llabs(static_cast<std::int64_t>(radius) - end.Length());
    // With radius 1000, the relative test accepts an end length of 1100 and recentres at 1101.
    const bool offCircle = absoluteTolerance ? d > 500 : 10 * d > radius;
    if (offCircle && !Recentre()) return false;
    // The swap must come before the mask, which is computed for a clockwise run from start to end.
    if (reverse) std::swap(start, end);
    ComputeQuadrantMask();
    return true;
}

// The old centre is the origin here, so the intersection point is directly the shift of the
// centre. Start (10, 0) and end (0, 12) give the offset (-1, 1); the ends become (11, -1) and (1,
// 11), equally long, and their absolute positions stay put.
bool ArcRecord::Recentre() {
    const Point chord = end - start;
    const LineEquation bisector = LineEquation::PerpendicularBisector(start, end);
    const LineEquation alongChord(Segment{0, 0, chord.x, chord.y});  // through the old centre
    const Point offset = bisector.Intersect(alongChord);
    if (offset.x == kNoPoint) return false;
    const Point newCentre = centre + offset;
    if (!IsCoordinateInRange(static_cast<std::int64_t>(centre.x) + offset.x) ||
        !IsCoordinateInRange(static_cast<std::int64_t>(centre.y) + offset.y)) {
        return false;
    }
    centre = newCentre;
    start = start - offset;
    end = end - offset;
    return ComputeRadius();
}

bool ArcRecord::Transform() {
    ToAbsolute();
    gPointTransform(centre);
    gPointTransform(start);
    gPointTransform(end);
    ToRelative();
    return Fit(false, false);
}

double ArcRecord::SweepAngle() const {
    if (IsFullCircle()) return kTwoPi;
    // Clockwise motion lowers the angle, hence start minus end. From east to north the difference
    // is -pi/2, which becomes 3 pi/2.
    double sweep = start.Angle() - end.Angle();
    if (sweep < 0) sweep += kTwoPi;
    if (sweep == 0.0 && quadrantMask != 0) sweep = kTwoPi;
    return sweep;
}

std::int32_t ArcRecord::Length() const { return RoundToInt32(SweepAngle() * radius); }

Segment ArcRecord::BoundingBox() const {
    Segment box;
    if (quadrantMask == kArcMaskAllAxes || IsFullCircle()) {
        box = {NegateInt32(radius), NegateInt32(radius), radius, radius};
    } else {
        // The extremes of an arc lie at its ends or at the axis points it crosses, so only those
        // are included. All of this is centre-relative until the final Translate.
        box.AssignNormalized(Segment{start.x, start.y, end.x, end.y});
        for (int q = 0; q < 4; ++q) {
            if (quadrantMask & (1u << q)) box.Include(AxisPoint(q, radius));
        }
    }
    box.Translate(centre);
    return box;
}

void ArcRecord::AddToExtent() const {
    Segment box = BoundingBox();
    box.AddBoxToExtent();
}

void ArcRecord::SetCircle(const Point& c, std::int32_t r) {
    centre = c;
    radius = AbsInt32(r);
    start = {radius, 0};
    end = start;
    quadrantMask = kArcMaskFullCircle;
}

// Visits the axis points clockwise from the start's quadrant and stops at the first clear bit. A
// full circle has no ends to add and yields just the four axis points, beginning with (r, 0).
int ArcRecord::CollectQuadrantPoints(Point* buffer) const {
    const bool full = IsFullCircle();
    int n = 0;
    int q = 0;
    unsigned mask = kArcMaskAllAxes;
    if (!full) {
        buffer[n++] = start;
        q = StartQuadrant(start);
        mask = quadrantMask;
    }
    for (int round = 0; round < 4 && (mask & (1u << q)); ++round) {
        const Point axis = AxisPoint(q, radius);
        if (n == 0 || !(axis == buffer[n - 1])) buffer[n++] = axis;
        q = (q + 1) & 3;
    }
    if (!full) buffer[n++] = end;
    // An end that coincides with the last axis point, or with the first point, is dropped so that
    // no empty piece results.
    if (n >= 2 && buffer[n - 1] == buffer[n - 2]) --n;
    if (n >= 2 && buffer[n - 1] == buffer[0]) --n;
    return n;
}

QuadrantPath ArcRecord::QuadrantPoints() const {
    QuadrantPath path;
    path.count = CollectQuadrantPoints(path.points.data());
    return path;
}

Segment ArcEndpoints(const ArcRecord& arc) {
    const Point s = arc.start + arc.centre;
    const Point e = arc.end + arc.centre;
    return {s.x, s.y, e.x, e.y};
}

bool SplitArcAtQuadrants(const ArcRecord& arc, bool forward, bool always,
                         const ArcPieceCallback& callback) {
    // Six corners at most, with one spare place for repeating the first point to close a circle.
    Point points[7];
    int n = arc.CollectQuadrantPoints(points);
    if (arc.IsFullCircle() && n > 0) points[n++] = points[0];
    const int pieces = n - 1;
    // An uncut arc without always gets no callback, so the caller has to handle it when false
    // comes back.
    if (pieces <= 0 || (pieces == 1 && !always)) return false;
    for (int k = 0; k < pieces; ++k) {
        const int i = forward ? k : pieces - 1 - k;
        const Point a = points[i] + arc.centre;
        const Point b = points[i + 1] + arc.centre;
        callback(forward ? Segment{a.x, a.y, b.x, b.y} : Segment{b.x, b.y, a.x, a.y}, arc);
    }
    return pieces > 1;
}

void ArcToChords(const ArcRecord& arc, bool fromStart, double angle,
                 const ChordCallback& callback) {
    // The negated comparison also catches NaN.
    if (!(angle > 0.0)) angle = kHalfDegree;
    // The cap of a quarter turn gives a full circle at least four chords.
    if (angle > kQuarterTurn) angle = kQuarterTurn;
    const double sweep = arc.SweepAngle();
    // The count is rounded, so chords can slightly exceed the angle: a quarter turn at 0.5 radians
    // is 3.14, giving 3 chords of about 0.524.
    std::int32_t n = RoundToInt32(sweep / angle);
    if (n < 1) n = 1;
    double step = sweep / n;
    Point first = arc.start;
    Point last = arc.end;
    if (fromStart) {
        step = -step;  // clockwise
    } else {
        std::swap(first, last);
    }
    Point previous = first + arc.centre;
    const auto emit = [&](const Point& next) {
        if (!(next == previous)) callback(Segment{previous.x, previous.y, next.x, next.y});
        previous = next;
    };
    for (std::int32_t k = 1; k < n; ++k) {
        Rotation r;
        // Each vertex is turned from the first vector and not from the previous vertex, so
        // rounding errors don't build up.
        r.SetRadians(k * step);
        Point v = first;
        RotatePoint(v, r);
        emit(v + arc.centre);
    }
    emit(last + arc.centre);
}

bool StretchArcEnd(ArcRecord& arc, bool moveStart) {
    const Point t = gTranslation;
    if (t == Point{}) return true;
    // A full circle has a zero chord, which gives no direction to turn or scale by.
    if (arc.IsFullCircle()) {
        arc.ApplyTranslation();
        return true;
    }
    ArcRecord copy = arc;
    // From here on copy.start is the fixed end; Fit with reverse = moveStart swaps the ends back.
    if (moveStart) std::swap(copy.start, copy.end);
    // Turn and scale about the fixed start so that the chord start -> end
    // becomes start -> end + t.
    const Point oldChord = copy.end - copy.start;
    const Point newChord = oldChord + t;
    Point turned = copy.start;
    RotatePoint(turned, VectorRatio(oldChord, newChord));
    const Point diff = turned - copy.start;
    // Adding diff to the start and taking it from the centre leaves the fixed end in place, while
    // the other moves by t. With start (10, 0), end (0, -10) and t (-10, -10) the chord doubles:
    // diff is (10, 0), and the ends become (20, 0) and (0, -20).
    copy.start = copy.start + diff;
    copy.end = copy.end + diff + t;
    copy.centre = copy.centre - diff;
    if (!copy.Fit(moveStart, true)) return false;
    arc = copy;
    return true;
}

}  // namespace engine
