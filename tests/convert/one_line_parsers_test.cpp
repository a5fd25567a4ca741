// The one-line aperture parsers converted end to end: per parser its usual
// lines, each shape it knows, an unknown shape and lines it must pass over.
#include <gtest/gtest.h>

#include <string>

#include "convert/conversion_state.h"
#include "convert/units_keywords.h"
#include "tests/convert/parser_golden.h"

namespace {

using namespace convert;
using namespace convertgolden;

// Rows of the source-type table.
enum Row {
    // The values are passed on as the source type, so each has to stay equal to its row and they
    // cannot be renumbered to close the gaps. Cadence is not named here; its test passes row 4 as
    // a plain number.
    kApple = 1,
    kAssociatedDesigners = 2,
    kCadnetix = 5,
    kCAMBridge = 7,
    kCompaq = 9,
    kConsultech = 10,
    kDaystar = 11,
    kHiwire = 21,
    kHNS = 22,
    kIGI = 27,
    kInteractive = 28,
    kIntergraph = 29,
    kKLA = 32,
    kQRV724 = 33,
    kMegatek = 36,
    kProtel = 45,
    kSun = 48,
    kTheda = 52,
    kTS = 53,
    kValor = 55,
    kApSource1 = 57,
    kApSource2 = 58,
    kApSource3 = 59,
    kApSource5 = 60,
    kApSource6 = 61,
    kApSource7 = 62,
    kApSource8 = 63,
    kApSource9 = 64,
    kApSource10 = 65,
    kApSource11 = 66,
};

// A report converted with unknown shapes mapped to custom apertures.
GoldenCase Converted(const std::string& label, int type, const std::string& report,
                     const std::string& apertures, int recognized, int unrecognized,
                     unsigned customs = 0, const std::string& errors = "",
                     const std::string& layerLines = "") {
    // Fills in what the cases share, so a test states just its report, rows, counts and errors. A
    // test that needs other options, another number format or extra files changes the returned
    // case before it calls Check.
    GoldenCase golden;
    golden.label = label;
    golden.type = type;
    golden.report = report;
    golden.options = "Map=True, Units=inches";
    // Each row holds the D code, a shape code and the sizes: 0 is round with an optional hole, 1
    // square, 2 rectangle, 3 oval, 5 thermal, 6 moire, 14 custom and 17 a rectangle with a third
    // value. A thermal lists outer size, gap, inner size, spokes and angle. A custom row carries
    // its running number and a name made from the report's line.
    golden.section = Section(apertures, "2 3 11", layerLines);
    golden.errors = errors;
    golden.recognized = recognized;
    golden.unrecognized = unrecognized;
    golden.customs = customs;
    golden.shown = {ShapesBox(recognized, unrecognized)};
    // The box about the error file is expected exactly when error text is, and after the box with
    // the counts, since the order of the boxes is compared too.
    if (!errors.empty()) golden.shown.push_back(kErrorFileBox);
    return golden;
}

// A line of text with a field starting at a 1-based column.
std::string AtColumn(const std::string& head, std::size_t column, const std::string& field) {
    std::string line = head;
    // Pads with blanks, so column 46 puts the field at index 45. A head longer than column - 1
    // would be cut short, and column 0 would wrap round to a huge length, so columns start at 1.
    line.resize(column - 1, ' ');
    return line + field;
}

// Spokes stand at 45 degrees for an unturned flash. A turn of 90 leaves a four-spoke thermal
// looking the same, so it also gives 45, while a turn of 45 gives 90. The 60 in the name is the
// outer size in mils, and the inner size is 80 percent of it, 0.048.
TEST_F(ParserGoldenTest, CadenceNumberedThermalsTurnWithTheFlash) {
    Check(Converted("Cadence", 4,
                    "INPUT-UNITS MILS\n"
                    "FLA 60T2 0 D10\n"
                    "FLA 60T2 90 D11\n"
                    "FLA 60T2 45 D12\n",
                    "10 5 0.06 0.008 0.048 4 45\n"
                    "11 5 0.06 0.008 0.048 4 45\n"
                    "12 5 0.06 0.008 0.048 4 90\n",
                    3, 0));
}

// The slash separates outer and inner size, so 0.060/0.030 is a round with a hole. D3 is refused
// as a D code and gets no row, and the Total line is passed over. Four shapes count as recognized
// although just D10 to D12 are written as known ones, so that count is not simply the number of
// known rows.
TEST_F(ParserGoldenTest, Apple) {
    Check(Converted("Apple", kApple,
                    "D10 0.050 round\n"
                    "D11 0.060/0.030 donut\n"
                    "D12 0.070 square\n"
                    "D13 0.080x0.040 hex\n"
                    "D3 0.05 round\n"
                    "Total 5 apertures\n",
                    "10 0 0.05 0\n"
                    "11 0 0.06 0.03\n"
                    "12 1 0.07 0\n"
                    "13 14 0.1 1 <hex-0.08X0.04> 0.1 0.1 \n",
                    4, 1, 1,
                    UnrecognizedShapeError(4, "D13 0.080x0.040 hex") +
                        InvalidDCodeError(3, 5, "D3 0.05 round")));
}

// One line can hold several apertures, and their numbers start at 1, so number 1 becomes D10 and
// number 7 becomes D16. The quote mark repeats the last shape even across a line break, which
// makes number 4 a rectangle like number 3. The thermal gives no gap, so a tenth of its outer size
// is used: 0.01 for 0.1. The entry numbered 0 and the total line give nothing.
TEST_F(ParserGoldenTest, AssociatedDesigners) {
    Check(Converted("Associated Designers", kAssociatedDesigners,
                    "1 0.050 ROUND 2 0.060 SQUARE 3 0.080x0.040 RECT\n"
                    "4 0.070x0.030 \" 5 0.1/0.08 THERMAL 0 0.0 ROUND\n"
                    "6 0.05 OCTAGON\n"
                    "LINE TOTAL\n"
                    "7 0.010 LINE\n",
                    "10 0 0.05 0\n"
                    "11 1 0.06 0\n"
                    "12 2 0.08 0.04\n"
                    "13 2 0.07 0.03\n"
                    "14 5 0.1 0.01 0.08 4 45\n"
                    "15 14 0.1 1 <OCTAGON-0.05X0> 0.1 0.1 \n"
                    "16 0 0.01 0\n",
                    6, 1, 1, UnrecognizedShapeError(3, "6 0.05 OCTAGON")));
}

// The two-letter shape words are taken in either case. TH is followed by angle, inner size, outer
// size and gap, which the row puts in another order. The name of the custom aperture comes from
// the text after the slash: inner and leading blanks turn into underscores and trailing ones are
// dropped, while the error entry keeps the line as it was. The moire's 0.5 is written as 0.1.
TEST_F(ParserGoldenTest, Cadnetix) {
    Check(Converted("Cadnetix", kCadnetix,
                    "1 D10 ci 0.050\n"
                    "2 D11 SQ 0.060\n"
                    "3 D12 rc 0.080 0.040\n"
                    "4 D13 OB 0.080 0.040\n"
                    "5 D14 MO 0.5\n"
                    "6 D15 TH 45 0.06 0.08 0.012\n"
                    "7 D16 re 0.05 0.03\n"
                    "8 D17 HX 0.05 / BIG HEX  \n"
                    "9 D3 ci 0.05\n"
                    "10 D18 LI 0.010\n",
                    "10 0 0.05 0\n"
                    "11 1 0.06 0\n"
                    "12 2 0.08 0.04\n"
                    "13 3 0.08 0.04\n"
                    "14 6 0.1 6\n"
                    "15 5 0.08 0.012 0.06 4 45\n"
                    "16 2 0.05 0.03\n"
                    "17 14 0.1 1 <_BIG_HEX> 0.1 0.1 \n"
                    "18 0 0.01 0\n",
                    8, 1, 1,
                    UnrecognizedShapeError(8, "8 D17 HX 0.05 / BIG HEX  ") +
                        InvalidDCodeError(3, 9, "9 D3 ci 0.05")));
}

// The last of the seven fields selects the shape: 1 is round, 2 a rectangle, and 5 is unknown
// here. The fourth line stops after the sizes, so it is passed over without a count or an error.
// Position 1 becomes D10.
TEST_F(ParserGoldenTest, CAMBridge) {
    Check(Converted("CAM-Bridge", kCAMBridge,
                    "1, 0.050, 0.050, 0, 0, 0, 1\n"
                    "2, 0.080, 0.040, 0, 0, 0, 2\n"
                    "3, 0.060, 0.030, 0, 0, 0, 5\n"
                    "4, 0.060, 0.030\n",
                    "10 0 0.05 0\n"
                    "11 2 0.08 0.04\n"
                    "12 14 0.1 1 <5-0.06X0.03> 0.1 0.1 \n",
                    2, 1, 1, UnrecognizedShapeError(3, "3, 0.060, 0.030, 0, 0, 0, 5")));
}

// OD and ID alone mean a round with a hole; the (T) and the width after w/ turn the same sizes
// into a thermal. Two equal sides marked SQ are reduced to a square with one size. D18 is marked
// as not used and leaves no trace in the counts or errors.
TEST_F(ParserGoldenTest, Compaq) {
    Check(Converted("Compaq", kCompaq,
                    "D10 1 0.050 RD\n"
                    "D11 1 0.060 SQ\n"
                    "D12 1 0.080 OD X 0.050 ID (T) w/ 0.012 X\n"
                    "D13 1 0.080 OD X 0.050 ID\n"
                    "D14 1 0.080 x 0.040 REC\n"
                    "D15 1 0.080 x 0.040 OVAL\n"
                    "D16 1 0.080 x 0.080 SQ\n"
                    "D17 1 0.080 x 0.040 HEX\n"
                    "D18 NOT USED\n",
                    "10 0 0.05 0\n"
                    "11 1 0.06 0\n"
                    "12 5 0.08 0.012 0.05 4 45\n"
                    "13 0 0.08 0.05\n"
                    "14 2 0.08 0.04\n"
                    "15 3 0.08 0.04\n"
                    "16 1 0.08 0\n"
                    "17 14 0.1 1 <HEX_x> 0.1 0.1 \n",
                    7, 1, 1, UnrecognizedShapeError(8, "D17 1 0.080 x 0.040 HEX")));
}

TEST_F(ParserGoldenTest, Consultech) {
    // The header: units, a block of five lines per layer, the number format.
    const std::string header =
        "C mils\n"
        "TOP COPPER\nx\nx\nx\n 3\n"
        " 2 integer digits\n"
        " 4\n"
        "L\n"
        "A\n";
    // Sizes in mils are divided by 1000. A rectangle with equal sides, as in 12, becomes a square.
    // Shape 5 takes 80 percent of the outer size as its inner size, whereas shape 12 states the
    // inner size and stands at 90 degrees. D codes below 10 are not refused in this format: 7 is
    // moved up to 1007. The lines for 20 and 21 produce no row.
    const std::string apertures =
        "10 0 0.05 0\n"
        "11 2 0.08 0.04\n"
        "12 1 0.06 0\n"
        "13 1 0.07 0\n"
        "14 6 0.1 6\n"
        "15 5 0.1 0.01 0.08 4 45\n"
        "16 5 0.1 0.01 0.06 4 90\n"
        "17 17 0.08 0.04 0\n"
        "18 6 0.05 10\n"
        "19 14 0.1 1 <9> 0.1 0.1 \n"
        "1007 15 0.03 7 0\n";
    GoldenCase golden = Converted("Consultech", kConsultech,
                                  header +
                                      "10 1 50 50\n"
                                      "11 2 80 40\n"
                                      "12 2 60 60\n"
                                      "13 8 70\n"
                                      "14 3 100\n"
                                      "15 5 100\n"
                                      "16 12 100 60\n"
                                      "17 7 80 40\n"
                                      "18 10 50\n"
                                      "19 9 50\n"
                                      "7 1 30\n"
                                      "20 0 50\n"
                                      "21 1 5.0\n",
                                  apertures, 10, 1, 1, UnrecognizedShapeError(20, "19 9 50"));
    // The digits 2 and 4 come from the report's header, and Converted always writes 2 3 11, so the
    // section is built again. The layer line takes the block's name with its blank replaced by an
    // underscore, and the 3 that closes the block.
    golden.section = Section(apertures, "2 4 11", "1 3 1 TOP_COPPER 0 1\n");
    Check(golden);
}

// Sizes without a decimal point are read as mils, so 60X40 is 0.06 by 0.04, next to lines that
// give inches. For the relief shapes the size field is 0 and the I.D. and O.D. labels supply the
// sizes instead; the row still puts the outer size first.
TEST_F(ParserGoldenTest, Daystar) {
    Check(Converted("Daystar", kDaystar,
                    "1 D10 0.050 CIRCLE\n"
                    "2 D11 60X40 OBLONG\n"
                    "3 D12 0.070 SQUARE\n"
                    "4 D13 0.5 MOIRE\n"
                    "5 D14 0.010 LINE\n"
                    "6 D15 0 THERMAL RELIEF I.D.-0.060 O.D.-0.080 0.012 X SPOKE\n"
                    "7 D16 0 DONUT RELIEF I.D.-0.030 O.D.-0.070\n"
                    "8 D17 0.050 HEXAGON\n",
                    "10 0 0.05 0\n"
                    "11 3 0.06 0.04\n"
                    "12 1 0.07 0\n"
                    "13 6 0.1 6\n"
                    "14 0 0.01 0\n"
                    "15 5 0.08 0.012 0.06 4 45\n"
                    "16 0 0.07 0.03\n"
                    "17 14 0.1 1 <HEXAGON-0.05X0> 0.1 0.1 \n",
                    7, 1, 1, UnrecognizedShapeError(8, "8 D17 0.050 HEXAGON")));
}

TEST_F(ParserGoldenTest, HiwireTakesTheUnitOfEachLine) {
    Check(Converted("Hiwire, inch output", kHiwire,
                    " D10 0.050i x 0.050i x 0.000i ROUND\n"
                    " D11 0.060i x 0.060i x 0.000i SQUARE\n"
                    " D12 1.500m x 1.000m x 0.250m RECT\n"
                    " D13 2.000m x 1.000m x 0.000m OVAL\n"
                    " D14 2.000m x 1.000m x 0.000m HEXAGON\n"
                    " D15 2.000m x 1.000m\n",
                    "10 0 0.05 0\n"
                    "11 1 0.06 0\n"
                    "12 17 0.0590551 0.0393701 0.00984252\n"
                    "13 3 0.0787402 0.0393701\n"
                    "14 14 0.1 1 <HEXAGON-2X1> 0.1 0.1 \n",
                    4, 1, 1, UnrecognizedShapeError(5, " D14 2.000m x 1.000m x 0.000m HEXAGON")));

    GoldenCase metric = Converted("Hiwire, metric output", kHiwire,
                                  "2.3 format, leading zeros omitted, absolute mm\n"
                                  " D10 1.000m x 1.000m x 0.000m ROUND\n"
                                  " D11 0.100i x 0.050i x 0.000i OVAL\n",
                                  "10 0 0.1 0\n"
                                  "11 3 0.254 0.127\n",
                                  2, 0);
    // Metric output is written in centimetres, so 1.000m becomes 0.1 and 0.100i becomes 0.254. The
    // heading line of the report also changes the last number of the section's format, which
    // Converted cannot express.
    metric.section = Section("10 0 0.1 0\n11 3 0.254 0.127\n", "2 3 15");
    metric.options = "Map=True, Units=mm";
    Check(metric);
}

// The shape word is placed at column 46. A thermal comes in two forms: with both sizes before the
// word, just the gap follows it and the angle falls back to 45; with a second size of 0, the inner
// size, angle and gap all follow. AP 3 is refused as a D code and counts neither as recognized nor
// as unrecognized.
TEST_F(ParserGoldenTest, HNS) {
    Check(Converted("HNS", kHNS,
                    AtColumn("AP 10 0.050 x 0.050", 46, "CIRCLE\n") +
                        AtColumn("AP 11 0.060 x 0.060", 46, "SQUARE\n") +
                        AtColumn("AP 12 0.080 x 0.040", 46, "RECTANGLE\n") +
                        AtColumn("AP 13 0.080 x 0.060", 46, "THERMAL 0.012\n") +
                        AtColumn("AP 14 0.080 x 0", 46, "THERM 0.060 90 0.010\n") +
                        AtColumn("AP 15 0.05 x 0.05", 46, "OCTAGON\n") +
                        AtColumn("AP 3 0.05 x 0.05", 46, "CIRCLE\n") + "TOTAL\n",
                    "10 0 0.05 0\n"
                    "11 1 0.06 0\n"
                    "12 2 0.08 0.04\n"
                    "13 5 0.08 0.012 0.06 4 45\n"
                    "14 5 0.08 0.01 0.06 4 90\n"
                    "15 14 0.1 1 <OCTAGON-0.05X0.05> 0.1 0.1 \n",
                    5, 1, 1,
                    UnrecognizedShapeError(6, AtColumn("AP 15 0.05 x 0.05", 46, "OCTAGON")) +
                        InvalidDCodeError(3, 7, AtColumn("AP 3 0.05 x 0.05", 46, "CIRCLE"))));
}

// The first line lists the D codes by position: 10-12, 20 makes positions 1 to 4 stand for 10, 11,
// 12 and 20, so entry 4 is D20. Position 9 lies beyond the list and is passed over in silence,
// while the malformed D24 line gives a syntax error that adds to neither count. A shape given as a
// path is named after its last part.
TEST_F(ParserGoldenTest, IGIReadsItsDCodeTable) {
    Check(Converted("IGI", kIGI,
                    "DCODES = 10-12, 20\n"
                    "S1 # 1 - RO = 0.050 round\n"
                    "S2 # 2 %D11 - SQ = 0.060\n"
                    "S3 # 3 - RE = 0.080 x 0.040\n"
                    "S4 # 4 - RO = Thermal (T) 0.080 0.060 4 x 0.012 @ 45\n"
                    "1 21 OV 0.080 0.040 oval\n"
                    "2 22 SU C:\\PADS\\SHAPE1\n"
                    "3 23 LI 0.010\n"
                    "S5 # 9 - RO = 0.05\n"
                    "S6 # 6 %D24 RO 0.05\n"
                    "2 25 XX 0.05\n",
                    "10 0 0.05 0\n"
                    "11 1 0.06 0\n"
                    "12 2 0.08 0.04\n"
                    "20 5 0.08 0.012 0.06 4 45\n"
                    "21 3 0.08 0.04\n"
                    "22 14 0.1 1 <SHAPE1> 0.1 0.1 \n"
                    "23 0 0.01 0\n"
                    "25 14 0.1 2 <XX-0.05X0> 0.1 0.1 \n",
                    6, 2, 2,
                    UnrecognizedShapeError(7, "2 22 SU C:\\PADS\\SHAPE1") +
                        ErrorEntry(5, "\nSyntax error line 10.\nS6 # 6 %D24 RO 0.05\n") +
                        UnrecognizedShapeError(11, "2 25 XX 0.05")));

    GoldenCase tooMany;
    tooMany.label = "IGI, more than a thousand D codes";
    tooMany.type = kIGI;
    // The range 10 to 1100 holds 1091 codes, over the limit of 1000. The conversion ends there: no
    // section is expected and the box with the counts does not appear, although a valid aperture
    // line follows.
    tooMany.report = "DCODES = 10-1100\n1 10 RO 0.05\n";
    tooMany.options = "Units=inches";
    tooMany.shown = {"Error number 12:\n{list} uses more than 1000 D codes."};
    Check(tooMany);
}

// The letter R covers two shapes: one size makes it a square, two make it a rectangle. The custom
// name is just the letter, without the sizes other parsers add. The line for 3 is refused and
// counts as neither kind.
TEST_F(ParserGoldenTest, Interactive) {
    Check(Converted(
        "Interactive", kInteractive,
        "10=C,0.050\n"
        "11=R,0.060\n"
        "12=R,0.080X0.040\n"
        "13=O,0.080X0.040\n"
        "3=C,0.050\n",
        "10 0 0.05 0\n"
        "11 1 0.06 0\n"
        "12 2 0.08 0.04\n"
        "13 14 0.1 1 <O> 0.1 0.1 \n",
        3, 1, 1,
        UnrecognizedShapeError(4, "13=O,0.080X0.040") + InvalidDCodeError(3, 5, "3=C,0.050")));
}

// The shape word is placed at column 29, and a further size can stand at column 61, which turns a
// rectangle into shape 17. D14 shows that a height of 0 then takes the width, giving 0.08 by 0.08.
// Squares keep both sizes in the row, unlike in formats that write 0 as the second.
TEST_F(ParserGoldenTest, Intergraph) {
    Check(Converted("Intergraph", kIntergraph,
                    AtColumn("AP 10 0.050 x 0.000", 29, "round\n") +
                        AtColumn("AP 11 0.060 x 0.060", 29, "square\n") +
                        AtColumn("AP 12 0.080 x 0.040", 29, "rectangle\n") +
                        AtColumn("AP 13 0.080 x 0.040", 29, "ellipse\n") +
                        AtColumn(AtColumn("AP 14 0.080 x 0", 29, "rectangle"), 61, "0.010\n") +
                        AtColumn("AP 15 0.05 x 0.05", 29, "hexagon\n"),
                    "10 0 0.05 0\n"
                    "11 1 0.06 0.06\n"
                    "12 2 0.08 0.04\n"
                    "13 3 0.08 0.04\n"
                    "14 17 0.08 0.08 0.01\n"
                    "15 14 0.1 1 <hexagon-0.05X0.05> 0.1 0.1 \n",
                    5, 1, 1,
                    UnrecognizedShapeError(6, AtColumn("AP 15 0.05 x 0.05", 29, "hexagon"))));
}

// The shape letter is joined to its sizes, which are separated by x. For t they are outer size,
// inner size, gap, spokes and angle. An r with equal sides becomes a square. An unknown letter has
// no separate word to name it by, so the whole token, h0.05, is the custom name.
TEST_F(ParserGoldenTest, KLA) {
    Check(Converted("KLA", kKLA,
                    "1 10 c0.050\n"
                    "2 11 r0.060x0.060\n"
                    "3 12 r0.080x0.040\n"
                    "4 13 t0.080x0.060x0.012x4x45\n"
                    "5 14 h0.05\n"
                    "6 15 d0.030\n",
                    "10 0 0.05 0\n"
                    "11 1 0.06 0\n"
                    "12 2 0.08 0.04\n"
                    "13 5 0.08 0.012 0.06 4 45\n"
                    "14 14 0.1 1 <h0.05> 0.1 0.1 \n"
                    "15 0 0.03 0\n",
                    5, 1, 1, UnrecognizedShapeError(5, "5 14 h0.05")));
}

// The layouts are a D code followed by FLASH and a colon, a line led by a bar, and the bar form
// with sizes marked id and od. The donut names its inner size first, but the row starts with the
// outer one. A thermal with no second size gets defaults: for 0.080, a gap of a tenth, 0.008, and
// an inner size of 80 percent, 0.064.
TEST_F(ParserGoldenTest, QRV724ReadsThreeLayouts) {
    Check(Converted("QRV724", kQRV724,
                    "D10 FLASH : ROUND 0.050 0.050\n"
                    " | D11 SQUARE 0.060\n"
                    " | D12 DONUT id0.030 ,od 0.070\n"
                    " | D13 Point\n"
                    "D14 FLASH : THERMAL 0.080 0\n"
                    "D15 FLASH : OBROUND 0.080 0.040\n"
                    "D16 FLASH : TARGET 0.5 0.5\n"
                    " | D17 STAR 0.05\n",
                    "10 0 0.05 0\n"
                    "11 1 0.06 0.06\n"
                    "12 0 0.07 0.03\n"
                    "13 11 0 0\n"
                    "14 5 0.08 0.008 0.064 4 45\n"
                    "15 3 0.08 0.04\n"
                    "16 6 0.1 6\n"
                    "17 14 0.1 1 <STAR-0.05X0> 0.1 0.1 \n",
                    7, 1, 1, UnrecognizedShapeError(8, " | D17 STAR 0.05")));
}

// The marks ahead of the second entry are skipped, and N_A may stand where a second size would.
// POINT and POEX are both written as shape 11, where the next number is the polygon's, counted up
// from 0, and not a size.
TEST_F(ParserGoldenTest, ThedaNumbersItsPolygons) {
    Check(Converted("Theda", kTheda,
                    "1 PAD ROUND 0.050 0.050 10\n"
                    "!  !  @  !  !  2 PAD SQUARE 0.060 0.060 11\n"
                    "3 PAD RECT 0.080 0.040 12\n"
                    "4 PAD POINT 0.010 N_A 13\n"
                    "5 PAD POEX 0.010 N_A 14\n"
                    "6 PAD STAR 0.05 0.05 15\n",
                    "10 0 0.05 0\n"
                    "11 1 0.06 0.06\n"
                    "12 2 0.08 0.04\n"
                    "13 11 0 0\n"
                    "14 11 1 0\n"
                    "15 14 0.1 1 <STAR-0.05X0.05> 0.1 0.1 \n",
                    5, 1, 1, UnrecognizedShapeError(6, "6 PAD STAR 0.05 0.05 15")));

    GoldenCase next = Converted("Theda, the next list", kTheda,
                                "1 PAD POINT 0.010 N_A 20\n"
                                "2 PAD ROUND 0.050 0.050 21\n",
                                "20 11 2 0\n"
                                "21 0 0.05 0\n",
                                2, 0);
    // Keeps the library state of the first conversion, so the polygon here is number 2, after 0
    // and 1. The case depends on running after the first Check.
    next.freshLibrary = false;
    Check(next);
}

// The letter after the size selects the shape, but a pair joined by X needs none and is a
// rectangle. The (BLANK) entry is a shape of its own, 9, and counts as recognized. H is not known
// and goes to a custom aperture.
TEST_F(ParserGoldenTest, Megatek) {
    Check(Converted("Megatek", kMegatek,
                    " D10 0.050 R\n"
                    " D11 0.060 S\n"
                    " D12 0.080 X 0.040\n"
                    " D13 0.050 (BLANK)\n"
                    " D14 0.100 M MOIRE\n"
                    " D15 0.050 H\n",
                    "10 0 0.05 0\n"
                    "11 1 0.06 0\n"
                    "12 2 0.08 0.04\n"
                    "13 9 0.05 0\n"
                    "14 6 0.1 6\n"
                    "15 14 0.1 1 <H-0.05X0> 0.1 0.1 \n",
                    5, 1, 1, UnrecognizedShapeError(6, " D15 0.050 H")));
}

// Rotation is handled by shape: 90 and 270 swap the two sizes, 180 leaves them, and the hexagon's
// 30 appears as R30 in its custom name. An octagon is known just with equal sides, and a roundrect
// with equal sides becomes a square. The long RELIEF line gives the inner size and what to add to
// it: 0.060 and 0.020 make an outer size of 0.08.
TEST_F(ParserGoldenTest, Protel) {
    Check(Converted("Protel", kProtel,
                    "D10 circular 0.050 0.050 0\n"
                    "D11 rectangle 0.080 0.040 0\n"
                    "D12 roundrect 0.060 0.060 0\n"
                    "D13 square 0.080 0.040 0.010\n"
                    "D14 relief 0.080 0.080 0\n"
                    "D15 moire 0.5 0.5 0\n"
                    "D16 octagon 0.060 0.060 0\n"
                    "D17 octagon 0.060 0.040 0\n"
                    "D18 rounded 0.080 0.040 0\n"
                    "D19 RELIEF 0.060 0 0 X 0.020 0.012 4\n"
                    "D20 hexagon 0.050 0.050 30\n"
                    "Item : D21 round (0.050 x 0.050) 0\n"
                    // Protel for Windows lines: use and rotation at the end.
                    "D22   RECTANGULAR 0.098 0.047 0.000 FLASH 270.000\n"
                    "D23   ROUNDED 0.098 0.047 0.000 FLASH 90.000\n"
                    "D24   RECTANGULAR 0.098 0.047 0.000 FLASH 180.000\n",
                    "10 0 0.05 0\n"
                    "11 2 0.08 0.04\n"
                    "12 1 0.06 0\n"
                    "13 17 0.08 0.04 0.01\n"
                    "14 5 0.08 0.008 0.064 4 45\n"
                    "15 6 0.1 6\n"
                    "16 16 0.06 0.06\n"
                    "17 14 0.1 1 <octagon-0.06X0.04> 0.1 0.1 \n"
                    "18 3 0.08 0.04\n"
                    "19 5 0.08 0.012 0.06 4 45\n"
                    "20 14 0.1 2 <hexagon-0.05X0.05R30> 0.1 0.1 \n"
                    "21 0 0.05 0\n"
                    "22 2 0.047 0.098\n"
                    "23 3 0.047 0.098\n"
                    "24 2 0.098 0.047\n",
                    13, 2, 2,
                    UnrecognizedShapeError(8, "D17 octagon 0.060 0.040 0") +
                        UnrecognizedShapeError(11, "D20 hexagon 0.050 0.050 30")));
}

// Shape and sizes form one token. For th the order is spokes, outer size, inner size, gap and
// angle, and the gap loses its fraction: 12.5 mils becomes 0.012. The letters hr cover three
// results: equal sides with a hole are a square with a hole, two sizes alone are a plain
// rectangle, and unequal sides with a hole need a macro.
TEST_F(ParserGoldenTest, Sun) {
    GoldenCase golden = Converted("Sun", kSun,
                                  "D10 1 ci50\n"
                                  "D11 1 rc80x40\n"
                                  "D12 1 ov80x40\n"
                                  "D13 1 th4x80x60x12.5x45\n"
                                  "D14 1 do60x30\n"
                                  "D15 1 hr60x60x20\n"
                                  "D16 1 hr80x40\n"
                                  "D17 1 br80x40x10\n"
                                  "D18 1 xx50\n"
                                  "D19 1 hr80x40x20\n",
                                  "10 0 0.05 0\n"
                                  "11 2 0.08 0.04\n"
                                  "12 3 0.08 0.04\n"
                                  "13 5 0.08 0.012 0.06 4 45\n"
                                  "14 0 0.06 0.03\n"
                                  "15 1 0.06 0.02\n"
                                  "16 2 0.08 0.04\n"
                                  "17 17 0.08 0.04 0.01\n"
                                  "18 14 0.1 1 <xx50> 0.1 0.1 \n"
                                  "19 14 0 2 _macro_/2.mac 0 0 \n",
                                  9, 1, 2, UnrecognizedShapeError(9, "D18 1 xx50"));
    // The sizes carry no unit and no decimal point, so the option has to say mils; with inches,
    // ci50 would be fifty inches wide.
    golden.options = "Map=True, Units=mils";
    // The macro draws an 0.08 by 0.04 rectangle and then a circle of 0.02 with exposure off, which
    // cuts the hole. Its number is 2 because the unknown xx50 took custom number 1, so the file
    // name depends on the order of the lines. It counts as recognized and as a custom aperture.
    golden.files = {
        {"_macro_/2.mac", "%AMIRecangleWithHole*\r\n21,1,0.08,0.04,0,0,0*\r\n1,0,0.02,0,0*%\r\n"}};
    Check(golden);
}

// The letter M makes a rectangle with two sizes and a square with one. The single size of O is
// used for both directions, 0.08 by 0.08. The thermal T also gives one size, so its gap is a tenth
// of that and its inner size 80 percent.
TEST_F(ParserGoldenTest, TS) {
    Check(Converted("TS", kTS,
                    "10 R 0.050\n"
                    "11 S 0.060\n"
                    "12 M 0.080 0.040\n"
                    "13 M 0.070\n"
                    "14 O 0.080\n"
                    "15 T 0.080\n"
                    "16 H 0.05\n",
                    "10 0 0.05 0\n"
                    "11 1 0.06 0\n"
                    "12 2 0.08 0.04\n"
                    "13 1 0.07 0\n"
                    "14 3 0.08 0.08\n"
                    "15 5 0.08 0.008 0.064 4 45\n"
                    "16 14 0.1 1 <H> 0.1 0.1 \n",
                    6, 1, 1, UnrecognizedShapeError(7, "16 H 0.05")));
}

// The ending of a rect token changes its shape: xc makes it an oval and xr0.01 a rectangle with a
// third size of 0.01. The last number is the rotation, and 90 swaps the sides, so 0.08 by 0.04 is
// written 0.04 0.08. The unknown oval carries its turn of 45 in the custom name.
TEST_F(ParserGoldenTest, Valor) {
    Check(Converted("Valor", kValor,
                    "dcode10 r0.05 0\n"
                    "dcode11 s0.06 0\n"
                    "dcode12 rect0.08x0.04 90\n"
                    "dcode13 rect0.08x0.04xc 0\n"
                    "dcode14 rect0.08x0.04xr0.01 0\n"
                    "dcode15 oval0.05 45\n",
                    "10 0 0.05 0\n"
                    "11 1 0.06 0\n"
                    "12 2 0.04 0.08\n"
                    "13 3 0.08 0.04\n"
                    "14 17 0.08 0.04 0.01\n"
                    "15 14 0.1 1 <oval0.05R45> 0.1 0.1 \n",
                    5, 1, 1, UnrecognizedShapeError(6, "dcode15 oval0.05 45")));
}

// The number before the equals sign is a position, so 1 becomes D10. In the thermal token the
// outer and inner size come first, then the gap after s, the number of spokes before w, and the
// angle. An unknown token is used whole as the custom name.
TEST_F(ParserGoldenTest, ApSource1) {
    Check(Converted("Ap Source 1", kApSource1,
                    "1=ci0.050\n"
                    "2=rc0.080x0.040\n"
                    "3=th0.080x0.060s0.012-4w-45\n"
                    "4=oct0.05\n",
                    "10 0 0.05 0\n"
                    "11 2 0.08 0.04\n"
                    "12 5 0.08 0.012 0.06 4 45\n"
                    "13 14 0.1 1 <oct0.05> 0.1 0.1 \n",
                    3, 1, 1, UnrecognizedShapeError(4, "4=oct0.05")));
}

TEST_F(ParserGoldenTest, ApSource2ContinuesAThermal) {
    GoldenCase golden =
        Converted("Ap Source 2", kApSource2,
                  "Ap: 10 Shape: Round Width: 0.050 Height: 0.050\n"
                  "Ap: 11 Shape: Heat Width: 0.060 Height: 0.060\n"
                  "Ap: 12 Shape: Rectangle Width: 0.080 Height: 0.040\n"
                  "Ap: 13 Shape: Thermal\n" +
                      AtColumn("", 36, "0.080 Hollow: 0.060 Cut Size: 0.012 Cuts: 4 Angle: 45\n") +
                      "Ap: 14 Shape: Octagon Width: 0.05 Height: 0.05\n",
                  "10 0 0.05 0\n"
                  "11 1 0.06 0\n"
                  "12 2 0.08 0.04\n"
                  "13 5 0.08 0.012 0.06 4 45\n",
                  4, 2, 0,
                  UnrecognizedShapeError(4, "Ap: 13 Shape: Thermal") +
                      UnrecognizedShapeError(6, "Ap: 14 Shape: Octagon Width: 0.05 Height: 0.05"));
    // With Map=False an unknown shape is reported and counted but gets no custom aperture, which
    // is why the octagon has no row.
    golden.options = "Map=False, Units=inches";
    Check(golden);
}

// The second number is the D code, not the first. The figures in 4way and 45deg are read with
// their suffixes attached. This format does not know the word square, so D13 becomes a custom
// aperture even though the shape itself exists in the output.
TEST_F(ParserGoldenTest, ApSource3) {
    Check(Converted("Ap Source 3", kApSource3,
                    "1 10 circle x x 0.050\n"
                    "2 11 rect x x 0.080 x 0.040\n"
                    "3 12 thermal x x 0.080 x 0.060 s 0.012 4way 45deg\n"
                    "4 13 square x x 0.05\n",
                    "10 0 0.05 0\n"
                    "11 2 0.08 0.04\n"
                    "12 5 0.08 0.012 0.06 4 45\n"
                    "13 14 0.1 1 <square-0.05X0> 0.1 0.1 \n",
                    3, 1, 1, UnrecognizedShapeError(4, "4 13 square x x 0.05")));
}

// The first line names the layer and reaches the section as a layer line. CUSTOM TARG has no size
// and is written as a moire of 0.1. A T/R entry needs all its parts: D14 stops after the inner
// size, so it is a syntax error with no row, and it adds to neither count.
TEST_F(ParserGoldenTest, ApSource5) {
    Check(Converted("Ap Source 5", kApSource5,
                    "TOP\n"
                    "\n"
                    "1 - D10* 0.050 INCH ROUND\n"
                    "2 - D11* 0.060 INCH SQUARE\n"
                    "3 - D12* CUSTOM TARG\n"
                    "4 - D13* T/R:0.060 ID, 0.080 OD, 4 ARCS, 0.012\n"
                    "5 - D14* T/R:0.060 ID\n"
                    "6 - D15* 0.050 INCH OVAL\n",
                    "10 0 0.05 0\n"
                    "11 1 0.06 0\n"
                    "12 6 0.1 6\n"
                    "13 5 0.08 0.012 0.06 4 45\n"
                    "15 14 0.1 1 <OVAL-0.05X0> 0.1 0.1 \n",
                    4, 1, 1,
                    ErrorEntry(5, "\nSyntax error line 7.\n5 - D14* T/R:0.060 ID\n") +
                        UnrecognizedShapeError(8, "6 - D15* 0.050 INCH OVAL"),
                    "1 1 1 TOP 0 1\n"));
}

// A SQUARE with two sizes is written here as shape 8 with both of them, not as shape 1. The moire
// keeps its 0.2, whereas a size of 0.5 in the other tables comes out as 0.1. IO is an unknown word
// and names the custom aperture together with its sizes.
TEST_F(ParserGoldenTest, ApSource6) {
    Check(Converted("Ap Source 6", kApSource6,
                    " D10 0.050 ROUND\n"
                    " D11 0.080 X 0.040 RECT\n"
                    " D12 0.060 X 0.060 SQUARE\n"
                    " D13 0.200 MOIRE\n"
                    " D14 0.080 X 0.040 IO\n",
                    "10 0 0.05 0\n"
                    "11 2 0.08 0.04\n"
                    "12 8 0.06 0.06\n"
                    "13 6 0.2 6\n"
                    "14 14 0.1 1 <IO-0.08X0.04> 0.1 0.1 \n",
                    4, 1, 1, UnrecognizedShapeError(5, " D14 0.080 X 0.040 IO")));
}

// The shape word comes before the sizes. THERMAL has just its outer size, 0.080, so the gap
// becomes 0.008 and the inner size 0.064, with four spokes at 45 degrees. TARGET is another word
// for the moire.
TEST_F(ParserGoldenTest, ApSource7) {
    Check(Converted("Ap Source 7", kApSource7,
                    "D10 ROUND 0.050\n"
                    "D11 SQUARE 0.060\n"
                    "D12 RECTANGLE 0.080 0.040\n"
                    "D13 OBLONG 0.080 0.040\n"
                    "D14 THERMAL 0.080\n"
                    "D15 TARGET 0.5\n"
                    "D16 HEXAGON 0.05\n",
                    "10 0 0.05 0\n"
                    "11 1 0.06 0\n"
                    "12 2 0.08 0.04\n"
                    "13 3 0.08 0.04\n"
                    "14 5 0.08 0.008 0.064 4 45\n"
                    "15 6 0.1 6\n"
                    "16 14 0.1 1 <HEXAGON-0.05X0> 0.1 0.1 \n",
                    6, 1, 1, UnrecognizedShapeError(7, "D16 HEXAGON 0.05")));
}

// The unit is read after each size, and millimetres are multiplied by 0.03937, so 2 mm gives
// 0.07874 and not the 0.0787402 that Hiwire's division gives. In shpo20.10 both numbers are
// doubled: 20 and 10 mils become 0.04 and 0.02. A rotation of 90 swaps the sides. The SQUARE line
// has a height but no width, which is a syntax error. The custom name keeps the unconverted 50.
TEST_F(ParserGoldenTest, ApSource8TakesTheUnitsOfEachLine) {
    Check(Converted(
        "Ap Source 8", kApSource8,
        "APERTURE D10 is ROUND width = 50 mils\n"
        "APERTURE D11 is RECT width = 80 mils height = 40 mils rotation 90\n"
        "APERTURE D12 is OVAL width = 2 mm height = 1 mm\n"
        "APERTURE D13 is RECT width = 80 mils height = 40 mils radiused 10 mils\n"
        "APERTURE D14 is shpo20.10\n"
        "APERTURE D15 is SQUARE height = 40 mils\n"
        "APERTURE D16 is DRAW width = 10 mils\n"
        "APERTURE D17 is STAR width = 50 mils\n",
        "10 0 0.05 0\n"
        "11 2 0.04 0.08\n"
        "12 3 0.07874 0.03937\n"
        "13 17 0.08 0.04 0.01\n"
        "14 3 0.04 0.02\n"
        "16 0 0.01 0\n"
        "17 14 0.1 1 <STAR-50X0> 0.1 0.1 \n",
        6, 1, 1,
        ErrorEntry(5, "\nSyntax error line 6.\nAPERTURE D15 is SQUARE height = 40 mils\n") +
            UnrecognizedShapeError(8, "APERTURE D17 is STAR width = 50 mils")));
}

// A thermal's sizes stand in the order inner, outer, gap, joined by slashes, and the ending HORZ
// turns it from 45 to 90 degrees. The number before MOIRE does not prevent the match, but in an
// unknown shape it stays part of the name, as in 1-STAR. The NOT-USED line leaves D12 out without
// an error.
TEST_F(ParserGoldenTest, ApSource9) {
    Check(Converted("Ap Source 9", kApSource9,
                    "1 10 0.050 ROUND\n"
                    "2 11 0.060 SQUARE\n"
                    "3 12 0 NOT-USED\n"
                    "4 13 0.080 0.060/0.080/0.012-THERM\n"
                    "5 14 0.080 0.060/0.080/0.012-THERM-HORZ\n"
                    "6 15 0.500 1-MOIRE\n"
                    "7 16 0.050 1-STAR\n"
                    "8 17 0.050 HEX\n",
                    "10 0 0.05 0\n"
                    "11 1 0.06 0\n"
                    "13 5 0.08 0.012 0.06 4 45\n"
                    "14 5 0.08 0.012 0.06 4 90\n"
                    "15 6 0.1 6\n"
                    "16 14 0.1 1 <1-STAR-0.05X0> 0.1 0.1 \n"
                    "17 14 0.1 2 <HEX-0.05X0> 0.1 0.1 \n",
                    5, 2, 2,
                    UnrecognizedShapeError(7, "7 16 0.050 1-STAR") +
                        UnrecognizedShapeError(8, "8 17 0.050 HEX")));
}

// The two kinds of record keep the D code in different fields: third in a LINE, whose size follows
// at once, and fourth in a FLASH, where the shape comes next. ISO gives the inner size before the
// outer one, and the row reverses them. The dots around a shape word are left out of the custom
// name.
TEST_F(ParserGoldenTest, ApSource10) {
    Check(Converted("Ap Source 10", kApSource10,
                    ".LINE.=1,W,D10,0.010\n"
                    ".FLASH.=P,2,X,D11,.CIR.,0.050\n"
                    ".FLASH.=P,3,X,D12,.REC.,0.080,0.040\n"
                    ".FLASH.=P,4,X,D13,.ISO.,0.060,0.080,0.012\n"
                    ".FLASH.=P,5,X,D14,.TAR.,0.5\n"
                    ".FLASH.=P,6,X,D15,.OCT.,0.05\n",
                    "10 0 0.01 0\n"
                    "11 0 0.05 0\n"
                    "12 2 0.08 0.04\n"
                    "13 5 0.08 0.012 0.06 4 45\n"
                    "14 6 0.1 6\n"
                    "15 14 0.1 1 <OCT-0.05X0> 0.1 0.1 \n",
                    5, 1, 1, UnrecognizedShapeError(6, ".FLASH.=P,6,X,D15,.OCT.,0.05")));
}

// The letter is joined to the size. C and L both become rounds, since a line is drawn with a round
// aperture of its width. S is not known here as a square, so S0.05 ends as a custom aperture named
// after the whole token.
TEST_F(ParserGoldenTest, ApSource11) {
    Check(Converted("Ap Source 11", kApSource11,
                    " 10 1 C0.050\n"
                    " 11 1 L0.010\n"
                    " 12 1 M0.5\n"
                    " 13 1 S0.05\n",
                    "10 0 0.05 0\n"
                    "11 0 0.01 0\n"
                    "12 6 0.1 6\n"
                    "13 14 0.1 1 <S0.05> 0.1 0.1 \n",
                    3, 1, 1, UnrecognizedShapeError(4, " 13 1 S0.05")));
}

}  // namespace
