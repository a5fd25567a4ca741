// The RS-274 writer: element blocks, header, macros and tagged comments,
// regions, clear polarity, step-and-repeat copies written flat, and the old
// file kept when a write fails.
#include "formats/writer/rs274_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/primitive_builder.h"
#include "engine/apertures/shape_primitives.h"
#include "engine/apertures/thermal.h"
#include "tests/formats/load_fixture.h"

namespace {

using namespace loadtest;

// Elements are put straight into the layers or loaded from a small file, written with
// WriteGerberFile, and the result is compared as text or loaded again. The writer's own state is
// reset on both sides of a test, and D10 is a round aperture of 10000 units.
class WriterTest : public LoadTest {
  protected:
    void SetUp() override {
        LoadTest::SetUp();
        ResetRS274WriterState();
        DefineRound(10, 10000);
    }
    void TearDown() override {
        ResetRS274WriterState();
        LoadTest::TearDown();
    }

    // Starts from a fresh register so that nothing of an earlier arc or segment is carried into
    // this element. The D code must already have a slot, as the element stores the slot index.
    static void Insert(uint8_t kind, int dcode, const Segment& s, int layer = 1) {
        gCurrentElement = ElementRegister();
        gCurrentElement.kind = kind;
        gCurrentElement.layer = static_cast<uint32_t>(layer);
        gCurrentElement.aperture = static_cast<uint32_t>(SlotOf(dcode));
        gCurrentElement.segment = s;
        ASSERT_TRUE(InsertCurrentElement());
    }
    static void Pad(int dcode, int32_t x, int32_t y, int layer = 1) {
        Insert(kPadKind, dcode, {x, y, x, y}, layer);
    }
    static void Trace(int dcode, const Segment& s) { Insert(kTraceKind, dcode, s); }

    // Writes without asking, then returns the bytes as they are in the file, so the expected
    // strings contain the line ends of the header. A failed write is recorded, and the read goes
    // on regardless.
    std::string WriteAndRead(bool extended, const std::string& name = "out.gbr") {
        const std::string path = folder / name;
        EXPECT_TRUE(WriteGerberFile(false, path, extended)) << shell->Transcript();
        return testsupport::TempFolder::Read(path);
    }
    // The text after the header: from the first aperture select on.
    static std::string Body(const std::string& text) {
        // Takes the last percent sign followed by a line end as the end of the header. Polarity
        // changes among the elements are written without a line end and so do not move the cut.
        // Basic output has no such mark and is returned whole.
        const std::size_t end = text.rfind("%\r\n");
        return end == std::string::npos ? text : text.substr(end + 3);
    }
    // Counts ordinary files only, which lets a test see whether a failed write left a partial file
    // next to the old one.
    std::size_t FilesInFolder() const {
        std::size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(folder.Path()))
            n += e.is_regular_file();
        return n;
    }
};

TEST_F(WriterTest, ConnectedTracesRepeatOnlyTheBlockEnd) {
    Trace(10, {10, 10, 100, 10});
    Trace(10, {100, 10, 100, 100});
    // The second trace starts where the first ended, so no move is written. X is unchanged and D1
    // still holds, which leaves Y100 alone. Basic output has no header and no line ends.
    EXPECT_EQ(WriteAndRead(false), "D10*X10Y10D2*X100D1*Y100*M02*");
}

TEST_F(WriterTest, TraceEndingAtTheLastPositionIsWrittenBackwards) {
    Trace(10, {10, 10, 100, 10});
    Trace(10, {100, 100, 100, 10});
    Trace(10, {500, 500, 600, 500});
    // The second trace ends at (100, 10), where the first one stopped, so it is drawn from there
    // to its start and needs no move. The third touches neither end and gets its own D2.
    EXPECT_EQ(WriteAndRead(false), "D10*X10Y10D2*X100D1*Y100*X500Y500D2*X600D1*M02*");
}

TEST_F(WriterTest, PadsFlashEveryTimeAndFullCircleHasNoCoordinates) {
    DefineRound(11, 20000);
    Pad(11, 1000, 2000);
    Pad(11, 1000, 3000);
    gCurrentElement = ElementRegister();
    gCurrentElement.kind = kArcKind;
    gCurrentElement.layer = 1;
    gCurrentElement.aperture = static_cast<uint32_t>(SlotOf(10));
    gCurrentElement.arc.centre = Point{1000, 1000};
    // Start and end are offsets from the centre, so the circle begins at (1000 + 500, 1000 + 0).
    // Fit completes the arc from these points and has to succeed before the element is inserted.
    gCurrentElement.arc.start = gCurrentElement.arc.end = Point{500, 0};
    ASSERT_TRUE(gCurrentElement.arc.Fit(false, false));
    ASSERT_TRUE(InsertCurrentElement());
    const std::string text = WriteAndRead(false);
    // D3 is repeated for the second pad although it has not changed, while the unchanged X is left
    // out.
    EXPECT_NE(text.find("D11*X1000Y2000D3*Y3000D3*"), std::string::npos) << text;
    // The end equals the start, so the arc block has no X or Y. I-500J0 leads from the start at
    // X1500 back to the centre at X1000, and G75 comes first because a full circle needs
    // multi-quadrant mode.
    EXPECT_NE(text.find("G75*D10*X1500Y1000D2*G2I-500J0D1*G1*"), std::string::npos) << text;
}

TEST_F(WriterTest, CoordinatesAreRelativeToTheCursor) {
    Trace(10, {10, 10, 100, 10});
    gCursorPos = Point{100, -50};
    // The cursor is subtracted from each point: 10 - 100 = -90 and 10 + 50 = 60. The end is 100 -
    // 100 = 0, with Y unchanged.
    EXPECT_EQ(WriteAndRead(false), "D10*X-90Y60D2*X0D1*M02*");
}

TEST_F(WriterTest, HeaderOfInchAndMetricJobs) {
    DefineShape(11, kRectangleShape, 20000, 50000);
    DefineShape(12, kObroundShape, 20000, 50000);
    DefineShape(13, kOctagonShape, 50000);
    Pad(10, 0, 0);
    Pad(11, 0, 0);
    Pad(12, 0, 0);
    Pad(13, 0, 0);
    const std::string text = WriteAndRead(true);
    // Six decimals of an inch match the internal unit of a micro-inch, so stored integers can be
    // written without scaling. The metric job below has five decimals of a millimetre for its
    // units of 10 nm.
    EXPECT_EQ(text.rfind("*%FSLAX46Y46*%\r\n%MOIN*%\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("%ADD10C,0.01*%\r\n"), std::string::npos);
    EXPECT_NE(text.find("%ADD11R,0.02X0.05*%\r\n"), std::string::npos);
    EXPECT_NE(text.find("%ADD12O,0.02X0.05*%\r\n"), std::string::npos);
    // A P aperture is given by the diameter through its corners, while the octagon is stored by
    // its width across flats: 0.05 / cos(22.5) is about 0.05412. The comment after it keeps the
    // stored 0.05, so that the exact size can be read back.
    EXPECT_NE(text.find("%ADD13P,0.054119X8X22.5*%\r\nG04:---QVXenv:A013:16,0.05,0.0 *\r\n"),
              std::string::npos)
        << text;

    // Only the unit system changes and the stored integers stay, so D10's 10000 now means 0.1 mm
    // and not 0.01 inch.
    gOptions.gUnitIndex() = 3;
    ApplyUnitSystem();
    const std::string metric = WriteAndRead(true, "metric.gbr");
    EXPECT_EQ(metric.rfind("*%FSLAX55Y55*%\r\n%MOMM*%\r\n", 0), 0u) << metric;
    EXPECT_NE(metric.find("%ADD10C,0.1*%"), std::string::npos);  // 10000 units of 10 nm
}

TEST_F(WriterTest, ShapesReadBackAsTheyWere) {
    // Every shape the header writes, read back by the Gerber reader.
    DefineShape(11, kDiamondShape, 40000);
    DefineShape(12, kRoundedRectangleShape, 60000, 30000);
    DefineShape(13, kTargetShape, 80000, 3);
    ThermalParams params;
    params.outer = 60000;
    params.inner = 40000;
    params.gap = 8000;
    params.cuts = 3;
    params.angle = 30;
    ApertureShape thermal;
    // Packs the thermal's sizes, cuts and angle into a shape. The test releases its own shape data
    // once the D code has been defined from it.
    ASSERT_TRUE(params.ToShape(thermal));
    ASSERT_TRUE(DefineDCodeShape(14, thermal));
    ReleaseShapeData(&thermal);
    DefineShape(15, kNcToolShape, 31000, 9);
    for (int d = 10; d <= 15; ++d) Pad(d, 1000 * d, 0);
    const std::string text = WriteAndRead(true);
    // Holds the six shapes as they were before the reset, D10 at index 0 to D15 at index 5. They
    // are released by hand at the end.
    std::vector<ApertureShape> before(6);
    for (int d = 10; d <= 15; ++d)
        ASSERT_TRUE(before[static_cast<std::size_t>(d - 10)].Assign(FindDCode(d)->shape, true));
    // The modules are reset between writing and loading, so what is compared afterwards has to
    // come from the file and not from slots left over.
    ResetFormatsModules();
    ASSERT_TRUE(LoadPath(folder / "out.gbr")) << shell->Transcript() << text;
    for (int d = 10; d <= 15; ++d) {
        const ApertureSlot* slot = FindDCode(d);
        ASSERT_NE(slot, nullptr) << d;
        EXPECT_TRUE(slot->shape.Equals(before[static_cast<std::size_t>(d - 10)]))
            << d << ": " << DescribeApertureText(slot->shape) << "\n"
            << text;
    }
    for (ApertureShape& shape : before) ReleaseShapeData(&shape);
    EXPECT_EQ(Contents(1).pads.size(), 6u);
}

// Code 0 starts a comment in a macro. Here the tagged comment makes the circle, circle and line
// that follow it load as a single round line, so five drawn primitives give three types.
TEST_F(WriterTest, RoundLineOfACustomApertureReadsBackAsTheTaggedPrimitive) {
    ASSERT_TRUE(Load(
        "%FSLAX24Y24*%%MOIN*%%AMRL*1,1,0.03,0,0*4,1,3,0,0,0.02,0,0,0.02,0,0,0*"
        "0---QVXenv:120,1,0.01,0,0,0.05,0,0*1,1,0.01,0,0*1,1,0.01,0.05,0*20,1,0.01,0,0,0.05,0,0*%"
        "%ADD20RL*%D20*X0Y0D03*M02*",
        "custom.gbr"));
    // Looks D20 up on each call, so the same lambda serves before the reset and after the reload,
    // when the earlier slot can no longer be relied on.
    auto types = [] {
        std::vector<int> out;
        ForEachShapePrimitive(&FindDCode(20)->shape, [&](CustomPrimitive p) {
            out.push_back(p.Type());
            return true;
        });
        return out;
    };
    const std::vector<int> before = types();
    ASSERT_EQ(before, (std::vector<int>{kCirclePrimitive, kPolygonPrimitive, kRoundLinePrimitive}));
    const std::string text = WriteAndRead(true);
    // The writer must put the tag out again; without it the reload would give two circles and a
    // line in place of the round line.
    EXPECT_NE(text.find("*\r\n0---QVXenv:120,1,0.01,0.0,0.0,0.05,0.0,0"), std::string::npos)
        << text;
    ResetFormatsModules();
    ASSERT_TRUE(LoadPath(folder / "out.gbr")) << shell->Transcript();
    EXPECT_EQ(types(), before);
}

TEST_F(WriterTest, AnswerYesReplacesRoundLinesBySquareOnes) {
    ASSERT_TRUE(Load(
        "%FSLAX24Y24*%%MOIN*%%AMRL*1,1,0.03,0,0*"
        "0---QVXenv:120,1,0.01,0,0,0.05,0,0*1,1,0.01,0,0*1,1,0.01,0.05,0*20,1,0.01,0,0,0.05,0,0*%"
        "%ADD20RL*%D20*X0Y0D03*M02*",
        "custom.gbr"));
    // The answer is queued before the write, since the question comes up while the file is being
    // written. The first argument of WriteGerberFile makes the write interactive, which also
    // brings up the summary box at the end.
    shell->AnswerNext(true);
    ASSERT_TRUE(WriteGerberFile(true, folder / "out.gbr", true));
    EXPECT_EQ(shell->LastQuestion(), "D20: Replace rounded lines with square lines");
    const std::string text = testsupport::TempFolder::Read(folder / "out.gbr");
    // With the answer yes the line is written without its tag and without the two circles at its
    // ends, so only the square-ended primitive 20 is left after the macro's own circle.
    EXPECT_EQ(text.find("QVXenv:120"), std::string::npos);
    EXPECT_NE(text.find("*\r\n20,1,0.01,0.0,0.0,0.05,0.0,0*%"), std::string::npos) << text;
    EXPECT_EQ(shell->LastInfoBox(),
              "0 traces (0 arcs) and 1 pads written to '" + (folder / "out.gbr") + "'");
}

TEST_F(WriterTest, PolygonsAreRegionsInExtendedOutputAndCountedInBasicOutput) {
    ASSERT_TRUE(
        Load("%FSLAX24Y24*%%MOIN*%G36*X0Y0D02*X10000D01*G75*G03X10000Y20000I0J10000D01*G01X0D01*"
             "X0Y0D01*G37*"
             "%ADD10C,0.01*%D10*X0Y0D03*M02*",
             "region.gbr"));
    ASSERT_EQ(Contents(1).polygons.size(), 1u);
    // A copy, because the polygon in the layer belongs to the loaded job and the modules are reset
    // before the comparison.
    const Polygon before(*Contents(1).polygons.front());
    shell->ClearRecord();
    // The write succeeds although basic output has no regions: the polygon is counted in a warning
    // and the pad is still written.
    const std::string basic = WriteAndRead(false, "basic.gbr");
    EXPECT_EQ(basic.find("G36"), std::string::npos);
    EXPECT_EQ(shell->LastWarningBox(), "WARNING:1 polygons left out: RS-274-D cannot hold them");

    const std::string extended = WriteAndRead(true);
    EXPECT_NE(extended.find("G36*X0Y0D2*X1000000D1*G75*G3Y2000000I0J1000000D1*G1*X0*Y0*G37*"),
              std::string::npos)
        << extended;
    ResetFormatsModules();
    ASSERT_TRUE(LoadPath(folder / "out.gbr")) << shell->Transcript();
    ASSERT_EQ(Contents(1).polygons.size(), 1u);
    EXPECT_TRUE(Contents(1).polygons.front()->Equals(before));
}

TEST_F(WriterTest, HolesJoinTheBoundaryByCutIns) {
    // Builds a closed square outline: the first corner is added again at the end so that the last
    // side exists. The raw pointer goes on to the polygon, and the test does not delete it.
    auto ring = [](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        OutlineBuilder b(Point{x1, y1});
        b.AddVertex({x2, y1});
        b.AddVertex({x2, y2});
        b.AddVertex({x1, y2});
        b.AddVertex({x1, y1});
        auto* o = new Outline;
        EXPECT_TRUE(b.Finish(*o));
        return o;
    };
    auto* polygon = new Polygon;
    polygon->AppendOutline(ring(0, 0, 1000, 1000));
    polygon->AppendOutline(ring(200, 200, 400, 400));
    // Picks layer 1's polygon block as the place for the node, so it has to come before
    // AddPolygonNode.
    SelectInsertionBlock(1, kPolygonKind, kPolygonApertureSlot);
    ASSERT_TRUE(AddPolygonNode(polygon));
    const std::string text = WriteAndRead(true);
    // Once the boundary has closed at (0, 0), the path goes straight to the hole's first corner at
    // (200, 200), round the hole and back to (0, 0). The cut is drawn out and back along the same
    // line and so adds no area.
    EXPECT_NE(text.find("G36*X0Y0D2*X1000D1*Y1000*X0*Y0*X200Y200*X400*Y400*X200*Y200*X0Y0*G37*"),
              std::string::npos)
        << text;
}

TEST_F(WriterTest, ScratchLayersAreWrittenWithClearPolarity) {
    Pad(10, 0, 0, 1);
    Pad(10, 500, 0, 2);
    SetLayerFlags(2, true, kLayerScratch);
    // Layer 2 is written along with layer 1 only because all layers are selected here.
    gAllLayersMode = 1;
    const std::string text = WriteAndRead(true);
    // D10 is selected again after the change to clear polarity although it was already in use, and
    // dark polarity is restored before the end of the file.
    EXPECT_NE(Body(text).find("D10*X0Y0D3*%LPC*%D10*X500Y0D3*%LPD*%M02*"), std::string::npos)
        << text;
    ResetFormatsModules();
    ASSERT_TRUE(LoadPath(folder / "out.gbr"));
    EXPECT_FALSE(IsLayerScratch(1));
    EXPECT_TRUE(IsLayerScratch(2));
    EXPECT_EQ(Contents(2).pads.size(), 1u);
}

TEST_F(WriterTest, AFailedWriteKeepsTheOldFile) {
    // A custom aperture holding a half arc cannot be stated in RS-274-X.
    PrimitiveBuilder builder;
    ASSERT_TRUE(builder.Init());
    builder.Header().InitHeader(kCreatorScreen, 0, "ARC");
    ArcRecord arc;
    // Both points are offsets from the centre, 10000 to each side, which makes a half circle of
    // that radius.
    arc.centre = Point{0, 0};
    arc.start = Point{10000, 0};
    arc.end = Point{-10000, 0};
    ASSERT_TRUE(arc.Fit(false, false));
    PrimitiveRecord record = MakeArc(kPaintPolarity, 2000, arc);
    ASSERT_FALSE(builder.Add(record, kPaintPolarity).IsNull());
    ApertureShape shape;
    shape.SetUndefined();
    // The shape takes the builder's finished primitives before the builder is freed, and the slot
    // is defined before the local shape is released. Keep this order when changing the setup.
    ASSERT_TRUE(SetCustomShape(&shape, builder.Finish()));
    builder.Free();
    ASSERT_TRUE(DefineDCodeShape(30, shape));
    ReleaseShapeData(&shape);
    Pad(30, 0, 0);
    const std::string path = Write("keep.gbr", "old\n");
    EXPECT_FALSE(WriteGerberFile(false, path, true));
    EXPECT_EQ(shell->LastErrorBox(), "Shape D30 cannot be encoded in GERBER Extended format");
    EXPECT_EQ(testsupport::TempFolder::Read(path), "old\n");
    // Only the old file is left: a failed write must not leave a partly written one beside it.
    EXPECT_EQ(FilesInFolder(), 1u);
}

// The trace lies wholly at negative coordinates, outside the frame the fixture sets. An empty
// result counts as a failure and does not produce an empty file.
TEST_F(WriterTest, NothingInsideTheFrameIsError21AndKeepsTheOldFile) {
    Trace(10, {-500, -500, -100, -100});
    const std::string path = Write("keep.gbr", "old\n");
    EXPECT_FALSE(WriteGerberFile(false, path, false));
    EXPECT_EQ(shell->LastErrorBox(), "Error 21: Nothing selected by frame");
    EXPECT_EQ(testsupport::TempFolder::Read(path), "old\n");
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(WriterTest, InteractiveWriteAsksBeforeOverwriting) {
    Trace(10, {10, 10, 100, 10});
    const std::string path = Write("keep.gbr", "old\n");
    // Only this first question gets a queued answer. The second write goes ahead on the shell's
    // ordinary reply, so the refusal applies to one call.
    shell->AnswerNext(false);
    EXPECT_FALSE(WriteGerberFile(true, path, false));
    EXPECT_EQ(shell->LastQuestion(), "Do you want to overwrite file '" + path + "'?");
    EXPECT_EQ(testsupport::TempFolder::Read(path), "old\n");
    ASSERT_TRUE(WriteGerberFile(true, path, false));
    EXPECT_EQ(testsupport::TempFolder::Read(path), "D10*X10Y10D2*X100D1*M02*");
    EXPECT_EQ(shell->LastInfoBox(), "1 traces (0 arcs) and 0 pads written to '" + path + "'");
}

// A 3 x 2 grid stepped 0.1 x 0.2 inch of two pads 0.05 inch apart, D11.
constexpr const char* kRepeatedPads =
    "%FSLAX24Y24*%%MOIN*%%ADD11C,0.02*%%SRX3Y2I0.1J0.2*%D11*X0Y0D03*X500Y0D03*%SR*%M02*";

// The pads of copies i in [firstColumn, lastColumn] of kRepeatedPads, sorted.
std::vector<Point> RepeatedPads(int firstColumn, int lastColumn) {
    // Gives two rows of two pads for each column, 12 for columns 0 to 2. Column 1 has x at 100000
    // and 150000, each at y 0 and 200000.
    std::vector<Point> out;
    for (int i = firstColumn; i <= lastColumn; ++i) {
        for (int j = 0; j < 2; ++j) {
            for (int32_t x : {0, 50000}) out.push_back(Point{x + 100000 * i, 200000 * j});
        }
    }
    // Sorted by x and then y, as in SortedPads, so lists can be compared whatever order the
    // elements were stored in.
    std::sort(out.begin(), out.end(), [](const Point& a, const Point& b) {
        return std::tie(a.x, a.y) < std::tie(b.x, b.y);
    });
    return out;
}

std::vector<Point> SortedPads(int layer) {
    std::vector<Point> pads = Contents(layer).pads;
    std::sort(pads.begin(), pads.end(), [](const Point& a, const Point& b) {
        return std::tie(a.x, a.y) < std::tie(b.x, b.y);
    });
    return pads;
}

// Walks the layer's chain of blocks in the unselected bank. An empty layer has a null head and
// gives false.
bool HoldsStepRepeat(int layer) {
    for (const ElementBlock* b = gBanks[kUnselectedBank][layer]; b != nullptr; b = b->next) {
        if (b->IsStepRepeat()) return true;
    }
    return false;
}

// The layer keeps the pair of pads once, and the writer multiplies it to 3 x 2 x 2 = 12. Rows
// advance before columns: after copy (0, 0) comes the one at Y200000, and only then the column at
// X100000.
TEST_F(WriterTest, StepAndRepeatCopiesAreWrittenOncePerCopy) {
    ASSERT_TRUE(Load(kRepeatedPads, "panel.gbr")) << shell->Transcript();
    ASSERT_TRUE(HoldsStepRepeat(1));
    ASSERT_EQ(Contents(1).pads.size(), 2u);  // stored once
    shell->ClearRecord();
    ASSERT_TRUE(WriteGerberFile(true, folder / "out.gbr", true));
    EXPECT_EQ(shell->LastInfoBox(),
              "0 traces (0 arcs) and 12 pads written to '" + (folder / "out.gbr") + "'");
    const std::string text = testsupport::TempFolder::Read(folder / "out.gbr");
    EXPECT_NE(text.find("%ADD11C,0.02*%\r\n"), std::string::npos) << text;
    // Copy (0, 0) first, each copy's pads in the order they were read.
    EXPECT_EQ(Body(text).rfind("D11*X0Y0D3*X50000D3*X0Y200000D3*X50000D3*X100000Y0D3*", 0), 0u)
        << text;

    ResetFormatsModules();
    ASSERT_TRUE(LoadPath(folder / "out.gbr")) << shell->Transcript() << text;
    // The written file has plain pads with no repeat, so the reloaded layer holds all 12 itself.
    EXPECT_FALSE(HoldsStepRepeat(1));
    EXPECT_EQ(SortedPads(1), RepeatedPads(0, 2));
    const ApertureSlot* d11 = FindDCode(11);
    ASSERT_NE(d11, nullptr);
    EXPECT_EQ(d11->shape.type, kRoundShape);
    EXPECT_EQ(d11->shape.sizeX, 20000);
    for (int slot : Contents(1).padSlots) EXPECT_EQ(slot, SlotOf(11));
}

TEST_F(WriterTest, EachCopyPassesTheFrameTestAtItsOwnPlace) {
    ASSERT_TRUE(Load(kRepeatedPads, "panel.gbr")) << shell->Transcript();
    // The stored copy lies left of the frame; only the middle column is inside.
    gFrame = Segment{100000, 0, 150000, 1000000};
    ASSERT_TRUE(WriteGerberFile(false, folder / "out.gbr", true)) << shell->Transcript();
    const std::string text = testsupport::TempFolder::Read(folder / "out.gbr");
    EXPECT_NE(text.find("%ADD11C,0.02*%"), std::string::npos) << text;
    ResetFormatsModules();
    ASSERT_TRUE(LoadPath(folder / "out.gbr")) << shell->Transcript() << text;
    EXPECT_EQ(SortedPads(1), RepeatedPads(1, 1));
}

TEST_F(WriterTest, CopiesOutsideTheFrameNeitherWriteNorDefineTheirAperture) {
    ASSERT_TRUE(Load(kRepeatedPads, "panel.gbr")) << shell->Transcript();
    // The repeated pads reach x = 250000 at most, so this pad is the only element in the frame
    // starting at 300000. D11 must then be missing from the header as well as from the body.
    Pad(10, 350000, 500000);
    gFrame = Segment{300000, 0, 400000, 1000000};
    const std::string text = WriteAndRead(true);
    EXPECT_NE(text.find("%ADD10C,0.01*%"), std::string::npos) << text;
    EXPECT_EQ(text.find("%ADD11"), std::string::npos) << text;
    EXPECT_EQ(Body(text), "D10*X350000Y500000D3*M02*");

    // Narrowed to 340000, the frame loses the pad at 350000 too, and the write fails like that of
    // any empty selection.
    gFrame = Segment{300000, 0, 340000, 1000000};
    const std::string path = Write("keep.gbr", "old\n");
    EXPECT_FALSE(WriteGerberFile(false, path, true));
    EXPECT_EQ(shell->LastErrorBox(), "Error 21: Nothing selected by frame");
    EXPECT_EQ(testsupport::TempFolder::Read(path), "old\n");
}

// The second copy is moved by 0.5 inch, or 500000 units, in x. The block repeats a trace, a
// quarter arc and a square region, so each kind of element is checked at both places.
TEST_F(WriterTest, TracesArcsAndRegionsOfARepeatAreMovedToEachCopy) {
    ASSERT_TRUE(
        Load("%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%%SRX2Y1I0.5J0*%D10*X0Y0D02*X1000Y0D01*"
             "X4000Y0D02*G75*G03X3000Y1000I-1000J0D01*G01*"
             "G36*X0Y2000D02*X1000Y2000D01*X1000Y3000D01*X0Y3000D01*X0Y2000D01*G37*%SR*%M02*",
             "panel.gbr"))
        << shell->Transcript();
    ASSERT_TRUE(HoldsStepRepeat(1));
    const std::string text = WriteAndRead(true);
    ResetFormatsModules();
    ASSERT_TRUE(LoadPath(folder / "out.gbr")) << shell->Transcript() << text;
    const LayerContents layer = Contents(1);
    // The order of the reloaded traces is left open; only the set of segments has to match.
    EXPECT_TRUE(SameSegments(layer.traces, {{0, 0, 100000, 0}, {500000, 0, 600000, 0}})) << text;
    ASSERT_EQ(layer.arcs.size(), 2u) << text;
    std::vector<Point> centres;
    for (const ArcRecord& arc : layer.arcs) {
        centres.push_back(arc.centre);
        EXPECT_EQ(arc.radius, 100000);
    }
    std::sort(centres.begin(), centres.end(),
              [](const Point& a, const Point& b) { return a.x < b.x; });
    // The arc starts at 400000 with I-1000, so its centre is at 300000 and the copy's is at
    // 800000. The radius of 100000 is the same in both, as a copy is moved and not scaled.
    EXPECT_EQ(centres, (std::vector<Point>{{300000, 0}, {800000, 0}}));
    ASSERT_EQ(layer.polygons.size(), 2u) << text;
    std::vector<Segment> bounds;
    for (const Polygon* polygon : layer.polygons) bounds.push_back(*polygon->Bounds());
    EXPECT_TRUE(
        SameSegments(bounds, {{0, 200000, 100000, 300000}, {500000, 200000, 600000, 300000}}));
}

TEST_F(WriterTest, AFileOfMoreThanTheBoundOfElementsIsWrittenOnlyAfterAsking) {
    // 3000 x 3000 copies of two pads: 18 million elements from a short file.
    ASSERT_TRUE(
        Load("%FSLAX24Y24*%%MOIN*%%ADD11C,0.001*%%SRX3000Y3000I0.001J0.001*%D11*"
             "X0Y0D03*X5Y0D03*%SR*%M02*",
             "panel.gbr"))
        << shell->Transcript();
    const std::string path = Write("keep.gbr", "old\n");
    shell->ClearRecord();
    // The question is asked even though the write is not interactive, because 18000000 elements
    // pass the limit of 2000000. The answer no ends the write before the old file is touched.
    shell->AnswerNext(false);
    EXPECT_FALSE(WriteGerberFile(false, path, true));
    EXPECT_EQ(shell->LastQuestion(), "The file would hold more than 2000000 elements. Continue?");
    EXPECT_EQ(testsupport::TempFolder::Read(path), "old\n");
    EXPECT_EQ(FilesInFolder(), 2u);  // the old file and the one read
}

}  // namespace
