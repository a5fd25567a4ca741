// HPGL labels: text through the vector-font renderer with the label
// settings, the text aperture, the position after a label, buffered labels,
// character moves and symbol mode.
#include <algorithm>

#include "formats/fonts/vector_font.h"
#include "platform/core/data_folder.h"
#include "tests/formats/hpgl/hpgl_fixture.h"

namespace hpgltest {
namespace {

Segment BoxOf(const std::vector<Segment>& traces) {
    Segment box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const Segment& s : traces) {
        box.x1 = std::min({box.x1, s.x1, s.x2});
        box.y1 = std::min({box.y1, s.y1, s.y2});
        box.x2 = std::max({box.x2, s.x1, s.x2});
        box.y2 = std::max({box.y2, s.y1, s.y2});
    }
    return box;
}

// The traces of text drawn by the renderer alone, for comparison.
std::vector<Segment> RenderedTraces(TextRecord record) {
    std::vector<Segment> out;
    EXPECT_TRUE(RenderTextRecordWith(&record, [&out](const Segment& s) {
        out.push_back(s);
        return true;
    }));
    return out;
}

TEST_F(HpglTest, LabelIsTheRenderedTextInTheTextAperture) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU40,80;SI0.2,0.4;LBHi\x03"));
    const LayerContents c = Contents(1);
    ASSERT_FALSE(c.traces.empty()) << Transcript();
    // Option 0x08: round(4 mm / 14) = 28571 -> 28570, from D201.
    for (int slot : c.traceSlots) EXPECT_EQ(DCodeOfSlot(slot), 201);
    EXPECT_EQ(DiameterOf(201), 28570);

    TextRecord record;
    record.width = HpglMillimetres(2.0 * kHpglWidthFactor);
    record.height = HpglMillimetres(4.0);
    record.extraSpace = kHpglDefaultExtraSpace;
    record.extraLine = kHpglDefaultExtraLine;
    record.position = record.lineStart = Point{100000, 200000};
    record.text = "Hi";
    ResetVectorFontState();
    EXPECT_TRUE(SameSegments(c.traces, RenderedTraces(record)));
}

TEST_F(HpglTest, WithoutTheTextOptionLabelsUseThePen) {
    SetOption(kHpglAutoTextDCode, false);
    ASSERT_TRUE(LoadHpgl("IN;SP3;PU0,0;LBA\x03"));
    ASSERT_FALSE(Contents(1).traces.empty());
    for (int slot : Contents(1).traceSlots) EXPECT_EQ(DCodeOfSlot(slot), 103);
}

TEST_F(HpglTest, ThePositionMovesToTheEndOfTheLabel) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,0;DT*;LBA*PD;PR0,40;"));
    const LayerContents c = Contents(1);
    ASSERT_FALSE(c.traces.empty());
    const Segment last = c.traces.back();
    // The draw starts where the label ended: one advance to the right on the baseline.
    EXPECT_GT(last.x1, 0);
    EXPECT_EQ(last.x1, last.x2);
    EXPECT_EQ(last.y1, 0);
    EXPECT_EQ(last.y2, 100000);
    const Segment box = BoxOf(std::vector<Segment>(c.traces.begin(), c.traces.end() - 1));
    EXPECT_GE(last.x1, box.x2);
}

TEST_F(HpglTest, TheLabelTextMayHoldCommandsUntilItsTerminator) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,0;LBPD400,0;\x03PU0,0;"));
    const LayerContents c = Contents(1);
    // No trace runs from (0,0) to (1000000,0): "PD400,0;" was text.
    for (const Segment& s : c.traces) EXPECT_FALSE(s == (Segment{0, 0, 1000000, 0}));
    EXPECT_GT(c.traces.size(), 8u);
}

TEST_F(HpglTest, NoPenNoLabel) {
    ASSERT_TRUE(LoadHpgl("IN;SP0;PU0,0;LBAB\x03SP1;PD;PR0,40;"));
    const LayerContents c = Contents(1);
    ASSERT_EQ(c.traces.size(), 1u) << Transcript();
    EXPECT_GT(c.traces[0].x1, 0);  // the label still moved the position
}

TEST_F(HpglTest, BufferedLabelIsDrawnByPb) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,0;BLAB\x03LBAB\x03PU0,0;PB;"));
    const LayerContents c = Contents(1);
    ASSERT_FALSE(c.traces.empty());
    ASSERT_EQ(c.traces.size() % 2, 0u);
    const std::size_t half = c.traces.size() / 2;
    EXPECT_TRUE(SameSegments(std::vector<Segment>(c.traces.begin(), c.traces.begin() + half),
                             std::vector<Segment>(c.traces.begin() + half, c.traces.end())));
}

TEST_F(HpglTest, CentredLabelOriginCentresTheTextOnThePosition) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU400,400;LO5;LBHH\x03"));
    const LayerContents c = Contents(1);
    ASSERT_FALSE(c.traces.empty());
    const Segment box = BoxOf(c.traces);
    // Two H side by side: their outer strokes lie symmetrically about the centre
    // within the side bearings of the glyph.
    const double middle = (double(box.x1) + box.x2) / 2.0;
    EXPECT_NEAR(middle, 1000000.0, 0.05 * (box.x2 - box.x1));
    EXPECT_LT(box.y1, 1000000);
    EXPECT_GT(box.y2, 1000000);
}

TEST_F(HpglTest, SymbolModeDrawsTheCharacterAtEveryPointAndKeepsThePolyline) {
    SetOption(kHpglAutoTextDCode, false);
    ASSERT_TRUE(LoadHpgl("IN;SP1;SM+;PU0,0;PD400,0;SM;PU0,400;"));
    const LayerContents c = Contents(1);
    // The polyline is unbroken: its one trace runs from (0,0) to (400,0).
    EXPECT_EQ(std::count(c.traces.begin(), c.traces.end(), Segment{0, 0, 1000000, 0}), 1)
        << Transcript();
    // Two '+' of two strokes each, centred on (0,0) and (400,0).
    ASSERT_EQ(c.traces.size(), 5u);
    const Segment first = BoxOf({c.traces[0], c.traces[1]});
    EXPECT_NEAR((double(first.x1) + first.x2) / 2.0, 0.0, 20000.0);
    const Segment second = BoxOf({c.traces[3], c.traces[4]});
    EXPECT_NEAR((double(second.x1) + second.x2) / 2.0, 1000000.0, 20000.0);
}

TEST_F(HpglTest, CharacterPlotWithoutParametersIsANewLine) {
    // The label origin is (0,0); CP goes back to it one line down and draws there with the pen
    // down.
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,0;LBA\x03PD;CP;"));
    const LayerContents c = Contents(1);
    const Segment last = c.traces.back();
    EXPECT_EQ(last.x2, 0);
    EXPECT_EQ(last.y2, -HpglMillimetres(3.75 * kHpglLineFactor));
}

TEST_F(HpglTest, LabelDirectionTurnsTheText) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,0;DI0,1;LBI\x03"));
    const Segment box = BoxOf(Contents(1).traces);
    // An upright I turned by 90 degrees lies along -x.
    EXPECT_GT(box.x2 - box.x1, box.y2 - box.y1);
    EXPECT_LE(box.x2, 0);
}

TEST_F(HpglTest, MissingFontEndsTheRead) {
    testsupport::TempFolder empty;
    platform::OverrideProgramDataFolder(empty.Path());
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,0;PD40,0;LBA\x03PD80,0;"));
    platform::ResetDataFolderState();
    EXPECT_EQ(Contents(1).traces.size(), 1u);
    EXPECT_EQ(shell->LastErrorBox(), "Can't find file 'hroman.fnt'");
}

}  // namespace
}  // namespace hpgltest
