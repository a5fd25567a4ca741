// RS-274X parameter blocks: aperture definitions, format, units, polarity,
// step and repeat, offset and scale, include files, ignored parameters and
// damaged blocks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "formats/gerber/include_files.h"
#include "formats/gerber/keywords.h"
#include "formats/gerber/macros.h"
#include "tests/formats/gerber/gerber_definition_fixture.h"

namespace {

using namespace definitiontest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Loads files built from RS-274X parameter blocks and checks their effect on apertures, layers,
// positions and the reader's own state. Parameters act on what follows them, so most texts set a
// parameter, define an aperture and then flash or draw to make the effect visible. LoadX supplies
// an inch format 2.4 header, where 10000 is one inch and is stored as 1000000; tests of the format
// statement itself call Load with a header of their own. Format, include stack and layer tables
// are globals, so texts loaded in a loop are preceded by a reset.
class ParametersTest : public DefinitionTest {};

TEST_F(ParametersTest, StandardApertureDefinitions) {
    ASSERT_TRUE(
        Load("%FSLAX24Y24*%%MOIN*%%ADD10C,0.010X0.005*%%ADD11R,0.02X0.02*%%ADD12O,0.05*%"
             "D10*X10000Y10000D02*X20000D01*D11*X15000Y15000D03*M02*"));
    ASSERT_NE(Shape(10), nullptr);
    EXPECT_EQ(Shape(10)->type, kRoundShape);
    EXPECT_EQ(Shape(10)->sizeX, 10000);
    EXPECT_EQ(Shape(10)->sizeY, 5000);
    ASSERT_NE(Shape(11), nullptr);
    EXPECT_EQ(Shape(11)->type, kSquareShape);
    EXPECT_EQ(Shape(11)->sizeX, 20000);
    // A square without a hole leaves size Y at 0.
    EXPECT_EQ(Shape(11)->sizeY, 0);
    // An obround with a single size is dropped, and without a message, as the last check shows.
    EXPECT_EQ(Shape(12), nullptr);
    const LayerContents layer = Contents(1);
    ASSERT_EQ(layer.traces.size(), 1u);
    EXPECT_EQ(layer.traces[0], (Segment{1000000, 1000000, 2000000, 1000000}));
    ASSERT_EQ(layer.pads.size(), 1u);
    EXPECT_EQ(layer.pads[0], (Point{1500000, 1500000}));
    EXPECT_EQ(Contents(2).Count(), 0u);
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
}

TEST_F(ParametersTest, FormatStatements) {
    struct Case {
        const char* statement;
        NumberFormat format;
    };
    // The quadrant mode of the format in use is kept.
    const uint8_t la = kLeadingZerosOmitted | kAbsoluteFormat | kMultiQuadrantFormat;
    // The format the first statement sets, which a dropped second statement must leave untouched.
    const NumberFormat start{la, 2, 4};
    const Case cases[] = {
        {"%FSLAX25Y25*%", {la, 2, 5}},
        {"%FSTIX36Y36*%", {kMultiQuadrantFormat, 3, 6}},
        {"%FSLAN2G1D3M4X46Y46Z9*%", {la, 4, 6}},
        // An unknown letter or a short X drop the statement (a digit count
        // above 6 is refused, below).
        {"%FSLQX33*%", start},
        {"%FSLAX3*%", start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        ResetFormatsModules();
        ASSERT_TRUE(Load(std::string("%FSLAX24Y24*%") + c.statement + "M02*"));
        EXPECT_EQ(gReaderFormat.format, c.format);
    }
}

TEST_F(ParametersTest, MetricUnitsForSizesAndCoordinates) {
    ASSERT_TRUE(
        Load("%FSLAX33Y33*%%MOMM*%%ADD10C,0.254*%D10*X25400Y0D03*%MOIN*%%ADD11C,0.01*%M02*"));
    // 0.254 mm and 0.01 inch are the same size. The change to inches applies from there on and
    // does not touch D10, defined before it.
    EXPECT_EQ(Shape(10)->sizeX, 10000);
    EXPECT_EQ(Shape(11)->sizeX, 10000);
    const LayerContents layer = Contents(1);
    ASSERT_EQ(layer.pads.size(), 1u);
    // With three decimals X25400 is 25.4 mm, which is one inch.
    EXPECT_EQ(layer.pads[0], (Point{1000000, 0}));
}

TEST_F(ParametersTest, OffsetAndScale) {
    ASSERT_TRUE(
        LoadX("%ADD10C,0.01*%%OFA0.5B-0.25*%D10*X10000Y10000D03*%OFA0B0*%%SFA2B2*%X10000Y0D03*"
              "%OFA1*%%SFA-1B1*%X20000Y0D03*"));
    const LayerContents layer = Contents(1);
    ASSERT_EQ(layer.pads.size(), 3u);
    // The offset is added to the position: 1 + 0.5 and 1 - 0.25 inch.
    EXPECT_EQ(layer.pads[0], (Point{1500000, 750000}));
    EXPECT_EQ(layer.pads[1], (Point{2000000, 0}));
    // Statements without both values, or a scale that is not positive, are ignored.
    EXPECT_EQ(layer.pads[2], (Point{4000000, 0}));
}

// The image parameters of a file: scale factors per axis, mirroring and the
// image offset, on a flash at (1, 0.5) inch and a draw from (0.2, 0.1) to
// (0.4, 0.1) inch. A mirrored axis also turns arcs the other way.
struct ImageCase {
    // Ends up in the name of the generated test, where GoogleTest accepts only letters, digits and
    // underscores and wants no duplicates.
    const char* name;
    const char* parameters;
    // Where the flash must land, in millionths of an inch; unmoved it is at (1000000, 500000).
    Point pad;
    Segment trace;
};

class ImageParametersTest : public ParametersTest,
                            public ::testing::WithParamInterface<ImageCase> {};

TEST_P(ImageParametersTest, MovePositions) {
    const ImageCase& c = GetParam();
    // The parameters come before the aperture and the drawing, so they cover both. The last draw
    // gives no Y and stays at 0.1 inch.
    ASSERT_TRUE(LoadX(std::string(c.parameters) +
                      "%ADD10C,0.01*%D10*X10000Y5000D03*X2000Y1000D02*X4000D01*"));
    const LayerContents layer = Contents(1);
    ASSERT_EQ(layer.pads.size(), 1u);
    EXPECT_EQ(layer.pads[0], c.pad);
    ASSERT_EQ(layer.traces.size(), 1u);
    EXPECT_EQ(layer.traces[0], c.trace);
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
}

// The order of the steps is fixed by the reader and not by the file, where the last case names
// them the other way round. Its flash goes from X 1 to 2 by the scale, to -2 by the mirror and to
// -1.5 by the offset. A scale with one factor that is not positive is dropped whole, so the valid
// 2 for X has no effect either.
INSTANTIATE_TEST_SUITE_P(
    Image, ImageParametersTest,
    ::testing::Values(
        ImageCase{"None", "", {1000000, 500000}, {200000, 100000, 400000, 100000}},
        ImageCase{"ScaleX", "%SFA2B1*%", {2000000, 500000}, {400000, 100000, 800000, 100000}},
        ImageCase{"ScaleY", "%SFA1B3*%", {1000000, 1500000}, {200000, 300000, 400000, 300000}},
        ImageCase{
            "ScaleNotPositive", "%SFA2B0*%", {1000000, 500000}, {200000, 100000, 400000, 100000}},
        ImageCase{"MirrorX", "%MIA1B0*%", {-1000000, 500000}, {-200000, 100000, -400000, 100000}},
        ImageCase{"MirrorY", "%MIB1*%", {1000000, -500000}, {200000, -100000, 400000, -100000}},
        ImageCase{
            "MirrorOff", "%MIA1*%%MIA0B0*%", {1000000, 500000}, {200000, 100000, 400000, 100000}},
        ImageCase{
            "Offset", "%IOA0.5B-0.25*%", {1500000, 250000}, {700000, -150000, 900000, -150000}},
        // Scaled, then mirrored, then offset.
        ImageCase{"All",
                  "%IOA0.5B0*%%MIA1B0*%%SFA2B1*%",
                  {-1500000, 500000},
                  {100000, 100000, -300000, 100000}}),
    [](const ::testing::TestParamInfo<ImageCase>& info) { return std::string(info.param.name); });

TEST_F(ParametersTest, MirroredArcsTurnTheOtherWay) {
    // A counter-clockwise quarter from (1,0) to (0,1) about the origin,
    // mirrored in X, is the clockwise quarter from (-1,0) to (0,1) (not the
    // three quarters the other way round), in both quadrant modes.
    ASSERT_TRUE(
        LoadX("%MIA1B0*%%ADD10C,0.01*%D10*G75*X10000Y0D02*G03X0Y10000I-10000J0D01*"
              "G74*X10000Y0D02*G03X0Y10000I10000J0D01*"));
    const LayerContents layer = Contents(1);
    // One arc for each mode. Under G75 the centre offset has a sign, I-10000 from (1,0); under G74
    // it has none, and the reader must find the side. Both have to arrive at the origin.
    ASSERT_EQ(layer.arcs.size(), 2u);
    for (const ArcRecord& arc : layer.arcs) {
        EXPECT_EQ(arc.centre, (Point{0, 0}));
        EXPECT_EQ(arc.radius, 1000000);
        EXPECT_EQ(arc.start, (Point{-1000000, 0}));
        EXPECT_EQ(arc.end, (Point{0, 1000000}));
    }
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
}

// Apertures defined in a mirrored image are flashed mirrored too.
TEST_F(ParametersTest, AperturesOfAMirroredImageAreMirrored) {
    struct Case {
        const char* mirror;
        // Where the centre of the clear circle must be; the file puts it at (0.05, 0.02) inch.
        Point centre;
    };
    const Case cases[] = {
        {"", {50000, 20000}},
        {"%MIA1B0*%", {-50000, 20000}},
        {"%MIA0B1*%", {50000, -20000}},
        {"%MIA1B1*%", {-50000, -20000}},
    };
    for (const Case& c : cases) {
        ResetModules();
        ASSERT_TRUE(LoadX(std::string(c.mirror) +
                          "%AMOFF*1,1,0.1,0,0*1,0,0.02,0.05,0.02*%%ADD10OFF*%%ADD11R,0.02X0.01*%"))
            << c.mirror;
        const std::vector<Primitive> prims = Primitives(10);
        // A hole off the centre does not fit a round aperture, whose size Y only holds a centred
        // one. The aperture thus stays custom and its primitives can be compared.
        ASSERT_EQ(prims.size(), 2u) << c.mirror;
        // The diameter is untouched, and only the mirrored coordinates change sign.
        EXPECT_THAT(prims[1].words, ElementsAre(20000, c.centre.x, c.centre.y)) << c.mirror;
        EXPECT_TRUE(IsIdentityTransform()) << c.mirror;  // the program's transform is kept
        // A rectangle is its own mirror image.
        ASSERT_NE(Shape(11), nullptr);
        EXPECT_EQ(Shape(11)->sizeX, 20000);
        EXPECT_EQ(Shape(11)->sizeY, 10000);
    }
}

TEST_F(ParametersTest, FormatsBeyondSixDigitsAreRefused) {
    // Seven digits are too many after the point, before it, or on one axis alone.
    for (const char* statement : {"%FSLAX27Y27*%", "%FSLAX72Y72*%", "%FSLAX26Y27*%"}) {
        ResetFormatsModules();
        shell->ClearRecord();
        // Load is used because the header of LoadX would put a valid format in front of the
        // refused one.
        EXPECT_FALSE(Load(std::string(statement) + "%MOIN*%%ADD10C,0.01*%D10*X10000000Y0D03*M02*"))
            << statement;
        EXPECT_EQ(shell->LastErrorBox(), std::string("Error 3: Bad block: ") + statement);
        EXPECT_EQ(Contents(1).Count(), 0u) << statement;
    }
}

TEST_F(ParametersTest, StepAndRepeatBlocks) {
    ASSERT_TRUE(LoadX("%ADD10C,0.01*%%SRX3Y2I0.5J0.25*%D10*X0Y0D03*%SRX1Y1*%X1000Y0D03*%SRX2Q3*%"));
    const ElementBlock* repeat = nullptr;
    // A layer is a chain of blocks. The pad after the repeat is outside the repeated block, so the
    // chain has to be searched for it.
    for (const ElementBlock* b = gBanks[kUnselectedBank][1]; b != nullptr; b = b->next) {
        if (b->IsStepRepeat()) repeat = b;
    }
    ASSERT_NE(repeat, nullptr);
    EXPECT_EQ(repeat->Repeat()->level.countX, 3u);
    EXPECT_EQ(repeat->Repeat()->level.countY, 2u);
    EXPECT_EQ(repeat->Repeat()->level.stepX, 500000);
    EXPECT_EQ(repeat->Repeat()->level.stepY, 250000);
    // The pad after SR X1 Y1 lies outside the repeated block; the bad statement is ignored.
    EXPECT_EQ(Contents(1).pads.size(), 2u);
    EXPECT_TRUE(gStepRepeatStack.empty());
}

TEST_F(ParametersTest, LayerPolarityStartsAScratchLayerAndKeepsRepeating) {
    // Set before the load, so that the scratch layer can be seen to take over the colour of the
    // layer before it.
    gLayerTable[1].colour = 5;
    ASSERT_TRUE(
        LoadX("%ADD10C,0.5*%%ADD11C,0.25*%%SRX3Y2I1J1*%D10*X0Y0D03*%LPC*%D11*X0Y0D03*%LPD*%"
              "X10000Y0D03*"));
    // Each change of polarity opens a new layer: paint on 1, clear on 2, paint again on 3.
    ASSERT_EQ(gCurrentLayer, 3);
    EXPECT_FALSE(IsLayerScratch(1));
    EXPECT_TRUE(IsLayerScratch(2));
    EXPECT_FALSE(IsLayerScratch(3));
    EXPECT_EQ(gLayerTable[2].colour, 5);
    // Each layer holds its image inside a block of the 3 x 2 repeat.
    for (int layer = 1; layer <= 3; ++layer) {
        SCOPED_TRACE(layer);
        const ElementBlock* block = gBanks[kUnselectedBank][layer];
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(block->IsStepRepeat());
        EXPECT_EQ(block->Repeat()->level.countX, 3u);
        // The repeat is carried by the block, so each layer stores its own flash just once.
        EXPECT_EQ(Contents(layer).pads.size(), 1u);
    }
}

TEST_F(ParametersTest, ImagePolarity) {
    ASSERT_TRUE(LoadX("%IPNEG*%%ADD10C,0.01*%D10*X0Y0D03*"));
    EXPECT_TRUE(IsLayerNegative(gCurrentLayer));
    ResetFormatsModules();
    ASSERT_TRUE(LoadX("%IPPOS*%%ADD10C,0.01*%D10*X0Y0D03*"));
    EXPECT_EQ(gCurrentLayer, 1);
    EXPECT_FALSE(IsLayerNegative(1));
}

TEST_F(ParametersTest, IgnoredParametersSayNothing) {
    ASSERT_TRUE(
        LoadX("%TF.FileFunction,Copper,L1,Top*%%TA.AperFunction,SMDPad,CuDef*%%ADD10C,0.01*%"
              "%TD*%%TO.N,GND*%%LNTOP*%%ASAXBY*%%IR0*%%INBOARD*%%MIA0B0*%%KOC*%"
              "D10*X0Y0D03*%TD.N*%"));
    // The flash after all these blocks shows that none of them ended the read or moved it out of
    // step.
    EXPECT_EQ(Contents(1).pads.size(), 1u);
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
}

TEST_F(ParametersTest, MissingPercentBeforeADAndSeveralStatements) {
    // One percent sign closes the block of D10 and opens that of D11. Units may also share a block
    // with the format, and a macro may run over several lines.
    ASSERT_TRUE(
        Load("%FSLAX24Y24*MOIN*%\n%ADD10C,0.01*%ADD11C,0.02*%\r\n%AMSQ*\n21,1,$1,$1,0,0,0*\n%\n"
             "%ADD12SQ,0.03*%D11*X0Y0D03*M02*"));
    ASSERT_NE(Shape(10), nullptr);
    ASSERT_NE(Shape(11), nullptr);
    EXPECT_EQ(Shape(11)->sizeX, 20000);
    ASSERT_NE(Shape(12), nullptr);
    // SQ uses $1 for both sides, and a centred rectangle with equal sides is stored as a square.
    EXPECT_EQ(Shape(12)->type, kSquareShape);
    EXPECT_EQ(Shape(12)->sizeX, 30000);
    // The macros of a file end with its read.
    EXPECT_EQ(FindMacro("SQ"), nullptr);
    EXPECT_EQ(Contents(1).pads.size(), 1u);
}

TEST_F(ParametersTest, TaggedDefinitionInAParameterBlock) {
    ASSERT_TRUE(LoadX("%---QVXenv:A012:16,0.05,0.01%"));
    ASSERT_NE(Shape(12), nullptr);
    EXPECT_EQ(Shape(12)->type, kOctagonShape);
    // In the tag, A012 stands for D12; the values after the 16 give the size of 0.05 inch and the
    // hole of 0.01 inch.
    EXPECT_EQ(Shape(12)->sizeX, 50000);
    EXPECT_EQ(Shape(12)->sizeY, 10000);
}

TEST_F(ParametersTest, IncludeFilesResumeAfterTheirBlock) {
    // The parameter names the file only as sub, and the reader adds .plt. The file has no M02, so
    // reaching its end is what returns to the including file.
    Write("sub.plt", "%ADD11C,0.02*%D11*X20000Y0D03*");
    ASSERT_TRUE(LoadX("%ADD10C,0.01*%D10*X10000Y0D03*%IFsub*%X30000Y0D03*"));
    const LayerContents layer = Contents(1);
    ASSERT_EQ(layer.pads.size(), 3u) << shell->Transcript();
    EXPECT_EQ(layer.pads[0], (Point{1000000, 0}));
    // The include's flash comes between the other two, so the file was read at the place of its
    // block and not put off to the end.
    EXPECT_EQ(layer.pads[1], (Point{2000000, 0}));
    EXPECT_EQ(layer.pads[2], (Point{3000000, 0}));
    EXPECT_EQ(layer.padSlots[1], SlotOf(11));
    // The including file goes on with the aperture the include selected.
    EXPECT_EQ(layer.padSlots[2], SlotOf(11));
    EXPECT_THAT(
        shell->Texts(testsupport::TextKind::Status),
        ::testing::Contains(::testing::AllOf(::testing::StartsWith("Reading include file '"),
                                             ::testing::EndsWith("sub.plt'..."))));
    EXPECT_TRUE(gIncludeStack.empty());
}

TEST_F(ParametersTest, IncludeOfItselfEndsWithNestingError) {
    EXPECT_FALSE(LoadX("%ADD10C,0.01*%\nD10*X0Y0D03*\n%IFself.gbr*%\nX100Y0D03*", "self.gbr"));
    EXPECT_EQ(shell->LastErrorBox(), "Error 84: Maximum nesting exceeded at line 3");
    // A second pass through the file would flash again before reaching the IF block, so one pad
    // shows that the include was refused at once.
    EXPECT_EQ(Contents(1).pads.size(), 1u);
    // A failed read must unwind as well: an entry left on the stack or a file left pending would
    // affect the next load.
    EXPECT_TRUE(gIncludeStack.empty());
    EXPECT_TRUE(gPendingInputFile.empty());
}

TEST_F(ParametersTest, IncludeChainsAreLimited) {
    // Each file includes the next one: the chain stops at the nesting limit.
    for (int i = 0; i < 30; ++i) {
        // The last file names inc30, which is never written. If the limit did not stop the chain
        // first, the error would be about a missing file.
        Write("inc" + std::to_string(i) + ".plt",
              "%IFinc" + std::to_string(i + 1) + "*%X" + std::to_string(i) + "Y0D03*");
    }
    EXPECT_FALSE(LoadX("%ADD10C,0.01*%D10*%IFinc0*%"));
    EXPECT_THAT(shell->LastErrorBox(), HasSubstr("Error 84: Maximum nesting exceeded at line"));
    EXPECT_TRUE(gIncludeStack.empty());
    // A missing include file is reported as such.
    ResetFormatsModules();
    shell->ClearRecord();
    EXPECT_FALSE(LoadX("%IFnone*%"));
    EXPECT_THAT(shell->LastErrorBox(), HasSubstr("none.plt"));
}

TEST_F(ParametersTest, DamagedInputNeverCrashes) {
    // Cut-off blocks, counts and values far out of range, and raw bytes. The last string needs its
    // explicit length, since it holds zero bytes at which a plain literal would end.
    const std::string inputs[] = {
        "%FSLAX24Y24*%%ADD10C,0.01",
        "%FSLAX24Y24*%%AMX*1,1,",
        "%FSLAX24Y24*%%ADD",
        "%FSLAX24Y24*%%SRX99999999999999999999Y2*%",
        "%FSLAX24Y24*%%SRX5000Y5000I1J1*%%ADD10C,0.01*%D10*X0Y0D03*M02*",
        "%FSLAX24Y24*%%OFA1e300B1*%%SFA1e300B1*%%ADD10C,1e300*%",
        "%FSLAX24Y24*%%ADD10C,0.01*%%ADD11P,0.1X99999999999X0*%",
        std::string("%\x01\x02\xff\xfe%\0\0\x80*%", 12),
    };
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input.substr(0, 40));
        ResetFormatsModules();
        shell->ClearRecord();
        // The result is left open, as some of these texts may load. What counts is that the call
        // returns and that a message, if there is one, is a proper error.
        Load(input);
        for (const std::string& m : Messages())
            EXPECT_THAT(m, ::testing::StartsWith("Error ")) << m;
    }
}

// These functions work on plain strings, so the test needs no job and no fixture.
TEST(KeywordTest, PrefixesIgnoreCase) {
    EXPECT_TRUE(IsPrefixNoCase("eop.", "EOP."));
    EXPECT_TRUE(IsPrefixNoCase("", "anything"));
    // A null text is allowed and has no prefix.
    EXPECT_FALSE(IsPrefixNoCase("PAR.", nullptr));
    EXPECT_FALSE(IsPrefixNoCase("APRX", "APR"));
    // The null entry marks the end of the table for both searches.
    const char* const table[] = {"MODE", "MIRR", "UNIT", nullptr};
    // An abbreviation finds the first entry it begins.
    EXPECT_EQ(FindKeywordByPrefix("mi", table), 1);
    EXPECT_EQ(FindKeywordByPrefix("M", table), 0);
    // An empty abbreviation finds nothing, although an empty prefix matches any text above;
    // otherwise it would pick the first entry.
    EXPECT_EQ(FindKeywordByPrefix("", table), -1);
    EXPECT_EQ(FindKeywordByPrefix("X", table), -1);
    // The second form finds the entry that begins the text, counted from 1.
    EXPECT_EQ(FindKeywordPrefixOf("UNIT=M", table), 3);
    EXPECT_EQ(FindKeywordPrefixOf("UNI", table), 0);
}

}  // namespace
