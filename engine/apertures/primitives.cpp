/*
 * Stores apertures' primitives as packed byte records, and makes, edits, walks and checks them. A
 * record starts with a polarity byte, a type byte and a 16-bit vertex count, followed by 32-bit
 * little-endian words whose meaning depends on the type. PrimitiveSizeOf derives a record's length
 * from type and vertex count, and the walks rely on it to find the next record. ForEachPrimitive
 * checks only that records fit in the list, while IsValidPrimitiveList also checks their fields,
 * so bytes from outside go through the latter first. PrimitiveListBuffer keeps its list header up
 * to date as records are appended.
 */
#include "engine/apertures/primitives.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

int32_t LoadInt32(const uint8_t* p) { return static_cast<int32_t>(LoadUint32(p)); }

void StoreInt32(uint8_t* p, int32_t v) { StoreUint32(p, static_cast<uint32_t>(v)); }

// Builds the value byte by byte, so it works at any alignment and on any host byte order: E8 03 00
// 00 gives 1000. Each byte is widened before its shift, since a high byte of 128 or more shifted
// by 24 would not fit a signed int.
uint32_t LoadUint32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void StoreUint32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

uint16_t LoadUint16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void StoreUint16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Size in bytes including the head; a polygon of 4 vertices takes 8 * 4 + 4 = 36. The vertex count
// matters only for polygons. An unknown type gives 0, which callers must treat as the end of a
// walk, since a step of 0 never advances.
int PrimitiveSizeOf(int type, int vertexCount) {
    switch (type) {
        case kCirclePrimitive:
            return 16;
        case kRectanglePrimitive:
            return 20;
        case kSquareLinePrimitive:
        case kRoundLinePrimitive:
            return 24;
        case kRingPrimitive:
            return 20;
        case kPolygonPrimitive:
        case kOutlinePolygonPrimitive:
            return 8 * vertexCount + kPrimitiveHeadSize;
        case kArcPrimitive:
        case kSquareArcPrimitive:
            return 40;
        default:
            return 0;
    }
}

// ---- CustomPrimitive ------------------------------------------------------------

namespace {
// The arc record after the width word: start, end, centre, radius, mask.
constexpr int kArcMaskOffset = kPrimitiveHeadSize + 4 * 8;
}  // namespace

ArcRecord CustomPrimitive::Arc() const {
    ArcRecord arc;
    arc.start = PointAt(1);
    arc.end = PointAt(3);
    arc.centre = PointAt(5);
    arc.radius = Word(7);
    // The mask is a single byte at offset 36, after eight words, not a word of its own.
    arc.quadrantMask = p_[kArcMaskOffset];
    return arc;
}

void CustomPrimitive::SetArc(const ArcRecord& arc) {
    SetPointAt(1, arc.start);
    SetPointAt(3, arc.end);
    SetPointAt(5, arc.centre);
    SetWord(7, arc.radius);
    p_[kArcMaskOffset] = arc.quadrantMask;
    // Clears the rest of the 40-byte record, so no stale bytes stay behind the mask.
    p_[kArcMaskOffset + 1] = p_[kArcMaskOffset + 2] = p_[kArcMaskOffset + 3] = 0;
}

// Hands fn a copy of each vertex and stores it back after the call, so fn can change it through
// the reference. The result is what fn gave for the last vertex, or true when there are none.
bool CustomPrimitive::ForEachVertex(const std::function<bool(Point&)>& fn) {
    bool result = true;
    const int n = VertexCount();
    for (int i = 0; i < n; ++i) {
        Point v = Vertex(i);
        result = fn(v);
        SetVertex(i, v);
    }
    return result;
}

void CustomPrimitive::OffsetVertices(const Point& delta) {
    ForEachVertex([&](Point& v) {
        v = v + delta;
        return true;
    });
}

void CustomPrimitive::TransformVertices(const std::function<void(Point&)>& transform) {
    ForEachVertex([&](Point& v) {
        transform(v);
        return true;
    });
}

// The record must have been made with 4 vertices. The two halves add up to the full size even when
// it is odd: size 5 gives 3 and 2, so each axis runs from -2 to 3. The vertices go clockwise from
// the right.
void CustomPrimitive::SetDiamond(int32_t size) {
    const int32_t up = static_cast<int32_t>((static_cast<int64_t>(size) + 1) / 2);
    const int32_t down = size / 2;
    SetVertex(0, {up, 0});
    SetVertex(1, {0, -down});
    SetVertex(2, {-down, 0});
    SetVertex(3, {0, up});
}

void CustomPrimitive::SetOctagon(int32_t size) {
    // The factor is the square root of 2 less 1, the ratio of a regular octagon's side to its
    // width across the flats. Size 1000 gives a side of 414, so the corners lie at 207 and 500.
    // Needs a record of 8 vertices.
    const int32_t a = RoundToInt32(size * 0.4142135623730951);
    const int32_t ha = static_cast<int32_t>((static_cast<int64_t>(a) + 1) / 2);
    const int32_t hs = static_cast<int32_t>((static_cast<int64_t>(size) + 1) / 2);
    SetVertex(0, {ha, hs});
    SetVertex(1, {hs, ha});
    SetVertex(2, {hs, -ha});
    SetVertex(3, {ha, -hs});
    SetVertex(4, {-ha, -hs});
    SetVertex(5, {-hs, -ha});
    SetVertex(6, {-hs, ha});
    SetVertex(7, {-ha, hs});
}

// The far sides are reached by subtracting the full width and height, so odd sizes stay exact: 5
// by 3 runs from -3 to 2 in x and from -2 to 1 in y. Needs 4 vertices.
void CustomPrimitive::SetRectangle(int32_t width, int32_t height) {
    const int32_t hx = width / 2;
    const int32_t hy = height / 2;
    SetVertex(0, {hx, hy});
    SetVertex(1, {hx, hy - height});
    SetVertex(2, {hx - width, hy - height});
    SetVertex(3, {hx - width, hy});
}

int PrimitiveSize(const CustomPrimitive& primitive) { return primitive.Size(); }

// Steps the cursor past the record it points at and returns that record's size. An unknown type
// returns 0 and leaves the cursor in place, so a loop must stop on 0. Nothing here checks the end
// of the list.
int NextPrimitive(const uint8_t*& cursor) {
    const int size = PrimitiveSizeOf(cursor[1], LoadUint16(cursor + 2));
    cursor += size;
    return size;
}

// ---- Owned records --------------------------------------------------------------

PrimitiveRecord::PrimitiveRecord(uint8_t type, uint8_t polarity, int vertexCount)
    : bytes_(static_cast<std::size_t>(
                 std::max(PrimitiveSizeOf(type, vertexCount), kPrimitiveHeadSize)),
             0) {
    // The buffer is never smaller than the head, so these writes fit even for an unknown type
    // whose size is 0.
    bytes_[0] = polarity;
    bytes_[1] = type;
    // The count field has 16 bits, so a polygon can hold at most 65535 vertices. Other types keep
    // it zero.
    if (IsPolygonPrimitive(type))
        StoreUint16(bytes_.data() + 2, static_cast<uint16_t>(vertexCount));
}

PrimitiveRecord MakeCircle(uint8_t polarity, int32_t diameter, const Point& centre) {
    PrimitiveRecord r(kCirclePrimitive, polarity);
    CustomPrimitive p = r.View();
    p.SetWord(0, diameter);
    p.SetPointAt(1, centre);
    return r;
}

namespace {

// A record of two sizes followed by its centre (rectangle, ring).
PrimitiveRecord MakeTwoSizes(uint8_t type, uint8_t polarity, int32_t first, int32_t second,
                             const Point& centre) {
    PrimitiveRecord r(type, polarity);
    CustomPrimitive p = r.View();
    p.SetWord(0, first);
    p.SetWord(1, second);
    p.SetPointAt(2, centre);
    return r;
}

}  // namespace

PrimitiveRecord MakeRectangle(uint8_t polarity, int32_t width, int32_t height,
                              const Point& centre) {
    return MakeTwoSizes(kRectanglePrimitive, polarity, width, height, centre);
}

PrimitiveRecord MakeLine(uint8_t type, uint8_t polarity, int32_t width, const Point& a,
                         const Point& b) {
    PrimitiveRecord r(type, polarity);
    CustomPrimitive p = r.View();
    p.SetWord(0, width);
    p.SetPointAt(1, a);
    p.SetPointAt(3, b);
    return r;
}

PrimitiveRecord MakeRing(uint8_t polarity, int32_t outer, int32_t inner, const Point& centre) {
    return MakeTwoSizes(kRingPrimitive, polarity, outer, inner, centre);
}

PrimitiveRecord MakePolygon(uint8_t polarity, const std::vector<Point>& vertices, uint8_t type) {
    PrimitiveRecord r(type, polarity, static_cast<int>(vertices.size()));
    CustomPrimitive p = r.View();
    for (std::size_t i = 0; i < vertices.size(); ++i) p.SetVertex(static_cast<int>(i), vertices[i]);
    return r;
}

PrimitiveRecord MakeArc(uint8_t polarity, int32_t width, const ArcRecord& arc, uint8_t type) {
    PrimitiveRecord r(type, polarity);
    CustomPrimitive p = r.View();
    // Word 0 is the width, which SetArc leaves alone because the arc's own fields begin at word 1.
    p.SetWord(0, width);
    p.SetArc(arc);
    return r;
}

// ---- Lists ------------------------------------------------------------------------

bool ForEachPrimitive(PrimitiveList list, const std::function<bool(CustomPrimitive)>& fn) {
    // A null list counts as an empty one. False means either that fn stopped the walk or that a
    // record did not fit; the two look the same to the caller.
    if (list.IsNull()) return true;
    const uint32_t count = list.Count();
    const uint32_t length = list.Length();
    uint8_t* p = list.Primitives();
    uint32_t used = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // The head must fit before Size reads the type and vertex count from it. The subtraction
        // cannot wrap, because used never exceeds length.
        if (length - used < static_cast<uint32_t>(kPrimitiveHeadSize)) return false;
        CustomPrimitive primitive(p);
        // The size is taken before fn runs, so the step to the next record does not depend on what
        // fn writes.
        const int size = primitive.Size();
        if (size <= 0 || static_cast<uint32_t>(size) > length - used) return false;
        if (!fn(primitive)) return false;
        p += size;
        used += static_cast<uint32_t>(size);
    }
    return true;
}

namespace {

// Widths and diameters may be zero but not negative, unlike coordinates.
bool IsSize(int32_t v) { return v >= 0 && v <= kCoordinateLimit; }
bool IsCoordinate(int32_t v) { return IsCoordinateInRange(v); }

bool AreWordsCoordinates(const CustomPrimitive& p, int first, int last) {
    for (int i = first; i <= last; ++i) {
        if (!IsCoordinate(p.Word(i))) return false;
    }
    return true;
}

bool IsValidPrimitiveFields(const CustomPrimitive& p) {
    switch (p.Type()) {
        case kCirclePrimitive:
            return IsSize(p.Word(0)) && AreWordsCoordinates(p, 1, 2);
        case kRectanglePrimitive:
            return IsSize(p.Word(0)) && IsSize(p.Word(1)) && AreWordsCoordinates(p, 2, 3);
        case kSquareLinePrimitive:
        case kRoundLinePrimitive:
            return IsSize(p.Word(0)) && AreWordsCoordinates(p, 1, 4);
        case kRingPrimitive:
            return IsSize(p.Word(0)) && IsSize(p.Word(1)) && AreWordsCoordinates(p, 2, 3);
        case kPolygonPrimitive:
        case kOutlinePolygonPrimitive:
            // Two words per vertex: 3 vertices, the fewest accepted, are words 0 to 5.
            return p.VertexCount() >= 3 && AreWordsCoordinates(p, 0, 2 * p.VertexCount() - 1);
        case kArcPrimitive:
        case kSquareArcPrimitive:
            return IsSize(p.Word(0)) && AreWordsCoordinates(p, 1, 6) && IsLengthInRange(p.Word(7));
        default:
            return false;
    }
}

}  // namespace

bool IsValidPrimitiveList(const uint8_t* header, std::size_t available) {
    if (header == nullptr || available < static_cast<std::size_t>(kPrimitiveListHeaderSize))
        return false;
    const uint32_t length = LoadUint32(header);
    const uint32_t count = LoadUint32(header + 4);
    const int8_t summary = static_cast<int8_t>(header[8]);
    if (summary < -1 || summary > 1) return false;
    // Compared by subtraction, since length plus the header size could wrap for a huge length;
    // available is already known to cover the header.
    if (length > available - kPrimitiveListHeaderSize) return false;
    // Every primitive takes at least 16 bytes, which bounds the walk.
    if (count > length / 16) return false;
    const uint8_t* p = header + kPrimitiveListHeaderSize;
    uint32_t used = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (length - used < static_cast<uint32_t>(kPrimitiveHeadSize)) return false;
        const int type = p[1];
        const int vertices = LoadUint16(p + 2);
        const int size = PrimitiveSizeOf(type, vertices);
        if (size <= 0 || static_cast<uint32_t>(size) > length - used) return false;
        // Checked strictly, because elsewhere any value but scratch would pass for paint.
        if (p[0] > 1) return false;
        // The view only reads; the cast does not write.
        if (!IsValidPrimitiveFields(CustomPrimitive(const_cast<uint8_t*>(p)))) return false;
        p += size;
        used += static_cast<uint32_t>(size);
    }
    // The records must fill the list exactly. A length of 40 with two circles uses 32 bytes and is
    // refused for the 8 left over.
    return used == length;
}

// 1 means no scratch, which includes an empty list; -1 means scratch only; 0 means both.
int8_t PolaritySummaryOf(uint32_t paintCount, uint32_t scratchCount) {
    if (scratchCount == 0) return 1;
    return paintCount == 0 ? -1 : 0;
}

PrimitiveListBuffer::PrimitiveListBuffer() { Clear(); }

void PrimitiveListBuffer::Clear() {
    bytes_.assign(kPrimitiveListHeaderSize, 0);
    paint_ = scratch_ = 0;
    // Matches what PolaritySummaryOf gives for two zero counts, so an empty list is already
    // consistent.
    View().SetSummary(1);
}

void PrimitiveListBuffer::AppendBytes(const uint8_t* p, int size) {
    // The insertion may move the vector's storage, so p must not point into this buffer, and
    // earlier views of it may no longer hold.
    bytes_.insert(bytes_.end(), p, p + size);
    if (p[0] != kScratchPolarity) {
        ++paint_;
    } else {
        ++scratch_;
    }
    // The view is taken after the insertion for the same reason. The header is rewritten on each
    // append: a first circle gives length 16 and count 1.
    PrimitiveList list = View();
    list.SetLength(static_cast<uint32_t>(bytes_.size() - kPrimitiveListHeaderSize));
    list.SetCount(paint_ + scratch_);
    list.SetSummary(PolaritySummaryOf(paint_, scratch_));
}

void PrimitiveListBuffer::Append(const PrimitiveRecord& record) {
    AppendBytes(record.Bytes(), record.Size());
}

void PrimitiveListBuffer::Append(CustomPrimitive primitive) {
    AppendBytes(primitive.Bytes(), primitive.Size());
}

// The list must not be a view of this same buffer, which grows during the walk. A malformed record
// ends the copying silently, keeping the records before it.
void PrimitiveListBuffer::AppendList(PrimitiveList list) {
    ForEachPrimitive(list, [&](CustomPrimitive p) {
        Append(p);
        return true;
    });
}

}  // namespace engine
