// Font files for the font tests: a builder of small fonts in both layouts, a
// reader of font files written independently of the program's, and a folder
// that stands in for the program's data folder.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/geometry/segment.h"
#include "formats/fonts/text_render.h"
#include "formats/fonts/vector_font.h"
#include "platform/core/data_folder.h"
#include "tests/formats/load_fixture.h"

namespace fonttest {

using namespace loadtest;

struct GlyphData {
    int advance = 0;
    std::vector<FontStroke> strokes;
};

struct FontData {
    bool compact = false;
    int cellWidth = 0;
    int cellHeight = 0;
    std::array<GlyphData, 96> glyphs{};
};

inline void Put8(std::string& b, int v) { b.push_back(static_cast<char>(v & 0xFF)); }
inline void Put16(std::string& b, int v) {
    Put8(b, v);
    Put8(b, v >> 8);
}

// The bytes of a font file of the layout.
inline std::string BuildFont(const FontData& font) {
    std::string b;
    Put16(b, 0x5341);
    Put16(b, 0x2976);
    Put8(b, 0);
    Put8(b, font.compact ? '1' : '0');
    const int header = font.compact ? 8 : 10;
    const int entry = font.compact ? 3 : 4;
    const int stroke = font.compact ? 4 : 8;
    if (font.compact) {
        Put8(b, font.cellWidth);
        Put8(b, font.cellHeight);
    } else {
        Put16(b, font.cellWidth);
        Put16(b, font.cellHeight);
    }
    int offset = header + entry * 97;
    std::string strokes;
    for (int n = 0; n <= 96; ++n) {
        Put16(b, offset);
        const int advance = n < 96 ? font.glyphs[static_cast<std::size_t>(n)].advance : 0;
        if (font.compact) {
            Put8(b, advance);
        } else {
            Put16(b, advance);
        }
        if (n == 96) break;
        for (const FontStroke& s : font.glyphs[static_cast<std::size_t>(n)].strokes) {
            for (int v : {s.x1, s.y1, s.x2, s.y2}) {
                if (font.compact) {
                    Put8(strokes, v);
                } else {
                    Put16(strokes, v);
                }
            }
            offset += stroke;
        }
    }
    return b + strokes;
}

// A font file read back: what a glyph holds.
inline bool ReadFontData(const std::string& bytes, FontData& out) {
    auto u8 = [&](std::size_t at) {
        return static_cast<int>(static_cast<unsigned char>(bytes.at(at)));
    };
    auto u16 = [&](std::size_t at) { return u8(at) | (u8(at + 1) << 8); };
    auto s8 = [&](std::size_t at) { return static_cast<int>(static_cast<int8_t>(u8(at))); };
    auto s16 = [&](std::size_t at) { return static_cast<int>(static_cast<int16_t>(u16(at))); };
    if (bytes.size() < 8) return false;
    out.compact = bytes[5] == '1';
    const std::size_t header = out.compact ? 8 : 10;
    const std::size_t entry = out.compact ? 3 : 4;
    const std::size_t stroke = out.compact ? 4 : 8;
    out.cellWidth = out.compact ? u8(6) : u16(6);
    out.cellHeight = out.compact ? u8(7) : u16(8);
    for (std::size_t n = 0; n < 96; ++n) {
        const std::size_t at = header + entry * n;
        const std::size_t begin = static_cast<std::size_t>(u16(at));
        const std::size_t end = static_cast<std::size_t>(u16(at + entry));
        GlyphData& g = out.glyphs[n];
        g.advance = out.compact ? u8(at + 2) : u16(at + 2);
        g.strokes.clear();
        for (std::size_t p = begin; p + stroke <= end; p += stroke) {
            if (out.compact) {
                g.strokes.push_back(FontStroke{u8(p), s8(p + 1), u8(p + 2), s8(p + 3)});
            } else {
                g.strokes.push_back(FontStroke{u16(p), s16(p + 2), u16(p + 4), s16(p + 6)});
            }
        }
    }
    return true;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A compact font: cell 10 x 20; 'A' one stroke up from the origin with
// advance 10, 'B' two strokes with advance 0 (the cell width), 'C' a stroke
// below the baseline, space advance 5.
inline FontData SmallFont() {
    FontData f;
    f.compact = true;
    f.cellWidth = 10;
    f.cellHeight = 20;
    f.glyphs[' ' - 32].advance = 5;
    f.glyphs['A' - 32] = GlyphData{10, {FontStroke{0, 0, 0, 10}}};
    f.glyphs['B' - 32] = GlyphData{0, {FontStroke{0, 0, 8, 0}, FontStroke{8, 0, 8, 8}}};
    f.glyphs['C' - 32] = GlyphData{6, {FontStroke{1, -5, 5, 100}}};
    return f;
}

// The shipped fonts of the build tree.
inline std::string ShippedFontPath(int index) {
    return platform::ProgramDataFolder() + "/" + FontFileNames[index];
}

class FontTest : public LoadTest {
  protected:
    void TearDown() override {
        platform::ResetDataFolderState();
        LoadTest::TearDown();
    }

    // The font files below a temporary folder that stands for the data folder.
    void UseFixtureFolder() { platform::OverrideProgramDataFolder(fonts.Path()); }
    void WriteFont(int index, const std::string& bytes) {
        fonts.Write(FontFileNames[index], bytes);
    }

    static int DCodeOfSlot(int slot) {
        return gApertureSlots[static_cast<std::size_t>(slot)].dcode;
    }

    // Renders the record, recording the strokes.
    static std::vector<Segment> Render(TextRecord record, bool* ok = nullptr) {
        std::vector<Segment> out;
        const bool result = RenderTextRecordWith(&record, [&out](const Segment& s) {
            out.push_back(s);
            return true;
        });
        if (ok != nullptr) *ok = result;
        return out;
    }

    testsupport::TempFolder fonts;
};

}  // namespace fonttest
