// Aperture macros read from RS-274X files: variables and precedence, every
// primitive, the standard shapes that single primitives become, and the
// errors of bad macros.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "tests/formats/gerber/gerber_definition_fixture.h"

namespace {

using namespace definitiontest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Loads RS-274X text that defines aperture macros and looks at the apertures they leave behind. A
// macro is worked out when an AD statement uses it: the modifiers fill $1, $2 and so on, and the
// items become primitives. A result that equals a standard shape is stored as that shape, and
// anything else stays a custom aperture whose primitives the tests compare word by word. Sizes are
// in millionths of an inch. Where a test loads several texts in a loop, it resets the format
// modules first, because the texts reuse macro names and D codes.
class MacroTest : public DefinitionTest {};

TEST_F(MacroTest, VariablesAndPrecedence) {
    ASSERT_TRUE(
        LoadX("%AMDONUT*1,1,$1,0,0*1,0,$2,0,0*%%ADD20DONUT,0.1X0.05*%"
              "%AMPREC*21,1,1+2X3,$1,0,0,0*21,1,1+2x3,$1,0,1,0*%%ADD21PREC,0.5*%"
              "%AMASG*$2=$1x2*$2=$2+(0.01-0.01)/2*1,1,$2,0,0*%%ADD22ASG,0.05*%"));
    // A paint and a clear circle at the centre: a round aperture with a hole.
    const ApertureShape* donut = Shape(20);
    ASSERT_NE(donut, nullptr);
    EXPECT_EQ(donut->type, kRoundShape);
    EXPECT_EQ(donut->sizeX, 100000);
    EXPECT_EQ(donut->sizeY, 50000);
    // 1+2X3 is 7 whatever the case of the x.
    const std::vector<Primitive> prec = Primitives(21);
    ASSERT_EQ(prec.size(), 2u);
    // A rectangle is stored as a square-ended line, with its width first and then its two ends.
    // Here it is 7 wide and 0.5 high, so the line runs from -3.5 to 3.5 inch and is 0.5 inch
    // thick.
    EXPECT_THAT(prec[0].words, ElementsAre(500000, -3500000, 0, 3500000, 0));
    // The second rectangle's centre is at Y 1, which lifts both ends by 1000000.
    EXPECT_THAT(prec[1].words, ElementsAre(500000, -3500000, 1000000, 3500000, 1000000));
    const ApertureShape* assigned = Shape(22);
    ASSERT_NE(assigned, nullptr);
    EXPECT_EQ(assigned->type, kRoundShape);
    // $1 is 0.05, so $2 becomes 0.1; the second assignment adds (0.01-0.01)/2 = 0 and leaves it at
    // 0.1 inch.
    EXPECT_EQ(assigned->sizeX, 100000);
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
}

TEST_F(MacroTest, OctagonCases) {
    struct Case {
        const char* primitives;
        const char* modifiers;
        bool octagon;
        // Across the flats, and compared only when an octagon is expected.
        int32_t size;
    };
    // The macro gives the circle through the corners, while the octagon stores the distance across
    // the flats, smaller by cos 22.5 = 0.92388. So 0.1 gives 92388, and 1.08239 x 0.074 gives
    // 74000. Rotations of 67.5 and -22.5 are one corner step of 45 degrees away from 22.5 and
    // describe the same octagon.
    const Case cases[] = {
        // Eagle's OC8: 1.0 x $1 across the flats.
        {"5,1,8,0,0,1.08239X$1,22.5*", ",0.074", true, 74000},
        {"5,1,8,0,0,0.1,67.5*", "", true, 92388},
        {"5,1,8,0,0,0.1,-22.5*", "", true, 92388},
        // Vertices on the axes, off the centre, or with company: custom.
        {"5,1,8,0,0,0.1,0*", "", false, 0},
        {"5,1,8,0.1,0,0.1,22.5*", "", false, 0},
        {"5,1,8,0,0,0.1,22.5*1,1,0.01,0.2,0*", "", false, 0},
        {"5,0,8,0,0,0.1,22.5*1,1,0.2,0,0*", "", false, 0},
    };
    int dcode = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.primitives);
        ResetFormatsModules();
        ASSERT_TRUE(LoadX(std::string("%AMOCT*") + c.primitives + "%%ADD" + std::to_string(dcode) +
                          "OCT" + c.modifiers + "*%"));
        const ApertureShape* shape = Shape(dcode);
        ASSERT_NE(shape, nullptr);
        if (c.octagon) {
            EXPECT_EQ(shape->type, kOctagonShape);
            EXPECT_EQ(shape->sizeX, c.size);
        } else {
            EXPECT_EQ(shape->type, kCustomShape);
        }
    }
}

TEST_F(MacroTest, StandardPolygonTemplate) {
    ASSERT_TRUE(LoadX(
        "%ADD13P,0.1X8X22.5*%%ADD14P,0.1X6*%%ADD15P,0.1X6X0X0.02*%%ADD16P,0.1X8X22.5X0.02*%"));
    EXPECT_EQ(Shape(13)->type, kOctagonShape);
    // The template's 0.1 is also the circle through the corners, so it shrinks by cos 22.5 in the
    // same way.
    EXPECT_EQ(Shape(13)->sizeX, std::lround(100000 * 0.9238795325));
    // The hexagon's first vertex lies at the rotation, on the circle of the diameter.
    const std::vector<Primitive> hexagon = Primitives(14);
    ASSERT_EQ(hexagon.size(), 1u);
    ASSERT_EQ(hexagon[0].vertices.size(), 6u);
    EXPECT_EQ(hexagon[0].vertices[0], (Point{50000, 0}));
    // The vertices run clockwise: the second one is at -60 degrees, where 50000 x sin 60 is 43301.
    EXPECT_EQ(hexagon[0].vertices[1], (Point{25000, -43301}));
    // A hole is kept: a clear circle in a custom aperture, or the octagon's size Y.
    const std::vector<Primitive> holed = Primitives(15);
    ASSERT_EQ(holed.size(), 2u);
    EXPECT_EQ(holed[1].type, kCirclePrimitive);
    EXPECT_EQ(holed[1].polarity, kScratchPolarity);
    // The words of a circle are its diameter and then its centre.
    EXPECT_THAT(holed[1].words, ElementsAre(20000, 0, 0));
    EXPECT_EQ(Shape(16)->type, kOctagonShape);
    EXPECT_EQ(Shape(16)->sizeY, 20000);
}

TEST_F(MacroTest, RectangleAndObroundHolesAreKept) {
    // The load succeeds although D14 is left undefined.
    ASSERT_TRUE(
        LoadX("%ADD10R,0.04X0.02X0.01*%%ADD11O,0.04X0.02X0.01*%%ADD12R,0.03X0.03X0.01*%"
              "%ADD13R,0.04X0.02*%%ADD14O,0.05*%"));
    const std::vector<Primitive> rectangle = Primitives(10);
    // A rectangle needs size Y for its height and has no room there for a hole, so it becomes a
    // custom aperture of two primitives: the body and the clear circle.
    ASSERT_EQ(rectangle.size(), 2u);
    EXPECT_EQ(rectangle[0].type, kSquareLinePrimitive);
    // The line is as thick as the rectangle is high, 20000, and its ends are half the width of
    // 40000 from the centre.
    EXPECT_THAT(rectangle[0].words, ElementsAre(20000, -20000, 0, 20000, 0));
    EXPECT_EQ(rectangle[1].polarity, kScratchPolarity);
    // The custom aperture still reports the outer size of the rectangle.
    EXPECT_EQ(Shape(10)->sizeX, 40000);
    EXPECT_EQ(Shape(10)->sizeY, 20000);
    const std::vector<Primitive> obround = Primitives(11);
    ASSERT_EQ(obround.size(), 2u);
    EXPECT_EQ(obround[0].type, kRoundLinePrimitive);
    EXPECT_EQ(Shape(12)->type, kSquareShape);
    // A square has one size only, so size Y is free to hold the hole and the standard shape can
    // stay.
    EXPECT_EQ(Shape(12)->sizeY, 10000);
    EXPECT_EQ(Shape(13)->type, kRectangleShape);
    // An obround needs both sizes.
    EXPECT_EQ(Shape(14), nullptr);
}

TEST_F(MacroTest, LinesRectanglesAndRotation) {
    ASSERT_TRUE(
        LoadX("%AMROT*21,1,0.5,0.25,0,0,90*%%ADD10ROT*%"
              "%AMLL*22,1,0.5,0.25,0,0,0*%%ADD11LL*%"
              "%AMVEC*20,1,0.25,0,0,0.5,0.5,0*%%ADD12VEC*%"
              "%AMWIDE*2,1,0.5,0,0,0.1,0,0*1,1,0.01,1,1*%%ADD13WIDE*%"
              "%AMNIL*20,1,0.1,0.2,0.2,0.2,0.2,0*1,1,0.1,0,0*%%ADD14NIL*%"));
    // A rectangle turned a quarter: 0.25 wide and 0.5 high.
    EXPECT_EQ(Shape(10)->type, kRectangleShape);
    // The macro says 0.5 by 0.25; the quarter turn swaps the two and leaves the sides along the
    // axes.
    EXPECT_EQ(Shape(10)->sizeX, 250000);
    EXPECT_EQ(Shape(10)->sizeY, 500000);
    // Lower-left corner at the origin.
    const std::vector<Primitive> ll = Primitives(11);
    ASSERT_EQ(ll.size(), 1u);
    // The line runs at half the height, 125000, from the left edge at 0 to the right edge at
    // 500000.
    EXPECT_THAT(ll[0].words, ElementsAre(250000, 0, 125000, 500000, 125000));
    const std::vector<Primitive> vec = Primitives(12);
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_THAT(vec[0].words, ElementsAre(250000, 0, 0, 500000, 500000));
    // A square-ended line wider than long is stored as the line across it.
    const std::vector<Primitive> wide = Primitives(13);
    ASSERT_EQ(wide.size(), 2u);
    // The line is 0.1 long and 0.5 wide. It is stored as 100000 thick, at the middle X of 50000,
    // reaching 250000 to either side of the axis.
    EXPECT_THAT(wide[0].words, ElementsAre(100000, 50000, 250000, 50000, -250000));
    // A line without length draws nothing: one circle is left, a round aperture.
    EXPECT_EQ(Shape(14)->type, kRoundShape);
}

TEST_F(MacroTest, OutlineThermalAndMoire) {
    ASSERT_TRUE(
        LoadX("%AMTRI*4,1,3,0,0,0,0.5,0.5,0.5,0,0,0*%%ADD10TRI*%"
              "%AMTHERMAL*7,0,0,0.5,0.4,0.1,0*%%ADD11THERMAL*%"
              "%AMTHOFF*7,0.1,0,0.5,0.4,0.1,0*%%ADD12THOFF*%"
              "%AMMOIRE*6,0,0,0.5,0.04,0.03,2,0.01,0.55,0*%%ADD13MOIRE*%"));
    // The triangle, closing point dropped, turned clockwise.
    const std::vector<Primitive> tri = Primitives(10);
    // A closed outline stays one polygon primitive. It is given as 3 sides with 4 points, the last
    // of which repeats the first.
    ASSERT_EQ(tri.size(), 1u);
    EXPECT_EQ(tri[0].type, kPolygonPrimitive);
    ASSERT_EQ(tri[0].vertices.size(), 3u);
    // Sorting a copy leaves open which vertex comes first, while the turning check below needs the
    // stored order.
    std::vector<Point> sorted = tri[0].vertices;
    std::sort(sorted.begin(), sorted.end(),
              [](const Point& p, const Point& q) { return ComparePoints(p, q) < 0; });
    EXPECT_THAT(sorted, ElementsAre(Point{0, 0}, Point{0, 500000}, Point{500000, 500000}));
    const Point& a = tri[0].vertices[0];
    const Point& b = tri[0].vertices[1];
    const Point& c = tri[0].vertices[2];
    // The cross product of a-b and a-c is negative for a clockwise turn. The cast comes before the
    // multiplication because 500000 x 500000 does not fit in 32 bits.
    EXPECT_LT(static_cast<int64_t>(b.x - a.x) * (c.y - a.y) -
                  static_cast<int64_t>(b.y - a.y) * (c.x - a.x),
              0);
    // A thermal alone at the centre is the standard thermal.
    const ApertureShape* thermal = Shape(11);
    ASSERT_NE(thermal, nullptr);
    EXPECT_EQ(thermal->type, kThermalShape);
    EXPECT_EQ(thermal->sizeX, 500000);
    // Size Y holds the gap of 0.1 inch; the inner diameter has no room in the two sizes and is
    // kept in the thermal record.
    EXPECT_EQ(thermal->sizeY, 100000);
    EXPECT_EQ(thermal->thermal->inner, 400000);
    // Off the centre it is the four pieces of its ring about (0.1, 0), all
    // paint: between the two circles and outside the gaps along the axes.
    const std::vector<Primitive> offset = Primitives(12);
    ASSERT_EQ(offset.size(), 4u);
    for (const Primitive& piece : offset) {
        EXPECT_EQ(piece.polarity, kPaintPolarity);
        ASSERT_TRUE(IsPolygonPrimitive(piece.type));
        // Collects the signs of X and Y about the ring's centre; a piece that crossed an axis
        // would add a second pair.
        std::set<std::pair<bool, bool>> sides;
        for (const Point& v : piece.vertices) {
            const double dx = v.x - 100000.0;
            const double dy = v.y;
            const double r = std::hypot(dx, dy);
            // The radii are half the diameters of 0.4 and 0.5 inch. The slack allows for vertices
            // rounded to whole units.
            EXPECT_GE(r, 200000 - 1.5);
            EXPECT_LE(r, 250000 + 1.5);
            // Half the gap of 0.1 inch lies on each side of an axis, so no vertex may come nearer
            // than 50000 to either.
            EXPECT_GE(std::min(std::fabs(dx), std::fabs(dy)), 50000 - 1);
            sides.insert({dx > 0, dy > 0});
        }
        EXPECT_EQ(sides.size(), 1u);  // each piece lies in one quarter
    }
    // Two rings and the cross-hairs.
    const std::vector<Primitive> moire = Primitives(13);
    // Two rings and two cross-hair lines make four primitives.
    ASSERT_EQ(moire.size(), 4u);
    // The words are outer diameter, inner diameter and centre. A ring 0.04 thick takes 0.08 off
    // the diameter, 0.5 to 0.42; the space of 0.03 takes another 0.06, so the next ring goes from
    // 0.36 to 0.28.
    EXPECT_THAT(moire[0].words, ElementsAre(500000, 420000, 0, 0));
    EXPECT_THAT(moire[1].words, ElementsAre(360000, 280000, 0, 0));
    EXPECT_EQ(moire[2].type, kSquareLinePrimitive);
}

TEST_F(MacroTest, CommentsAndTaggedComments) {
    ASSERT_TRUE(
        LoadX("%AMCOM*0 a comment with, commas*"
              "0---QVXenv:120,1,0.01,-0.02,0,0.02,0,0*1,1,0.01,-0.02,0*1,1,0.01,0.02,0*"
              "20,1,0.01,-0.02,0,0.02,0,0*1,1,0.005,0.1,0.1*%%ADD10COM*%"));
    // The tagged round-ended line takes the place of the three items after it.
    const std::vector<Primitive> prims = Primitives(10);
    // The three items are the same line drawn as two end circles and a stroke. Were they read as
    // well, there would be five primitives; the small circle after them must not be skipped.
    ASSERT_EQ(prims.size(), 2u);
    EXPECT_EQ(prims[0].type, kRoundLinePrimitive);
    EXPECT_THAT(prims[0].words, ElementsAre(10000, -20000, 0, 20000, 0));
    EXPECT_THAT(prims[1].words, ElementsAre(5000, 100000, 100000));
}

TEST_F(MacroTest, UndefinedMacroIsAskedOnceAndNamed) {
    ASSERT_TRUE(LoadX("%ADD30NOPE,0.05*%%ADD31NOPE*%"));
    // Two apertures use NOPE, but the question comes only for the first of them.
    EXPECT_EQ(shell->Count(testsupport::TextKind::Question), 1) << shell->Transcript();
    EXPECT_THAT(shell->LastQuestion(), HasSubstr("NOPE: undefined MACRO"));
    const ApertureShape* shape = Shape(30);
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->type, kCustomShape);
    // The aperture is defined all the same and keeps the name of the macro it lacks.
    EXPECT_EQ(CustomOf(*shape).Name(), "NOPE");
    EXPECT_EQ(CustomOf(*shape).SourceKind(), kSourceGerberX);
}

TEST_F(MacroTest, ScratchOnlyShapeAsksForcePaint) {
    ASSERT_TRUE(LoadX("%AMCLR*1,0,0.1,0,0*%%ADD31CLR*%%AMCLR2*1,0,0.2,0,0*%%ADD32CLR2*%"));
    // The answer given for CLR also covers CLR2, which is forced to paint without a second
    // question.
    ASSERT_EQ(shell->Count(testsupport::TextKind::Question), 1) << shell->Transcript();
    EXPECT_THAT(shell->LastQuestion(), HasSubstr("CLR: shape is scratch only"));
    EXPECT_THAT(shell->LastQuestion(), HasSubstr("Force paint"));
    EXPECT_EQ(Shape(31)->type, kRoundShape);
    EXPECT_EQ(Shape(32)->sizeX, 200000);
}

TEST_F(MacroTest, DecliningForcePaintEndsTheRead) {
    // The answer has to be queued before the load, because the question comes up while the file is
    // being read.
    shell->AnswerNext(false);
    EXPECT_FALSE(LoadX("%AMCLR*1,0,0.1,0,0*%%ADD31CLR*%D31*X0Y0D03*"));
    EXPECT_EQ(shell->LastErrorBox(), "Error 44: CLR: shape is scratch only");
    // The read ends at the definition, so the flash after it is never placed.
    EXPECT_EQ(Contents(1).Count(), 0u);
}

TEST_F(MacroTest, BadMacrosEndWithNumberedErrors) {
    struct Case {
        std::string body;
        std::string error;
    };
    std::string modifiers;
    for (int i = 0; i < 51; ++i) modifiers += "1X";
    std::string outline = "4,1,201";
    // The loop runs one past the stated 201 sides because an outline lists its closing point too.
    // The count of points therefore agrees, and only the size of the polygon is wrong.
    for (int i = 0; i <= 201; ++i)
        outline += "," + std::to_string(i % 7) + "," + std::to_string(i % 5);
    // The same value fails in two ways. With 5000 zeros the item is short enough to read but
    // overflows a double, error 24; with 10000 zeros the item itself is too long, error 23. The
    // quoted text is cut to 40 characters: 1,1,1 and 35 zeros, or ADD10C,1 and 32 zeros.
    const Case cases[] = {
        {"%AMBAD*99,1,0.1,0,0*%%ADD10BAD*%", "Error 77: BAD: error in shape (99,1,0.1,0,0)"},
        {"%AMBAD*1,1,0.1,0*%%ADD10BAD*%", "Error 77: BAD: error in shape (1,1,0.1,0)"},
        {"%AMBAD*1,1,$51,0,0*%%ADD10BAD*%", "Error 24: BAD: error in shape"},
        {"%AMBAD*21,1,-0.1,0.1,0,0,0*%%ADD10BAD*%", "Error 24: BAD: error in shape"},
        {"%AMBAD*5,1,13,0,0,0.1,0*%%ADD10BAD*%", "Error 71: D10: invalid shape"},
        {"%AMBAD*" + outline + ",0*%%ADD10BAD*%", "Error 41: BAD: polygon has too many vertices"},
        {"%AMBAD*1,1,1" + std::string(5000, '0') + ",0,0*%%ADD10BAD*%",
         "Error 24: BAD: error in shape"},
        // Items are cut at 9999 characters; messages quote their first 40.
        {"%AMBAD*1,1,1" + std::string(10000, '0') + ",0,0*%%ADD10BAD*%",
         "Error 23: 1,1,1" + std::string(35, '0') + ": aperture description too long"},
        {"%ADD10C,1" + std::string(10000, '0') + "*%",
         "Error 23: ADD10C,1" + std::string(32, '0') + ": aperture description too long"},
        {"%ADD10C,1" + std::string(400, '0') + "*%", "Error 24: D10: error in shape"},
        {"%ADD10C," + modifiers + "*%", "Error 24: D10: error in shape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 60));
        ResetFormatsModules();
        shell->ClearRecord();
        EXPECT_FALSE(LoadX(c.body + "D10*X0Y0D03*"));
        EXPECT_EQ(shell->LastErrorBox(), c.error) << shell->Transcript();
        // Each text ends with a flash, so an empty layer shows that the read stopped at the error.
        EXPECT_EQ(Contents(1).Count(), 0u);
    }
}

}  // namespace
