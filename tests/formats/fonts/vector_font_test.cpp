// Vector font files: the shipped fonts, their selection, and the checks that
// refuse a file that is not a font of the layout.
#include <cstdio>
#include <filesystem>
#include <functional>

#include "tests/formats/fonts/font_fixture.h"

namespace fonttest {
namespace {

using testsupport::TextKind;

// Each test selects a font by number, then checks the return value, the loaded font in the global
// gVectorFont and the error box the shell recorded. Tests of the shipped fonts read the real data
// folder, while the others call UseFixtureFolder first, so that a file exists there only once
// WriteFont has put it there. The refused files are a stub, nothing at all, or the valid bytes of
// SmallFont with a small edit, which ties the refusal to that edit. FontTest resets the data
// folder state after each test.
TEST_F(FontTest, EveryShippedFontLoadsWithItsLayout) {
    // Compact fonts: DMPL, Uppercase and Custom.
    const bool compact[7] = {false, false, false, true, true, false, true};
    // The dot font is left out because it has no file; the table above needs an entry for each
    // index below kDotFontIndex.
    for (int index = 0; index < kDotFontIndex; ++index) {
        SCOPED_TRACE(FontFileNames[index]);
        ASSERT_TRUE(SelectVectorFont(index)) << shell->Transcript();
        EXPECT_EQ(gVectorFont.index, index);
        EXPECT_EQ(gVectorFont.compact, compact[index]);
        // The design height is the largest y the layout can store: 127 in a signed byte, 32767 in
        // a signed 16-bit value.
        EXPECT_EQ(gVectorFont.designHeight, compact[index] ? 127 : 32767);
        EXPECT_GT(gVectorFont.cellWidth, 0);
        EXPECT_GT(gVectorFont.cellHeight, 0);
        // Glyph offsets are 16-bit and count from the start of the file, so strokes beyond 65535
        // could not be addressed.
        EXPECT_LT(std::filesystem::file_size(ShippedFontPath(index)), 65536u);
        uint32_t strokes = 0;
        for (const FontGlyph& g : gVectorFont.glyphs) strokes += g.strokeCount;
        EXPECT_GT(strokes, 200u);
        EXPECT_EQ(gVectorFont.Glyph(' ')->strokeCount, 0u);
        EXPECT_GT(gVectorFont.Advance(*gVectorFont.Glyph(' ')), 0);
    }
    EXPECT_TRUE(shell->Shown().empty()) << shell->Transcript();
}

TEST_F(FontTest, TheUppercaseFontDrawsSmallLettersAsCapitals) {
    ASSERT_TRUE(SelectVectorFont(4));
    const FontGlyph& small = *gVectorFont.Glyph('g');
    const FontGlyph& capital = *gVectorFont.Glyph('G');
    // Must be an ASSERT: the loop below uses the count of the small letter to index the strokes of
    // the capital too.
    ASSERT_EQ(small.strokeCount, capital.strokeCount);
    for (uint32_t i = 0; i < small.strokeCount; ++i) {
        EXPECT_EQ(gVectorFont.Stroke(small, i), gVectorFont.Stroke(capital, i));
    }
}

// The Roman font is Hershey's simplex roman: each stroke of 'A' is a segment
// of the Hershey glyph, x from the left bearing and y up from the baseline
// (Hershey y 9), scaled by the cell height over the Hershey line of 32.
TEST_F(FontTest, TheRomanFontHoldsTheHersheyStrokes) {
    const std::string source = "/usr/share/hershey-fonts/rowmans.jhf";
    if (!std::filesystem::exists(source))
        GTEST_SKIP() << "the Hershey fonts are not installed: " << source;
    std::ifstream in(source);
    std::string line;
    // Line n describes character 32 + n, so the empty loop reads 34 lines and leaves the one for
    // 'A' in line.
    for (int n = 0; n <= 'A' - 32 && std::getline(in, line); ++n) {
    }
    ASSERT_GE(line.size(), 10u);
    // Coordinates are letters counted from 'R' as zero, so 'I' is -9 and '[' is 9. Characters 8
    // and 9 hold the left and right bearing, and the point pairs start at 10.
    const int left = line[8] - 'R';
    const int right = line[9] - 'R';
    ASSERT_TRUE(SelectVectorFont(0));
    const int scale = gVectorFont.cellHeight / 32;
    std::vector<FontStroke> expected;
    bool penUp = true;
    int x = 0;
    int y = 0;
    for (std::size_t i = 10; i + 1 < line.size(); i += 2) {
        // The pair " R" lifts the pen, so the next point only moves there and adds no stroke.
        if (line[i] == ' ' && line[i + 1] == 'R') {
            penUp = true;
            continue;
        }
        const int nx = (line[i] - 'R' - left) * scale;
        // Hershey y grows downward: '[' (9) becomes 0, the baseline, and 'F' (-12) becomes 21 *
        // scale above it.
        const int ny = (9 - (line[i + 1] - 'R')) * scale;
        if (!penUp) expected.push_back(FontStroke{x, y, nx, ny});
        penUp = false;
        x = nx;
        y = ny;
    }
    const FontGlyph& glyph = *gVectorFont.Glyph('A');
    EXPECT_EQ(gVectorFont.Advance(glyph), (right - left) * scale);
    std::vector<FontStroke> strokes;
    for (uint32_t i = 0; i < glyph.strokeCount; ++i)
        strokes.push_back(gVectorFont.Stroke(glyph, i));
    EXPECT_EQ(strokes, expected);
    EXPECT_EQ(expected.size(), 3u);
}

TEST_F(FontTest, TheDotFontNeedsNoFile) {
    // The folder is empty, so any attempt to read a file would show up as an error box.
    UseFixtureFolder();
    ASSERT_TRUE(SelectVectorFont(kDotFontIndex));
    EXPECT_TRUE(gVectorFont.dots);
    EXPECT_EQ(gVectorFont.designHeight, 7);
    EXPECT_EQ(gVectorFont.cellWidth, 6);
    EXPECT_EQ(gVectorFont.cellHeight, 9);
    EXPECT_TRUE(shell->Shown().empty());
}

TEST_F(FontTest, AMissingFontIsNotFound) {
    UseFixtureFolder();
    EXPECT_FALSE(SelectVectorFont(3));
    EXPECT_EQ(shell->LastErrorBox(), "Can't find file 'dmpl.fnt'");
    // A failed selection leaves no font selected. The two indexes below lie outside the font list
    // and are refused as well.
    EXPECT_EQ(gVectorFont.index, kNoFont);
    EXPECT_FALSE(SelectVectorFont(8));
    EXPECT_FALSE(SelectVectorFont(-1));
}

TEST_F(FontTest, ASelectedFontStaysLoadedUntilAnotherIsSelected) {
    UseFixtureFolder();
    WriteFont(0, BuildFont(SmallFont()));
    ASSERT_TRUE(SelectVectorFont(0));
    // Spoils the file behind the loaded font, so that any later read of it must fail.
    WriteFont(0, "not a font");
    EXPECT_TRUE(SelectVectorFont(0));  // not read again
    EXPECT_EQ(gVectorFont.Glyph('A')->strokeCount, 1u);
    // Selecting another font drops font 0, so the next selection has to read the spoiled file.
    ASSERT_TRUE(SelectVectorFont(kDotFontIndex));
    EXPECT_FALSE(SelectVectorFont(0));
    EXPECT_EQ(shell->LastErrorBox(), "Error 12: Improper font file");
}

// The small font's bytes with one change.
std::string Changed(const std::function<void(std::string&)>& change) {
    std::string bytes = BuildFont(SmallFont());
    change(bytes);
    return bytes;
}

// Entry n of the compact glyph table: its offset.
void SetOffset(std::string& bytes, int n, int offset) {
    // Low byte first, as Put16 writes it. Entry 34 has its offset at bytes 110 and 111; byte 112
    // is the advance and stays as it is.
    bytes[static_cast<std::size_t>(8 + 3 * n)] = static_cast<char>(offset & 0xFF);
    bytes[static_cast<std::size_t>(9 + 3 * n)] = static_cast<char>(offset >> 8);
}
int OffsetOf(const std::string& bytes, int n) {
    // The casts stop a byte of 0x80 or more from being sign-extended and filling the high bits of
    // the result.
    return static_cast<unsigned char>(bytes[static_cast<std::size_t>(8 + 3 * n)]) |
           (static_cast<unsigned char>(bytes[static_cast<std::size_t>(9 + 3 * n)]) << 8);
}

// The name becomes the test's suffix, so it must be unique and usable in an identifier. The bytes
// come from a function, so they are built when the test runs, not when the cases are registered.
struct BadFontCase {
    const char* name;
    std::function<std::string()> bytes;
};

class BadFontTest : public FontTest, public ::testing::WithParamInterface<BadFontCase> {};

TEST_P(BadFontTest, IsAnImproperFontFile) {
    UseFixtureFolder();
    WriteFont(1, GetParam().bytes());
    EXPECT_FALSE(SelectVectorFont(1));
    EXPECT_EQ(shell->LastErrorBox(), "Error 12: Improper font file");
    EXPECT_EQ(gVectorFont.index, kNoFont);
}

const int kA = 'A' - 32;

// Strokes of the small font start at 8 + 3 * 97 = 299: A takes 299 to 303, B 303 to 311 and C 311
// to 315, where the file ends. A table cut to 200 bytes is therefore incomplete.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFontTest,
    ::testing::Values(
        BadFontCase{"WrongMagic", [] { return Changed([](std::string& b) { b[3] = 0x28; }); }},
        BadFontCase{"Empty", [] { return std::string(); }},
        BadFontCase{"OnlyTheMagic", [] { return std::string("ASv)"); }},
        BadFontCase{"GlyphTableCut", [] { return Changed([](std::string& b) { b.resize(200); }); }},
        BadFontCase{"NormalTableCut",
                    [] {
                        // The layout byte now announces the normal layout, whose table would end
                        // at 10 + 4 * 97 = 398, beyond the 300 bytes kept.
                        return Changed([](std::string& b) {
                            b[5] = '0';
                            b.resize(300);
                        });
                    }},
        BadFontCase{"OffsetsGoBack",
                    [] {
                        // A would run from 299 back to 295, a negative length.
                        return Changed(
                            [](std::string& b) { SetOffset(b, kA + 1, OffsetOf(b, kA) - 4); });
                    }},
        BadFontCase{"StrokesPastTheEnd",
                    [] { return Changed([](std::string& b) { b.resize(b.size() - 4); }); }},
        BadFontCase{"PartOfAStroke",
                    [] {
                        // A would run from 299 to 304, which is 5 bytes where a compact stroke
                        // takes 4.
                        return Changed(
                            [](std::string& b) { SetOffset(b, kA + 1, OffsetOf(b, kA + 1) + 1); });
                    }},
        BadFontCase{"StrokesInTheHeader",
                    [] { return Changed([](std::string& b) { SetOffset(b, 0, 40); }); }},
        BadFontCase{"EndOffsetPastTheEnd",
                    [] { return Changed([](std::string& b) { SetOffset(b, 96, 0xFFFC); }); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fonttest
