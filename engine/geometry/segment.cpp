/*
 * Does the arithmetic on pairs of points, read either as directed lines or as boxes, and collects
 * the running extent of boxes. Line operations work in either direction, while box tests expect
 * the low corner first, so boxes are normalized beforehand. For the extent, AddToExtent normalizes
 * a copy, AddBoxToExtent grows it by gApertureHalfSize, and both corners are merged into
 * gExtentBox. The half size belongs to the calling thread, whereas gExtentBox is shared between
 * threads.
 */
#include "engine/geometry/segment.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/geometry/line.h"
#include "engine/geometry/transform.h"

namespace engine {

namespace {
std::int32_t Add(std::int32_t a, std::int64_t b) { return ClampToInt32(a + b); }
}  // namespace

Segment gExtentBox = EmptyBox();
constinit thread_local Point gApertureHalfSize;

bool Segment::IsInRange() const { return Start().IsInRange() && End().IsInRange(); }

void Segment::Reverse() {
    std::swap(x1, x2);
    std::swap(y1, y2);
}

void Segment::SetToPoint(const Point& p) {
    SetStart(p);
    SetEnd(p);
}

void Segment::Translate(const Point& d) {
    SetStart(Start() + d);
    SetEnd(End() + d);
}

void Segment::TranslateBack(const Point& d) {
    SetStart(Start() - d);
    SetEnd(End() - d);
}

Segment Segment::Translated(const Point& d) const {
    Segment s = *this;
    s.Translate(d);
    return s;
}

Segment Segment::TranslatedBack(const Point& d) const {
    Segment s = *this;
    s.TranslateBack(d);
    return s;
}

void Segment::Scale(double f) {
    ForEachPoint([f](Point& p) { p.Scale(f); });
}

void Segment::Divide(double d) {
    ForEachPoint([d](Point& p) { p.Divide(d); });
}

void Segment::MulDiv(std::int32_t num, std::int32_t den) {
    ForEachPoint([num, den](Point& p) { p.MulDiv(num, den); });
}

void Segment::Grow(std::int32_t dx, std::int32_t dy) {
    // Widened before the negation, because -INT32_MIN does not fit in 32 bits. Negative amounts
    // shrink the box and can invert it.
    x1 = Add(x1, -static_cast<std::int64_t>(dx));
    y1 = Add(y1, -static_cast<std::int64_t>(dy));
    x2 = Add(x2, dx);
    y2 = Add(y2, dy);
}

void Segment::Transform() {
    ForEachPoint([](Point& p) { gPointTransform(p); });
}

// A rotation can exchange low and high corners: (0, 0, 4, 2) under Rotate90 becomes (0, 0, -2, 4),
// which Normalize orders as (-2, 0, 0, 4).
void Segment::TransformBox() {
    Transform();
    Normalize();
}

std::int32_t Segment::Length() const {
    return RoundToInt32(Hypot(static_cast<double>(x2) - x1, static_cast<double>(y2) - y1));
}

Point Segment::Midpoint() const { return MidpointOf(Start(), End()); }

Point Segment::Delta() const { return End() - Start(); }

Point Segment::MaxAbsCoordinates() {
    Point a = Start(), b = End();
    a.Abs();
    b.Abs();
    SetStart(a);
    SetEnd(b);
    a.MaxWith(b);
    return a;
}

// The engine:: prefix is needed because the member's name hides the free function.
bool Segment::IsClockwiseTurn() const { return engine::IsClockwiseTurn(Start(), End()); }

bool Segment::SameSide(const Point& p, const Point& q) const {
    const int sp = PointSideOfSegment(p, *this);
    const int sq = PointSideOfSegment(q, *this);
    // Two points that both lie on the line give false; with just one of them on it the result is
    // true, whichever argument it is.
    if (sp == 0) return sq != 0;
    return sq == 0 || sq == sp;
}

double Segment::Angle() const {
    return std::atan2(static_cast<double>(y2) - y1, static_cast<double>(x2) - x1);
}

void Segment::ApplyTranslation() { Translate(gTranslation); }

// ---- Box operations -------------------------------------------------------------

void Segment::SetEmpty() { *this = EmptyBox(); }

// An exact comparison: an empty box grown by a positive amount no longer counts as empty.
bool Segment::IsEmpty() const { return *this == EmptyBox(); }

void Segment::ValidateBox() {
    // The empty box is inverted, so it becomes (0, 0, 0, 0) as well.
    if (!IsNormalized() || !IsInRange()) *this = Segment{};
}

Segment Segment::Intersect(const Segment& o) const {
    // Spans 0..10 and 20..30 give low 20 and high 10, so IsNormalized on the result tells whether
    // two normalized boxes meet.
    return {std::max(x1, o.x1), std::max(y1, o.y1), std::min(x2, o.x2), std::min(y2, o.y2)};
}

bool Segment::ContainsSegment(const Segment& s) const {
    return ContainsPoint(s.Start()) && ContainsPoint(s.End());
}

void Segment::AddBoxToExtent() {
    Grow(gApertureHalfSize.x, gApertureHalfSize.y);
    gExtentBox.Include(x1, y1);
    gExtentBox.Include(x2, y2);
}

void Segment::AddToExtent() const {
    Segment box;
    // Growing an inverted box would shrink it: x from 10 to 0 with a half size of 2 would become 8
    // to 2.
    box.AssignNormalized(*this);
    box.AddBoxToExtent();
}

// ---- Free segment functions -----------------------------------------------------

int CompareSegments(const Segment& s, const Segment& t) {
    const int c = ComparePoints(s.Start(), t.Start());
    return c != 0 ? c : ComparePoints(s.End(), t.End());
}

bool CanonicalizeSegment(Segment& s) {
    // Gives a chord one form whichever way it was drawn; coinciding ends are left alone and return
    // false.
    if (ComparePoints(s.Start(), s.End()) <= 0) return false;
    s.Reverse();
    return true;
}

std::int64_t MaxAbsDelta(const Segment& s) {
    const std::int64_t dx = std::llabs(static_cast<std::int64_t>(s.x2) - s.x1);
    const std::int64_t dy = std::llabs(static_cast<std::int64_t>(s.y2) - s.y1);
    return std::max(dx, dy);
}

bool TurnsClockwise(const Segment& s, const Segment& t) {
    return IsClockwiseTurn(s.Delta(), t.Delta());
}

Point CenterOffset(const Segment& a, const Segment& b) { return a.Midpoint() - b.Midpoint(); }

// Sets at most one bit per axis, so a point left of and below the box gives 12; 0 means inside or
// on an edge.
unsigned Outcode(const Point& p, const Segment& box) {
    unsigned code = 0;
    if (p.x < box.x1) {
        code |= kOutLeft;
    } else if (p.x > box.x2) {
        code |= kOutRight;
    }
    if (p.y < box.y1) {
        code |= kOutBelow;
    } else if (p.y > box.y2) {
        code |= kOutAbove;
    }
    return code;
}

std::int32_t DistanceToBox(std::int32_t x, std::int32_t y, const Segment& box) {
    const std::int64_t px = x, py = y;
    const bool left = px<box.x1, right = px> box.x2, below = py<box.y1, above = py> box.y2;
    const bool outX = left || right, outY = below || above;
    if (outX && outY) {
        const Point corner{left ? box.x1 : box.x2, below ? box.y1 : box.y2};
        return Distance(Point{x, y}, corner);
    }
    if (outX) return ClampToInt32(left ? box.x1 - px : px - box.x2);
    if (outY) return ClampToInt32(below ? box.y1 - py : py - box.y2);
    // Inside, the four gaps are nonnegative: (3, 5) in (0, 0, 10, 10) gives min(3, 7, 5, 5) = 3,
    // and a point on an edge gives 0.
    const std::int64_t nearest = std::min({px - box.x1, box.x2 - px, py - box.y1, box.y2 - py});
    return ClampToInt32(nearest);
}

}  // namespace engine
