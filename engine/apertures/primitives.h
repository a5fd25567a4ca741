// Custom-aperture primitives and primitive lists.
//
// Each primitive is a little-endian record whose length depends on its type:
// a 4-byte head (polarity 1 paint or 0 scratch, type, 16-bit vertex count
// used by polygons) and then int32 fields:
//
//   type   bytes      fields after the head
//   1      16         circle: diameter, centre x, y
//   2      20         rectangle: width, height, centre x, y
//   3, 4   24         line with square (3) or round (4) ends: width, x1, y1, x2, y2
//   5      20         ring: outer and inner diameter, centre x, y
//   6, 7   8 x n + 4  polygon: n vertices (x, y)
//   8, 9   40         arc: width, then the arc record
//
// A primitive list is a 12-byte header (byte length of the primitives, count,
// polarity summary: 1 paint only, 0 mixed, -1 scratch only) followed by the
// primitives back to back. Lists are walked by their count; a list that comes
// from outside (a file) is checked once with IsValidPrimitiveList before use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/geometry/arc.h"
#include "engine/geometry/point.h"

namespace engine {

enum PrimitiveType : uint8_t {
    kCirclePrimitive = 1,
    kRectanglePrimitive = 2,
    kSquareLinePrimitive = 3,
    kRoundLinePrimitive = 4,
    kRingPrimitive = 5,
    kPolygonPrimitive = 6,
    kOutlinePolygonPrimitive = 7,
    kArcPrimitive = 8,
    kSquareArcPrimitive = 9,
};

enum PrimitivePolarity : uint8_t { kScratchPolarity = 0, kPaintPolarity = 1 };

inline bool IsPolygonPrimitive(int type) { return type == 6 || type == 7; }
inline bool IsArcPrimitive(int type) { return type == 8 || type == 9; }
inline bool IsLinePrimitive(int type) { return type == 3 || type == 4; }

inline constexpr int kPrimitiveHeadSize = 4;
inline constexpr int kPrimitiveListHeaderSize = 12;
// The largest vertex count a 16-bit count can hold.
inline constexpr int kMaxPolygonVertices = 0xFFFF;

// Little-endian access to the bytes of records.
int32_t LoadInt32(const uint8_t* p);
void StoreInt32(uint8_t* p, int32_t v);
uint32_t LoadUint32(const uint8_t* p);
void StoreUint32(uint8_t* p, uint32_t v);
uint16_t LoadUint16(const uint8_t* p);
void StoreUint16(uint8_t* p, uint16_t v);

// The size of a primitive of the type; 0 for a type outside 1..9.
int PrimitiveSizeOf(int type, int vertexCount);

// A view of one primitive record (it owns nothing).
class CustomPrimitive {
  public:
    CustomPrimitive() = default;
    explicit CustomPrimitive(uint8_t* bytes) : p_(bytes) {}

    uint8_t* Bytes() const { return p_; }
    bool IsNull() const { return p_ == nullptr; }

    uint8_t Polarity() const { return p_[0]; }
    void SetPolarity(uint8_t polarity) { p_[0] = polarity; }
    bool IsPaint() const { return p_[0] != kScratchPolarity; }
    uint8_t Type() const { return p_[1]; }
    int VertexCount() const { return LoadUint16(p_ + 2); }

    // The i-th 32-bit word after the head.
    int32_t Word(int i) const { return LoadInt32(p_ + kPrimitiveHeadSize + 4 * i); }
    void SetWord(int i, int32_t v) { StoreInt32(p_ + kPrimitiveHeadSize + 4 * i, v); }

    // The point held in words i and i + 1.
    Point PointAt(int i) const { return {Word(i), Word(i + 1)}; }
    void SetPointAt(int i, const Point& p) {
        SetWord(i, p.x);
        SetWord(i + 1, p.y);
    }

    // Polygon vertices.
    Point Vertex(int i) const { return PointAt(2 * i); }
    void SetVertex(int i, const Point& p) { SetPointAt(2 * i, p); }

    // The arc of an arc primitive (after the width word).
    ArcRecord Arc() const;
    void SetArc(const ArcRecord& arc);

    // PrimitiveSize of the record.
    int Size() const { return PrimitiveSizeOf(Type(), VertexCount()); }

    // fn on each vertex of a polygon; the result of the last call (true for none).
    bool ForEachVertex(const std::function<bool(Point&)>& fn);
    // Every vertex moved by delta.
    void OffsetVertices(const Point& delta);
    // The point transform on every vertex.
    void TransformVertices(const std::function<void(Point&)>& transform);

    // The vertices of the diamond, the octagon and the w x h rectangle polygon
    // of a standard shape (the record must have room for 4, 8 and 4 vertices).
    void SetDiamond(int32_t size);
    void SetOctagon(int32_t size);
    void SetRectangle(int32_t width, int32_t height);

  private:
    uint8_t* p_ = nullptr;
};

int PrimitiveSize(const CustomPrimitive& primitive);
// The size of the primitive at the cursor; the cursor moves past it.
int NextPrimitive(const uint8_t*& cursor);

// An owned primitive record, for building lists (at least the 4-byte head,
// whatever the type).
class PrimitiveRecord {
  public:
    PrimitiveRecord(uint8_t type, uint8_t polarity, int vertexCount = 0);
    CustomPrimitive View() { return CustomPrimitive(bytes_.data()); }
    const uint8_t* Bytes() const { return bytes_.data(); }
    int Size() const { return static_cast<int>(bytes_.size()); }

  private:
    std::vector<uint8_t> bytes_;
};

PrimitiveRecord MakeCircle(uint8_t polarity, int32_t diameter, const Point& centre);
PrimitiveRecord MakeRectangle(uint8_t polarity, int32_t width, int32_t height, const Point& centre);
// type 3 (square ends) or 4 (round ends).
PrimitiveRecord MakeLine(uint8_t type, uint8_t polarity, int32_t width, const Point& a,
                         const Point& b);
PrimitiveRecord MakeRing(uint8_t polarity, int32_t outer, int32_t inner, const Point& centre);
PrimitiveRecord MakePolygon(uint8_t polarity, const std::vector<Point>& vertices,
                            uint8_t type = kPolygonPrimitive);
PrimitiveRecord MakeArc(uint8_t polarity, int32_t width, const ArcRecord& arc,
                        uint8_t type = kArcPrimitive);

// A view of a primitive list header and its primitives.
class PrimitiveList {
  public:
    PrimitiveList() = default;
    explicit PrimitiveList(uint8_t* header) : p_(header) {}

    bool IsNull() const { return p_ == nullptr; }
    uint8_t* Header() const { return p_; }
    uint32_t Length() const { return LoadUint32(p_); }
    uint32_t Count() const { return LoadUint32(p_ + 4); }
    int8_t Summary() const { return static_cast<int8_t>(p_[8]); }
    void SetLength(uint32_t v) { StoreUint32(p_, v); }
    void SetCount(uint32_t v) { StoreUint32(p_ + 4, v); }
    void SetSummary(int8_t v) { p_[8] = static_cast<uint8_t>(v); }
    uint8_t* Primitives() const { return p_ + kPrimitiveListHeaderSize; }
    // The header and the primitives.
    uint32_t TotalSize() const { return kPrimitiveListHeaderSize + Length(); }

  private:
    uint8_t* p_ = nullptr;
};

// fn on each primitive in order (by the count, never past the length); false
// as soon as fn fails. An empty or null list succeeds.
bool ForEachPrimitive(PrimitiveList list, const std::function<bool(CustomPrimitive)>& fn);

// A list that comes from outside: types 1..9, every primitive within the
// length, the count consistent with the length, polarity 0 or 1, polygons
// with at least 3 vertices, coordinates and sizes within the coordinate range
// (arcs with a radius of 1 or more). available is the number of bytes from
// the header to the end of the data.
bool IsValidPrimitiveList(const uint8_t* header, std::size_t available);

// The polarity summary of a list: 1 paint only, -1 scratch only, 0 mixed (and
// 1 for an empty list).
int8_t PolaritySummaryOf(uint32_t paintCount, uint32_t scratchCount);

// A growable list with its own storage: the static lists of the standard
// shapes and the target figures.
class PrimitiveListBuffer {
  public:
    PrimitiveListBuffer();
    void Clear();
    void Append(const PrimitiveRecord& record);
    void Append(CustomPrimitive primitive);
    // Appends the primitives of another list.
    void AppendList(PrimitiveList list);
    PrimitiveList View() { return PrimitiveList(bytes_.data()); }
    uint32_t PaintCount() const { return paint_; }
    uint32_t ScratchCount() const { return scratch_; }

  private:
    void AppendBytes(const uint8_t* p, int size);
    std::vector<uint8_t> bytes_;
    uint32_t paint_ = 0;
    uint32_t scratch_ = 0;
};

}  // namespace engine
