// Aperture definitions inside G04 comments: tagged definitions, MDA parameter
// groups and APR aperture lists.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/view_state.h"
#include "formats/gerber/include_files.h"
#include "tests/formats/gerber/gerber_definition_fixture.h"

namespace {

using namespace definitiontest;
using ::testing::HasSubstr;

// Each test loads a small Gerber text whose G04 comments carry definitions, then checks the
// apertures, formats, layers and message boxes that result. Three notations are covered: a tag
// with a D-code, a type number and values; groups of keys between PAR and EOP; and aperture lists
// opened by APR. A test that loads more than once resets the format modules in between, since the
// loaded state is global. Expected lengths are in millionths of an inch.
class CommentDefinitionTest : public DefinitionTest {};

TEST_F(CommentDefinitionTest, TaggedDefinitions) {
    // The tag is accepted in either case and with or without percent signs. Lengths are in inches
    // here, so 0.05 becomes 50000.
    ASSERT_TRUE(
        LoadX("G04:---QVXenv:A010:5,0.05,0.01,0.03,4,45*\n"
              "G04:---qvxenv:A011:16,0.05,0 *\n"
              "G04 %---QVXenv:A012:17,0.1,0.05,0.01%*\n"
              "G04:---QVXenv:A013:15,0.035,3*\n"
              "G04:---QVXenv:A014:8,0.04*\n"
              "G04:---QVXenv:A015:3,0.04,0.02*\n"
              "G04 an ordinary comment*\n"));
    const ApertureShape* thermal = Shape(10);
    ASSERT_NE(thermal, nullptr);
    EXPECT_EQ(thermal->type, kThermalShape);
    EXPECT_EQ(thermal->sizeX, 50000);
    EXPECT_EQ(thermal->sizeY, 10000);
    EXPECT_EQ(thermal->thermal->inner, 30000);
    EXPECT_EQ(thermal->thermal->cuts, 4);
    EXPECT_DOUBLE_EQ(thermal->thermal->angle, 45.0);
    EXPECT_EQ(Shape(11)->type, kOctagonShape);
    EXPECT_EQ(Shape(11)->sizeX, 50000);
    EXPECT_EQ(Shape(12)->type, kRoundedRectangleShape);
    EXPECT_EQ(Shape(12)->extra, 10000);
    EXPECT_EQ(Shape(13)->type, kNcToolShape);
    // The last value of this type is a plain number and is kept unscaled: 3 stays 3.
    EXPECT_EQ(Shape(13)->sizeY, 3);
    // A value missing, or a type that has no values: nothing is defined.
    EXPECT_EQ(Shape(14), nullptr);
    EXPECT_EQ(Shape(15), nullptr);
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
}

TEST_F(CommentDefinitionTest, TaggedLengthsAreCentimetresInMetricFiles) {
    ASSERT_TRUE(Load("%FSLAX33Y33*%%MOMM*%G04:---QVXenv:A010:16,0.254,0*M02*"));
    // 0.254 cm is 0.1 inch, hence 100000. Read as millimetres, the unit the file declares, it
    // would give only 10000.
    EXPECT_EQ(Shape(10)->sizeX, 100000);
}

TEST_F(CommentDefinitionTest, MdaGroupSetsTheFormatAtItsEnd) {
    ASSERT_TRUE(
        Load("G04 %PAR.%*G04 %UNIT=M%*G04 %FORM=3.3%*G04 %ZERO=T%*G04 %MODE=I%*G04 %NFLG=1%*"
             "G04 %EOP.%*M02*"));
    EXPECT_EQ(ProgramGerberFormat(), (NumberFormat{kMetricFormat | kMultiQuadrantFormat, 3, 3}));
    // Ended by a block that is not G04, the group changes nothing.
    ResetFormatsModules();
    // Taken after the reset, so this is the default format and not the metric 3.3 set by the first
    // load.
    const NumberFormat before = ProgramGerberFormat();
    ASSERT_TRUE(Load("G04 %PAR.%*G04 %UNIT=M%*G04 %FORM=3.3%*G01*G04 %EOP.%*M02*"));
    EXPECT_EQ(ProgramGerberFormat(), before);
    // A bad FORM ends the group at once.
    ResetFormatsModules();
    // The EOP that follows finds no open group, so the earlier UNIT=M is dropped together with the
    // bad FORM.
    ASSERT_TRUE(Load("G04 %PAR.%*G04 %UNIT=M%*G04 %FORM=3.9%*G04 %EOP.%*M02*"));
    EXPECT_EQ(ProgramGerberFormat(), before);
}

TEST_F(CommentDefinitionTest, MdaKeys) {
    ASSERT_TRUE(
        Load("G04 %PAR.%*G04 %MIRR=Y%*G04 %MIRR=N%*G04 %POEX=20,21%*G04 %POIN=22%*G04 %ADRS=Q%*"
             "G04 %FSZE=3,2%*G04 %SUBF=30,7,'part.sub'%*G04 %XSCL=2%*G04 %EOP.%*"
             "G04 %PAR.%*G04 %IMTP=N%*G04 %EOP.%*M02*"));
    EXPECT_EQ(shell->LastWarningBox(),
              "WARNING:'MIRR=Y' not supported, you will need to mirror layer 1");
    // Only MIRR=Y warns; MIRR=N passes silently.
    EXPECT_EQ(shell->Count(testsupport::TextKind::WarningBox), 1);
    for (int dcode : {20, 21, 22}) {
        SCOPED_TRACE(dcode);
        ASSERT_NE(Shape(dcode), nullptr);
        EXPECT_EQ(Shape(dcode)->type, kPolygonOutlineShape);
        // The two codes of POEX get 1 in sizeY and the one of POIN gets 2, which tells the two
        // kinds of polygon apart.
        EXPECT_EQ(Shape(dcode)->sizeY, dcode == 22 ? 2 : 1);
        EXPECT_NE(FindDCode(dcode)->flags & kSlotPolarity, 0);
    }
    EXPECT_EQ(gPlotterResolution, 3);
    // FSZE=3,2 gives a frame 3 inches wide and 2 inches high.
    EXPECT_EQ(gFrame.x2 - gFrame.x1, 3000000);
    EXPECT_EQ(gFrame.y2 - gFrame.y1, 2000000);
    const ApertureShape* subfigure = Shape(30);
    ASSERT_NE(subfigure, nullptr);
    ASSERT_EQ(subfigure->type, kCustomShape);
    EXPECT_EQ(CustomOf(*subfigure).SourceKind(), kSourceSubfigure);
    // The second value of SUBF, 7, is stored in the byte at index 5, and the file name loses its
    // quotes.
    EXPECT_EQ(CustomOf(*subfigure).Bytes()[5], 7);
    EXPECT_EQ(CustomOf(*subfigure).Name(), "part.sub");
    EXPECT_DOUBLE_EQ(gReaderFormat.baseScale, 2.0);
    // IMTP=N stands in a second group of the same file, so a group can open after another has
    // closed.
    EXPECT_TRUE(IsLayerNegative(gCurrentLayer));
}

TEST_F(CommentDefinitionTest, NextFileReadsIntoTheSameLayer) {
    Write("second.gbr", "%FSLAX24Y24*%%MOIN*%%ADD11C,0.02*%D11*X20000Y0D03*M02*");
    // NEXT comes before the D10 flash, yet that flash is still read: the rest of the first file is
    // not skipped.
    ASSERT_TRUE(
        Load("%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%G04 %PAR.%*G04 %NEXT='second.gbr'%*G04 %EOP.%*"
             "D10*X10000Y0D03*M30*"));
    const LayerContents layer = Contents(1);
    ASSERT_EQ(layer.pads.size(), 2u) << shell->Transcript();
    // X20000 with four decimals is 2 inches. The pad of the second file comes after the pad of the
    // first.
    EXPECT_EQ(layer.pads[1], (Point{2000000, 0}));
    // A file that names itself as its next one is not read again.
    ResetFormatsModules();
    shell->ClearRecord();
    EXPECT_FALSE(LoadX("G04 %PAR.%*G04 %NEXT=self.gbr%*G04 %EOP.%*", "self.gbr"));
    EXPECT_THAT(shell->LastErrorBox(), HasSubstr("Error 84: Maximum nesting exceeded at line"));
    // The refused nesting must leave no entry behind, or later loads would start with a file still
    // open.
    EXPECT_TRUE(gIncludeStack.empty());
}

TEST_F(CommentDefinitionTest, AprLists) {
    // Sizes are divided by the 1000 given after APR, so 50 is 0.05 inch. A period ends each
    // aperture, and A14 is named in one comment but gets its shape in the next.
    ASSERT_TRUE(LoadX(
        "G04 %APR,1000%*G04 %A12:CIR,50,X0,Y0,-CIR,20,X0,Y0,.A13:DIA,40.A14:%*"
        "G04 %REC,40,20,X0,Y0,.%*"
        "G04 %A15:REL,10,X0,Y0,X0,Y0,+LNE,4,X10,Y10,X20,Y10,.%*"
        "G04 %A16:POL,X0,Y0,STR,X100,Y0,CUR,5400000,X100,Y100,X0,Y100,.%*"
        "G04 "
        "%A17:REA,10,5400000,X0,Y0,X100,Y0,.A18:ARC,10,X0,Y0,X100,Y0,.EOA.A19:CIR,5,X0,Y0,.%*"));
    // A round aperture with a hole, a diamond, a rectangle from two comments.
    EXPECT_EQ(Shape(12)->type, kRoundShape);
    EXPECT_EQ(Shape(12)->sizeX, 50000);
    // For a round aperture with a subtracted circle, sizeY holds the diameter of the hole, 20 /
    // 1000 inch.
    EXPECT_EQ(Shape(12)->sizeY, 20000);
    EXPECT_EQ(Shape(13)->type, kDiamondShape);
    EXPECT_EQ(Shape(13)->sizeX, 40000);
    EXPECT_EQ(Shape(14)->type, kRectangleShape);
    EXPECT_EQ(Shape(14)->sizeX, 40000);
    const std::vector<Primitive> lines = Primitives(15);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].type, kCirclePrimitive);
    EXPECT_EQ(lines[1].type, kSquareLinePrimitive);
    EXPECT_EQ(CustomOf(*Shape(15)).Name(), "A15");
    EXPECT_EQ(CustomOf(*Shape(15)).SourceKind(), kSourceMda);
    // The curved edge ends at the previous point turned 90 degrees about (100, 100).
    const std::vector<Primitive> polygon = Primitives(16);
    ASSERT_EQ(polygon.size(), 1u);
    // The previous point (100, 0) lies 100 below the centre (100, 100); a quarter turn
    // counterclockwise puts it 100 to the right, at (200, 100).
    EXPECT_THAT(polygon[0].vertices, ::testing::Contains(Point{200000, 100000}));
    // Arcs: a quarter with round ends, a full circle with square ends.
    const std::vector<Primitive> quarter = Primitives(17);
    ASSERT_EQ(quarter.size(), 1u);
    EXPECT_EQ(quarter[0].type, 9);
    const std::vector<Primitive> circle = Primitives(18);
    ASSERT_EQ(circle.size(), 1u);
    EXPECT_EQ(circle[0].type, 8);
    // The list ended before A19.
    EXPECT_EQ(Shape(19), nullptr);
}

TEST_F(CommentDefinitionTest, AprErrors) {
    // XYZ is not a known shape: the load fails, and the message names the aperture at fault.
    EXPECT_FALSE(LoadX("G04 %APR%*G04 %A14:XYZ,1,.%*D10*X0Y0D03*"));
    EXPECT_EQ(shell->LastErrorBox(), "Error 24: A14: error in shape");
    ResetFormatsModules();
    shell->ClearRecord();
    std::string many = "G04 %APR%*G04 %A15:POL";
    // Builds 201 points in a zigzag, with y alternating between 0 and 500, which is more than a
    // polygon may have.
    for (int i = 0; i < 201; ++i)
        many += ",X" + std::to_string(i * 1000) + ",Y" + std::to_string((i % 2) * 500);
    EXPECT_FALSE(LoadX(many + ",.%*"));
    EXPECT_EQ(shell->LastErrorBox(), "Error 41: A15: polygon has too many vertices");
}

}  // namespace
