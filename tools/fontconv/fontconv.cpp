// fontconv: turns a Hershey font in the "jhf" text form into a vector font
// file (.fnt) of the program.
//
//     fontconv [--compact] [--uppercase] INPUT.jhf OUTPUT.fnt
//
// A jhf record is one glyph: a five-digit glyph number, a three-digit count of
// coordinate pairs, then the pairs as two characters each, 'R' being 0. The
// first pair holds the left and right bearings; " R" lifts the pen. Records
// may run over several lines. The 96 records of a font are the characters 32
// to 127 in order. Hershey y grows downward with the baseline at 9.
//
// The .fnt layout (little-endian): magic 0x29765341, one unused byte, the
// variant byte ('1' compact), the cell width and height, 97 glyph entries
// (offset of the glyph's strokes and its advance width; entry n + 1 ends the
// strokes of glyph n), then the strokes. Compact fonts hold 8-bit values
// (design height 127), normal fonts 16-bit ones (design height 32767). Each
// font is scaled by one whole factor chosen so that its tallest glyph above
// the baseline reaches the design height; x starts at the left bearing
// (shifted right as far as any glyph reaches left of its bearing).
// --uppercase gives the lower-case letters the glyphs of the capitals.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kMagic = 0x29765341;
constexpr int kGlyphs = 96;
constexpr int kBaseline = 9;         // Hershey y of the baseline
constexpr int kStandardAscent = 25;  // tallest glyphs of the text faces above it
constexpr int kLineUnits = 32;       // Hershey line spacing

struct Point {
    int x = 0;
    int y = 0;
};

struct Glyph {
    int left = 0;
    int right = 0;
    std::vector<std::vector<Point>> strokes;  // polylines, Hershey units
};

struct Layout {
    bool compact = false;
    int designHeight() const { return compact ? 127 : 32767; }
    int maxX() const { return compact ? 255 : 65535; }
    int minY() const { return compact ? -128 : -32768; }
    int headerSize() const { return compact ? 8 + 3 * (kGlyphs + 1) : 10 + 4 * (kGlyphs + 1); }
    int strokeSize() const { return compact ? 4 : 8; }
};

bool Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fontconv: %s%s\n", what, detail.c_str());
    return false;
}

int Coordinate(char c) { return static_cast<int>(static_cast<unsigned char>(c)) - 'R'; }

// The records of the file, continuation lines joined.
bool ReadRecords(const std::string& path, std::vector<std::string>& records) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail("cannot read ", path);
    std::string line;
    std::string current;
    std::size_t wanted = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!current.empty() && current.size() < wanted) {
            current += line;
        } else {
            if (!current.empty()) records.push_back(current);
            current.clear();
            if (line.find_first_not_of(' ') == std::string::npos) continue;
            if (line.size() < 10) return Fail("short record: ", line);
            int pairs = 0;
            if (std::sscanf(line.substr(5, 3).c_str(), "%3d", &pairs) != 1 || pairs < 1) {
                return Fail("bad pair count: ", line);
            }
            wanted = 8 + 2 * static_cast<std::size_t>(pairs);
            current = line;
        }
    }
    if (!current.empty()) records.push_back(current);
    return true;
}

bool ParseGlyph(const std::string& record, Glyph& glyph) {
    if (record.size() < 10 || (record.size() - 8) % 2 != 0) return Fail("bad record: ", record);
    glyph.left = Coordinate(record[8]);
    glyph.right = Coordinate(record[9]);
    std::vector<Point> run;
    for (std::size_t i = 10; i + 1 < record.size(); i += 2) {
        if (record[i] == ' ' && record[i + 1] == 'R') {
            if (run.size() >= 2) glyph.strokes.push_back(run);
            run.clear();
            continue;
        }
        run.push_back(Point{Coordinate(record[i]), Coordinate(record[i + 1])});
    }
    if (run.size() >= 2) glyph.strokes.push_back(run);
    return true;
}

void Put8(std::vector<uint8_t>& out, int v) { out.push_back(static_cast<uint8_t>(v & 0xFF)); }
void Put16(std::vector<uint8_t>& out, int v) {
    Put8(out, v);
    Put8(out, v >> 8);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, static_cast<int>(v & 0xFFFF));
    Put16(out, static_cast<int>(v >> 16));
}
void PutValue(std::vector<uint8_t>& out, const Layout& layout, int v) {
    if (layout.compact) {
        Put8(out, v);
    } else {
        Put16(out, v);
    }
}

bool Convert(const std::vector<Glyph>& glyphs, const Layout& layout, std::vector<uint8_t>& out) {
    // The shift that keeps every x at or right of 0, and the extents.
    int shift = 0;
    int ascent = kStandardAscent;
    int descent = 0;
    int widest = 0;
    for (const Glyph& g : glyphs) {
        widest = std::max(widest, g.right - g.left);
        for (const auto& run : g.strokes) {
            for (const Point& p : run) {
                shift = std::max(shift, g.left - p.x);
                ascent = std::max(ascent, kBaseline - p.y);
                descent = std::min(descent, kBaseline - p.y);
            }
        }
    }
    for (const Glyph& g : glyphs) {
        for (const auto& run : g.strokes) {
            for (const Point& p : run) widest = std::max(widest, p.x - g.left + shift);
        }
    }
    int scale = layout.designHeight() / ascent;
    if (descent < 0) scale = std::min(scale, layout.minY() / descent);
    scale = std::min(scale, layout.maxX() / std::max(1, std::max(widest, kLineUnits)));
    if (scale < 1) return Fail("glyphs too large for the layout", "");

    const int cellHeight = kLineUnits * scale;
    const Glyph& m = glyphs['M' - 32];
    const int cellWidth = (m.right - m.left) * scale;

    Put32(out, kMagic);
    Put8(out, 0);
    Put8(out, layout.compact ? '1' : '0');
    PutValue(out, layout, cellWidth);
    PutValue(out, layout, cellHeight);

    std::vector<uint8_t> strokes;
    std::vector<int> offsets;
    for (const Glyph& g : glyphs) {
        offsets.push_back(layout.headerSize() + static_cast<int>(strokes.size()));
        for (const auto& run : g.strokes) {
            for (std::size_t i = 1; i < run.size(); ++i) {
                const int x1 = (run[i - 1].x - g.left + shift) * scale;
                const int y1 = (kBaseline - run[i - 1].y) * scale;
                const int x2 = (run[i].x - g.left + shift) * scale;
                const int y2 = (kBaseline - run[i].y) * scale;
                if (x1 == x2 && y1 == y2) continue;
                PutValue(strokes, layout, x1);
                PutValue(strokes, layout, y1);
                PutValue(strokes, layout, x2);
                PutValue(strokes, layout, y2);
            }
        }
    }
    offsets.push_back(layout.headerSize() + static_cast<int>(strokes.size()));
    if (offsets.back() > 0xFFFF) return Fail("font too large for 16-bit offsets", "");
    for (int n = 0; n <= kGlyphs; ++n) {
        Put16(out, offsets[static_cast<std::size_t>(n)]);
        const int advance = n < kGlyphs ? (glyphs[static_cast<std::size_t>(n)].right -
                                           glyphs[static_cast<std::size_t>(n)].left) *
                                              scale
                                        : 0;
        if (layout.compact) {
            Put8(out, advance);
        } else {
            Put16(out, advance);
        }
    }
    out.insert(out.end(), strokes.begin(), strokes.end());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Layout layout;
    bool uppercase = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--compact") == 0) {
            layout.compact = true;
        } else if (std::strcmp(argv[i], "--uppercase") == 0) {
            uppercase = true;
        } else {
            files.emplace_back(argv[i]);
        }
    }
    if (files.size() != 2) {
        std::fprintf(stderr, "usage: fontconv [--compact] [--uppercase] INPUT.jhf OUTPUT.fnt\n");
        return 2;
    }
    std::vector<std::string> records;
    if (!ReadRecords(files[0], records)) return 1;
    if (records.size() < kGlyphs) {
        Fail("fewer than 96 glyphs in ", files[0]);
        return 1;
    }
    std::vector<Glyph> glyphs(kGlyphs);
    for (int n = 0; n < kGlyphs; ++n) {
        if (!ParseGlyph(records[static_cast<std::size_t>(n)], glyphs[static_cast<std::size_t>(n)]))
            return 1;
    }
    if (uppercase) {
        for (int c = 'a'; c <= 'z'; ++c)
            glyphs[static_cast<std::size_t>(c - 32)] =
                glyphs[static_cast<std::size_t>(c - 'a' + 'A' - 32)];
    }
    std::vector<uint8_t> out;
    if (!Convert(glyphs, layout, out)) return 1;
    const std::string temp = files[1] + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(out.data()),
                   static_cast<std::streamsize>(out.size()));
        if (!file) {
            Fail("cannot write ", temp);
            return 1;
        }
    }
    if (std::rename(temp.c_str(), files[1].c_str()) != 0) {
        Fail("cannot rename to ", files[1]);
        return 1;
    }
    return 0;
}
