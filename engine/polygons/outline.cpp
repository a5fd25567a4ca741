/*
 * Holds a closed ring of straight and arc vertices as one array of 32-bit words, checks it, walks
 * it, transforms it in place and answers geometric questions about it. A vertex is named by the
 * index of its first word. NextIndex steps over its words and gives 0 after the last vertex, so
 * the query walks are do/while loops that end at 0 and need a non-empty array. The in-place
 * transforms share ForEachWordPoint and differ in whether they flip arc senses, rescale radii or
 * refresh the box. RemoveRepeatedVertices then compacts the array where neighbours have come to
 * coincide.
 */
#include "engine/polygons/outline.h"

#include <cmath>

#include "engine/geometry/line.h"
#include "engine/geometry/transform.h"

namespace engine {

namespace {

// Coordinates keep their two's complement bits when stored: -1 becomes the word 0xFFFFFFFF, and
// AsCoord turns it back into -1.
int32_t AsCoord(uint32_t w) { return static_cast<int32_t>(w); }
uint32_t AsWord(int32_t v) { return static_cast<uint32_t>(v); }

// Word offsets inside a 7-word arc vertex.
constexpr uint32_t kArcCentreX = 1;
constexpr uint32_t kArcCentreY = 2;
constexpr uint32_t kArcRadius = 3;
constexpr uint32_t kArcFlags = 4;
// Only the x offset is named; y is read as kArcPointX + 1, the last of the seven words.
constexpr uint32_t kArcPointX = 5;

// The marker is refused as a coordinate because, as the first word of a straight vertex, it would
// make a walk step seven words where two were meant.
bool IsFileCoordinate(uint32_t w) {
    return w != kArcVertexMarker && IsCoordinateInRange(AsCoord(w));
}

}  // namespace

// ---- Storage ---------------------------------------------------------------------

Outline::Outline(const Outline& other)
    : next(nullptr),
      flags(other.flags),
      box(other.box),
      words_(other.words_),
      vertexCount_(other.vertexCount_) {}

Outline& Outline::operator=(const Outline& other) {
    if (this != &other) {
        // next is left alone so that an outline already linked into a polygon's chain stays linked
        // there.
        flags = other.flags;
        box = other.box;
        words_ = other.words_;
        vertexCount_ = other.vertexCount_;
    }
    return *this;
}

// Replaces the array but neither flags nor box, which stay the caller's task. The two counts must
// agree with the words, since PreviousIndex bounds its walk by the vertex count.
void Outline::SetWords(const uint32_t* words, uint32_t wordCount, uint32_t vertexCount) {
    words_.assign(words, words + wordCount);
    vertexCount_ = vertexCount;
}

void Outline::FreeWords() {
    // Swapping with an empty temporary gives the memory back, whereas clear() would keep the
    // capacity. flags and box keep their old values.
    std::vector<uint32_t>().swap(words_);
    vertexCount_ = 0;
}

void Outline::AdoptWords(std::vector<uint32_t>&& words, uint32_t vertexCount) {
    words_ = std::move(words);
    vertexCount_ = vertexCount;
}

// Each vertex must fit in the remaining words before its fields are read. Nine words holding one
// straight and one arc vertex pass with a vertex count of 2; with a count of 3 the walk also ends
// at 9, but the final comparison fails. An empty array fails there too, as zero vertices never
// match a count of at least 2.
bool Outline::ValidateWords(const uint32_t* words, uint32_t wordCount, uint32_t vertexCount) {
    if (vertexCount < 2 || (wordCount > 0 && words == nullptr)) return false;
    // 64 bits keep index plus seven from wrapping when wordCount is near the top of the 32-bit
    // range.
    uint64_t index = 0;
    uint32_t vertices = 0;
    while (index < wordCount) {
        if (words[index] == kArcVertexMarker) {
            if (index + kArcVertexWords > wordCount) return false;
            const uint32_t* v = words + index;
            uint32_t arcFlags = v[kArcFlags];
            if (!IsFileCoordinate(v[kArcCentreX]) || !IsFileCoordinate(v[kArcCentreY]) ||
                !IsLengthInRange(AsCoord(v[kArcRadius])) || (arcFlags & kArcFlagArc) == 0 ||
                (arcFlags & ~0x0Fu) != 0 ||
                ((arcFlags & kArcFlagLastPiece) && !(arcFlags & kArcFlagPiece)) ||
                !IsFileCoordinate(v[kArcPointX]) || !IsFileCoordinate(v[kArcPointX + 1]))
                return false;
            index += kArcVertexWords;
        } else {
            if (index + kStraightVertexWords > wordCount) return false;
            if (!IsFileCoordinate(words[index]) || !IsFileCoordinate(words[index + 1]))
                return false;
            index += kStraightVertexWords;
        }
        if (++vertices > vertexCount) return false;
    }
    return index == wordCount && vertices == vertexCount;
}

// ---- Access and iteration ------------------------------------------------------------

uint32_t Outline::NextIndex(uint32_t index) const {
    // The index must be the first word of a vertex, because that word decides the step. In an
    // 11-word ring of straight, arc, straight the indexes run 0, 2, 9 and back to 0.
    uint64_t n = uint64_t(index) + (IsArcVertex(index) ? kArcVertexWords : kStraightVertexWords);
    return n >= words_.size() ? 0 : static_cast<uint32_t>(n);
}

uint32_t Outline::PreviousIndex(uint32_t index) const {
    // Vertices have two sizes, so walk from the start (bounded by the count).
    uint32_t i = 0, prev = 0;
    for (uint32_t k = 0; k < vertexCount_; ++k) {
        uint32_t n = NextIndex(i);
        // For index 0 the match comes at the last vertex, whose successor wraps to 0. An index
        // that starts no vertex never matches, and the last vertex is returned.
        if (n == index) return i;
        prev = i;
        i = n;
        if (i == 0) break;
    }
    return prev;
}

Point Outline::PointAt(uint32_t index) const {
    uint32_t p = IsArcVertex(index) ? index + kArcPointX : index;
    return {AsCoord(words_[p]), AsCoord(words_[p + 1])};
}

// Moves the point only: the box, and an arc vertex's centre and radius, stay as they were.
void Outline::SetPointAt(uint32_t index, const Point& pt) {
    uint32_t p = IsArcVertex(index) ? index + kArcPointX : index;
    words_[p] = AsWord(pt.x);
    words_[p + 1] = AsWord(pt.y);
}

Segment& Outline::SegmentAt(Segment& out, uint32_t index) const {
    out.SetStart(PointAt(index));
    out.SetEnd(PointAt(NextIndex(index)));
    return out;
}

Point Outline::NextPoint(uint32_t& index) const {
    // Read before stepping; index is 0 once the last point has been returned, which tells the
    // caller that the ring is complete.
    Point p = PointAt(index);
    index = NextIndex(index);
    return p;
}

// ---- Geometry in place -------------------------------------------------------------------

namespace {

// The distance from an arc vertex's centre to its point.
double ArcVertexReach(const std::vector<uint32_t>& words, std::size_t at) {
    // Converting to double before subtracting avoids int32 overflow when the two coordinates lie
    // far apart.
    const double dx =
        static_cast<double>(AsCoord(words[at + kArcPointX])) - AsCoord(words[at + kArcCentreX]);
    const double dy =
        static_cast<double>(AsCoord(words[at + kArcPointX + 1])) - AsCoord(words[at + kArcCentreY]);
    return std::hypot(dx, dy);
}

// A transform that changed the distance from an arc vertex's centre to its
// point (a scaling) changes its radius word in the same ratio; moves, turns
// and mirrors leave it as it was.
void RescaleArcRadius(std::vector<uint32_t>& words, std::size_t at, double before) {
    const double after = ArcVertexReach(words, at);
    // With no distance beforehand there is no ratio, so the radius stays. Otherwise a radius of
    // 100 whose distance grows from 100 to 250 becomes 100 * 2.5 = 250.
    if (before <= 0 || after == before) return;
    const double radius =
        static_cast<double>(std::llround(AsCoord(words[at + kArcRadius]) * (after / before)));
    // Clamped while still a double, so that the cast to int32_t fits. A radius of 3 scaled by 0.1
    // rounds to 0 and is raised to 1.
    const double clamped = radius < 1 ? 1 : radius > 1e9 ? 1e9 : radius;
    words[at + kArcRadius] = AsWord(static_cast<int32_t>(clamped));
}

// fn(Point&) on every vertex point and every arc centre of a word array.
template <typename Fn>
void ForEachWordPoint(std::vector<uint32_t>& words, Fn&& fn, bool toggleSense,
                      bool rescaleRadii = false) {
    std::size_t i = 0;
    auto visit = [&](std::size_t at) {
        Point p{AsCoord(words[at]), AsCoord(words[at + 1])};
        fn(p);
        words[at] = AsWord(p.x);
        words[at + 1] = AsWord(p.y);
    };
    while (i + 1 < words.size()) {
        // A marker with fewer than seven words left is visited as a plain pair, so nothing beyond
        // the end is read.
        if (words[i] == kArcVertexMarker && i + kArcVertexWords <= words.size()) {
            // Measured before either visit, because fn may move both the centre and the point.
            const double before = rescaleRadii ? ArcVertexReach(words, i) : 0;
            visit(i + kArcCentreX);
            if (toggleSense) words[i + kArcFlags] ^= kArcFlagCounterClockwise;
            visit(i + kArcPointX);
            if (rescaleRadii) RescaleArcRadius(words, i, before);
            i += kArcVertexWords;
        } else {
            visit(i);
            i += kStraightVertexWords;
        }
    }
}

}  // namespace

// A move changes neither sense nor radius, so both options stay off and the box can simply be
// shifted along.
void Outline::Translate(const Point& offset) {
    ForEachWordPoint(
        words_, [&](Point& p) { p = p + offset; }, false);
    box.Translate(offset);
}

void Outline::ApplyTranslation() { Translate(gTranslation); }

void Outline::ApplyPointTransform() {
    ForEachWordPoint(
        words_, [](Point& p) { gPointTransform(p); }, false);
}

void Outline::ApplyScalingTransform() {
    ForEachWordPoint(
        words_, [](Point& p) { gPointTransform(p); }, false, true);
    UpdateBounds();
}

void Outline::ApplyMirrorTransform() {
    // Mirroring turns clockwise travel into counter-clockwise, hence the toggle; distances are
    // kept, so the radii are not rescaled.
    ForEachWordPoint(
        words_, [](Point& p) { gPointTransform(p); }, true);
    box.TransformBox();
}

// Compacts in place: w is the slot of the vertex under test and r its successor in the old array.
// For the points P, Q, P, the first P and Q each differ from their successor and are kept; the
// last P equals the first and is dropped, leaving two vertices in four words.
void Outline::RemoveRepeatedVertices() {
    uint32_t count = WordCount();
    if (count == 0) {
        vertexCount_ = 0;
        return;
    }
    auto size = [&](uint32_t i) {
        return words_[i] == kArcVertexMarker ? kArcVertexWords : kStraightVertexWords;
    };
    auto pointOf = [&](uint32_t i) {
        uint32_t p = words_[i] == kArcVertexMarker ? i + kArcPointX : i;
        return Point{AsCoord(words_[p]), AsCoord(words_[p + 1])};
    };
    uint32_t w = 0;
    // A single vertex gets r = 0, is compared with itself and is dropped, which leaves an empty
    // outline.
    uint32_t r = size(0) >= count ? 0 : size(0);
    uint32_t kept = 0;
    // Bit 3 of a dropped piece moves to the kept piece before it, so that an
    // arc split into pieces still ends with its last piece.
    auto closeRunBefore = [&](uint32_t dropped) {
        if (words_[dropped] != kArcVertexMarker ||
            !(words_[dropped + kArcFlags] & kArcFlagLastPiece))
            return;
        // With nothing kept yet there is no earlier piece to take the bit.
        if (kept == 0) return;
        uint32_t last = 0;
        for (uint32_t i = 0, k = 0; k + 1 < kept; ++k) i += size(i), last = i;
        if (words_[last] == kArcVertexMarker && (words_[last + kArcFlags] & kArcFlagPiece))
            words_[last + kArcFlags] |= kArcFlagLastPiece;
    };
    // A vertex takes at least two words, so count / 2 passes are enough to come round to r = 0;
    // the limit is a backstop.
    for (uint32_t guard = 0; guard <= count / 2 + 1; ++guard) {
        // When the points differ, w moves past the vertex and so keeps it. When they are equal, w
        // stays, and the successor is copied over it.
        if (pointOf(w) != pointOf(r)) {
            w += size(w);
            ++kept;
        } else {
            closeRunBefore(w);
        }
        // This test follows the comparison so that the last vertex is still checked against the
        // first one.
        if (r == 0) break;
        uint32_t n = size(r);
        // w never runs ahead of r, so a forward copy is correct even where the two ranges overlap.
        if (w != r) std::copy(words_.begin() + r, words_.begin() + r + n, words_.begin() + w);
        r += n;
        if (r >= count) r = 0;
    }
    words_.resize(w);
    vertexCount_ = kept;
}

void Outline::TransformAndClean() {
    // The transform goes first because points that were distinct may coincide after it. The box is
    // left as it was before the transform.
    ApplyPointTransform();
    RemoveRepeatedVertices();
}

void Outline::UpdateBounds() {
    box.SetEmpty();
    // The walk below reads a vertex before testing anything, so an empty outline must leave here,
    // with an empty box.
    if (words_.empty()) return;
    uint32_t i = 0;
    do {
        box.Include(PointAt(i));
        i = NextIndex(i);
    } while (i != 0);
}

// Compares word for word: the same ring started at another vertex is not equal, and flags, box and
// next play no part.
bool Outline::Equals(const Outline& other) const { return words_ == other.words_; }

// ---- Vertex queries -------------------------------------------------------------------------

uint32_t Outline::VertexDistance(const Point& p, bool manhattan) const {
    uint32_t best = 0xFFFFFFFFu;
    if (words_.empty()) return best;
    uint32_t i = 0;
    do {
        Point v = PointAt(i);
        int64_t d = manhattan ? ManhattanDistance(p, v) : Distance(p, v);
        // Capped before narrowing, so that a very distant vertex cannot wrap round to a small
        // value.
        uint32_t du = d > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<uint32_t>(d);
        if (du < best) best = du;
        i = NextIndex(i);
    } while (i != 0);
    return best;
}

Point& Outline::ClosestVertex(Point& out, int32_t x, int32_t y) const {
    Point p{x, y};
    if (words_.empty()) return out = p;
    uint32_t best = 0xFFFFFFFFu;
    uint32_t i = 0;
    bool found = false;
    do {
        Point v = PointAt(i);
        uint32_t d = static_cast<uint32_t>(Distance(p, v));
        // found lets the first vertex be taken whatever its distance; the strict comparison then
        // keeps the earliest of equals.
        if (!found || d < best) {
            best = d;
            out = v;
            found = true;
        }
        i = NextIndex(i);
    } while (i != 0);
    return out;
}

Point& Outline::VertexAfter(Point& out, const Point* p) const {
    if (words_.empty()) return out = p ? *p : Point{};
    if (!p) return out = PointAt(0);
    uint32_t i = 0;
    do {
        if (PointAt(i) == *p) return out = PointAt(NextIndex(i));
        i = NextIndex(i);
    } while (i != 0);
    // The fallback gives the closest vertex itself, not its successor. The coordinates go by
    // value, so out and *p may be the same object.
    return ClosestVertex(out, p->x, p->y);
}

// ---- Point in outline, orientation --------------------------------------------------------------

bool Outline::Contains(const Point& p) const {
    if (words_.empty()) return false;
    bool inside = false;
    uint32_t i = 0;
    do {
        uint32_t n = NextIndex(i);
        Point a = PointAt(i);
        Point b = PointAt(n);
        if (!IsArcVertex(i)) {
            // Half-open rule: the edge counts when p.y < y holds for exactly one end.
            if ((p.y < a.y) != (p.y < b.y)) {
                // The offset is the crossing's x relative to b, and the test above rules out a
                // zero divisor. For a = (0,0), b = (10,10) and p = (3,4) it is 10 * -6 / 10 = -6;
                // p lies at -7, left of the crossing, so inside flips.
                double offset =
                    std::nearbyint(double(int64_t(b.x) - a.x) * double(int64_t(p.y) - b.y) /
                                   double(int64_t(b.y) - a.y));
                if (double(int64_t(p.x) - b.x) < offset) inside = !inside;
            }
        } else {
            int32_t cx = AsCoord(words_[i + kArcCentreX]);
            int32_t cy = AsCoord(words_[i + kArcCentreY]);
            int32_t r = AsCoord(words_[i + kArcRadius]);
            int64_t dy = int64_t(p.y) - cy;
            int64_t sy = int64_t(a.y) - cy, ey = int64_t(b.y) - cy;
            // The same half-open rule, measured from the centre. An arc piece stays within one
            // quadrant, so it meets the horizontal line at most once.
            if ((dy < sy) != (dy < ey)) {
                int64_t offset =
                    std::abs(dy) > r ? -1 : SqrtDifferenceOfSquares(r, static_cast<int32_t>(dy));
                // An end left of the centre puts the whole piece on the left half, so its crossing
                // lies at minus the offset.
                if (int64_t(a.x) - cx < 0 || int64_t(b.x) - cx < 0) offset = -offset;
                if (int64_t(p.x) - cx < offset) inside = !inside;
            }
        }
        i = n;
    } while (i != 0);
    return inside;
}

bool Outline::LiesInside(const Outline& other) const {
    // A cheap rejection before the vertex tests, each of which walks the other ring in full.
    if (!box.IsInside(other.box)) return false;
    if (words_.empty()) return true;
    uint32_t i = 0;
    do {
        if (!other.Contains(PointAt(i))) return false;
        i = NextIndex(i);
    } while (i != 0);
    return true;
}

namespace {

// The vertex V0 of the orientation test: the first vertex in ring order at
// the largest x whose successor has a different x. False for an outline whose
// vertices all share one x.
bool FindRightmostTurn(const Outline& o, uint32_t& v0) {
    if (o.WordCount() == 0) return false;
    int32_t maxX = INT32_MIN;
    uint32_t i = 0;
    do {
        maxX = std::max(maxX, o.PointAt(i).x);
        i = o.NextIndex(i);
    } while (i != 0);
    i = 0;
    do {
        uint32_t n = o.NextIndex(i);
        // Asking for a successor with another x skips along a vertical edge at the right-hand side
        // to its last vertex, where the ring turns away.
        if (o.PointAt(i).x == maxX && o.PointAt(n).x != maxX) {
            v0 = i;
            return true;
        }
        i = n;
    } while (i != 0);
    return false;
}

}  // namespace

bool Outline::IsClockwise() const {
    uint32_t v0 = 0;
    // An outline of zero width has no sense; it counts as clockwise (its
    // offset is refused separately).
    if (!FindRightmostTurn(*this, v0)) return true;
    // The predecessor's point is always the two words just before V0.
    uint32_t before = v0 >= 2 ? v0 - 2 : WordCount() - 2;
    Point pred{AsCoord(words_[before]), AsCoord(words_[before + 1])};
    Point p0 = PointAt(v0);
    Point p1 = PointAt(NextIndex(v0));
    // Arc edges enter the test as their chords; only the turn from the incoming to the outgoing
    // chord decides.
    Segment in{pred.x, pred.y, p0.x, p0.y};
    Segment out{p0.x, p0.y, p1.x, p1.y};
    return TurnsClockwise(in, out);
}

}  // namespace engine
