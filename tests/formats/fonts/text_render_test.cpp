// Text as strokes: each font's glyph data drawn for a string, line feeds,
// mirroring, label origin modes, the dot font, the coordinate range, and the
// Add Text command at the cursor.
#include "engine/core/hook.h"
#include "engine/core/view_state.h"
#include "formats/drill/dot_font.h"
#include "tests/formats/fonts/font_fixture.h"

namespace fonttest {
namespace {

using testsupport::TextKind;

// The strokes a string should give: each glyph's strokes times the scale,
// moved by the pen and the origin, the pen advancing by each advance (the
// cell width for 0). Zero-length strokes are not drawn.
std::vector<Segment> ExpectedStrokes(const FontData& font, const std::string& text, int scale,
                                     const Point& origin) {
    std::vector<Segment> out;
    int pen = 0;
    for (char ch : text) {
        const GlyphData& g = font.glyphs[static_cast<std::size_t>(ch - 32)];
        for (const FontStroke& s : g.strokes) {
            const Segment seg{origin.x + (s.x1 + pen) * scale, origin.y + s.y1 * scale,
                              origin.x + (s.x2 + pen) * scale, origin.y + s.y2 * scale};
            if (seg.x1 != seg.x2 || seg.y1 != seg.y2) out.push_back(seg);
        }
        pen += g.advance != 0 ? g.advance : font.cellWidth;
    }
    return out;
}

TextRecord RecordOf(const char* text, int32_t height, uint8_t font, Point at = Point{1000, 2000}) {
    TextRecord r;
    r.height = height;
    r.text = text;
    r.fontIndex = font;
    r.position = r.lineStart = at;
    return r;
}

TEST_F(FontTest, EachFontDrawsTheGlyphDataOfTheText) {
    const std::string text = "Ag1#";
    for (int index = 0; index < kDotFontIndex; ++index) {
        SCOPED_TRACE(FontFileNames[index]);
        FontData data;
        ASSERT_TRUE(ReadFontData(ReadBytes(ShippedFontPath(index)), data));
        const int design = data.compact ? 127 : 32767;
        // A height of ten design heights: the scale is exactly 10.
        const std::vector<Segment> drawn =
            Render(RecordOf(text.c_str(), design * 10, static_cast<uint8_t>(index)));
        const std::vector<Segment> expected = ExpectedStrokes(data, text, 10, Point{1000, 2000});
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(drawn, expected);
    }
}

TEST_F(FontTest, TheDotFontDrawsDigitsAsDots) {
    UseFixtureFolder();  // no font files at all
    const std::vector<Segment> drawn = Render(RecordOf("10", 70, kDotFontIndex, Point{0, 0}));
    std::vector<Segment> expected;
    int pen = 0;
    for (char ch : std::string("10")) {
        const unsigned char* columns = DotGlyph(ch);
        for (int col = 0; col < kDotColumns; ++col) {
            for (int row = 0; row < kDotRows; ++row) {
                if (columns[col] & (1 << row))
                    expected.push_back(
                        Segment{(col + pen) * 10, row * 10, (col + pen) * 10, row * 10});
            }
        }
        pen += 6;
    }
    EXPECT_EQ(drawn, expected);
    EXPECT_TRUE(shell->Shown().empty()) << shell->Transcript();
}

TEST_F(FontTest, AnAdvanceOfZeroIsTheCellWidth) {
    UseFixtureFolder();
    WriteFont(0, BuildFont(SmallFont()));
    // B has advance 0: the A after it starts one cell width (10) later.
    const std::vector<Segment> drawn = Render(RecordOf("BA", 127, 0, Point{0, 0}));
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[2], (Segment{10, 0, 10, 10}));
}

TEST_F(FontTest, ALineFeedStartsTheNextLineAtTheLeftEdge) {
    UseFixtureFolder();
    WriteFont(0, BuildFont(SmallFont()));
    const std::vector<Segment> drawn = Render(RecordOf("AB\nA", 127 * 2, 0, Point{100, 100}));
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0], (Segment{100, 100, 100, 120}));
    // The line height is the cell height (20) without extra line.
    EXPECT_EQ(drawn[3], (Segment{100, 60, 100, 80}));
}

TEST_F(FontTest, ExtraSpaceAndExtraLineWidenTheText) {
    UseFixtureFolder();
    WriteFont(0, BuildFont(SmallFont()));
    TextRecord r = RecordOf("AA\nA", 127, 0, Point{0, 0});
    r.extraSpace = 0.25;  // advance 10 + round(2.5) = 12
    r.extraLine = 0.5;    // line height round(1.5 x 20) = 30
    const std::vector<Segment> drawn = Render(r);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[1], (Segment{12, 0, 12, 10}));
    EXPECT_EQ(drawn[2], (Segment{0, -30, 0, -20}));
}

TEST_F(FontTest, AWidthScalesAcross) {
    UseFixtureFolder();
    WriteFont(0, BuildFont(SmallFont()));
    TextRecord r = RecordOf("B", 127, 0, Point{0, 0});
    r.width = 127 * 3;
    const std::vector<Segment> drawn = Render(r);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0], (Segment{0, 0, 24, 0}));
    EXPECT_EQ(drawn[1], (Segment{24, 0, 24, 8}));
}

TEST_F(FontTest, TheDirectionTurnsTheTextExactlyInQuarterTurns) {
    UseFixtureFolder();
    WriteFont(0, BuildFont(SmallFont()));
    TextRecord r = RecordOf("AB", 127, 0, Point{0, 0});
    r.direction = 90.0;
    const std::vector<Segment> drawn = Render(r);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0], (Segment{0, 0, -10, 0}));
    EXPECT_EQ(drawn[1], (Segment{0, 10, 0, 18}));
    r.direction = 30.0;
    const std::vector<Segment> turned = Render(r);
    ASSERT_EQ(turned.size(), 3u);
    EXPECT_EQ(turned[0], (Segment{0, 0, -5, 9}));  // (0, 10) turned by 30 degrees: (-5, 8.66)
}

TEST_F(FontTest, ACarriageReturnStartsAPieceAtTheLineStart) {
    UseFixtureFolder();
    WriteFont(0, BuildFont(SmallFont()));
    TextRecord r = RecordOf("AA\rB\r\nA", 127, 0, Point{50, 0});
    r.lineStart = Point{0, 0};
    const std::vector<Segment> drawn = Render(r);
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[0], (Segment{50, 0, 50, 10}));
    EXPECT_EQ(drawn[2], (Segment{0, 0, 8, 0}));      // B back at the line start
    EXPECT_EQ(drawn[4], (Segment{0, -20, 0, -10}));  // A one line down
    // After the text: the position is the pen's end, the line start that of the last line.
    EXPECT_TRUE(RenderTextRecordWith(&r, [](const Segment&) { return true; }));
    EXPECT_EQ(r.position, (Point{10, -20}));
    EXPECT_EQ(r.lineStart, (Point{0, -20}));
}

struct OriginCase {
    uint8_t mode;
    Point firstStroke;  // the start of A's stroke: the origin of the first character
};

class LabelOriginTest : public FontTest, public ::testing::WithParamInterface<OriginCase> {};

// "AA" has an advance of 20 and, on one line of height 20, h = 10; the cell
// width is 10. The origin moves back by (0, 10, 20) across and (0, 5, 10) up;
// modes 11 to 19 move a further 2.5 across and 5 up or down. The scale is 10.
TEST_P(LabelOriginTest, TheOriginMovesBackByTheModesOffset) {
    UseFixtureFolder();
    WriteFont(0, BuildFont(SmallFont()));
    TextRecord r = RecordOf("AA", 1270, 0, Point{1000, 1000});
    r.labelOriginMode = GetParam().mode;
    const std::vector<Segment> drawn = Render(r);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ((Point{drawn[0].x1, drawn[0].y1}), GetParam().firstStroke);
    EXPECT_EQ(drawn[1].x1 - drawn[0].x1, 100);
}

INSTANTIATE_TEST_SUITE_P(Modes, LabelOriginTest,
                         ::testing::Values(OriginCase{1, {1000, 1000}}, OriginCase{2, {1000, 950}},
                                           OriginCase{3, {1000, 900}}, OriginCase{4, {900, 1000}},
                                           OriginCase{5, {900, 950}}, OriginCase{6, {900, 900}},
                                           OriginCase{7, {800, 1000}}, OriginCase{9, {800, 900}},
                                           OriginCase{11, {1025, 1050}}, OriginCase{15, {900, 950}},
                                           OriginCase{13, {1025, 850}}, OriginCase{17, {775, 1050}},
                                           OriginCase{19, {775, 850}}));

TEST_F(FontTest, StrokesOutsideTheCoordinateRangeStopTheText) {
    UseFixtureFolder();
    WriteFont(0, BuildFont(SmallFont()));
    bool ok = false;
    // The second A would reach x = 1,000,000,010.
    const std::vector<Segment> drawn = Render(RecordOf("AAA", 127, 0, Point{999999995, 0}), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(drawn.size(), 1u);
}

TEST_F(FontTest, TooSmallAHeightDrawsNothing) {
    bool ok = false;
    EXPECT_TRUE(Render(RecordOf("A", 0, 0), &ok).empty());
    EXPECT_TRUE(ok);
}

TEST_F(FontTest, ANullRecordRunsTheDialog) {
    int runs = 0;
    engine::ScopedHook dialog(AddTextDialogHook, [&runs] { return ++runs == 1; });
    EXPECT_TRUE(RenderTextRecord(nullptr));
    EXPECT_FALSE(RenderTextRecord(nullptr));
    EXPECT_EQ(runs, 2);
}

TEST_F(FontTest, RenderingARecordClearsTheMirroredSetting) {
    gTextMirrored = true;
    Render(RecordOf("A", 32767, 0));
    EXPECT_FALSE(gTextMirrored);
}

TEST_F(FontTest, RecordStrokesGoToTheDatabaseWithThePreparedElement) {
    UseFixtureFolder();
    WriteFont(0, BuildFont(SmallFont()));
    DefineRound(10, 1000);
    gCurrentElement.aperture = static_cast<uint32_t>(DCodeSlotIndex(10));
    gCurrentElement.layer = 1;
    TextRecord r = RecordOf("AB", 127, 0, Point{0, 0});
    ASSERT_TRUE(RenderTextRecord(&r));
    const LayerContents c = Contents(1);
    EXPECT_TRUE(SameSegments(c.traces, {{0, 0, 0, 10}, {10, 0, 18, 0}, {18, 0, 18, 8}}));
}

// ---- Add Text at the cursor ------------------------------------------------------------------

class AddTextTest : public FontTest {
  protected:
    void SetUp() override {
        FontTest::SetUp();
        UseFixtureFolder();
        WriteFont(0, BuildFont(SmallFont()));
        gOptions.gTextFont() = 0;
        gOptions.gTextHeight() = 127 * 100;
        gCursorPos = Point{5000, 7000};
        gOptions.gUndoLimit() = 100000;
    }
};

TEST_F(AddTextTest, TextAtTheCursorBecomesNewTracesOfTheDCode) {
    RenderTextAtCursor("AB", 12, false);
    const LayerContents c = Contents(1);
    EXPECT_TRUE(SameSegments(
        c.traces, {{5000, 7000, 5000, 8000}, {6000, 7000, 6800, 7000}, {6800, 7000, 6800, 7800}}));
    for (int slot : c.traceSlots) EXPECT_EQ(DCodeOfSlot(slot), 12);
    EXPECT_TRUE(Contents(1, kSelectedBank).traces.empty());
    EXPECT_TRUE(CanUndo());
    EXPECT_TRUE(shell->DocumentModified());
}

TEST_F(AddTextTest, InsertTextAtCursorSelectsTheNewTraces) {
    gTextString = "A";
    gTextDCode = 15;
    InsertTextAtCursor();
    EXPECT_TRUE(Contents(1).traces.empty());
    const LayerContents c = Contents(1, kSelectedBank);
    ASSERT_EQ(c.traces.size(), 1u);
    EXPECT_EQ(DCodeOfSlot(c.traceSlots[0]), 15);
}

TEST_F(AddTextTest, MirroredTextAdvancesToTheLeftOfTheOrigin) {
    gTextMirrored = true;
    RenderTextAtCursor("AB", 12, false);
    const LayerContents c = Contents(1);
    EXPECT_TRUE(SameSegments(
        c.traces, {{5000, 7000, 5000, 8000}, {4000, 7000, 3200, 7000}, {3200, 7000, 3200, 7800}}));
}

TEST_F(AddTextTest, TheAngleAndHeightOfTheSettingsApply) {
    gTextAngle = 180.0;
    gOptions.gTextHeight() = 127 * 10;
    RenderTextAtCursor("A", 12, false);
    EXPECT_EQ(Contents(1).traces, (std::vector<Segment>{{5000, 7000, 5000, 6900}}));
}

TEST_F(AddTextTest, EveryStrokeGoesThroughTheActiveLayersCall) {
    int calls = 0;
    engine::ScopedHook insert(AddElementToActiveLayersHook, [&calls](const ElementRegister* reg) {
        EXPECT_EQ(reg, nullptr);
        EXPECT_EQ(gCurrentElement.kind, kTraceKind);
        // The first stroke is refused: the text stops there.
        return ++calls > 1;
    });
    RenderTextAtCursor("AB", 12, false);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Contents(1).Count(), 0u);
}

TEST_F(AddTextTest, NothingHappensWithoutTheFontOrTheDCode) {
    gOptions.gTextFont() = 1;  // no hitalic.fnt in the folder
    RenderTextAtCursor("A", 12, false);
    EXPECT_EQ(shell->LastErrorBox(), "Can't find file 'hitalic.fnt'");
    gOptions.gTextFont() = 0;
    RenderTextAtCursor("A", 0, false);
    EXPECT_EQ(Contents(1).Count(), 0u);
    EXPECT_FALSE(CanUndo());
}

}  // namespace
}  // namespace fonttest
