// Reports whose lines name the shape by a word of the parser's keyword
// table, converted end to end: each word a parser knows, an unknown word, a
// line it passes over, the sizes it derives and the macro files it writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "convert/conversion_run.h"
#include "convert/conversion_state.h"
#include "convert/parser_machinery.h"
#include "convert/source_types.h"
#include "convert/text_input.h"
#include "convert/units_keywords.h"
#include "tests/convert/parser_golden.h"
#include "tests/platform/temp_folder.h"

namespace {

using namespace convert;
using namespace convertgolden;

// A report of the type, read in inches, with unknown shapes mapped to
// customs (the question is asked and answered Yes when there is one).
GoldenCase Case(const char* type, const std::string& report, const std::string& lines,
                const std::string& errors, int recognized, int unrecognized, unsigned customs) {
    // Fills a case from the report and the expected results. The type is looked up by its name
    // exactly as spelled, which is why "Ap Soouce 30" is written that way below. The customs count
    // is passed separately from the unrecognized one because macro shapes also count as customs.
    GoldenCase golden;
    golden.label = type;
    golden.type = SourceTypeNamed(type);
    golden.report = report;
    golden.options = "Units=inch";
    golden.section = Section(lines);
    golden.errors = errors;
    golden.recognized = recognized;
    golden.unrecognized = unrecognized;
    golden.customs = customs;
    // The expected messages stand in the order they appear: the mapping question if a shape is
    // unknown, then the box with the counts, then the error file box if there are errors. A report
    // with known shapes only and no errors shows just the counts.
    if (unrecognized > 0) golden.shown.push_back(kMapQuestion);
    golden.shown.push_back(ShapesBox(recognized, unrecognized));
    if (!errors.empty()) golden.shown.push_back(kErrorFileBox);
    return golden;
}

std::string Custom(unsigned number, const std::string& dcode, const std::string& name) {
    // The sizes of a custom line are always 0.1 here; the sizes from the report survive only in
    // the name. The blank before the line end belongs to the expected text.
    return dcode + " 14 0.1 " + std::to_string(number) + " <" + name + "> 0.1 0.1 \n";
}

// The thermal of 0.1 gets an inner size of 0.08, 0.8 of its size, and a gap of 0.015. Drill tool 3
// becomes code 503, with the P for "PLATED". "D15 0.05" has no shape word, so it leaves no line,
// no error and no count: the five known shapes are D10 to D13 and the tool.
TEST_F(ParserGoldenTest, AlphaCTwoDefinitionsALineAndDrillTools) {
    // The columns come with or without a field between them.
    Check(Case("Alpha-C",
               "D10 0.05 round D11 0.06 squar\n"
               "D12 0.1 therm | D13 0.05 targe\n"
               "D14 0.07 hexag\n"
               "3 0.035 DIA. 1 PLATED\n"
               "D15 0.05\n",
               "10 0 0.05 0\n11 1 0.06 0\n12 5 0.1 0.015 0.08 4 45\n13 6 0.05 6\n" +
                   Custom(1, "14", "hexag-0.07X0") + "503 15 0.035 3 P\n",
               UnrecognizedShapeError(3, "D14 0.07 hexag"), 5, 1, 1));
}

TEST_F(ParserGoldenTest, ExcellonEZBoardAndMDAOEH) {
    // Equal sides change the shape: Excellon's 0.06x0.06 rectangle is written as a square,
    // EZBoard's 0.05 0.05 Elipse as a round. Excellon's oval has three sizes, and its custom name
    // takes the first and the last. EZBoard reads a lone size without a word as a round, yet
    // passes over "Rounded 0.05", which has a word but one size. The last line of each report is
    // incomplete and is passed over without an error or a count.
    CheckAll({
        Case("Excellon",
             "10 circle 0.05\n"
             "11 rectan 0.08x0.04\n"
             "12 rectangle 0.06x0.06\n"
             "13 oval 0.08x0.04x0.02\n"
             "14 circle\n",
             "10 0 0.05 0\n11 2 0.08 0.04\n12 1 0.06 0\n" + Custom(1, "13", "oval-0.08X0.02"),
             UnrecognizedShapeError(4, "13 oval 0.08x0.04x0.02"), 3, 1, 1),
        Case("EZBoard",
             "1 0.05 D10\n"
             "2 Rounded 0.06 0.06 D11\n"
             "3 Elipse 0.08 0.04 D12\n"
             "4 Elipse 0.05 0.05 D13\n"
             "5 Rectangle 0.05 0.05 D14\n"
             "6 Rectangle 0.08 0.04 D15\n"
             "7 Octagon 0.05 0.05 D16\n"
             "8 Rounded 0.05 D17\n",
             "10 0 0.05 0\n11 0 0.06 0\n12 3 0.08 0.04\n13 0 0.05 0\n14 1 0.05 0\n"
             "15 2 0.08 0.04\n" +
                 Custom(1, "16", "Octagon-0.05X0.05"),
             UnrecognizedShapeError(7, "7 Octagon 0.05 0.05 D16"), 6, 1, 1),
        Case("MDA OEH",
             "1 D 10 RO_FL 0.05\n"
             "2 D 11 SQ_FL 0.06\n"
             "3 D 12 TRACE 0.01\n"
             "4 D 13 OB_FL 0.05\n"
             "5 D 14 RO_FL\n",
             "10 0 0.05 0\n11 1 0.06 0\n12 0 0.01 0\n" + Custom(1, "13", "OB_FL-0.05X0"),
             UnrecognizedShapeError(4, "4 D 13 OB_FL 0.05"), 3, 1, 1),
    });
}

// D-3 is refused with an error of its own and appears in neither count, so ten lines give six
// known and two unknown shapes, the sizeless "D-17 SQ" being passed over as well. Errors follow
// the order of the report lines, while custom numbers run over the unknown shapes only: D-16 is
// custom 1 and D-18 custom 2.
TEST_F(ParserGoldenTest, HoneywellSymbolsFiguresAndRefusedCodes) {
    // A symbol without a size is the default target; a figure is the polygon
    // outline of its number. A word that runs to the line's end names its
    // custom without the line end.
    Check(Case("Honeywell",
               "D-10 0.05 CI, FLASH\n"
               "D-11 0.08 X 0.04 RE, FLASH\n"
               "D-12 0.06 SQ\n"
               "D-13 SY, MOIRE\n"
               "D-14 0.2 SY, TARGET\n"
               "D-15 3 FI, OUTLINE\n"
               "D-16 0.05 OV, FLASH\n"
               "D-3 0.05 CI, FLASH\n"
               "D-17 SQ, FLASH\n"
               "D-18 0.07 HX\n",
               "10 0 0.05 0\n11 2 0.08 0.04\n12 1 0.06 0\n13 6 0.1 6\n14 6 0.2 6\n15 11 3 0\n" +
                   Custom(1, "16", "OV-0.05X0") + Custom(2, "18", "HX-0.07X0"),
               UnrecognizedShapeError(7, "D-16 0.05 OV, FLASH") +
                   InvalidDCodeError(3, 8, "D-3 0.05 CI, FLASH") +
                   UnrecognizedShapeError(10, "D-18 0.07 HX"),
               6, 2, 2));
}

// The number after "L" is a power of ten: 0.5L-1 is 0.5 x 0.1 = 0.05, and 6L-2 is 0.06. The
// rectangle word decides which size comes first, not the order in the report: 8L-2 4L-2 after
// RECTANGLE is written as 0.04 0.08, and 4L-2 8L-2 after RECTANH as 0.08 0.04. The last circle,
// with a plain 0.05, is passed over.
TEST_F(ParserGoldenTest, HPEGSSizesAsMantissaAndExponent) {
    // A rectangle word ending in "H" lies along X, any other along Y.
    Check(Case("HP EGS",
               "10 1 FLASH CIRCLE 0.5L-1 0L0\n"
               "11 1 FLASH SQUARE 6L-2 0L0\n"
               "12 1 FLASH RECTANGLE 8L-2 4L-2\n"
               "13 1 FLASH RECTANH 4L-2 8L-2\n"
               "14 1 FLASH OVAL 5L-2 3L-2\n"
               "2 1 FLASH CIRCLE 5L-2 0L0\n"
               "15 1 FLASH CIRCLE 0.05\n",
               "10 0 0.05 0\n11 1 0.06 0\n12 2 0.04 0.08\n13 2 0.08 0.04\n" +
                   Custom(1, "14", "OVAL-0.05X0.03"),
               UnrecognizedShapeError(5, "14 1 FLASH OVAL 5L-2 3L-2") +
                   InvalidDCodeError(2, 6, "2 1 FLASH CIRCLE 5L-2 0L0"),
               4, 1, 1));
}

// The word decides what the second size means: ROUND drops its 0.03, DONUT keeps its 0.04 as the
// hole. "THR 4-45" carries the cuts and the angle in the report, while THERMAL with a second size
// of 0 gets the same values by default, inner 0.8 and gap 0.1 of the size. THRX starts like THR
// but is unknown, so the beginning of a word is not enough here. ROUND with one size is passed
// over.
TEST_F(ParserGoldenTest, HyperEditEveryWord) {
    Check(Case("Hyper Edit",
               "10 ROUND 0.05 0.03\n"
               "11 DONUT 0.08 0.04\n"
               "12 SQUARE 0.06 0.06\n"
               "13 ELLIPSE 0.08 0.04\n"
               "14 RND 0.08 0.04\n"
               "15 OCTAGON 0.07 0.07\n"
               "16 THR 4-45 0.1 0.08\n"
               "17 THERMAL 0.1 0\n"
               "18 DIAMOND 0.05 0.05\n"
               "19 TARGET 0.05 0\n"
               "20 THRX 0.1 0.08\n"
               "21 HEX 0.05 0.05\n"
               "22 ROUND 0.05\n",
               "10 0 0.05 0\n11 0 0.08 0.04\n12 1 0.06 0\n13 3 0.08 0.04\n14 17 0.08 0.04 0\n"
               "15 16 0.07 0\n16 5 0.1 0.01 0.08 4 45\n17 5 0.1 0.01 0.08 4 45\n18 8 0.05 0\n"
               "19 6 0.05 6\n" +
                   Custom(1, "20", "THRX-0.1X0.08") + Custom(2, "21", "HEX-0.05X0.05"),
               UnrecognizedShapeError(11, "20 THRX 0.1 0.08") +
                   UnrecognizedShapeError(12, "21 HEX 0.05 0.05"),
               10, 2, 2));
}

// The D code is the wheel position plus 9, so position 1 becomes 10. The size of a thermal is its
// inner one: 160 mils is 0.16, the outer size is 0.16 / 0.8 = 0.2 and the gap a tenth of the inner
// size, 0.016. The custom name keeps the report's own 50, not the converted 0.05. "POS" without
// braces is passed over.
TEST_F(ParserGoldenTest, IomegaWheelPositionsAndThermalOfTheInnerSize) {
    // Iomega reports are in mils.
    Check(Case("Iomega",
               "1 {POS} 50 RD\n"
               "2 {POS} 60 SQ\n"
               "3 {POS} 160 TH\n"
               "4 {POS} 50 MI\n"
               "5 {POS} 50 OV\n"
               "6 POS 50 RD\n",
               "10 0 0.05 0\n11 1 0.06 0\n12 5 0.2 0.016 0.16 4 45\n13 0 0.05 0\n" +
                   Custom(1, "14", "OV-50X0"),
               UnrecognizedShapeError(5, "5 {POS} 50 OV"), 4, 1, 1));
}

// The least gap applies to a derived gap only: D15 states 0.004 and keeps it, while D19 would get
// 0.005 and is raised. An oblong without a height uses its one size twice. The word "null" makes a
// custom named without sizes, whereas "empty" leaves nothing at all, neither a line nor an error.
TEST_F(ParserGoldenTest, PerkinElmerOblongsHeatReliefsAndNull) {
    // Without "Hollow" a heat relief has 4 cuts, inner 0.8 and gap 0.1 of its
    // size; the small one's gap of 0.005 is raised to the least gap 0.008.
    Check(Case(
        "Perkin-Elmer",
        "1 10 A round 0.05\n"
        "2 11 A squar 0.06\n"
        "3 12 A oblong 0.08 Height 0.04\n"
        "4 13 A oblong 0.05\n"
        "5 14 A heat_relief 0.1\n"
        "6 15 A heat_relief 0.1 Hollow 0.06 3 0.004\n"
        "7 16 A null\n"
        "8 17 A empty\n"
        "9 18 A star 0.05\n"
        "10 19 A heat_ 0.05\n",
        "10 0 0.05 0\n11 1 0.06 0\n12 3 0.08 0.04\n13 3 0.05 0.05\n"
        "14 5 0.1 0.01 0.08 4 45\n15 5 0.1 0.004 0.06 3 45\n" +
            Custom(1, "16", "null") + Custom(2, "18", "star-0.05X0") +
            "19 5 0.05 0.008 0.04 4 45\n",
        UnrecognizedShapeError(7, "7 16 A null") + UnrecognizedShapeError(9, "9 18 A star 0.05"), 7,
        2, 2));
}

TEST_F(ParserGoldenTest, ApSource12To20) {
    // Type 12 derives a thermal from one size, 0.1 giving inner 0.08 and gap 0.01. Type 18 takes a
    // third size as the hole, so D12 becomes 0.05 with 0.02. Type 19 does not carry the size after
    // FLASH into the custom name, which reads OVAL-0.08X0. Type 20 turns SQ with unequal sides
    // into a rectangle and passes over a line without the leading AP. In the other reports, too,
    // the last line lacks something the parser needs and leaves no trace.
    CheckAll({
        Case("Ap Source 12",
             "D10Round(0.05,0.05)\n"
             "D11Square(0.06)\n"
             "D12Rectangle(0.08,0.04)\n"
             "D13Thermal(0.1)\n"
             "D14Oval(0.08,0.04)\n"
             "D15Round\n",
             "10 0 0.05 0\n11 1 0.06 0\n12 2 0.08 0.04\n13 5 0.1 0.01 0.08 4 45\n" +
                 Custom(1, "14", "Oval-0.08X0.04"),
             UnrecognizedShapeError(5, "D14Oval(0.08,0.04)"), 4, 1, 1),
        Case("Ap Source 15",
             "CIRCLE D10 0.05 0\n"
             "RECT D11 0.08 0.04\n"
             "OVAL D12 0.08 0.04\n"
             "CIRCLE D13 0.05\n",
             "10 0 0.05 0\n11 2 0.08 0.04\n" + Custom(1, "12", "OVAL-0.08X0.04"),
             UnrecognizedShapeError(3, "OVAL D12 0.08 0.04"), 2, 1, 1),
        Case("Ap Source 18",
             "D10,0.05,0.05,0,CIRCLE\n"
             "D11,0.06,0,0,SQUARE\n"
             "D12,0.05,0,0.02,CIRCLE\n"
             "D13,0.05,0.03,0,OVAL\n"
             "D14 0.05 CIRCLE\n",
             "10 0 0.05 0.05\n11 1 0.06 0\n12 0 0.05 0.02\n" + Custom(1, "13", "OVAL-0.05X0.03"),
             UnrecognizedShapeError(4, "D13,0.05,0.03,0,OVAL"), 3, 1, 1),
        Case("Ap Source 19",
             "D10 ROUND 0.05 FLASH 0.05\n"
             "D11 SQUARE 0.06 FLASH 0\n"
             "D12 OVAL 0.08 FLASH 0.04\n"
             "D13 ROUND 0.05\n",
             "10 0 0.05 0\n11 1 0.06 0\n" + Custom(1, "12", "OVAL-0.08X0"),
             UnrecognizedShapeError(3, "D12 OVAL 0.08 FLASH 0.04"), 2, 1, 1),
        Case("Ap Source 20",
             "AP D10,CI,FLASH,0.05\n"
             "AP D11,SQ,FLASH,0.06,0.06\n"
             "AP D12,SQ,FLASH,0.08,0.04\n"
             "AP D13,OV,FLASH,0.08,0.04\n"
             "D14,CI,FLASH,0.05\n",
             "10 0 0.05 0\n11 1 0.06 0\n12 2 0.08 0.04\n" + Custom(1, "13", "OV-0.08X0.04"),
             UnrecognizedShapeError(4, "AP D13,OV,FLASH,0.08,0.04"), 3, 1, 1),
    });
}

// A ROUND with two sizes becomes a thermal: 0.1x0.08 gives outer 0.1, inner 0.08 and a gap of
// 0.01. D14 is missing from the section because the dashes in the first column stop the whole
// line, and D15 because its line has no frame. In the literals the blank after each \xBA matters:
// a hex escape takes in every hex digit that follows it.
TEST_F(ParserGoldenTest, ApSource16TwoColumnsBetweenFrameLines) {
    // The second column is read only when the first one was; the frame
    // lines are blanks by the time an error quotes the line.
    Check(Case(
        "Ap Source 16",
        "\xBA 1 10 ROUND FLASH 0.05x0 \xBA 2 11 SQUARE FLASH 0.06x0 \xBA\n"
        "\xBA 3 12 ROUND FLASH 0.1x0.08 \xBA 4 13 OCTAGON FLASH 0.05 \xBA\n"
        "\xBA --- \xBA 5 14 ROUND FLASH 0.05x0 \xBA\n"
        "1 15 ROUND FLASH 0.05x0\n",
        "10 0 0.05 0\n11 1 0.06 0\n12 5 0.1 0.01 0.08 4 45\n" + Custom(1, "13", "OCTAGON-0.05X0"),
        UnrecognizedShapeError(2, "  3 12 ROUND FLASH 0.1x0.08   4 13 OCTAGON FLASH 0.05  "), 3, 1,
        1));
}

TEST_F(ParserGoldenTest, ApSource27To31) {
    // Type 27 gives a thermal as outer, inner and gap, but the section wants the gap second: 0.1 X
    // 0.08 X 0.012 is written as 0.1 0.012 0.08. PAD and LINE both become rounds there, as LINE
    // does in types 28 and 31. Type 30 wants both sizes with an "x" between them, so its "ROUND
    // 0.05" is passed over, although the same word with two equal sizes gives a plain round.
    CheckAll({
        Case("Ap Source 27",
             "1 D10 0.05 PAD\n"
             "2 D11 0.06 SQ\n"
             "3 D12 0.1 X 0.08 X 0.012 TH\n"
             "4 D13 0.08 X 0.04 DONUT\n"
             "5 D14 0.01 LINE\n"
             "6 D15 0.05 HEX\n"
             "7 D16\n",
             "10 0 0.05 0\n11 1 0.06 0\n12 5 0.1 0.012 0.08 4 45\n13 0 0.08 0.04\n14 0 0.01 0\n" +
                 Custom(1, "15", "HEX-0.05X0"),
             UnrecognizedShapeError(6, "6 D15 0.05 HEX"), 5, 1, 1),
        Case("Ap Source 28",
             "D10 CIRCLE 0.05\n"
             "D11 SQUARE 0.06\n"
             "D12 RECT 0.08 0.04\n"
             "D13 LINE 0.01\n"
             "D14 OVAL 0.08 0.04\n"
             "D15 CIRCLE\n",
             "10 0 0.05 0\n11 1 0.06 0\n12 2 0.08 0.04\n13 0 0.01 0\n" +
                 Custom(1, "14", "OVAL-0.08X0.04"),
             UnrecognizedShapeError(5, "D14 OVAL 0.08 0.04"), 4, 1, 1),
        Case("Ap Soouce 30",
             "1 D10 ROUND 0.05 x 0.05\n"
             "2 D11 SQUARE 0.06 x 0.06\n"
             "3 D12 RECT 0.08 x 0.04\n"
             "4 D13 OVAL 0.08 x 0.04\n"
             "5 D14 ROUND 0.05\n",
             "10 0 0.05 0\n11 1 0.06 0\n12 2 0.08 0.04\n" + Custom(1, "13", "OVAL-0.08X0.04"),
             UnrecognizedShapeError(4, "4 D13 OVAL 0.08 x 0.04"), 3, 1, 1),
        Case("Ap Source 31",
             "CIRCLE 0.05 D10\n"
             "SQUARE 0.06 D11\n"
             "LINE 0.01 D12\n"
             "OVAL 0.05 D13\n"
             "CIRCLE D14\n",
             "10 0 0.05 0\n11 1 0.06 0\n12 0 0.01 0\n" + Custom(1, "13", "OVAL-0.05X0"),
             UnrecognizedShapeError(4, "OVAL 0.05 D13"), 3, 1, 1),
    });
}

// Two columns, the second from the line's 37th character.
std::string Columns(const std::string& first, const std::string& second) {
    // The first column may have at most 36 characters. A longer one would make the unsigned
    // subtraction wrap, and the string constructor would throw.
    return first + std::string(36 - first.size(), ' ') + second + "\n";
}

TEST_F(ParserGoldenTest, ApSource33TwoColumnsAndBracketedWords) {
    // Kept in a variable because the error quotes the whole line, both columns with the blanks
    // between them, but without its line end. The dashes leave D17 out, yet the second column is
    // still read and gives the unknown D16, unlike in type 16 above.
    const std::string rule = Columns(" 8 17 ----- 0 0", " 7 16 Oval 0.08 0.04");
    // A Square of 0.08 0.04 is written as a rectangle and one of 0.06 0.06 as a square. "[Round
    // Flash]" counts as a single word, so the sizes after it are still found, and its 0.03 becomes
    // the hole. The last line has one size where two are needed and is passed over.
    Check(Case("Ap Source 33",
               Columns(" 1 10 Round 0.05 0.05", " 2 11 Square 0.08 0.04") +
                   Columns(" 3 12 Square 0.06 0.06", " 4 13 [Round Flash] 0.05 0.03") +
                   Columns(" 5 14 Target 0.05 0", " 6 15 Thermal 0.1 0") + rule +
                   " 9 18 Round 0.05\n",
               "10 0 0.05 0\n11 2 0.08 0.04\n12 1 0.06 0\n13 0 0.05 0.03\n14 6 0.05 6\n"
               "15 5 0.1 0.01 0.08 4 45\n" +
                   Custom(1, "16", "Oval-0.08X0.04"),
               UnrecognizedShapeError(4, rule.substr(0, rule.size() - 1)), 6, 1, 1));
}

// A donut is given as inner/outer but written outer first: 0.04/0.08 becomes 0.08 0.04. With equal
// sizes the hole is dropped and a plain round is left. "thermal_0.2" yields inner 0.16 and gap
// 0.02. Custom names of this type join word and size with a colon instead of a dash.
TEST_F(ParserGoldenTest, ApSource35DonutsThermalsAndNamedCustoms) {
    // A thermal takes its size after the word "thermal"; without it nothing
    // is written and nothing counted.
    Check(Case("Ap Source 35",
               "1 D10 circle 0.05\n"
               "2 D11 square 0.06\n"
               "3 D12 donut 0.04/0.08\n"
               "4 D13 donut 0.05/0.05\n"
               "5 D14 therm thermal_0.2\n"
               "6 D15 therm 0.1\n"
               "7 D16 oct+pad 0.05\n"
               "8 D17 hexagon 0.05\n"
               "9 D18 circle\n",
               "10 0 0.05 0\n11 1 0.06 0\n12 0 0.08 0.04\n13 0 0.05 0\n14 5 0.2 0.02 0.16 4 45\n" +
                   Custom(1, "16", "oct+pad:0.05") + Custom(2, "17", "hexagon:0.05"),
               UnrecognizedShapeError(7, "7 D16 oct+pad 0.05") +
                   UnrecognizedShapeError(8, "8 D17 hexagon 0.05"),
               5, 2, 2));
}

// A square with a hole fits the section's own square line, 0.06 with 0.03, but a rectangle with a
// hole needs a macro file. That macro takes custom number 1 and counts as recognized, so the oval
// is custom 2 and the totals are four known, one unknown and two customs.
TEST_F(ParserGoldenTest, ApSource36HolesInSquaresAndRectangles) {
    GoldenCase golden =
        Case("Ap Source 36",
             "CIR D10 0.05 0 0\n"
             "REC D11 0.08 0.04 0\n"
             "REC D12 0.06 0.06 0.03\n"
             "REC D13 0.08 0.04 0.02\n"
             "OVAL D14 0.08 0.04 0\n"
             "REC D15 0.08 0.04\n",
             "10 0 0.05 0\n11 2 0.08 0.04\n12 1 0.06 0.03\n13 14 0 1 _macro_/1.mac 0 0 \n" +
                 Custom(2, "14", "OVAL-0.08X0.04"),
             UnrecognizedShapeError(5, "OVAL D14 0.08 0.04 0"), 4, 1, 2);
    // The file draws the solid rectangle first and then a circle of 0.02 with exposure off, which
    // cuts the hole. The order matters, because exposure off clears only what is already drawn.
    // The macro name has to match the written file letter for letter.
    golden.files = {{"_macro_/1.mac", Crlf("%AMIRecangleWithHole*\n21,1,0.08,0.04,0,0,0*\n"
                                           "1,0,0.02,0,0*%\n")}};
    Check(golden);
}

// D14 therefore appears twice, first as the custom and then as a round of 0.05, but it counts
// once, as unknown. The five known shapes are D10 to D13 and D15, a TARGET without a size that
// gets 0.1. BLANK leaves nothing.
TEST_F(ParserGoldenTest, ApSource38UnknownWordsAreAlsoRounds) {
    Check(Case("Ap Source 38",
               "D10 0.01 LINE\n"
               "D11 0.06 SQUARE\n"
               "D12 0.05 FLASH\n"
               "D13 0.05 BOTH\n"
               "D14 0.05 OCTAGON\n"
               "D15 TARGET\n"
               "D16 BLANK\n",
               "10 0 0.01 0\n11 1 0.06 0\n12 0 0.05 0\n13 0 0.05 0\n" +
                   Custom(1, "14", "OCTAGON-0.05X0") + "14 0 0.05 0\n15 6 0.1 6\n",
               UnrecognizedShapeError(5, "D14 0.05 OCTAGON"), 5, 1, 1));
}

TEST_F(ParserGoldenTest, ApSource40To43) {
    // Each type has its own word table: SQUARE is known to types 40, 41 and 43 but becomes a
    // custom in type 42, and DIL is a rectangle in type 43. A single thermal size of 0.2 gives
    // inner 0.16 and gap 0.02. Type 41 reads two sizes from "X=0.08 by Y=0.04" and one from a bare
    // number. A known word without a size ends each report and is passed over.
    CheckAll({
        Case("Ap Source 40",
             "1 10 ROUND 0.05\n"
             "2 11 SQUARE 0.05x0.05\n"
             "3 12 RECT 0.08x0.04\n"
             "4 13 OBLONG 0.08x0.04\n"
             "5 14 TARGET 0.05\n"
             "6 15 THERMAL 0.2\n"
             "7 16 DONUT 0.08x0.04\n"
             "8 17 HEXAGON 0.05\n"
             "9 18 ROUND\n",
             "10 0 0.05 0\n11 1 0.05 0\n12 2 0.08 0.04\n13 3 0.08 0.04\n14 6 0.05 6\n"
             "15 5 0.2 0.02 0.16 4 45\n16 0 0.08 0.04\n" +
                 Custom(1, "17", "HEXAGON-0.05X0"),
             UnrecognizedShapeError(8, "8 17 HEXAGON 0.05"), 7, 1, 1),
        Case("Ap Source 41",
             "D10-DRAW-0.01\n"
             "D11-SQUARE-0.06\n"
             "D12-RECT-X=0.08 by Y=0.04\n"
             "D13-OBLONG-X=0.08 by Y=0.04\n"
             "D14-ROUND-0.05\n"
             "D15-OVAL-0.05\n"
             "D16-ROUND\n",
             "10 0 0.01 0\n11 1 0.06 0\n12 2 0.08 0.04\n13 3 0.08 0.04\n14 0 0.05 0\n" +
                 Custom(1, "15", "OVAL-0.05X0"),
             UnrecognizedShapeError(6, "D15-OVAL-0.05"), 5, 1, 1),
        Case("Ap Source 42",
             "D10 FLASH ROUND 0.05\n"
             "D11 FLASH MOIRE 0.2\n"
             "D12 FLASH SQUARE 0.05\n"
             "D13 FLASH ROUND\n",
             "10 0 0.05 0\n11 6 0.2 6\n" + Custom(1, "12", "SQUARE-0.05X0"),
             UnrecognizedShapeError(3, "D12 FLASH SQUARE 0.05"), 2, 1, 1),
        Case("Ap Source 43",
             "D10 CIRCLE D=0.05\n"
             "D11 SQUARE S=0.06\n"
             "D12 DIL X=0.08 Y=0.04\n"
             "D13 OVAL X=0.08 Y=0.04\n"
             "D14 CIRCLE\n",
             "10 0 0.05 0\n11 1 0.06 0\n12 2 0.08 0.04\n" + Custom(1, "13", "OVAL-0.08X0.04"),
             UnrecognizedShapeError(4, "D13 OVAL X=0.08 Y=0.04"), 3, 1, 1),
    });
}

TEST_F(ParserGoldenTest, ApSource44And45UnitsWithTheSizes) {
    // Type 44 converts each size by the unit written with it: 50mil is 0.05, and 1.5mm is 1.5 /
    // 25.4 = 0.059055. "D14 50 Round" has no unit and is passed over, and the custom name keeps
    // the bare 50. Tool T1 becomes code 501, with 0 in the plating field since the line names
    // none. Type 45 reads "50 (mil)" without a shape word as a round of 0.05.
    CheckAll({
        Case("Ap Source 44",
             "D10 50mil Round\n"
             "D11 80milx40mil Rectangle\n"
             "D12 1.5mm Square\n"
             "T1 35mil\n"
             "D13 50mil Oval\n"
             "D14 50 Round\n",
             "10 0 0.05 0\n11 2 0.08 0.04\n12 1 0.059055 0\n501 15 0.035 1 0\n" +
                 Custom(1, "13", "Oval-50X0"),
             UnrecognizedShapeError(5, "D13 50mil Oval"), 4, 1, 1),
        Case("Ap Source 45",
             "ROUNDED 0.05 0 D10\n"
             "RECTANGLE 0.08 0.04 D11\n"
             "OVAL 0.08 0.04 D12\n"
             "50 (mil) D13\n"
             "ROUNDED 0.05 D14\n",
             "10 0 0.05 0\n11 2 0.08 0.04\n" + Custom(1, "12", "OVAL-0.08X0.04") + "13 0 0.05 0\n",
             UnrecognizedShapeError(3, "OVAL 0.08 0.04 D12"), 3, 1, 1),
    });
}

TEST_F(ParserGoldenTest, ApSource46And48AnglesTurnTheSizes) {
    // At 90 or 270 degrees width and height change places, so 0.08 by 0.04 is written as 0.04
    // 0.08. A shape mapped to a custom is not turned; its name gets the angle instead, as in
    // star-0.05X0R30. Type 46 needs the hollow and cut values for a heat relief: D16 lacks them
    // and becomes a custom, with nothing derived from its width. Type 48 numbers by position,
    // position 1 being D10, and a line without its angle is passed over.
    CheckAll({
        Case("Ap Source 46",
             "1 10 F round Width: 0.05 Angle: 0\n"
             "2 11 F square Width: 0.06 Angle: 0 Height: 0.06\n"
             "3 12 F rectangle Width: 0.08 Angle: 90 Height: 0.04\n"
             "4 13 F ellipse Width: 0.08 Angle: 0 Height: 0.04\n"
             "5 14 F oblong Width: 0.08 Angle: 270 Height: 0.04\n"
             "6 15 F heat_relief Width: 0.1 Angle: 45 Hollow: 0.06 Cuts: 4 Cut_width: 0.01\n"
             "7 16 F heat_relief Width: 0.1 Angle: 45\n"
             "8 17 F star Width: 0.05 Angle: 30\n"
             "9 18 F round\n",
             "10 0 0.05 0\n11 1 0.06 0\n12 2 0.04 0.08\n13 3 0.08 0.04\n14 3 0.04 0.08\n"
             "15 5 0.1 0.01 0.06 4 45\n" +
                 Custom(1, "16", "heat_relief-0.1X0R45") + Custom(2, "17", "star-0.05X0R30"),
             UnrecognizedShapeError(7, "7 16 F heat_relief Width: 0.1 Angle: 45") +
                 UnrecognizedShapeError(8, "8 17 F star Width: 0.05 Angle: 30"),
             6, 2, 2),
        Case("Ap Source 48",
             "Position 1 is a 0.05X0.05 Round flash at the Angle 0\n"
             "Position 2 is a 0.08X0.04 Square flash at the Angle 90\n"
             "Position 3 is a 0.06X0.06 Square flash at the Angle 0\n"
             "Position 4 is a 0.08X0.04 Oval flash at the Angle 45\n"
             "Position 5 is a 0.05X0.05 Round flash\n",
             "10 0 0.05 0\n11 2 0.04 0.08\n12 1 0.06 0\n" + Custom(1, "13", "Oval-0.08X0.04R45"),
             UnrecognizedShapeError(4, "Position 4 is a 0.08X0.04 Oval flash at the Angle 45"), 3,
             1, 1),
    });
}

// The thermal names its inner size first, 0.06 ID x 0.1 OD, and is written outer first. Its gap is
// 0.008, not the 0.01 that a tenth of the size would give. D3 is refused with its own error and is
// in neither count, and "9 D17" has no size and leaves nothing, so nine lines give six known
// shapes and one unknown.
TEST_F(ParserGoldenTest, ApSource49ThreeFormsOfTheSizes) {
    Check(Case("Ap Source 49",
               "1 D10 0.05 Rd\n"
               "2 D11 0.06 x 0.06 Sq\n"
               "3 D12 0.08 x 0.04 Re\n"
               "4 D13 0.08 x 0.04 Ov\n"
               "5 D14 0.01 Dr\n"
               "6 D15 0.06 ID x 0.1 OD Th\n"
               "7 D16 0.05 Hx\n"
               "8 D3 0.05 Rd\n"
               "9 D17\n",
               "10 0 0.05 0\n11 1 0.06 0\n12 2 0.08 0.04\n13 3 0.08 0.04\n14 0 0.01 0\n"
               "15 5 0.1 0.008 0.06 4 45\n" +
                   Custom(1, "16", "Hx-0.05X0"),
               UnrecognizedShapeError(7, "7 D16 0.05 Hx") + InvalidDCodeError(3, 8, "8 D3 0.05 Rd"),
               6, 1, 1));
}

TEST_F(ParserGoldenTest, ApSource51ThermalsAndSquareThermalMacros) {
    // At 45 degrees the square stands on a corner: the solid square and the
    // bars span its diagonal.
    GoldenCase golden = Case(
        "Ap Source 51",
        "D10 0.05 Flash Round\n"
        "D11 0.08 x 0.04 Flash Rectangle\n"
        "D12 0.08 x 0.04 Flash Oblong\n"
        "D13 0.08 x 0.04 Flash Donut\n"
        "D14 0.1 x 0.08 x 0.01 (45 deg) Flash Thermal Relief (Round)\n"
        "D15 0.1 x 0.06 x 0.01 (45 deg) Flash Thermal Relief (Square)\n"
        "D16 0.05 Flash Star\n"
        "D18 0.1 x 0.06 x 0.01 (0 deg) Flash Thermal Relief (Square)\n"
        "D3 0.05 Flash Round\n"
        "D17 Flash Round\n",
        "10 0 0.05 0\n11 2 0.08 0.04\n12 3 0.08 0.04\n13 0 0.08 0.04\n14 5 0.1 0.01 0.08 4 45\n"
        "15 14 0 1 _macro_/1.mac 0 0 \n" +
            Custom(2, "16", "Star-0.05X0") + "18 14 0 3 _macro_/3.mac 0 0 \n",
        UnrecognizedShapeError(7, "D16 0.05 Flash Star") +
            InvalidDCodeError(3, 9, "D3 0.05 Flash Round"),
        7, 1, 3);
    // The diagonal of the 0.1 square is 0.1 x 1.41421 = 0.141421, and the bars lie at 45 and 135
    // degrees. At 0 degrees the side stays 0.1 and the bars lie at 0 and 90. The solid square has
    // to come first, as the inner square and the bars cut it with exposure off. File 2 does not
    // exist: macros and customs share one numbering, and number 2 went to the star.
    golden.files = {
        {"_macro_/1.mac",
         Crlf("%AMISquareThermal*\n21,1,0.141421,0.141421,0,0,0*\n21,0,0.06,0.06,0,0,0*\n"
              "21,0,0.01,0.141421,0,0,45*\n21,0,0.01,0.141421,0,0,135*%\n")},
        {"_macro_/3.mac", Crlf("%AMISquareThermal*\n21,1,0.1,0.1,0,0,0*\n21,0,0.06,0.06,0,0,0*\n"
                               "21,0,0.01,0.1,0,0,0*\n21,0,0.01,0.1,0,0,90*%\n")},
    };
    Check(golden);
}

// With metric output the macro file is in millimetres, the environment in
// centimetres.
TEST_F(ParserGoldenTest, ApSource51SquareThermalOfAMetricReport) {
    // The round thermal is scaled to centimetres, so 2.5, 1.5 and 0.25 become 0.25, 0.15 and
    // 0.025, with the gap written second. The square one has no sizes in the section, only the
    // path of its macro.
    const std::string lines = "15 14 0 1 _macro_/1.mac 0 0 \n16 5 0.25 0.025 0.15 4 45\n";
    GoldenCase golden = Case("Ap Source 51",
                             "D15 2.5 x 1.5 x 0.25 (45 deg) Flash Thermal Relief (Square)\n"
                             "D16 2.5 x 1.5 x 0.25 (45 deg) Flash Thermal Relief (Round)\n",
                             lines, "", 2, 0, 1);
    // Replaces the inches that Case sets for every report; the section has to be built again for
    // the same reason.
    golden.options = "Units=mm";
    golden.section = Section(lines, "2 3 15");  // the format flags say metric
    // The diagonal is 2.5 x 1.41421 = 3.53553, still in millimetres. The letter after AM is M
    // here, where the files of inch reports have I.
    golden.files = {{"_macro_/1.mac", Crlf("%AMMSquareThermal*\n21,1,3.53553,3.53553,0,0,0*\n"
                                           "21,0,1.5,1.5,0,0,0*\n21,0,0.25,3.53553,0,0,45*\n"
                                           "21,0,0.25,3.53553,0,0,135*%\n")}};
    Check(golden);
}

// A macro file that cannot be made leaves its shape unknown: a plain file
// stands where the macro folder should be.
TEST_F(ParserGoldenTest, ShapesWhoseMacroFileCannotBeMadeAreUnknown) {
    // Reads gInputPath when it is called, not here, so it has to run once the case has its report
    // in place. It must return void, because a fatal assertion returns without a value.
    auto blockMacroFolder = [] {
        const std::filesystem::path folder = std::filesystem::path(gInputPath).parent_path();
        std::FILE* file = std::fopen((folder / "_macro_").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    };
    // With the macro refused, the shape takes the path of any unknown word: an error, the mapping
    // question and a custom, here with all three sizes in its name. The same line counts as known
    // when the file can be written.
    GoldenCase holed =
        Case("Ap Source 36", "REC D13 0.08 0.04 0.02\n", Custom(1, "13", "REC-0.08X0.04X0.02"),
             UnrecognizedShapeError(1, "REC D13 0.08 0.04 0.02"), 0, 1, 1);
    holed.before = blockMacroFolder;
    // The custom is named after the last word of the line, "(Square)", and the first two sizes;
    // the gap and the angle are not in the name.
    GoldenCase thermal = Case(
        "Ap Source 51", "D15 0.1 x 0.06 x 0.01 (45 deg) Flash Thermal Relief (Square)\n",
        Custom(1, "15", "(Square)-0.1X0.06"),
        UnrecognizedShapeError(1, "D15 0.1 x 0.06 x 0.01 (45 deg) Flash Thermal Relief (Square)"),
        0, 1, 1);
    thermal.before = blockMacroFolder;
    CheckAll({holed, thermal});
}

// In a dry run no macro file is made: a pad with a hole counts as unknown,
// a square thermal as known, and neither leaves a file behind.
TEST_F(ParserGoldenTest, DryRunsMakeNoMacroFiles) {
    struct DryCase {
        const char* type;
        const char* line;
        int recognized;
        int unrecognized;
    };
    // The dry count can differ from that of a full run: the rectangle with a hole is unknown here
    // but known once its macro file is written. The square thermal is known in both.
    const DryCase cases[] = {
        {"Ap Source 36", "REC D13 0.08 0.04 0.02\n", 0, 1},
        {"Ap Source 51", "D15 0.1 x 0.06 x 0.01 (45 deg) Flash Thermal Relief (Square)\n", 1, 0},
    };
    for (const DryCase& c : cases) {
        ResetConvertModules();
        testsupport::TempFolder folder;
        // ConvertLines is called directly below, so the list folder and the input file that it
        // works with are set by hand.
        gListFolder = folder.Path();
        gInputFile = OpenLibraryFile(folder.Write("board.rep", c.line), "rb");
        const int type = SourceTypeNamed(c.type);
        // The lambda answers whether both counts match, so they are compared inside the guarded
        // call, straight after the lines are read.
        EXPECT_TRUE(GuardedDryTest([&] {
            ConvertLines(type, true);
            return gRecognizedCount == c.recognized && gUnrecognizedCount == c.unrecognized;
        })) << c.type;
        EXPECT_FALSE(std::filesystem::exists(folder / "_macro_")) << c.type;
        // An unknown shape in a dry run must not raise the mapping question or any box.
        EXPECT_TRUE(Shown().empty()) << c.type;
        // Closes the report while its temporary folder still exists; the folder goes at the end of
        // this pass of the loop.
        CloseAllFiles();
    }
}

}  // namespace
