// Reports whose lines name the shape by a letter, a number code or a fixed
// word, converted end to end: each shape the parser knows, an unknown shape,
// a line the parser passes over, and the sizes it derives.
#include "convert/parsers/shape_letter_parsers.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/parser_machinery.h"
#include "convert/source_types.h"
#include "convert/text_input.h"
#include "convert/units_keywords.h"
#include "tests/convert/parser_golden.h"
#include "tests/platform/temp_folder.h"

namespace {

using namespace convert;
using namespace convertgolden;

// Fills the parts common to the cases here; whatever a test leaves unset, such as errors or
// customs, keeps the GoldenCase default. The units are fixed to inches, so sizes in a report come
// out unscaled unless the parser itself converts them.
GoldenCase Case(const char* label, const char* type, const char* report) {
    GoldenCase golden;
    golden.label = label;
    golden.type = SourceTypeNamed(type);
    golden.report = report;
    golden.options = "Units=inch";
    return golden;
}

// The second column is the D-code and the fourth the shape number. The last line stops after the
// size, so it is passed over: no row, no count and no error entry.
TEST_F(ParserGoldenTest, CAD3DRoundsAndNumberedShapes) {
    const char* const report =
        "CAD3D APERTURE TABLE\n"
        "1 10 0.05 0\n"
        "2 11 0.06 2\n"
        "3 3 0.05 0\n"
        "4 12 0.07\n";
    // A numbered shape is counted as unknown without a question or an error
    // entry; it becomes a custom only when mapping is already on.
    GoldenCase mapped = Case("mapping on", "CAD3D", report);
    // Turning mapping on before the run is what yields the custom row without kMapQuestion among
    // the shown boxes.
    mapped.before = [] { gMapUnrecognized = true; };
    mapped.section = Section("10 0 0.05 0\n11 14 0.1 1 <Shape=2-0.06X0> 0.1 0.1 \n");
    mapped.errors = InvalidDCodeError(3, 4, "3 3 0.05 0");
    mapped.recognized = 1;
    mapped.unrecognized = 1;
    mapped.customs = 1;
    mapped.shown = {ShapesBox(1, 1), kErrorFileBox};

    // Copied so that the two cases differ only in what mapping changes: the custom row and the
    // customs count. The unknown shape still counts as unrecognized when no custom is made for it.
    GoldenCase unmapped = mapped;
    unmapped.label = "mapping off";
    unmapped.before = nullptr;
    unmapped.section = Section("10 0 0.05 0\n");
    unmapped.customs = 0;
    CheckAll({mapped, unmapped});
}

// Equal sizes collapse to one with a zero second size, while 0.06 by 0.03 keeps both. The last
// line has no second size and is passed over.
TEST_F(ParserGoldenTest, HPGerbKnowsOnlyRund) {
    GoldenCase golden = Case("HPGerb", "HPGerb",
                             " 10 Rund 0.05 0.05\n"
                             " 11 Rund 0.06 0.03\n"
                             " 12 Quadrat 0.05 0.05\n"
                             " 13 Rund 0.05\n");
    golden.section =
        Section("10 0 0.05 0\n11 0 0.06 0.03\n12 14 0.1 1 <Quadrat-0.05X0.05> 0.1 0.1 \n");
    golden.errors = UnrecognizedShapeError(3, " 12 Quadrat 0.05 0.05");
    golden.recognized = 2;
    golden.unrecognized = 1;
    golden.customs = 1;
    // The boxes are listed as question, counts, then error file, and the counts already include
    // the shape that raised the question.
    golden.shown = {kMapQuestion, ShapesBox(2, 1), kErrorFileBox};
    // The answer to the mapping question is written back into the options, so the options text
    // grows by one entry during the conversion.
    golden.optionsOut = "Units=inch, MapUnrecognizedToCustoms=True";
    Check(golden);
}

// A rotation of 90 swaps the sizes, so 0.08 by 0.04 becomes 0.04 by 0.08; a rotation of 2 leaves
// them in order. Letters match in either case, as r and R show. The last line lacks the rotation
// field and is passed over.
TEST_F(ParserGoldenTest, IvexLettersAndQuarterTurns) {
    GoldenCase golden = Case("Ivex", "Ivex",
                             "D10,C,0.05,0.05,0\n"
                             "D11,r,0.08,0.04,90\n"
                             "D12,R,0.08,0.04,2\n"
                             "D13,O,0.08,0.04,45\n"
                             "D14,C,0.05,0.05\n");
    // The rotation of an unknown shape is kept at the end of its custom name, here R45.
    golden.section = Section(
        "10 0 0.05 0\n11 2 0.04 0.08\n12 2 0.08 0.04\n13 14 0.1 1 <O-0.08X0.04R45> 0.1 0.1 \n");
    golden.errors = UnrecognizedShapeError(4, "D13,O,0.08,0.04,45");
    golden.recognized = 3;
    golden.unrecognized = 1;
    golden.customs = 1;
    golden.shown = {kMapQuestion, ShapesBox(3, 1), kErrorFileBox};
    Check(golden);
}

TEST_F(ParserGoldenTest, TAPHolesBecomeToolsInTheirOwnUnits) {
    GoldenCase golden = Case("TAP", "TAP",
                             ";Holesize 1. = 0.035 PLATED INCH\n"
                             ";Holesize 2. = 40 NON_PLATED MILS\n"
                             ";Holesize 3. = 0.9 PLATED MM\n"
                             ";Holesize 4. = 0.035 PLATED\n");
    golden.section = Section("501 15 0.035 1 Y\n502 15 0.04 2 N\n503 15 0.035433 3 Y\n");
    golden.recognized = 3;
    golden.shown = {ShapesBox(3, 0)};
    Check(golden);
}

// Only R and S are known here, so C does not mean a round as it does for Ivex. A bare D-code is
// passed over.
TEST_F(ParserGoldenTest, ApSource14LettersAndNamedCustoms) {
    GoldenCase golden = Case("Ap Source 14", "Ap Source 14",
                             "D10,R0.05,0.05\n"
                             "D11,S0.06\n"
                             "D12,C0.05,0.03\n"
                             "D13,F0.07,0.02\n"
                             "D14,P0.05,0.02\n"
                             "D15\n");
    // The customs are numbered in order of appearance. The F shape keeps its raw text as its name,
    // whereas C and P get names built from the letter and the sizes.
    golden.section = Section(
        "10 0 0.05 0\n"
        "11 1 0.06 0\n"
        "12 14 0.1 1 <C-0.05X0.03> 0.1 0.1 \n"
        "13 14 0.1 2 <F0.07,0.02> 0.1 0.1 \n"
        "14 14 0.1 3 <P-0.05X0.02> 0.1 0.1 \n");
    golden.errors = UnrecognizedShapeError(3, "D12,C0.05,0.03") +
                    UnrecognizedShapeError(4, "D13,F0.07,0.02") +
                    UnrecognizedShapeError(5, "D14,P0.05,0.02");
    golden.recognized = 2;
    golden.unrecognized = 3;
    golden.customs = 3;
    // Three unknown shapes still raise a single mapping question.
    golden.shown = {kMapQuestion, ShapesBox(2, 3), kErrorFileBox};
    Check(golden);
}

// A first letter T does not settle the shape: THERMAL, TARGET and TRIANGLE end in three different
// ways. A ROUND drops its second size even when it differs, so 0.05 x 0.03 becomes 0.05 0. The
// line without a shape word is passed over.
TEST_F(ParserGoldenTest, ApSource21ShapeWordsByTheirFirstLetter) {
    GoldenCase golden = Case("Ap Source 21", "Ap Source 21",
                             "1 D10 0.05 x 0.03 FLASH ROUND\n"
                             "2 D11 0.06 SQUARE\n"
                             "3 D12 0.08 x 0.04 FLASH OBLONG\n"
                             "4 D13 0.05 THERMAL\n"
                             "5 D14 0.2 THERMAL\n"
                             "6 D15 0.05 CROSS\n"
                             "7 D16 0.07 TARGET\n"
                             "8 D17 0.02 BLANK\n"
                             "9 D18 0.05 TRIANGLE\n"
                             "10 D19 0.05 HEXAGON\n"
                             "11 D20 0.05\n");
    // The thermal of 0.05 has its gap of 0.005 raised to the least gap 0.008,
    // since the report gave no gap; the larger one keeps its 0.02.
    golden.section = Section(
        "10 0 0.05 0\n"
        "11 1 0.06 0\n"
        "12 3 0.08 0.04\n"
        "13 5 0.05 0.008 0.04 4 45\n"
        "14 5 0.2 0.02 0.16 4 45\n"
        "15 6 0.05 6\n"
        "16 6 0.07 6\n"
        "17 9 0.02 0\n"
        "18 14 0.1 1 <TRIANGLE-0.05X0> 0.1 0.1 \n"
        "19 14 0.1 2 <HEXAGON-0.05X0> 0.1 0.1 \n");
    golden.errors = UnrecognizedShapeError(9, "9 D18 0.05 TRIANGLE") +
                    UnrecognizedShapeError(10, "10 D19 0.05 HEXAGON");
    golden.recognized = 8;
    golden.unrecognized = 2;
    golden.customs = 2;
    golden.shown = {kMapQuestion, ShapesBox(8, 2), kErrorFileBox};
    Check(golden);
}

// Code 2 with equal sizes turns into a square, so 0.06 by 0.06 is written as type 1. The line
// whose D-code starts with the letter D is passed over.
TEST_F(ParserGoldenTest, ApSource22ShapeCodes) {
    GoldenCase golden = Case("Ap Source 22", "Ap Source 22",
                             "10 1 0.05\n"
                             "11 2 0.08 0.04\n"
                             "12 2 0.06 0.06\n"
                             "13 3 5\n"
                             "14 7 0.05 0.02\n"
                             "15 2 0.07\n"
                             "D16 1 0.05\n");
    // A line without a height has none, whatever the line before gave.
    golden.section = Section(
        "10 0 0.05 0\n11 2 0.08 0.04\n12 1 0.06 0\n13 6 0.05 6\n"
        "14 14 0.1 1 <7-0.05X0.02> 0.1 0.1 \n15 2 0.07 0\n");
    golden.errors = UnrecognizedShapeError(5, "14 7 0.05 0.02");
    golden.recognized = 5;
    golden.unrecognized = 1;
    golden.customs = 1;
    golden.shown = {kMapQuestion, ShapesBox(5, 1), kErrorFileBox};
    Check(golden);
}

TEST_F(ParserGoldenTest, ApSource26AndApSource32ShapesFromTheSizes) {
    GoldenCase sizes = Case("Ap Source 26", "Ap Source 26",
                            "D10 ROUND 0.05 0\n"
                            "D11 RECT 0.08 0.04\n"
                            "D12 SQ 0.06 0.06\n"
                            "D13 ROUND 0.05\n");
    sizes.section = Section("10 0 0.05 0\n11 2 0.08 0.04\n12 1 0.06 0\n");
    sizes.recognized = 3;
    sizes.shown = {ShapesBox(3, 0)};

    GoldenCase rounds = Case("Ap Source 32", "Ap Source 32",
                             "D10 0.05 0.05\n"
                             "D11 0.06 0\n"
                             "D12 0.05\n");
    rounds.section = Section("10 0 0.05 0\n11 0 0.06 0\n");
    rounds.recognized = 2;
    rounds.shown = {ShapesBox(2, 0)};
    CheckAll({sizes, rounds});
}

// Both b and x give type 17 with a fixed third value of 0.008, and equal sizes are kept as they
// are there. The letter k carries no size and comes out as a round of 1. The last line has no
// commas and is passed over.
TEST_F(ParserGoldenTest, ApSource29LettersOfTheShapeText) {
    GoldenCase golden = Case("Ap Source 29", "Ap Source 29",
                             "10, 1, c0.05\n"
                             "11, 1, r0.08x0.04\n"
                             "12, 1, b0.06x0.03\n"
                             "13, 1, x0.02x0.02\n"
                             "14, 1, d0.02\n"
                             "15, 1, k\n"
                             "16, 1, h0.03x0.01\n"
                             "17 1 c0.05\n");
    golden.section = Section(
        "10 0 0.05 0\n"
        "11 2 0.08 0.04\n"
        "12 17 0.06 0.03 0.008\n"
        "13 17 0.02 0.02 0.008\n"
        "14 0 0.02 0\n"
        "15 0 1 0\n"
        "16 14 0.1 1 <h0.03x0.01> 0.1 0.1 \n");
    golden.errors = UnrecognizedShapeError(7, "16, 1, h0.03x0.01");
    golden.recognized = 6;
    golden.unrecognized = 1;
    golden.customs = 1;
    golden.shown = {kMapQuestion, ShapesBox(6, 1), kErrorFileBox};
    Check(golden);
}

// The rounded rectangle's sizes are scaled, its fixed corner radius is not.
TEST_F(ParserGoldenTest, ApSource29CornerRadiusIsNotScaled) {
    testsupport::TempFolder folder;
    const std::string path = folder / "out.env";
    // The parser is called directly here, so the output file, the scale and the line it reads must
    // all be set beforehand.
    gOutputFile = OpenLibraryFile(path, "wb");
    gUnitsScale = 0.001;
    gLineBuffer = "12, 1, b60x30\n";
    ParseApSource29();
    // Closing comes before reading so that buffered output has reached the file.
    CloseFile(gOutputFile);
    // The scale turns 60 into 0.06 and 30 into 0.03; a scaled radius would have shrunk to
    // 0.000008.
    EXPECT_EQ(testsupport::TempFolder::Read(path), "12 17 0.06 0.03 0.008\r\n");
    EXPECT_EQ(gRecognizedCount, 1);
}

// An X followed by a number separates two sizes, while XBAR is an unknown shape word. A moire's
// size is divided by the number after the slash: 0.5 / 5 gives 0.1. A zero there makes the shape
// unknown, and a missing number is a syntax error.
TEST_F(ParserGoldenTest, ApSource34LettersCrossesAndMoires) {
    GoldenCase golden = Case("Ap Source 34", "Ap Source 34",
                             " 10 0.05 ROUND\n"
                             " 11 0.06 SQUARE\n"
                             " 12 0.07 DIAMOND\n"
                             " 13 0.08 OCTAGON\n"
                             " 14 0.08 X 0.04\n"
                             " 15 0.08 XBAR\n"
                             " 16 0.5 MOIRE/5\n"
                             " 17 0.5 MOIRE\n"
                             " 18 0.05 HEX\n"
                             " 19 0.5 MOIRE/0\n"
                             " 20 0.05\n");
    golden.section = Section(
        "10 0 0.05 0\n"
        "11 1 0.06 0\n"
        "12 8 0.07 0\n"
        "13 16 0.08 0\n"
        "14 0 0.08 0.04\n"
        "15 14 0.1 1 <XBAR-0.08X0> 0.1 0.1 \n"
        "16 6 0.1 6\n"
        "18 14 0.1 2 <HEX-0.05X0> 0.1 0.1 \n"
        "19 14 0.1 3 <MOIRE/0-0.5X0> 0.1 0.1 \n");
    golden.errors = UnrecognizedShapeError(6, " 15 0.08 XBAR") +
                    ErrorEntry(5, "\nSyntax error line 8.\n 17 0.5 MOIRE\n") +
                    UnrecognizedShapeError(9, " 18 0.05 HEX") +
                    UnrecognizedShapeError(10, " 19 0.5 MOIRE/0");
    // The moire without a number counts as unrecognized but gets no custom, hence four
    // unrecognized and three customs. It uses up no custom number either, so HEX follows XBAR as
    // 2.
    golden.recognized = 6;
    golden.unrecognized = 4;
    golden.customs = 3;
    golden.shown = {kMapQuestion, ShapesBox(6, 4), kErrorFileBox};
    Check(golden);
}

}  // namespace
