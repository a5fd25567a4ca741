// Cadstar and Racal Redac reports converted end to end: the forms of the
// column heading, the D-code memory and its references, and bullets.
#include <gtest/gtest.h>

#include "convert/source_types.h"
#include "tests/convert/parser_golden.h"

namespace {

using namespace convert;
using namespace convertgolden;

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
    golden.section = Section(
        "10 0 0.05 0\n"
        "11 1 0.06 0\n"
        "12 2 0.04 0.08\n"
        "13 1 0.06 0\n");
    golden.recognized = 4;
    golden.shown = {ShapesBox(4, 0)};
    Check(golden);
}

}  // namespace
