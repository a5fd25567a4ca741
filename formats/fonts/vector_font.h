// Vector fonts: stroke fonts read from font files ("fnt") in the program's
// data folder, and the built-in 4x7 dot font.
//
// A font file (little-endian):
//   0  uint32  magic 0x29765341
//   4  uint8   not used
//   5  uint8   variant: '1' compact, anything else normal
//   compact: 6 uint8 cell width, 7 uint8 cell height, 8: 97 entries of
//            {uint16 stroke offset, uint8 advance}; strokes {uint8 x1, int8 y1,
//            uint8 x2, int8 y2}; design height 127
//   normal:  6 uint16 cell width, 8 uint16 cell height, 10: 97 entries of
//            {uint16 stroke offset, uint16 advance}; strokes {uint16 x1,
//            int16 y1, uint16 x2, int16 y2}; design height 32767
// Glyph n draws character n + 32 (32 to 127); entry n + 1 ends its strokes.
// x grows to the right and y upward from the character's origin on the
// baseline. An advance of 0 means the cell width.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace formats {

inline constexpr int kFontCount = 8;
inline constexpr int kDotFontIndex = 7;
inline constexpr int kNoFont = -1;
inline constexpr uint32_t kFontFileMagic = 0x29765341;
inline constexpr int kFontGlyphCount = 96;  // characters 32..127
inline constexpr int kImproperFontError = 12;

// By font index: the file (null for the dot font) and the name shown.
extern const char* const FontFileNames[kFontCount];
extern const char* const FontDisplayNames[kFontCount];

struct FontStroke {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    bool operator==(const FontStroke&) const = default;
};

struct FontGlyph {
    uint32_t offset = 0;  // of the first stroke in the file
    uint32_t strokeCount = 0;
    int32_t advance = 0;  // as stored (0: the cell width)
};

// The loaded font: its index, layout, cell, glyph table and file bytes.
struct VectorFont {
    int index = kNoFont;
    bool compact = false;
    bool dots = false;  // the built-in dot font: no file, no strokes
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    int32_t designHeight = 0;
    std::array<FontGlyph, kFontGlyphCount> glyphs{};
    std::vector<uint8_t> bytes;

    // The glyph of a drawable character (32..127), else null.
    const FontGlyph* Glyph(int c) const;
    // Stroke i of the glyph (i below its stroke count).
    FontStroke Stroke(const FontGlyph& glyph, uint32_t i) const;
    // The advance of the glyph, the cell width when it stores 0.
    int32_t Advance(const FontGlyph& glyph) const;
};

extern VectorFont gVectorFont;

// Makes the font of the index the loaded one: true at once when it already
// is; index 7 needs no file. A missing file shows "Can't find file '%s'"; a
// file that is not a font of this layout (magic, size, glyph offsets and
// stroke counts) reports error 12 "Improper font file". False, with no font
// loaded, when it fails.
bool SelectVectorFont(int index);

// Reads font file bytes into font (index left alone); false when they do
// not hold a font of the layout: a wrong magic, a header or glyph table the
// bytes do not hold, offsets that go backwards, run past the end, or do not
// divide into whole strokes.
bool ParseFontFile(std::vector<uint8_t> bytes, VectorFont& font);

// No font loaded.
void ResetVectorFontState();

}  // namespace formats
