// Reports whose parsers read them whole once they know their layout: the
// environment section, the ".ERR" file and the counters of each case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/parser_errors.h"
#include "tests/convert/parser_golden.h"

namespace {

using namespace convertgolden;

// Source types of these reports.
constexpr int kDAZIX = 12;
// Check stores this number unchanged in gApertureListType, so the constants have to agree with the
// library's own numbering of the sources.
constexpr int kEagle = 13;
constexpr int kEEDesigner = 14;
constexpr int kGAP = 17;
constexpr int kGCCAM = 18;
constexpr int kGerbtool = 19;
constexpr int kMentor = 37;
constexpr int kOptrotech = 38;
constexpr int kOrcad = 39;
constexpr int kPads = 40;
constexpr int kPcad = 42;
constexpr int kPlanMaster = 44;
constexpr int kReportFile = 47;
constexpr int kTango = 49;
constexpr int kZuken = 56;

// Units are answered ("inch" unless a case says) and unknown shapes mapped
// to customs.
std::vector<GoldenCase> SelfReadingCases() {
    std::vector<GoldenCase> cases;
    {
        // The heading decides the unit here, not the options: under "SIZE IN MILS" 50 becomes 0.05
        // although the options say inch. The first D code of a row is the round and the second the
        // square, so "50 D10 D11" gives "10 0 0.05 0" and "11 1 0.05 0".
        GoldenCase golden;
        golden.label = "EE Designer: a round and a square per size, sizes in mils";
        golden.type = kEEDesigner;
        golden.report =
            "EE Designer aperture list\n"
            "SIZE IN MILS\n"
            "  50 D10 D11\n"
            "  60 D12 D14\n"
            "  70 D3 D13\n";
        golden.options = "Units=inch, Map=True";
        golden.section = Section(
            "10 0 0.05 0\n"
            "11 1 0.05 0\n"
            "12 0 0.06 0\n"
            "14 1 0.06 0\n"
            "13 1 0.07 0\n");
        golden.errors =
            "\n"
            "Error number 16:\n"
            "Invalid dcode number : 3. Line 5:\n"
            "  70 D3 D13\n"
            "in {list}.\n";
        golden.recognized = 5;
        golden.unrecognized = 0;
        golden.customs = 0;
        // The shape count is shown first and the note of the error file after it. A case without
        // error entries expects the count alone.
        golden.shown = {ShapesBox(5, 0), kErrorFileBox};
        cases.push_back(golden);
    }
    {
        GoldenCase golden;
        golden.label = "EE Designer: commas, two rounds and a square per size";
        golden.type = kEEDesigner;
        // With three codes to a row the first two are rounds and the third is the square. Code 13
        // stands twice on its row and makes one aperture; the zeros after 15 make none and raise
        // no error. The rows therefore give 3, 2 and 1 apertures, 6 in all.
        golden.report =
            "SIZE IN INCHES\n"
            "0.050,10,11,12\n"
            "0.060,13,13,14\n"
            "0.070,15,0,0\n";
        golden.options = "Units=inch, Map=True";
        golden.section = Section(
            "10 0 0.05 0\n"
            "11 0 0.05 0\n"
            "12 1 0.05 0\n"
            "13 0 0.06 0\n"
            "14 1 0.06 0\n"
            "15 0 0.07 0\n");
        golden.errors = "";
        golden.recognized = 6;
        golden.unrecognized = 0;
        golden.customs = 0;
        golden.shown = {ShapesBox(6, 0)};
        cases.push_back(golden);
    }
    {
        GoldenCase golden;
        golden.label = "Eagle: sizes in inches and millimetres, a missing second size";
        golden.type = kEagle;
        golden.report =
            "Aperture table\n"
            " D10 round 0.050in\n"
            " D11 square 1.27mm\n"
            " D12 rectangle 0.080in x 0.040in\n"
            " D13 oval 0.100in x 0.050in\n"
            " D14 octagon 0.060in\n"
            " D15 thermal 0.080in x 0.050in\n"
            " D16 rectangle 0.080in\n"
            " D17 star 0.030in x 0.020in\n"
            " D18 draw 0.008\n";
        golden.options = "Units=inch, Map=True";
        // A line starts with the D code and the shape number: here 0 round, 1 square, 2 rectangle,
        // 3 oval, 5 thermal, 14 custom and 16 octagon. 1.27mm must come out as 0.0499999, which
        // fits a factor of 0.03937; dividing by 25.4 would give 0.05. The thermal holds outer size
        // 0.08, a gap of a tenth of it, inner size 0.05, 4 spokes and the angle 45.
        golden.section = Section(
            "10 0 0.05 0\n"
            "11 1 0.0499999 0\n"
            "12 2 0.08 0.04\n"
            "13 3 0.1 0.05\n"
            "14 16 0.06 0\n"
            "15 5 0.08 0.008 0.05 4 45\n"
            "17 14 0.1 1 <star-0.030inX0.020in> 0.1 0.1 \n"
            "18 0 0.008 0\n");
        // A rectangle needs two sizes. D16 has one, so it is a syntax error, gets no line in the
        // section and enters neither count. D17 has both sizes but an unknown word, so it is
        // reported and still written as a custom aperture, named from the row's own text with the
        // units left on.
        golden.errors =
            "\n"
            "Error number 5:\n"
            "Syntax error line 8.\n"
            " D16 rectangle 0.080in\n"
            "in {list}.\n"
            "\n"
            "Error number 4:\n"
            "Unrecognized shape line 9\n"
            " D17 star 0.030in x 0.020in\n"
            "in {list}.\n";
        golden.recognized = 7;
        golden.unrecognized = 1;
        golden.customs = 1;
        golden.shown = {ShapesBox(7, 1), kErrorFileBox};
        cases.push_back(golden);
    }
    {
        GoldenCase golden;
        golden.label = "Report File: every letter";
        golden.type = kReportFile;
        // The values after the wide gap belong to the letter: inner size, spokes and angle for H,
        // the macro's name for M. They start in the same column on both rows, which an edit should
        // keep.
        golden.report =
            "D-code report\n"
            " Code  Shape  Size X  Size Y   Traces (Arcs)  Pads\n"
            " ----  -----  ------  ------   ------------------\n"
            "10 C 0.050 0.000\n"
            "11 S 0.060 0.000\n"
            "12 R 0.080 0.040\n"
            "13 H 0.080 0.010                              0.050 4 45\n"
            "14 T 0.300 2\n"
            "15 D 0.050 0\n"
            "16 B 0.020 0\n"
            "17 F 3 0\n"
            "18 N 0.035 0     T3\n"
            "19 M 0.100 0.050                              MYMAC\n"
            "20 E 0.060 0\n"
            "21 Q 0.080 0.040  radius 0.010\n"
            "22 Z 0.030 0\n"
            "end of table\n"
            "23 C 0.050 0\n";
        golden.options = "Units=inch, Map=True";
        // N takes its tool number from "T3" and is written as "15 0.035 3 0"; Q takes its corner
        // radius from the word after its sizes. D23 has no line here because it stands behind "end
        // of table", where reading has stopped.
        golden.section = Section(
            "10 0 0.05 0\n"
            "11 1 0.06 0\n"
            "12 2 0.08 0.04\n"
            "13 5 0.08 0.01 0.05 4 45\n"
            "14 6 0.3 2\n"
            "15 8 0.05 0\n"
            "16 9 0.02 0\n"
            "17 11 3 0\n"
            "18 15 0.035 3 0\n"
            "19 14 0.1 1 MYMAC 0.1 0.05 \n"
            "20 16 0.06 0\n"
            "21 17 0.08 0.04 0.01\n"
            "22 14 0.1 2 <Z-0.03X0> 0.1 0.1 \n");
        golden.errors =
            "\n"
            "Error number 4:\n"
            "Unrecognized shape line 16\n"
            "22 Z 0.030 0\n"
            "in {list}.\n";
        golden.recognized = 12;
        golden.unrecognized = 1;
        // M counts as recognized but still uses up custom number 1 for MYMAC. The unknown Z
        // therefore gets number 2, and customs is one higher than unrecognized.
        golden.customs = 2;
        golden.shown = {ShapesBox(12, 1), kErrorFileBox};
        cases.push_back(golden);
    }
    {
        GoldenCase golden;
        golden.label = "Plan Master: items with units, an unknown code, an item without =";
        golden.type = kPlanMaster;
        // The shape numbers of this report are not those of the section: s=6 becomes 5, s=1
        // becomes 0 and s=8 becomes 2. A letter behind a size is its unit, so 1.27m is read as
        // millimetres and gives 0.05.
        golden.report =
            "standard imperial\n"
            "define 12 s=6 d=0.06i g=0.01i c=0.04i\n"
            "define 13 s=1 d=1.27m\n"
            "define 14 s=8 w=0.080 h=0.040\n"
            "define 15 s=10 d=0.050\n"
            "define 16 s=3 d 0.050\n";
        golden.options = "Units=inch, Map=True";
        golden.section = Section(
            "12 5 0.06 0.01 0.04 4 45\n"
            "13 0 0.05 0\n"
            "14 2 0.08 0.04\n"
            "15 14 0.1 1 <10-0.05X0> 0.1 0.1 \n");
        // s=10 matches no shape, so D15 becomes a custom aperture named by the number itself. In
        // D16 the item "d 0.050" has no equals sign, and the whole definition is dropped as a
        // syntax error; five definitions thus leave 3 recognized and 1 unrecognized.
        golden.errors =
            "\n"
            "Error number 4:\n"
            "Unrecognized shape line 5\n"
            "define 15 s=10 d=0.050\n"
            "in {list}.\n"
            "\n"
            "Error number 5:\n"
            "Syntax error line 6.\n"
            "define 16 s=3 d 0.050\n"
            "in {list}.\n";
        golden.recognized = 3;
        golden.unrecognized = 1;
        golden.customs = 1;
        golden.shown = {ShapesBox(3, 1), kErrorFileBox};
        cases.push_back(golden);
    }
    {
        GoldenCase golden;
        golden.label = "Zuken: photo, drill and aperture tables";
        golden.type = kZuken;
        golden.report =
            "photo data table\n"
            " 1 D10 ci 0.050 0.050\n"
            " 2 D11 sq 0.060 0.060\n"
            " 3 G54D12 th 0.080 0.080\n"
            " 4 D13 xx 0.030 0.020\n"
            "drill data table\n"
            "T1 0.035\n"
            "Dcode   Aperture        Aperture        Use\n"
            "D14 do 0.070 0.030\n";
        golden.options = "Units=inch, Map=True";
        // The thermal with 0.080 twice gets a gap of a tenth, 0.008, and an inner size of eight
        // tenths, 0.064. Drill tool 1 becomes code 501, the tool number plus 500, and the number
        // is repeated behind the size. For "do" the second size is the hole, so D14 is a round of
        // 0.07 with 0.03 inside.
        golden.section = Section(
            "10 0 0.05 0\n"
            "11 1 0.06 0\n"
            "12 5 0.08 0.008 0.064 4 45\n"
            "13 14 0.1 1 <xx-0.03X0.02> 0.1 0.1 \n"
            "501 15 0.035 1 0\n"
            "14 0 0.07 0.03\n");
        golden.errors =
            "\n"
            "Error number 4:\n"
            "Unrecognized shape line 5\n"
            " 4 D13 xx 0.030 0.020\n"
            "in {list}.\n";
        // A drill tool counts as a recognized shape: D10, D11, D12, D14 and 501 make 5.
        golden.recognized = 5;
        golden.unrecognized = 1;
        golden.customs = 1;
        golden.shown = {ShapesBox(5, 1), kErrorFileBox};
        cases.push_back(golden);
    }
    {
        GoldenCase golden;
        golden.label = "Gerbtool: the letter form";
        golden.type = kGerbtool;
        golden.report =
            "Gerbtool aperture table\n"
            "0.050, 0.050, C, D10\n"
            "0.030, 0.060, O, D11\n"
            "0.010, 0.010, L, D12\n"
            "0.040, 0.080, R, D13\n"
            "0.040, 0.080, X, D14\n";
        golden.options = "Units=inch, Map=True";
        // The second size of a row is written first: "0.030, 0.060, O" gives 0.06 0.03 and "0.040,
        // 0.080, R" gives 0.08 0.04. L becomes a round, as C does. The unknown X is named by its
        // letter alone, without sizes.
        golden.section = Section(
            "10 0 0.05 0\n"
            "11 3 0.06 0.03\n"
            "12 0 0.01 0\n"
            "13 2 0.08 0.04\n"
            "14 14 0.1 1 <X> 0.1 0.1 \n");
        golden.errors =
            "\n"
            "Error number 4:\n"
            "Unrecognized shape line 6\n"
            "0.040, 0.080, X, D14\n"
            "in {list}.\n";
        golden.recognized = 4;
        golden.unrecognized = 1;
        golden.customs = 1;
        golden.shown = {ShapesBox(4, 1), kErrorFileBox};
        cases.push_back(golden);
    }
    {
        GoldenCase golden;
        golden.label = "Gerbtool: the word form";
        golden.type = kGerbtool;
        golden.report =
            "D10 ROUND 0.050 0.050 FLASH 1 0.0 X 0\n"
            "D11 RECT 0.080 0.040 FLASH 1 0.0 X 90\n"
            "D12 DONUT 0.030 0.070 FLASH 1 0.0 X 0\n"
            "D13 THERMAL 0.080 0.050 FLASH 1 0.0 X 0\n"
            "D14 TARGET 0.300 0.300 FLASH 1 0.0 X 0\n"
            "D15 STAR 0.030 0.020 FLASH 1 0.0 X 45\n";
        golden.options = "Units=inch, Map=True";
        // In this form the sizes keep their order unless the angle turns them: D11 at 90 changes
        // 0.080 0.040 into 0.04 0.08. The donut lists its hole first but is written outer size
        // first. The thermal's 0.050 is not taken as its inner size, which is 0.064, eight tenths
        // of 0.08. An angle of 45 on the unknown shape goes into its name as R45.
        golden.section = Section(
            "10 0 0.05 0\n"
            "11 2 0.04 0.08\n"
            "12 0 0.07 0.03\n"
            "13 5 0.08 0.008 0.064 4 45\n"
            "14 6 0.3 6\n"
            "15 14 0.1 1 <STAR-0.03X0.02R45> 0.1 0.1 \n");
        golden.errors =
            "\n"
            "Error number 4:\n"
            "Unrecognized shape line 6\n"
            "D15 STAR 0.030 0.020 FLASH 1 0.0 X 45\n"
            "in {list}.\n";
        golden.recognized = 5;
        golden.unrecognized = 1;
        golden.customs = 1;
        golden.shown = {ShapesBox(5, 1), kErrorFileBox};
        cases.push_back(golden);
    }
    {
        GoldenCase golden;
        golden.label = "Orcad: the list form";
        golden.type = kOrcad;
        golden.report =
            "(App (D10) (Shape ROUND) (Width 0.050) (Height 0.050))\n"
            "(App (D11) (Shape RECTANGLE) (Width 0.080) (Height 0.040))\n"
            "(App (D12) (Shape THERMAL)(ID 0.050)(OD 0.080)(N 4)(Angle 45)(Gap 0.010))\n"
            "(App (D13) (Shape STAR) (Width 0.030) (Height 0.020))\n";
        golden.options = "Units=inch, Map=True";
        // The fields are taken by name and not by place. The thermal gives ID, OD, N, Angle and
        // Gap in that order, while the section needs outer size, gap, inner size, spokes and
        // angle, so the line reads "0.08 0.01 0.05 4 45". The groups may also follow each other
        // without a space.
        golden.section = Section(
            "10 0 0.05 0\n"
            "11 2 0.08 0.04\n"
            "12 5 0.08 0.01 0.05 4 45\n"
            "13 14 0.1 1 <STAR-0.03X0.02> 0.1 0.1 \n");
        golden.errors =
            "\n"
            "Error number 4:\n"
            "Unrecognized shape line 4\n"
            "(App (D13) (Shape STAR) (Width 0.030) (Height 0.020))\n"
            "in {list}.\n";
        golden.recognized = 3;
        golden.unrecognized = 1;
        golden.customs = 1;
        golden.shown = {ShapesBox(3, 1), kErrorFileBox};
        cases.push_back(golden);
    }

    {
        GoldenCase golden;
        golden.label = "GAP: the table with inch and metric columns";
        golden.type = kGAP;
        golden.report =
            "! GAP aperture table\n"
            "D10 ROUND 0.050 1.27 0.050 1.27 0\n"
            "D11 RECTANGLE 0.080 2.032 0.040 1.016 90\n"
            "D12 DONUT 0.070 1.778 0.030 0.762 0\n"
            "D13 THERMAL 0.080 2.032 0 0 0\n"
            "D14 CUSTOM STAR 0.030 0.762 0.020 0.508 45\n"
            "D15 HEXAGON 0.030 0.762 0.030 0.762 0\n";
        golden.options = "Units=inch, Map=True";
        // Each size stands in the row twice, in inches and then in millimetres, and the inch value
        // is used: 0.050, not 1.27. D11 at 90 has its sizes swapped. D13 has 0 for its inner size,
        // so it gets the derived gap 0.008 and inner size 0.064.
        golden.section = Section(
            "10 0 0.05 0\n"
            "11 2 0.04 0.08\n"
            "12 0 0.07 0.03\n"
            "13 5 0.08 0.008 0.064 4 45\n"
            "14 14 0.1 1 <STAR-0.03X0.02R45> 0.1 0.1 \n"
            "15 14 0.1 2 <HEXAGON-0.03X0.03R0> 0.1 0.1 \n");
        // CUSTOM is only a marker: the name comes from the word behind it, and the sizes stand one
        // word further on than in the other rows. The marked STAR is reported as unrecognized just
        // like the unmarked HEXAGON.
        golden.errors =
            "\n"
            "Error number 4:\n"
            "Unrecognized shape line 6\n"
            "D14 CUSTOM STAR 0.030 0.762 0.020 0.508 45\n"
            "in {list}.\n"
            "\n"
            "Error number 4:\n"
            "Unrecognized shape line 7\n"
            "D15 HEXAGON 0.030 0.762 0.030 0.762 0\n"
            "in {list}.\n";
        golden.recognized = 4;
        golden.unrecognized = 2;
        golden.customs = 2;
        golden.shown = {ShapesBox(4, 2), kErrorFileBox};
        cases.push_back(golden);
    }
    {
        GoldenCase golden;
        golden.label = "GAP: wheel positions, the rest skipped";
        golden.type = kGAP;
        // The first line tells how many positions follow, and the D codes come from the order of
        // the rows, D10 to D13. A row starts with its shape, 1 for round and 3 for rectangle; 0
        // leaves D12 out without an error and 9 is unknown. After four rows the rest is skipped,
        // so the last line cannot turn D10 into a round of 0.1.
        golden.report =
            "4\n"
            "1 0.050 0.050\n"
            "3 0.080 0.040\n"
            "0 0 0\n"
            "9 0.030 0.030\n"
            "D10 ROUND 0.1 0.1\n";
        golden.options = "Units=inch, Map=True";
        golden.section = Section(
            "10 0 0.05 0\n"
            "11 2 0.08 0.04\n"
            "13 14 0.1 1 <9-0.03X0.03> 0.1 0.1 \n");
        golden.errors =
            "\n"
            "Error number 4:\n"
            "Unrecognized shape line 5\n"
            "9 0.030 0.030\n"
            "in {list}.\n";
        golden.recognized = 2;
        golden.unrecognized = 1;
        golden.customs = 1;
        golden.shown = {ShapesBox(2, 1), kErrorFileBox};
        cases.push_back(golden);
    }
    {
        GoldenCase golden;
        golden.label = "GAP: D- lines";
        golden.type = kGAP;
        // The spellings "Octogon" and "Targe" are part of the test: both words must be recognized
        // as they stand, so do not correct them.
        golden.report =
            "GAP list\n"
            " D-10 Round 0.050 x 0.050\n"
            " D-11 Oblong 0.100 x 0.050\n"
            " D-12 Octogon 0.060 x 0.060\n"
            " D-13 Targe 0.300 x 0.300\n";
        golden.options = "Units=inch, Map=True";
        golden.section = Section(
            "10 0 0.05 0\n"
            "11 3 0.1 0.05\n"
            "12 16 0.06 0\n"
            "13 6 0.3 6\n");
        golden.errors = "";
        golden.recognized = 4;
        golden.unrecognized = 0;
        golden.customs = 0;
        golden.shown = {ShapesBox(4, 0)};
        cases.push_back(golden);
    }

    {
        GoldenCase golden;
        golden.label = "GC CAM: English heading, a German octagon, thermal and special rows";
        golden.type = kGCCAM;
        // German shape words stand among English ones: Achteck is read as the octagon and
        // Passmarke as the target, while Sonderbl. marks a special shape whose name follows. The
        // "=TH" text lists spokes, outer size, inner size, gap and angle, and the section puts
        // them in its own order.
        golden.report =
            "GC CAM aperture list\n"
            "Pos Drl Trns R90 Code   Type      Dimensions\n"
            " 1 A 0 0 D10 ROUND 0.050 inch x 0.050\n"
            " 2 A 0 0 D11 RECT 0.080 inch x 0.040\n"
            " 4 A 0 0 D13 Cstm Thrm =TH,4,0.080,0.050,0.010,45\n"
            " 3 A 0 0 D12 Achteck 1.5 mm x 1.5\n"
            " 5 A 0 0 D14 Sonderbl. STERN\n"
            " 6 A 0 0 D15 Passmarke 0.3 inch x 0.3\n"
            " 7 A 0 0 D16 Kreuz 0.03 inch x 0.03\n";
        golden.options = "Units=inch, Map=True";
        // The lines keep the order of the report, so 13 stands before 12. Units belong to the row:
        // 1.5 mm gives 0.059055, which is 1.5 times 0.03937. This octagon carries both sizes,
        // where the Eagle one has 0 as its second. STERN comes without sizes, so its name has
        // none.
        golden.section = Section(
            "10 0 0.05 0\n"
            "11 2 0.08 0.04\n"
            "13 5 0.08 0.01 0.05 4 45\n"
            "12 16 0.059055 0.059055\n"
            "14 14 0.1 1 <STERN> 0.1 0.1 \n"
            "15 6 0.3 6\n"
            "16 14 0.1 2 <Kreuz-0.03X0.03> 0.1 0.1 \n");
        golden.errors =
            "\n"
            "Error number 4:\n"
            "Unrecognized shape line 7\n"
            " 5 A 0 0 D14 Sonderbl. STERN\n"
            "in {list}.\n"
            "\n"
            "Error number 4:\n"
            "Unrecognized shape line 9\n"
            " 7 A 0 0 D16 Kreuz 0.03 inch x 0.03\n"
            "in {list}.\n";
        golden.recognized = 5;
        golden.unrecognized = 2;
        golden.customs = 2;
        golden.shown = {ShapesBox(5, 2), kErrorFileBox};
        cases.push_back(golden);
    }

    {
        GoldenCase golden;
        golden.label = "Pads: apertures in mils, thermals, a target, the drill tools";
        golden.type = kPads;
        // THE may be followed by inner size, gap and spokes. D13 has "50 10 4" and uses them,
        // while D14 has nothing there and gets 0.008 and 0.064 from its outer 0.08. The 300 of MOR
        // does not reach the section, which expects 0.1.
        golden.report =
            "PADS aperture report\n"
            "DCode  Size X   Size Y  Shape\n"
            " 10 50 0 RND\n"
            " 11 60 60 SQU\n"
            " 12 80 40 REC\n"
            " 13 80 50 THE 50 10 4\n"
            " 14 80 0 THE\n"
            " 15 300 0 MOR\n"
            " 16 30 0 ODD\n"
            " 17 30 0 HEX\n"
            "TOOL\n"
            "*1 35\n"
            "*2\n";
        golden.options = "Units=mils, Map=True";
        golden.section = Section(
            "10 0 0.05 0\n"
            "11 1 0.06 0\n"
            "12 2 0.08 0.04\n"
            "13 5 0.08 0.01 0.05 4 45\n"
            "14 5 0.08 0.008 0.064 4 45\n"
            "15 6 0.1 6\n"
            "16 14 0.1 1 <ODD-30X0> 0.1 0.1 \n"
            "17 14 0.1 2 <HEX-30X0> 0.1 0.1 \n"
            "501 15 0.035 1 0\n");
        // The custom names keep the report's own numbers, 30 and not 0.03. Tool "*2" has no size,
        // which is a syntax error and not an unknown shape, so it enters no count; the 7
        // recognized are six pads and tool 1.
        golden.errors =
            "\n"
            "Error number 4:\n"
            "Unrecognized shape line 9\n"
            " 16 30 0 ODD\n"
            "in {list}.\n"
            "\n"
            "Error number 4:\n"
            "Unrecognized shape line 10\n"
            " 17 30 0 HEX\n"
            "in {list}.\n"
            "\n"
            "Error number 5:\n"
            "Syntax error line 13.\n"
            "*2\n"
            "in {list}.\n";
        golden.recognized = 7;
        golden.unrecognized = 2;
        golden.customs = 2;
        golden.shown = {ShapesBox(7, 2), kErrorFileBox};
        cases.push_back(golden);
    }
    {
        GoldenCase golden;
        golden.label = "Pads: inch and metric pairs";
        golden.type = kPads;
        // Each size is an inch and millimetre pair closed by slashes, and the inch value is used.
        // D11 has a bare 0 in place of its second pair, and RND must still be found behind it.
        golden.report =
            "POSITION  INCH/METRIC\n"
            " 10 0.050in/ 1.270mm/ 0.030in/ 0.762mm/ REC\n"
            " 11 0.060in/ 1.524mm/ 0 RND\n";
        golden.options = "Units=inch, Map=True";
        golden.section = Section(
            "10 2 0.05 0.03\n"
            "11 0 0.06 0\n");
        golden.errors = "";
        golden.recognized = 2;
        golden.unrecognized = 0;
        golden.customs = 0;
        golden.shown = {ShapesBox(2, 0)};
        cases.push_back(golden);
    }

    {
        GoldenCase golden;
        golden.label = "Pcad: a wheel with its special shapes named in the heading";
        golden.type = kPcad;
        // The comment lines of the heading name the special shapes in order. Shape 4 takes the
        // second name, "cross hair", so the names start at shape 3; the space in it becomes an
        // underscore. Shape 9 has no name in the list and goes by its number.
        golden.report =
            "PHOTOPLOTTER WHEEL\n"
            "#    24 apertures, 6 special shapes\n"
            "# big star\n"
            "# cross hair\n"
            "23\n"
            "1,50,0,0\n"
            "2,60,1,0\n"
            "3,70,2,0\n"
            "4,80,4,0\n"
            "5,90,9,0\n"
            "25,90,0,0\n"
            "6,bad\n";
        golden.options = "Units=mils, Wheel=24, Map=True";
        // Positions 1 to 5 become D10 to D14. Position 25 lies past the 24 of the Wheel option and
        // "6,bad" has no sizes: neither leaves a line, an error entry or a count.
        golden.section = Section(
            "10 0 0.05 0\n"
            "11 1 0.06 0\n"
            "12 0 0.07 0\n"
            "13 14 0.1 1 <cross_hair> 0.1 0.1 \n"
            "14 14 0.1 2 <9> 0.1 0.1 \n");
        golden.errors =
            UnrecognizedShapeError(9, "4,80,4,0") + UnrecognizedShapeError(10, "5,90,9,0");
        golden.recognized = 3;
        golden.unrecognized = 2;
        golden.customs = 2;
        golden.shown = {ShapesBox(3, 2), kErrorFileBox};
        cases.push_back(golden);
    }
    {
        GoldenCase golden;
        golden.label = "Pcad: the UNIT table, every word, an unknown one, a bad row";
        golden.type = kPcad;
        golden.report =
            "APERTURE TABLE   UNIT = INCH (INCH)\n"
            "1 10 ROUND 0.050 N 0 0 0\n"
            "2 11 SQUARE 0.060 0.060 0 0 0\n"
            "3 12 RECT 0.080 0.040 0 0 90\n"
            "4 13 OVAL 0.080 0.040 0 0 0\n"
            "5 14 THERMAL 0.080 0 0 0 0\n"
            "6 15 TARGET 0.300 N 0 0 0\n"
            "7 16 OBLONG 0.100 0.050 0 0 270\n"
            "8 17 STAR 0.030 0.020 0 0 45\n"
            "9 bad row\n";
        golden.options = "Units=inch, Map=True";
        // A quarter turn swaps the sizes: RECT at 90 gives 0.04 0.08 and OBLONG at 270 gives 0.05
        // 0.1. In this table OVAL gives shape 2, as RECT does, and OBLONG gives 3. An N in place
        // of the second size does not disturb ROUND or TARGET.
        golden.section = Section(
            "10 0 0.05 0\n"
            "11 1 0.06 0\n"
            "12 2 0.04 0.08\n"
            "13 2 0.08 0.04\n"
            "14 5 0.08 0.008 0.064 4 45\n"
            "15 6 0.3 6\n"
            "16 3 0.05 0.1\n"
            "17 14 0.1 1 <STAR-0.03X0.02R45> 0.1 0.1 \n");
        // The row "9 bad row" is passed over in silence, so the STAR is the one entry.
        golden.errors = UnrecognizedShapeError(9, "8 17 STAR 0.030 0.020 0 0 45");
        golden.recognized = 7;
        golden.unrecognized = 1;
        golden.customs = 1;
        golden.shown = {ShapesBox(7, 1), kErrorFileBox};
        cases.push_back(golden);
    }
    {
        GoldenCase golden;
        golden.label = "Pcad: English and metric columns, two-column lists";
        golden.type = kPcad;
        golden.report =
            "#     #                English  Metric English  Metric     English  Metric\n"
            "1 D10 ROUND 0.050 1.270 0.000 0.000 0\n"
            "2 D11 RECT 0.080 2.032 0.040 1.016 0\n";
        golden.options = "Units=inch, Map=True";
        golden.section = Section(
            "10 0 0.05 0\n"
            "11 2 0.08 0.04\n");
        golden.recognized = 2;
        golden.shown = {ShapesBox(2, 0)};
        cases.push_back(golden);
        // push_back has stored a copy, so the same object is reworked for the next list. A field
        // that is not set again keeps its value from the list before, here the type.
        golden.label = "Pcad: two columns";
        golden.report =
            "Aperture list\n"
            "1 D10 50 ROUND | 2 D11 60 SQUARE\n"
            "3 D12 70 ROUND\n"
            "4 D13 80 HEXAGON\n";
        golden.options = "Units=mils, Map=True";
        golden.section = Section(
            "10 0 0.05 0\n"
            "11 1 0.06 0\n"
            "12 0 0.07 0\n"
            "13 14 0.1 1 <HEXAGON-80X0> 0.1 0.1 \n");
        golden.errors = UnrecognizedShapeError(4, "4 D13 80 HEXAGON");
        golden.recognized = 3;
        golden.unrecognized = 1;
        golden.customs = 1;
        golden.shown = {ShapesBox(3, 1), kErrorFileBox};
        cases.push_back(golden);
    }
    {
        GoldenCase golden;
        golden.label = "DAZIX: described apertures at wheel positions";
        golden.type = kDAZIX;
        // The quoted text holds sizes and shape word in free form, with or without an X between
        // the sizes, and the angle behind it may be missing. Row 12 has nothing to describe an
        // aperture and "bad line" has no position; both are passed over without an entry.
        golden.report =
            "DAZIX APERTURE REPORT\n"
            "1 FLASH \"50 RD\" 0\n"
            "2 FLASH \"60 SQ\" 0\n"
            "3 FLASH \"80 X 40 SMD\" 90\n"
            "4 FLASH \"100 50 SLOT\" 0\n"
            "5 FLASH \"80 THERMAL\" 0\n"
            "6 FLASH \"300 FIDUCIAL\"\n"
            "7 FLASH \"250000 MOIRE\"\n"
            "8 FLASH \"0.07 PAD INCH\"\n"
            "9 FLASH \"45 STAR\" 0\n"
            "10 T 0.020 INCH\n"
            "11 RECTANGLE 30 20 90\n"
            "12 FLASH\n"
            "13 FLASH \"20000 RD\" 0\n"
            "bad line\n";
        golden.options = "Units=mils, Map=True";
        // Positions 1 to 10 are D10 to D19, but 11 is D70 and 13 is D20, so the code is not simply
        // the position plus 9. Sizes come in three scales: 300 is mils and gives 0.3, 250000 and
        // 20000 are millionths of an inch and give 0.25 and 0.02, and sizes marked INCH are used
        // as they are.
        golden.section = Section(
            "10 0 0.05 0\n"
            "11 1 0.06 0\n"
            "12 2 0.04 0.08\n"
            "13 3 0.1 0.05\n"
            "14 5 0.08 0.008 0.064 4 45\n"
            "15 6 0.3 6\n"
            "16 6 0.25 6\n"
            "17 0 0.07 0\n"
            "18 14 0.1 1 <45_STAR-45X0> 0.1 0.1 \n"
            "19 0 0.02 0\n"
            "70 2 0.02 0.03\n"
            "20 0 0.02 0\n");
        golden.errors = UnrecognizedShapeError(10, "9 FLASH \"45 STAR\" 0");
        golden.recognized = 11;
        golden.unrecognized = 1;
        golden.customs = 1;
        golden.shown = {ShapesBox(11, 1), kErrorFileBox};
        cases.push_back(golden);
    }
    {
        GoldenCase golden;
        golden.label = "DAZIX: a drill table of tools";
        golden.type = kDAZIX;
        golden.report =
            "D-CODE LIST\n"
            "TOOL  SIZE  UNITS  PLATED\n"
            "1 0.035 INCH YES\n"
            "2 0.040 INCH NO\n"
            "600 0.1 INCH NO\n"
            "x\n";
        golden.options = "Units=inch, Map=True";
        // The last field follows the PLATED column, 0 for YES and 1 for NO. Tool 600 gets no line,
        // no error and no count, and neither does the "x" row.
        golden.section = Section(
            "501 15 0.035 1 0\n"
            "502 15 0.04 2 1\n");
        golden.recognized = 2;
        golden.shown = {ShapesBox(2, 0)};
        cases.push_back(golden);
    }
    {
        GoldenCase golden;
        golden.label = "Tango: pads with holes and offsets become macro files";
        golden.type = kTango;
        // An aperture takes two lines here, the second with its angle and hole offset. The thermal
        // D16 has a single line, so the one after it must be read as the start of D17 and not as
        // its angle. D19 has no sizes and leaves nothing behind.
        golden.report =
            "D-Code Shape X Y Hole\n"
            "       Angle Hole-Offset\n"
            "D10 Rd 0.060 0.060 0.030\n"
            " 0 0.010,0\n"
            "D11 Sq 0.070 0.070 0.030\n"
            " 0 0,0.005\n"
            "D12 Re 0.080 0.040 0.020\n"
            " 0 0,0\n"
            "D13 Ov 0.100 0.050 0.020\n"
            " 0 0.01,0\n"
            "D14 RR 0.100 0.050 0.020\n"
            " 0 0,0\n"
            "D15 Rd 0.050 0.050 0\n"
            " 0 0,0\n"
            "D16 Th 4 Spoke/0.012 0.080 0.060 0\n"
            "D17 Ta 0.300 0.300 0\n"
            " 0 0,0\n"
            "D18 Zz 0.040 0.020 0.010\n"
            " 0 0,0\n"
            "D19 Rd\n";
        golden.options = "Units=inch, Map=True";
        // A pad with a hole is written as shape 14 with the path of its macro file; D15 has hole 0
        // and stays a plain round. Macros and mapped unknown shapes share one numbering, so after
        // five macro files the unknown Zz gets number 6. Its name also includes the hole size.
        golden.section = Section(
            "10 14 0 1 _macro_/1.mac 0 0 \n"
            "11 14 0 2 _macro_/2.mac 0 0 \n"
            "12 14 0 3 _macro_/3.mac 0 0 \n"
            "13 14 0 4 _macro_/4.mac 0 0 \n"
            "14 14 0 5 _macro_/5.mac 0 0 \n"
            "15 0 0.05 0\n"
            "16 5 0.08 0.012 0.06 4 45\n"
            "17 6 0.3 6\n"
            "18 14 0.1 6 <Zz-0.04X0.02X0.01> 0.1 0.1 \n");
        // Check compares these files as raw bytes, so the CR LF must be put in here. The hole
        // comes last in each macro with exposure 0, because it cuts only what was drawn before it.
        // The obround of 0.1 by 0.05 is a box 0.05 wide with circles of 0.05 at -0.025 and 0.025.
        // The rounded rectangle has corner circles of 0.008, centred 0.004 inside each edge: 0.05
        // - 0.004 = 0.046 and 0.025 - 0.004 = 0.021.
        golden.files = {
            {"_macro_/1.mac",
             Crlf("%AMICircleWithHoleOffset*\n1,1,0.06,0,0*\n1,0,0.03,0.01,0*%\n")},
            {"_macro_/2.mac",
             Crlf("%AMISquareWithHoleOffset*\n21,1,0.07,0.07,0,0,0*\n1,0,0.03,0,0.005*%\n")},
            {"_macro_/3.mac",
             Crlf("%AMIRecangleWithHole*\n21,1,0.08,0.04,0,0,0*\n1,0,0.02,0,0*%\n")},
            {"_macro_/4.mac",
             Crlf("%AMIObroundWithHole*\n21,1,0.05,0.05,0,0,0*\n1,1,0.05,-0.025,0*\n"
                  "1,1,0.05,0.025,0*\n1,0,0.02,0.01,0*%\n")},
            {"_macro_/5.mac",
             Crlf("%AMIRoundedRectangleWithHole*\n21,1,0.092,0.05,0,0,0*\n21,1,0.1,0.042,0,0,0*\n"
                  "1,1,0.008,-0.046,-0.021*\n1,1,0.008,0.046,-0.021*\n1,1,0.008,-0.046,0.021*\n"
                  "1,1,0.008,0.046,0.021*\n1,0,0.02,0,0*%\n")}};
        golden.errors = UnrecognizedShapeError(18, "D18 Zz 0.040 0.020 0.010");
        golden.recognized = 8;
        golden.unrecognized = 1;
        golden.customs = 6;
        golden.shown = {ShapesBox(8, 1), kErrorFileBox};
        cases.push_back(golden);
    }
    {
        GoldenCase golden;
        golden.label = "Tango: the older layout";
        golden.type = kTango;
        // The older rows differ in form: quoted fields with a bare code, plain fields, and a G04
        // comment line whose sizes end in MIL. That ending outweighs the inch of the options, so
        // 50MIL gives 0.05.
        golden.report =
            "Tango aperture list\n"
            " T1 0.035\n"
            "\"20\",\"Sq\",\"0.060\",\"0.060\",\"0\"\n"
            " D21 Ov 0.080 0.040 0\n"
            " D22 Th 0.080 0.060 0\n"
            " D23 TG 0.200 0.200 0\n"
            "G04 D24 Rd =50MIL Y=50MIL H=0MIL 0\n"
            " D25 Qq 0.030 0.030 0\n"
            " D26\n";
        golden.options = "Units=inch, Map=True";
        // With hole 0 on every pad no macro files are made, and the unknown Qq gets custom number
        // 1. D22 gets the inner size 0.064, eight tenths of 0.08, although its row names 0.060.
        // D26 has no shape and is left out.
        golden.section = Section(
            "501 15 0.035 1 0\n"
            "20 1 0.06 0\n"
            "21 3 0.08 0.04\n"
            "22 5 0.08 0.008 0.064 4 45\n"
            "23 6 0.2 6\n"
            "24 0 0.05 0\n"
            "25 14 0.1 1 <Qq-0.03X0.03X0> 0.1 0.1 \n");
        golden.errors = UnrecognizedShapeError(8, " D25 Qq 0.030 0.030 0");
        golden.recognized = 6;
        golden.unrecognized = 1;
        golden.customs = 1;
        golden.shown = {ShapesBox(6, 1), kErrorFileBox};
        cases.push_back(golden);
    }
    {
        GoldenCase golden;
        golden.label = "Optrotech: shapes named by their letters";
        golden.type = kOptrotech;
        // The first letter does not settle the shape: T100 is a thermal but TARGET2-300 a target,
        // and O70 is an octagon but OTH80X60X10B4 a thermal. Lower case counts as well, the word
        // may follow the sizes as in 80X40OVL, and the text up to "::" is ignored.
        golden.report =
            "<<E.D_Code_10 : R50\n"
            "<<E.D_Code_11 : S60\n"
            "<<E.D_Code_12 : rc80x40\n"
            "<<E.D_Code_13 : OTH80X60X10B4\n"
            "<<E.D_Code_14 : T100\n"
            "<<E.D_Code_15 : MORIE1\n"
            "<<E.D_Code_16 : TARGET2-300\n"
            "<<E.D_Code_17 : O70\n"
            "<<E.D_Code_18 : POIN3\n"
            "<<E.D_Code_19 : D45\n"
            "CMD SETWHL,20,F80-40F\n"
            "CMD SETWHL,21,SM80-40-10\n"
            "CMD SETWHL,22,SM80-40\n"
            "<<E.D_Code_23 : 80X40OVL\n"
            "<<E.D_Code_24 : COMP::R20\n"
            "<<E.D_Code_25 : STAR\n"
            "<<E.D_Code_26 :\n";
        golden.options = "Units=mils, Map=True";
        // OTH80X60X10B4 lists outer size, inner size, gap and spokes. T100 has only its outer
        // size, so gap and inner size become 0.01 and 0.08, and its angle is 90 where the others
        // have 45. SM80-40-10 has a corner radius and becomes shape 17; without the third number,
        // SM80-40 is a plain rectangle.
        golden.section = Section(
            "10 0 0.05 0\n"
            "11 1 0.06 0\n"
            "12 2 0.08 0.04\n"
            "13 5 0.08 0.01 0.06 4 45\n"
            "14 5 0.1 0.01 0.08 4 90\n"
            "15 6 0.1 6\n"
            "16 6 0.3 2\n"
            "17 16 0.07 0\n"
            "18 11 3\n"
            "19 0 0.045 0\n"
            "20 3 0.08 0.04\n"
            "21 17 0.08 0.04 0.01\n"
            "22 2 0.08 0.04\n"
            "23 3 0.08 0.04\n"
            "24 0 0.02 0\n"
            "25 14 0.1 1 <STAR> 0.1 0.1 \n");
        // Code 26 has nothing after its colon and is left out without an entry. That leaves codes
        // 10 to 24 as the 15 recognized.
        golden.errors = UnrecognizedShapeError(16, "<<E.D_Code_25 : STAR");
        golden.recognized = 15;
        golden.unrecognized = 1;
        golden.customs = 1;
        golden.shown = {ShapesBox(15, 1), kErrorFileBox};
        cases.push_back(golden);
    }
    {
        GoldenCase golden;
        golden.label = "Optrotech: the job report with coded sizes";
        golden.type = kOptrotech;
        // The digits of a coded size are the places after the decimal point, so leading zeros
        // count: R0125 is 0.0125 and S05 is 0.05, not 125 and 5 mils.
        golden.report =
            "Design Output Job Report\n"
            " Aperture Units : MILS\n"
            " DCODE 10 : R0125\n"
            " DCODE 11 : S05\n"
            " DCODE bad\n";
        golden.options = "Units=mils, Map=True";
        golden.section = Section(
            "10 0 0.0125 0\n"
            "11 1 0.05 0\n");
        golden.recognized = 2;
        golden.shown = {ShapesBox(2, 0)};
        cases.push_back(golden);
        golden.label = "Optrotech: two columns of pads";
        golden.report =
            "No.  Aperture   DCODE\n"
            // The second column starts at the 30th character.
            " 1 R50 10                    2 S60 11\n"
            " 3 R70 12\n";
        golden.section = Section(
            "10 0 0.05 0\n"
            "11 1 0.06 0\n"
            "12 0 0.07 0\n");
        golden.recognized = 3;
        golden.shown = {ShapesBox(3, 0)};
        cases.push_back(golden);
    }
    {
        GoldenCase golden;
        golden.label = "Mentor: table A with its D code before the sizes, and a drill table";
        golden.type = kMentor;
        golden.report =
            "* Mentor aperture table\n"
            "No Dcode Shape . Size(Y) Size(X) Rotation\n"
            "1 10 CIR . 0.050 0.050 0\n"
            "2 11 REC . 0.040 0.080 90\n"
            "3 12 DON . 0.030 0.060 0\n"
            "4 13 SQUIGGLE . 0.020 0.030 45\n"
            "5 14 THERM . power 0.080 / 0.060 / 4 / 0.012 / 4\n"
            "6 15 TGT . 0.1 0.1 0 target\n"
            "/ comment\n"
            " Drill Position  Drill Size     Upper Bound    Lower Bound     Plated   Symbol\n"
            " 1 0.035 0.036 0.034 YES\n"
            " 2 0.040 0.041 0.039 NO\n";
        golden.options = "Units=inch, Map=True";
        // The sizes are written in the order of the row, and an angle of 90 swaps them: REC with
        // 0.040 0.080 gives 0.08 0.04. A round keeps both sizes. The power text of D14 gives outer
        // size, inner size, spokes and gap, in that order. Of the three drill sizes the first is
        // used and the bounds are ignored.
        golden.section = Section(
            "10 0 0.05 0.05\n"
            "11 2 0.08 0.04\n"
            "12 0 0.06 0.03\n"
            "13 14 0.1 1 <SQUIGGLE-0.02X0.03R45> 0.1 0.1 \n"
            "14 5 0.08 0.012 0.06 4 45\n"
            "15 6 0.1 6\n"
            "501 15 0.035 1 0\n"
            "502 15 0.04 2 1\n");
        golden.errors = UnrecognizedShapeError(6, "4 13 SQUIGGLE . 0.020 0.030 45");
        golden.recognized = 7;
        golden.unrecognized = 1;
        golden.customs = 1;
        golden.shown = {ShapesBox(7, 1), kErrorFileBox};
        cases.push_back(golden);
    }
    {
        GoldenCase golden;
        golden.label = "Mentor: table B, the D code last";
        golden.type = kMentor;
        // The heading tells where the D code stands; in this table it is the last column. The word
        // before it marks a power aperture: "true" turns the round D12 into a thermal with gap
        // 0.008 and inner size 0.064.
        golden.report =
            "No Shape . Size(Y) Size(X) Rot . Power Dcode\n"
            "1 CIR . 0.050 0.050 0 . false 10\n"
            "2 REC . 0.080 0.040 0 . false 11\n"
            "3 CIR . 0.080 0.080 0 . true 12\n";
        golden.options = "Units=inch, Map=True";
        golden.section = Section(
            "10 0 0.05 0.05\n"
            "11 2 0.08 0.04\n"
            "12 5 0.08 0.008 0.064 4 45\n");
        golden.recognized = 3;
        golden.shown = {ShapesBox(3, 0)};
        cases.push_back(golden);
        golden.label = "Mentor: wheel definitions without a D-code column";
        // Without a D code column the position number gives the code, so apertures 1 and 2 become
        // D10 and D11. "DEFine APerture x" has no number and is skipped.
        golden.report =
            "Shape (Y) (X)\n"
            "DEFine APerture 1 CIR size 0.050 0.050\n"
            "DEFine APerture 2 REC size 0.040 0.080\n"
            "DEFine APerture x\n";
        golden.section = Section(
            "10 0 0.05 0.05\n"
            "11 2 0.04 0.08\n");
        golden.recognized = 2;
        golden.shown = {ShapesBox(2, 0)};
        cases.push_back(golden);
    }
    {
        GoldenCase golden;
        golden.label = "Mentor: aperture records and the power apertures referring to them";
        golden.type = kMentor;
        // A power record refers to an aperture by its number and takes over its D code: number 1
        // leads to D10. Repeating a record with equal values is accepted in silence; repeating it
        // with 0.060 in place of 0.050 is an error.
        golden.report =
            "$$ apertures\n"
            "$$define_aperture( 1, @CIR, 0.050 , 0.050 , 10 )\n"
            "$$define_aperture( 2, @REC, 0.080 , 0.040 , 11 )\n"
            "$$define_aperture( 1, @CIR, 0.050 , 0.050 , 10 )\n"
            "$$define_aperture( 1, @CIR, 0.060 , 0.060 , 10 )\n"
            "$$define_power_aperture( 1, 0.080 )\n"
            "$$define_power_aperture( 2, 0.080, 0.050 )\n"
            "$$define_power_aperture( 7, 0.080 )\n";
        golden.options = "Units=inch, Map=True";
        // D10 and D11 each appear twice, once as defined and once as a thermal. The first power
        // record has no inner size and gets 0.064; the second gives 0.050 itself.
        golden.section = Section(
            "10 0 0.05 0.05\n"
            "11 2 0.08 0.04\n"
            "10 5 0.08 0.008 0.064 4 45\n"
            "11 5 0.08 0.008 0.05 4 45\n");
        golden.errors = ErrorEntry(17, "\nDcode 10 assigned different values, line 5.") +
                        ErrorEntry(20, "\nAperture number 7 referenced before initialized, line 8");
        golden.recognized = 4;
        golden.shown = {ShapesBox(4, 0), kErrorFileBox};
        cases.push_back(golden);
    }
    return cases;
}

TEST_F(ParserGoldenTest, SelfReadingReportsBecomeTheirExactSections) {
    CheckAll(SelfReadingCases());
}

TEST_F(ParserGoldenTest, AReportWithoutItsTableFormEndsTheRun) {
    // No section is set, so Check expects the run to return false and leave no environment file.
    // The message comes as a box, not as an entry in the error file, and the closing shape count
    // is missing because the run ended before it.
    for (int type : {kEEDesigner, kGerbtool}) {
        GoldenCase golden;
        golden.label = "no table form";
        golden.type = type;
        golden.report = "a note\nno aperture table here\n";
        golden.options = "Units=inch";
        golden.shown = {"Error number 6:\nCan't find beginning of aperture info in {list}."};
        Check(golden);
    }
}

TEST_F(ParserGoldenTest, EagleSizesFollowTheOutputUnits) {
    GoldenCase golden;
    golden.label = "metric output";
    golden.type = kEagle;
    // Millimetres as units: the output is metric, the size texts change places.
    golden.report =
        " Coordinate Units : mm\n"
        " D10 round 1.27mm\n"
        " D11 rectangle 0.05in 2.54mm\n";
    // The results are a tenth of the millimetres: 1.27mm gives 0.127, and 0.05in, which is 1.27
    // mm, gives the same. The last number of the format line is 15 here, not the default 11.
    golden.section = Section(
        "10 0 0.127 0\n"
        "11 2 0.254 0.127\n",
        "2 3 15");
    golden.recognized = 2;
    golden.shown = {ShapesBox(2, 0)};
    Check(golden);

    golden.label = "sizes ending in inch, a use count after them";
    // The column after the sizes is a use count and must not be taken for a size: D10 stays a
    // round although 12 follows it. Both an "x" and a bare space, as in the list above, may stand
    // between two sizes.
    golden.report =
        " Coordinate Units : mm\n"
        " D10      round     0.0500inch             12\n"
        " D11      rectangle 0.0500inch x 0.0200inch 3\n";
    // 0.0200inch is 0.508 mm and gives 0.0508, written before the 0.127 of the first size. Counts
    // and boxes carry over from the first list, as both hold two apertures.
    golden.section = Section(
        "10 0 0.127 0\n"
        "11 2 0.0508 0.127\n",
        "2 3 15");
    Check(golden);
}

}  // namespace
