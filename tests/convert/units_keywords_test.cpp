// Units words: the index each gives, the factor it sets for inch and for
// metric output, and a factor that does not grow when an unknown word is
// met on every line.
#include "convert/units_keywords.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/conversion_state.h"
#include "tests/convert/convert_fixture.h"

namespace {

using convert::gUnitsIndex;
using convert::gUnitsScale;

class UnitsKeywordsTest : public converttest::ConvertFixture {};

TEST_F(UnitsKeywordsTest, WordsToIndexes) {
    struct Case {
        const char* word;
        int index;
        double scale;
        bool metric;
    };
    const Case cases[] = {
        {"mm", 6, 0.1, true},
        {"Millimeters", 6, 0.1, true},  // a metric word before the MIL group
        {"M.M.", 6, 0.1, true},
        {"cm", 5, 1.0, true},
        {"METRIC", 5, 1.0, true},
        {"0.1 mm", 7, 0.01, true},
        {"0.1 MILLIMETER", 7, 0.01, true},
        // Only the whole text is the tenth of a millimetre; this is a tenth of a mil.
        {"0.1 MILLIMETERS", 2, 0.0001, false},
        {"MILS", 1, 0.001, false},
        {"centimil", 1, 0.001, false},
        {"\"MIL\"", 1, 0.001, false},
        {"0.001 IN", 1, 0.001, false},
        {"Imperial", 1, 0.001, false},
        {"0.1 MIL", 2, 0.0001, false},
        {"0.0001 in", 2, 0.0001, false},
        {"inches", 0, 1.0, false},
        {"furlongs", 0, 1.0, false},
    };
    for (const Case& c : cases) {
        convert::UnitsWordToIndex(c.word);
        EXPECT_EQ(gUnitsIndex, c.index) << c.word;
        EXPECT_DOUBLE_EQ(gUnitsScale, c.scale) << c.word;
        EXPECT_EQ(convert::IsMetricOutput(), c.metric) << c.word;
    }
}

TEST_F(UnitsKeywordsTest, WordsToScalesForTheOutputUnits) {
    struct Case {
        const char* word;
        bool metricOutput;
        bool known;
        double scale;
    };
    const Case cases[] = {
        {"mm", true, true, 0.1},          {"mm", false, true, 0.03937},
        {"CM", false, true, 0.3937},      {"METRIC", true, true, 1.0},
        {"0.1 MM", true, true, 0.01},     {"mil", false, true, 0.001},
        {"mils", true, true, 0.00254},    {"INCH", false, true, 1.0},
        {"\"", true, true, 2.54},         {"0.0001 IN", false, true, 0.0001},
        {"CENTIMIL", false, true, 0.001}, {"IMPERIAL", false, false, 1.0},
    };
    for (const Case& c : cases) {
        convert::ResetUnitsKeywordsState();
        convert::SetMetricOutput(c.metricOutput);
        std::string word = c.word;
        EXPECT_EQ(convert::UnitsWordToScale(word), c.known) << c.word;
        EXPECT_DOUBLE_EQ(gUnitsScale, c.scale) << c.word;
        EXPECT_EQ(gUnitsIndex, 0) << c.word;
    }
    std::string word = "mm";
    convert::UnitsWordToScale(word);
    EXPECT_EQ(word, "MM");  // upper-cased in place
}

TEST_F(UnitsKeywordsTest, AnUnknownWordConvertsTheFactorOnlyOnce) {
    convert::gUnitsIndex = 1;
    convert::ApplyUnitsIndex();
    convert::SetMetricOutput(true);
    for (int line = 0; line < 3; ++line) {
        std::string word = "SIZE";
        EXPECT_FALSE(convert::UnitsWordToScale(word));
        EXPECT_DOUBLE_EQ(gUnitsScale, 0.001 * 2.54) << "line " << line;
    }
    // A factor set anew in between is the one converted next.
    gUnitsScale = 0.5;
    std::string word = "SIZE";
    convert::UnitsWordToScale(word);
    EXPECT_DOUBLE_EQ(gUnitsScale, 0.5 * 2.54);
}

TEST_F(UnitsKeywordsTest, IndexesZeroAndFiveDifferOnlyInTheMetricBit) {
    convert::gUnitsIndex = 5;
    convert::ApplyUnitsIndex();
    EXPECT_EQ(gUnitsScale, 1.0);
    EXPECT_EQ(convert::gCurrentSettings.formatFlags & convert::kMetricOutput,
              convert::kMetricOutput);
    convert::gUnitsIndex = 0;
    convert::ApplyUnitsIndex();
    EXPECT_EQ(gUnitsScale, 1.0);
    EXPECT_EQ(convert::gCurrentSettings.formatFlags & convert::kMetricOutput, 0);
    convert::gUnitsIndex = 12;  // outside the table: the factor stays
    gUnitsScale = 0.25;
    convert::ApplyUnitsIndex();
    EXPECT_EQ(gUnitsScale, 0.25);
}

}  // namespace
