/*
 * Loads stroke fonts from files into the shared gVectorFont and hands out their glyphs, strokes
 * and advances. SelectVectorFont has ParseFontFile check the bytes and decode them into a local
 * font, which replaces the shared one once it has passed. Glyph entries hold offsets into the
 * retained file bytes and Stroke decodes from there on request, so table and bytes must stay
 * together.
 */
#include "formats/fonts/vector_font.h"

#include <cstdio>
#include <memory>

#include "engine/core/messages.h"
#include "formats/reader_abort.h"

namespace formats {

const char* const FontFileNames[kFontCount] = {
    "hroman.fnt", "hitalic.fnt", "hgothic.fnt", "dmpl.fnt",
    "view.fnt",   "hsymbol.fnt", "custom.fnt",  nullptr,
};

const char* const FontDisplayNames[kFontCount] = {
    "Roman (Hershey)", "Italic (Hershey)", "Gothic (Hershey)", "DMPL",
    "Uppercase",       "Symbol",           "Custom",           "4X7",
};

VectorFont gVectorFont;

namespace {

constexpr std::size_t kCompactHeader = 8;
constexpr std::size_t kNormalHeader = 10;
constexpr std::size_t kCompactEntry = 3;
constexpr std::size_t kNormalEntry = 4;
constexpr uint32_t kCompactStroke = 4;
constexpr uint32_t kNormalStroke = 8;
constexpr int32_t kCompactDesignHeight = 127;
constexpr int32_t kNormalDesignHeight = 32767;
// Offsets are 16-bit: nothing past this many bytes can be part of a font.
constexpr std::size_t kMaxFontBytes = 0x10000;

constexpr int32_t kDotCellWidth = 6;
constexpr int32_t kDotCellHeight = 9;
constexpr int32_t kDotDesignHeight = 7;

uint32_t U8(const std::vector<uint8_t>& b, std::size_t at) { return b[at]; }
uint32_t U16(const std::vector<uint8_t>& b, std::size_t at) {
    return b[at] | (uint32_t{b[at + 1]} << 8);
}
int32_t S8(const std::vector<uint8_t>& b, std::size_t at) { return static_cast<int8_t>(b[at]); }
int32_t S16(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<int16_t>(U16(b, at));
}

// A longer file is cut off at the limit without an error, as no 16-bit offset reaches further.
bool ReadFontBytes(std::FILE* file, std::vector<uint8_t>& out) {
    out.resize(kMaxFontBytes);
    const std::size_t n = std::fread(out.data(), 1, out.size(), file);
    out.resize(n);
    return std::ferror(file) == 0;
}

}  // namespace

const FontGlyph* VectorFont::Glyph(int c) const {
    if (c < 32 || c > 127) return nullptr;
    return &glyphs[static_cast<std::size_t>(c - 32)];
}

// Reads without a bounds check: the glyph must belong to this font and i be below its strokeCount,
// which ParseFontFile has checked against the size of bytes.
FontStroke VectorFont::Stroke(const FontGlyph& glyph, uint32_t i) const {
    FontStroke s;
    if (compact) {
        const std::size_t at = glyph.offset + std::size_t{i} * kCompactStroke;
        s = FontStroke{static_cast<int32_t>(U8(bytes, at)), S8(bytes, at + 1),
                       static_cast<int32_t>(U8(bytes, at + 2)), S8(bytes, at + 3)};
    } else {
        const std::size_t at = glyph.offset + std::size_t{i} * kNormalStroke;
        s = FontStroke{static_cast<int32_t>(U16(bytes, at)), S16(bytes, at + 2),
                       static_cast<int32_t>(U16(bytes, at + 4)), S16(bytes, at + 6)};
    }
    return s;
}

int32_t VectorFont::Advance(const FontGlyph& glyph) const {
    return glyph.advance != 0 ? glyph.advance : cellWidth;
}

bool ParseFontFile(std::vector<uint8_t> bytes, VectorFont& font) {
    if (bytes.size() < 6) return false;
    const uint32_t magic = U16(bytes, 0) | (U16(bytes, 2) << 16);
    if (magic != kFontFileMagic) return false;
    const bool compact = bytes[5] == '1';
    const std::size_t header = compact ? kCompactHeader : kNormalHeader;
    const std::size_t entry = compact ? kCompactEntry : kNormalEntry;
    const uint32_t strokeSize = compact ? kCompactStroke : kNormalStroke;
    // One entry more than there are glyphs, as the last closes glyph 95. Strokes can begin at byte
    // 299 (8 + 3 * 97) in a compact file, at 398 (10 + 4 * 97) in a normal one.
    const std::size_t strokesStart = header + entry * (kFontGlyphCount + 1);
    if (bytes.size() < strokesStart) return false;

    std::array<FontGlyph, kFontGlyphCount> glyphs{};
    uint32_t previous = U16(bytes, header);
    if (previous < strokesStart) return false;
    for (int n = 0; n < kFontGlyphCount; ++n) {
        const std::size_t at = header + entry * static_cast<std::size_t>(n);
        const uint32_t next = U16(bytes, at + entry);
        // A glyph's strokes run up to the next entry's offset: compact offsets 299 and 311 give 12
        // / 4 = 3 strokes, equal offsets a glyph without strokes.
        if (next < previous || (next - previous) % strokeSize != 0) return false;
        FontGlyph& g = glyphs[static_cast<std::size_t>(n)];
        g.offset = previous;
        g.strokeCount = (next - previous) / strokeSize;
        g.advance = static_cast<int32_t>(compact ? U8(bytes, at + 2) : U16(bytes, at + 2));
        previous = next;
    }
    // The offsets do not decrease, so the last one bounds them all. font is written only below
    // this test and stays untouched on failure.
    if (previous > bytes.size()) return false;

    font.compact = compact;
    font.dots = false;
    font.cellWidth = static_cast<int32_t>(compact ? U8(bytes, 6) : U16(bytes, 6));
    font.cellHeight = static_cast<int32_t>(compact ? U8(bytes, 7) : U16(bytes, 8));
    font.designHeight = compact ? kCompactDesignHeight : kNormalDesignHeight;
    font.glyphs = glyphs;
    font.bytes = std::move(bytes);
    return true;
}

bool SelectVectorFont(int index) {
    if (index < 0 || index >= kFontCount) return false;
    if (gVectorFont.index == index) return true;
    // The old font goes before the new one is tried, so a failure leaves kNoFont and the next call
    // for this index tries the file again.
    ResetVectorFontState();
    if (index == kDotFontIndex) {
        gVectorFont.index = index;
        gVectorFont.dots = true;
        gVectorFont.cellWidth = kDotCellWidth;
        gVectorFont.cellHeight = kDotCellHeight;
        gVectorFont.designHeight = kDotDesignHeight;
        return true;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
        OpenFileOnPath(FontFileNames[index], nullptr), std::fclose);
    if (!file) return false;
    std::vector<uint8_t> bytes;
    VectorFont font;
    if (!ReadFontBytes(file.get(), bytes) || !ParseFontFile(std::move(bytes), font)) {
        engine::ReportError(kImproperFontError);
        return false;
    }
    // ParseFontFile does not set the index; without it the early return above would not recognise
    // the loaded font.
    font.index = index;
    gVectorFont = std::move(font);
    return true;
}

void ResetVectorFontState() { gVectorFont = VectorFont{}; }

}  // namespace formats
