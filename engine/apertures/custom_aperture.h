// A custom shape (type 14) owns a block: a header followed by its primitive
// list, 56 + length bytes in all, little-endian, stored in files as is.
//
//   0   uint32 creator code (kCreator...: 1002 screen elements, 1004 macro or
//       aperture file, 1005 standard shape converted, 2000 unknown)
//   4   uint8 source kind (CustomSourceKind)
//   5   3 bytes, the first 0
//   8   int32 larger of size X and Y, as of the last UpdateCustomSizes
//   12  name, up to 30 chars, NUL at 42; "<Undefined>" if unnamed
//   43  1 byte
//   44  primitive list header (length, count, polarity summary)
//   56  length bytes of primitives
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/apertures/aperture_shape.h"
#include "engine/apertures/primitives.h"
#include "engine/geometry/segment.h"

namespace engine {

inline constexpr int kCustomHeaderSize = 56;
inline constexpr int kCustomNameLength = 30;
inline constexpr int kCustomListOffset = 44;

enum CustomCreatorCode : uint32_t {
    kCreatorScreen = 1002,
    kCreatorMacro = 1004,
    kCreatorConverted = 1005,
    kCreatorNone = 2000,
};

enum CustomSourceKind : uint8_t {
    kSourceMempak = 0,
    kSourceMda = 1,
    kSourceGerberX = 2,
    kSourceSubfigure = 3,
};

// A view of a custom-aperture block (it owns nothing).
class CustomAperture {
  public:
    CustomAperture() = default;
    explicit CustomAperture(uint8_t* bytes) : p_(bytes) {}

    bool IsNull() const { return p_ == nullptr; }
    uint8_t* Bytes() const { return p_; }

    uint32_t CreatorCode() const { return LoadUint32(p_); }
    void SetCreatorCode(uint32_t code) { StoreUint32(p_, code); }
    uint8_t SourceKind() const { return p_[4]; }
    void SetSourceKind(uint8_t kind) { p_[4] = kind; }
    int32_t Size() const { return LoadInt32(p_ + 8); }
    void SetSize(int32_t size) { StoreInt32(p_ + 8, size); }
    // The name (at most 30 characters).
    std::string Name() const;
    // Copies up to 30 characters of name ("<Undefined>" when null) and ends it.
    void SetName(const char* name);
    PrimitiveList List() const { return PrimitiveList(p_ + kCustomListOffset); }
    // 56 + length: what copies allocate and files store.
    uint32_t TotalSize() const { return kCustomHeaderSize + List().Length(); }

    // Source kind 2, byte 5 zero, the creator code (2000 when below 1), the
    // size when it is not negative, the name. Returns this.
    CustomAperture& InitHeader(int creatorCode, int size, const char* name);

  private:
    uint8_t* p_ = nullptr;
};

// The block a custom shape owns.
class CustomBlock {
  public:
    // A copy of the block's 56 + length bytes.
    explicit CustomBlock(CustomAperture source);
    CustomAperture View() { return CustomAperture(bytes_.data()); }
    std::size_t ByteSize() const { return bytes_.size(); }

  private:
    std::vector<uint8_t> bytes_;
};

// The view of a shape's custom block (null when it has none).
CustomAperture CustomOf(const ApertureShape& shape);

// When both shapes have custom blocks: to's header takes from's name and
// source kind (which ApertureShape::Equals does not compare).
void CopyCustomHeaderLabels(const ApertureShape& from, ApertureShape* to);

// Null block: false. Otherwise the shape's data is released, the type becomes
// 14 with a copy of the block, and the sizes are computed (UpdateCustomSizes).
bool SetCustomShape(ApertureShape* shape, CustomAperture block);
// Type 14 and UpdateCustomSizes; a shape without extent reports error 25
// "%s: shape is empty" with the D code as its text, and false.
bool FinishCustomShape(int dcode, ApertureShape* shape);
// Recomputes the shape's sizes from its ShapePrimitiveExtents box:
// each axis twice the box's farthest reach from the centre, and the header's
// size the larger of the two. False when there is no box.
bool UpdateCustomSizes(ApertureShape* shape);
// The box of what the shape's primitives paint (the paint primitives first;
// all of them when that leaves the box empty or allPolarities is set). True
// when a non-empty box results.
bool ShapePrimitiveExtents(const ApertureShape* shape, Segment* box, bool allPolarities);
// The box of one primitive (empty for a polygon without vertices).
Segment PrimitiveBox(CustomPrimitive primitive);

// Every primitive scaled about the centre by factor (0 and 1 change nothing),
// then UpdateCustomSizes. False when an arc cannot be refitted.
bool ScaleCustomShape(ApertureShape* shape, double factor);
// ScaleCustomShape by the header size over max(|X|, |Y|) (nothing when that is 0).
bool FitCustomToSize(ApertureShape* shape);
// The rotation and mirror of the current element transform on every primitive
// (a mirror also reverses polygon vertex order and arc sense); then
// UpdateCustomSizes.
bool TransformCustomShape(ApertureShape* shape);
bool TransformPrimitive(CustomPrimitive primitive);

// A standard shape becomes a custom aperture of creator code 1005 named after
// its type; a shape with no primitives becomes the placeholder figure; a custom
// one is left as it is.
bool ConvertShapeToCustom(ApertureShape* shape);
// The shape becomes a custom aperture whose creator code is the old size Y,
// named name ("<Undefined>" when null), with the placeholder figure (a square
// with the letter M scratched in) scaled to size X.
bool ConvertLegacyCustom(ApertureShape* shape, const char* name);

// A custom block read from a file: size bytes, checked (header, length, and
// every primitive) before the shape takes a copy. A block that does not check
// out reports error 71 "D%d: invalid shape" and the shape becomes undefined.
bool SetCustomBlockFromBytes(ApertureShape* shape, const uint8_t* bytes, std::size_t size,
                             int dcode);
bool IsValidCustomBlock(const uint8_t* bytes, std::size_t size);

}  // namespace engine
