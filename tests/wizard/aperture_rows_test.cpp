// The wizard's last step as data: the rows built from the fields, their
// checks, and the environment lines they are written as.
#include "wizard/aperture_rows.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "convert/conversion_state.h"
#include "convert/units_keywords.h"
#include "tests/wizard/wizard_fixture.h"
#include "wizard/shape_checks.h"

namespace {

using wizard::ApertureRow;
using wizard::FieldNumbers;

// BuildApertureRows takes a whole grid, a field table and a word-to-shape map. The helpers here
// shrink that to one line of cells, so each test states just the cells, the field numbers and the
// shape it wants.
class ApertureRowsTest : public wizardtest::WizardFixture {
  protected:
    // The units index is a global, so it is put back to 0 before each test; otherwise the test
    // that selects mils would leak into the ones run after it.
    void SetUp() override {
        WizardFixture::SetUp();
        Units(0);
    }
    // ApplyUnitsIndex takes no argument and works from the global, so the index has to be stored
    // first.
    static void Units(int index) {
        convert::gUnitsIndex = index;
        convert::ApplyUnitsIndex();
    }
    // One row from the cells of one line.
    static ApertureRow Row(std::vector<std::string> cells, const FieldNumbers& f,
                           const std::string& mapped) {
        wizard::FieldGrid grid;
        grid.fieldCount = static_cast<int>(cells.size());
        // Field numbers count from 1 and 0 means the list has no such field, so shape field 2
        // reads cells[1]. The word is copied here because the next statement moves the cells away.
        const std::string shape = f.shapeField > 0 ? cells[f.shapeField - 1] : "";
        grid.cells.push_back(std::move(cells));
        // The map holds just this line's shape word, so the caller decides the shape through
        // `mapped`, whatever the word itself says.
        return wizard::BuildApertureRows(grid, f, {{shape, mapped}}).front();
    }
    // A y of 0 leaves the row without a second size field. Fields not set here keep the defaults
    // of FieldNumbers, which the thermal test relies on for the cut count.
    static FieldNumbers Fields(int dcode, int shape, int x, int y = 0) {
        FieldNumbers f;
        f.dcodeField = dcode;
        f.shapeField = shape;
        f.xField = x;
        f.yField = y;
        return f;
    }
};

// Mode 0 takes the number as the D code, with or without a leading D or "d-". Mode 1 takes it as a
// wheel position, which is not a plain offset: position 1 is D10, but position 11 is D70. Text
// that gives no usable code becomes "D?", which FormatApertureLines later leaves out.
TEST_F(ApertureRowsTest, DCodesComeFromTheFieldOrFromWheelPositions) {
    struct Case {
        std::string field;
        int mode;
        const char* dcode;
    } cases[] = {{"10", 0, "D10"}, {"D12", 0, "D12"}, {"d-15", 0, "D15"}, {"1", 1, "D10"},
                 {"11", 1, "D70"}, {"", 0, "D?"},     {"X5", 0, "D?"},    {"0", 0, "D?"}};
    for (const Case& c : cases) {
        FieldNumbers f = Fields(1, 2, 3);
        f.apertureMode = c.mode;
        EXPECT_EQ(Row({c.field, "C", "50"}, f, "Round").dcode, c.dcode) << c.field;
    }
}

TEST_F(ApertureRowsTest, SizesHolesAndQuarterTurns) {
    FieldNumbers round = Fields(1, 2, 3);
    // Size and hole share cell 3, so "50 x 20" is divided between them: 50 becomes the size and 20
    // the hole. For a round shape record.y carries the hole, not a height.
    round.holeField = 3;
    ApertureRow r = Row({"10", "C", "50 x 20"}, round, "Round");
    EXPECT_EQ(r.shape, 'C');
    EXPECT_EQ(r.record.x, "50");
    EXPECT_EQ(r.record.y, "20");

    // Degrees or quarter turns; a rotation reduced to 0..359 first, and only
    // multiples of 90 degrees turn the rectangle.
    struct Case {
        // Small values count quarter turns, so 1 and 3 swap the sides as 90 and 270 do. -90
        // reduces to 270 and 450 to 90, both swapping; 180 is a half turn and leaves 10 by 20 as
        // it is.
        const char* rotation;
        bool swapped;
    } cases[] = {{"90", true},   {"1", true},   {"270", true},  {"3", true},   {"45", false},
                 {"180", false}, {"-90", true}, {"135", false}, {"450", true}, {"0", false}};
    FieldNumbers rect = Fields(1, 2, 3, 4);
    rect.rotationField = 5;
    for (const Case& c : cases) {
        r = Row({"10", "R", "10", "20", c.rotation}, rect, "Rectangle");
        EXPECT_EQ(r.record.x, c.swapped ? "20" : "10") << c.rotation;
        EXPECT_EQ(r.record.y, c.swapped ? "10" : "20") << c.rotation;
    }
}

TEST_F(ApertureRowsTest, ThermalDefaultsAndDrawnCrosses) {
    FieldNumbers f = Fields(1, 2, 3);
    f.outerField = 3;
    // With no inner field, the inner size is the outer size less one cut width on each side: 0.06
    // - 2 * 0.015 = 0.03.
    f.cutWidthDefault = 0.015;
    ApertureRow r = Row({"10", "TH", "0.06"}, f, "Thermal");
    EXPECT_EQ(r.record.third, "0.03");
    EXPECT_EQ(r.record.cuts, "4");
    EXPECT_EQ(r.record.angle, "45");
    f.cutWidthDefault = 0.04;
    // The angle default is a choice, not a number of degrees: 1 stands for 90, while the untouched
    // default gave 45 above. The inner size now falls back to 0.8 of the outer, 0.8 * 0.06 =
    // 0.048.
    f.angleDefault = 1;
    r = Row({"10", "TH", "0.06"}, f, "Thermal");
    EXPECT_EQ(r.record.third, "0.048");  // 0.06 - 0.08 is below 0
    EXPECT_EQ(r.record.angle, "90");

    // For a drawn target record.y holds the D code it is drawn with. It differs from the row's own
    // code: D10 is drawn with D50, D11 with D10.
    EXPECT_EQ(Row({"10", "Y", "50"}, Fields(1, 2, 3), "Drawn Target").record.y, "D50");
    EXPECT_EQ(Row({"11", "Y", "50"}, Fields(1, 2, 3), "Drawn Target").record.y, "D10");
}

TEST_F(ApertureRowsTest, EnvironmentLinesInOutputUnits) {
    Units(1);  // mils
    std::vector<ApertureRow> rows(7);
    rows[0] = {"D10", 'C', {"50", "10", "", "", ""}};
    rows[1] = {"D11", 'M', {"pad.mac", " ", "", "", ""}};
    rows[2] = {"D12", 'M', {"<TEXT>", " ", "", "", ""}};
    // A usable shape is not enough: the missing D code alone drops this row, as the missing shape
    // alone drops the next.
    rows[3] = {"D?", 'C', {"50", "0", "", "", ""}};
    rows[4] = {"D13", '?', {" ", " ", "", "", ""}};
    // Only the three lengths are scaled, 60 mils to 0.06; the 4 cuts and the 45 degrees are
    // written unchanged.
    rows[5] = {"D14", 'H', {"60", "15", "30", "4", "45"}};
    // The T code loses its letter, T3 becoming 3, and the last value is not scaled either.
    rows[6] = {"D15", 'N', {"35", "T3", "1", "", ""}};
    // The custom size is a hundredth of the output unit whatever the list's
    // units; rows without a D code or a shape are left out; custom rows are
    // numbered from 0.
    EXPECT_EQ(wizard::FormatApertureLines(rows),
              "10 0 0.05 0.01\n"
              "11 14 0.01 0 pad.mac 0.01 0.01\n"
              "12 14 0.01 1 <TEXT> 0.01 0.01\n"
              "14 5 0.06 0.015 0.03 4 45\n"
              "15 15 0.035 3 1\n");
}

TEST_F(ApertureRowsTest, ChecksOfTheRowsNameEachProblemWithItsRow) {
    const std::string folder = templates_.Path();
    templates_.Write("pad.mac", "macro\n");
    // This also creates the folder "sub", which a case below names to show that a directory is
    // refused.
    templates_.Write("sub/in.mac", "macro\n");
    // The D5 case expects a refusal with this switch off, so the test sets the global itself.
    convert::gAllowDCodes4Thru9 = false;
    struct Case {
        ApertureRow row;
        const char* error;  // empty: valid
    } cases[] = {
        {{"D10", 'C', {"0.05", "0.01"}}, ""},
        {{"D10", 'C', {"0.05", "0.06"}}, "Hole size is greater than outer dimension."},
        {{"D10", 'C', {"11", "0"}}, "Size: greater than 10."},
        {{"D5", 'C', {"0.05", "0"}}, "Invalid D Code - D5"},
        // The D code a cross is drawn with, whatever the size.
        {{"D10", 'Y', {"0.05", "D3"}}, "3 - invalid D Code"},
        {{"D10", 'Y', {"0.05", "D10"}}, ""},
        {{"D10", 'H', {"0.06", "0.015", "0.03", "8", "45"}}, ""},
        {{"D10", 'H', {"0.06", "0.015", "0.03", "9", "45"}}, "8 is the maximum number of cuts."},
        {{"D10", 'H', {"0.06", "0.015", "0.03", "-2", "45"}},
         "The number of cuts cannot be below 0."},
        {{"D10", 'H', {"0.06", "0.015", "0.03", "0", "400"}},
         "The first cut angle must lie between 0 and 359 degrees."},
        {{"D10", 'T', {"0.1", "7"}}, "7 is an invalid target ID"},
        {{"D10", 'N', {"0.035", "T300", "0"}}, "Valid T Codes are between 1 and 255 inclusive."},
        // Custom files: only existing regular files of the list's folder.
        {{"D10", 'M', {"pad.mac"}}, ""},
        {{"D10", 'M', {"sub/in.mac"}}, ""},
        {{"D10", 'M', {"*.mac"}}, "Invalid file name - *.mac"},
        {{"D10", 'M', {"../pad.mac"}}, "Invalid file name - ../pad.mac"},
        {{"D10", 'M', {"/etc/passwd"}}, "Invalid file name - /etc/passwd"},
        {{"D10", 'M', {"sub"}}, "Invalid file name - sub"},
        {{"D10", 'M', {"<" + std::string(28, 'A') + ">"}}, ""},
        {{"D10", 'M', {"<" + std::string(29, 'A') + ">"}},
         "Text string is longer than 28 characters."},
        {{"D10", 'M', {"<>"}}, "No text specified."},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        // Starting at -1 shows that the check writes the count itself, also when it recognises
        // nothing.
        int recognised = -1;
        const bool clean = wizard::CheckApertureRows(
            {c.row}, folder,
            [&](const std::string& text, int row) {
                EXPECT_EQ(row, 0);
                errors.push_back(text);
            },
            recognised);
        const std::string what = c.row.dcode + " " + c.row.shape + " " + c.row.record.x;
        EXPECT_EQ(clean, *c.error == '\0') << what;
        EXPECT_EQ(recognised, clean ? 1 : 0) << what;
        if (*c.error != '\0') {
            // Comparing the whole list means a second message for the same problem fails too.
            EXPECT_EQ(errors, std::vector<std::string>{c.error}) << what;
        }
    }
}

TEST_F(ApertureRowsTest, ShapeWordsAreMappedByKeyword) {
    // Case does not matter, and abbreviations count: "RR" must not end up as a plain rectangle. A
    // word without a known keyword gives "Undefined". The results are the same shape names that
    // Row passes as `mapped`.
    const std::map<std::string, std::string> cases = {{"CIRCLE", "Round"},
                                                      {"Sq.", "Square"},
                                                      {"RECTANGLE", "Rectangle"},
                                                      {"THERMAL", "Thermal"},
                                                      {"Polygon", "Polygon Outline"},
                                                      {"RR", "Rounded Rectangle"},
                                                      {"hexagon", "Undefined"},
                                                      {"donut", "Round"},
                                                      {"figure", "Custom"}};
    for (const auto& [word, shape] : cases) EXPECT_EQ(wizard::DefaultShapeMapping(word), shape);
}

}  // namespace
