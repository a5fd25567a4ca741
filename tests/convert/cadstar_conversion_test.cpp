// Cadstar and Racal Redac reports converted end to end: the forms of the
// column heading, the D-code memory and its references, and bullets.
#include <gtest/gtest.h>

#include "convert/conversion_state.h"
#include "convert/source_types.h"
#include "convert/units_keywords.h"
#include "tests/convert/parser_golden.h"

namespace {

using namespace convert;
using namespace convertgolden;

// Columns are found through the heading, so the same fields may come in another order in the next
// test. Each test fills one GoldenCase with a report and everything the run should leave, then
// hands it to Check.
TEST_F(ParserGoldenTest, CadstarLongFormWithAReference) {
    GoldenCase golden;
    golden.label = "long form, size first";
    golden.type = kTypeCadstar;
    golden.report =
        "CADSTAR PHOTOPLOT APERTURES\n"
        "POSITION  SIZE    SHAPE  USAGE  ORIENT  SIZE2\n"
        "10        0.050   CIR    FLASH  0       0\n"
        "11        0.060   SQU    FLASH  0       0\n"
        "12        0.080   REC    FLASH  90      0.040\n"
        "13        -       SAME   AS     11\n";
    golden.options = "Units=inch, AddLengthAndSize=False";
    // The 90 of D12 swaps 0.08 and 0.04. D13 has no size of its own and takes the square of 0.06
    // from D11.
    golden.section = Section(
        "10 0 0.05 0\n"
        "11 1 0.06 0\n"
        "12 2 0.04 0.08\n"
        "13 1 0.06 0\n");
    // The reference counts as a recognised shape, like the three lines with sizes.
    golden.recognized = 4;
    golden.shown = {ShapesBox(4, 0)};
    Check(golden);

    // D04 to D09 allowed earlier in the load: the memory has no room for them.
    golden.label = "a low code allowed before";
    // Only the report and the flag change. The expected section, counts and boxes stay as they
    // were, so D5 is passed over without a line and without an error entry.
    golden.report += "5         0.070   CIR    FLASH  0       0\n";
    golden.before = [] { gAllowDCodes4Thru9 = true; };
    Check(golden);
}

TEST_F(ParserGoldenTest, CadstarShapeFirstWithEveryLongShape) {
    GoldenCase golden;
    golden.label = "long form, shape first, length and size asked";
    golden.type = kTypeCadstar;
    golden.report =
        "  Position  Shape  Usage  Size   Orient  Size2\n"
        "20 SQU FLASH 0.050 0 0\n"
        "21 FIN FLASH 0.02 0 0.05\n"
        "22 6 FLASH 0.02 90 0.05\n"
        "23 OCT FLASH 0.06 0 0\n"
        "24 DIA FLASH 0.07 0 0\n"
        "25 CIR FLASH 0.1 0 0 MOIRE\n"
        "26 ANN FLASH 0.08 0.03\n"
        "5 CIR FLASH 0.05 0 0\n"
        "27 XYZ FLASH 0.02 45 0.03\n";
    // With length and size added, FIN gives 0.02 + 0.05 = 0.07 by 0.02. Shape 6 adds up the same
    // way, and its 90 then swaps the two. The word MOIRE at the end turns a CIR into a target, and
    // D5 is left out.
    golden.section = Section(
        "20 1 0.05 0\n"
        "21 3 0.07 0.02\n"
        "22 2 0.02 0.07\n"
        "23 16 0.06 0\n"
        "24 8 0.07 0\n"
        "25 6 0.1 6\n"
        "26 0 0.08 0.03\n"
        "27 14 0.1 1 <XYZ-0.02X0.03R45> 0.1 0.1 \n");
    golden.errors = UnrecognizedShapeError(10, "27 XYZ FLASH 0.02 45 0.03");
    golden.recognized = 7;
    golden.unrecognized = 1;
    golden.customs = 1;
    // The boxes in the order they appear: the length question comes up before the unknown shape on
    // the last line brings up the map question.
    golden.shown = {"? Add length and size?", kMapQuestion, ShapesBox(7, 1), kErrorFileBox};
    golden.options = "Units=inches";
    // Both answers are appended to the caller's options in the order they were asked, with the
    // unit left as the caller spelled it.
    golden.optionsOut =
        "Units=inches, AddLengthAndSizeInCadstarFiles=True, MapUnrecognizedToCustoms=True";
    Check(golden);
}

TEST_F(ParserGoldenTest, CadstarShortFormRemembersEveryCode) {
    GoldenCase golden;
    golden.label = "Racal Redac, short form, repeats and references";
    golden.type = kTypeRacalRedac;
    golden.report =
        "DCODE USAGE SHAPE SIZE1 SIZE2\n"
        "10 FLASH CIRCULAR 0.05\n"
        "11 FLASH ANNULUS 0.08 0.04\n"
        "12 FLASH RECTANGLE 0.05 0.03\n"
        "13 FLASH OBROUND 0.05 0.03\n"
        "12 FLASH RECTANGLE 0.05 0.03\n"
        "12 FLASH RECTANGLE 0.06 0.03\n"
        "14 - SAME AS 99\n"
        "15 - SAME AS 13\n"
        "16 FLASH ELLIPSE 0.05 0.03\n";
    golden.options = "Units=inches, AddLengthAndSize=False, Map=False";
    // The repeat of D12 with the same sizes is accepted silently; the one with 0.06 is reported
    // and the first values stay. D14 refers to a code that was not assigned and gets no line,
    // while D15 copies the obround of D13.
    golden.section = Section(
        "10 0 0.05 0\n"
        "11 0 0.08 0.04\n"
        "12 2 0.05 0.03\n"
        "13 3 0.05 0.03\n"
        "15 3 0.05 0.03\n");
    golden.errors = ErrorEntry(17, "\nDcode 12 assigned different values, line 7.") +
                    ErrorEntry(18, "\nReference to unassigned dcode, line 8.") +
                    UnrecognizedShapeError(10, "16 FLASH ELLIPSE 0.05 0.03");
    // D10 to D13 and D15 make five; neither repeat of D12 is counted again.
    golden.recognized = 5;
    golden.unrecognized = 1;
    golden.shown = {ShapesBox(5, 1), kErrorFileBox};
    Check(golden);
}

TEST_F(ParserGoldenTest, CadstarBulletsBecomeMacroFiles) {
    GoldenCase golden;
    golden.label = "bullets turned a quarter, metric output";
    golden.type = kTypeCadstar;
    golden.report =
        "POSITION SIZE SHAPE USAGE ORIENT SIZE2\n"
        "30 2 BUL FLASH 90 1.5\n"
        "31 2 7 FLASH 0 1\n";
    golden.options = "Units=mm, AddLengthAndSize=False";
    // Each bullet takes the next custom number, and the macro file is named after it. The word BUL
    // and the number 7 mean the same shape.
    golden.section = Section(
        "30 14 0 1 _macro_/1.mac 0 0 \n"
        "31 14 0 2 _macro_/2.mac 0 0 \n",
        "2 3 15");
    golden.recognized = 2;
    // The bullets use custom numbers but count as recognised, so no map question is expected.
    golden.customs = 2;
    golden.shown = {ShapesBox(2, 0)};
    // Each macro is a rectangle and a circle that together fill the given size. In the second, the
    // bar is 1.5 by 1 around -0.25 and reaches from -1 to 0.5; the circle of diameter 1 around 0.5
    // ends at 1, which makes 2 in all. In the first, the two lie along Y instead and span 1.5.
    golden.files = {{"_macro_/1.mac", "%AMMBullet*\r\n21,1,2,0.5,0,-0.5,0*\r\n1,1,2,0,-0.25*%\r\n"},
                    {"_macro_/2.mac", "%AMMBullet*\r\n21,1,1.5,1,-0.25,0,0*\r\n1,1,1,0.5,0*%\r\n"}};
    Check(golden);
}

}  // namespace
