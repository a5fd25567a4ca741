// HPGL messages and bad input: the line and column error, PE, the warnings
// asked once with Ignore, skipped commands and escape sequences, and files
// that end anywhere.
#include "tests/formats/hpgl/hpgl_fixture.h"

namespace hpgltest {
namespace {

using testsupport::TextKind;

TEST_F(HpglTest, PolylineEncodedEndsTheReadWithTheLineAndColumn) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,0;PD400,0;\nPU0,0;PE:<=;PD0,400;"));
    const std::vector<Segment> expected = {{0, 0, 1000000, 0}};
    EXPECT_EQ(Contents(1).traces, expected);
    EXPECT_EQ(shell->LastErrorBox(),
              "PE (Polyline encoded): not implemented\nError in line 2 col 8: PU0,0;PE");
}

// The E of PE is character 37 of the line. The quoted text keeps the last 30 characters, so it
// drops the first seven, "IN;SP1;", and starts at "PU0,0;".
TEST_F(HpglTest, TheLineTextIsTheLastThirtyCharacters) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,0;PD400,0,400,400,0,400;PE;"));
    EXPECT_EQ(shell->LastErrorBox(),
              "PE (Polyline encoded): not implemented\nError in line 1 col 37: "
              "PU0,0;PD400,0,400,400,0,400;PE");
}

// 999999999 is a well-formed number, so no bad-data question comes first. At 2500 job units to the
// plotter unit it is about 2.5e12, far beyond a 32-bit coordinate. The column counts up to the ';'
// that ends the command (34), and the quote loses the first four characters, "IN;S".
TEST_F(HpglTest, CoordinatesOutOfRangeEndTheRead) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,0;PD40,0;PD999999999,0;PD0,0;"));
    EXPECT_EQ(Contents(1).traces.size(), 1u);
    EXPECT_EQ(shell->LastErrorBox(), "Error in line 1 col 34: P1;PU0,0;PD40,0;PD999999999,0;");
}

TEST_F(HpglTest, UnknownPolygonModeEndsTheRead) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;PM0;PD40,0;PM5;PU;PD40,40;"));
    // PD40,0 comes after PM0, so it leaves nothing on the layer, and the read ends before
    // PU;PD40,40 could draw.
    EXPECT_EQ(Contents(1).Count(), 0u);
    EXPECT_EQ(shell->LastErrorBox(), "Error in line 1 col 22: IN;SP1;PM0;PD40,0;PM5;");
}

// One file with two bad commands, and the question expected for the first of them.
struct BadDataCase {
    const char* name;
    const char* file;
    const char* question;
};

class HpglBadDataTest : public HpglTest, public ::testing::WithParamInterface<BadDataCase> {};

// Nothing is queued with AnswerNext here, so the question is answered with Ignore. Each file
// breaks a second command in another way, which must be skipped without a second question.
TEST_P(HpglBadDataTest, IgnoreSkipsTheCommandAndTheWarningIsAskedOnce) {
    ASSERT_TRUE(LoadHpgl(GetParam().file));
    ASSERT_EQ(shell->Count(TextKind::Question), 1) << Transcript();
    EXPECT_EQ(shell->LastQuestion(), GetParam().question);
    // The bad command and the second bad one are skipped; the draw after them is made.
    const std::vector<Segment> expected = {{0, 0, 100000, 0}};
    EXPECT_EQ(Contents(1).traces, expected) << Transcript();
    EXPECT_TRUE(shell->Texts(TextKind::ErrorBox).empty());
}

// A bad number is quoted alone, while a bad SC is quoted as the whole command. In the SC cases the
// last draw also shows that no refused scale took hold: PD40,0 still ends at 40 * 2500 = 100000.
// SC is refused for an unknown type (3), for equal limits (0,0 or 5,5) and for too few values
// (0,9).
INSTANTIATE_TEST_SUITE_P(
    Cases, HpglBadDataTest,
    ::testing::Values(BadDataCase{"TwoPoints", "IN;SP1;PU0,0;PD1.2.3,5;PD--4;PD40,0;",
                                  "Bad data '1.2.3'. Ignore?"},
                      BadDataCase{"PointInAnInteger", "IN;SP1;PU0,0;SP.5;PD1.2.3;PD40,0;",
                                  "Bad data '.5'. Ignore?"},
                      BadDataCase{"IntegerOverflow", "IN;SP1;PU0,0;CI99999999999;CI+-;PD40,0;",
                                  "Bad data '99999999999'. Ignore?"},
                      BadDataCase{"ScaleType", "IN;SP1;SC0,10,0,10,3;SC0,0,0,10;PU0,0;PD40,0;",
                                  "Bad data 'SC0,10,0,10,3'. Ignore?"},
                      BadDataCase{"WindowWithoutExtent",
                                  "IN;SP1;SC0,0,0,10;SC0,9;SC5,5,0,1;PU0,0;PD40,0;",
                                  "Bad data 'SC0,0,0,10'. Ignore?"}),
    [](const auto& info) { return std::string(info.param.name); });

// With 81 digits the number is one over the limit, and the question quotes the first 80. The rest
// of the number and the ",0" after it must be skipped too, so that just PD40,0 draws.
TEST_F(HpglTest, NumbersOfMoreThanEightyCharactersAreBadData) {
    const std::string digits(81, '1');
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,0;PD" + digits + ",0;PD40,0;"));
    EXPECT_EQ(shell->LastQuestion(), "Bad data '" + digits.substr(0, 80) + "'. Ignore?");
    EXPECT_EQ(Contents(1).traces.size(), 1u);
}

// The column is 27 because the number is known to be bad once the comma after it has been read.
// The line is still shorter than 30 characters there, so the quote starts at its beginning. PD80,0
// is not drawn.
TEST_F(HpglTest, DecliningAWarningEndsTheReadWithTheLineAndColumn) {
    shell->AnswerNext(false);
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,0;PD40,0;PD1..2,0;PD80,0;"));
    EXPECT_EQ(Contents(1).traces.size(), 1u);
    EXPECT_EQ(shell->LastErrorBox(), "Error in line 1 col 27: IN;SP1;PU0,0;PD40,0;PD1..2,");
}

// AD and RO share one warning: after AD is ignored, RO90 is skipped without asking.
TEST_F(HpglTest, UnsupportedCommandsAreAskedOnce) {
    ASSERT_TRUE(LoadHpgl("IN;SP1;AD1,4,2,1;RO90;RO0;RO;PU0,0;PD40,0;"));
    ASSERT_EQ(shell->Count(TextKind::Question), 1) << Transcript();
    EXPECT_EQ(shell->LastQuestion(), "Unsupported command: AD1,4,2,1. Ignore?");
    EXPECT_EQ(Contents(1).traces.size(), 1u);
}

// RO0 must pass without a question. If it asked, it would use up the queued refusal and the read
// would end before PD40,0. RO 90 does ask, is quoted with its blank, and the refusal ends the read
// after its ';' at column 30.
TEST_F(HpglTest, RotationIsAnUnsupportedCommand) {
    shell->AnswerNext(false);
    ASSERT_TRUE(LoadHpgl("IN;SP1;PU0,0;RO0;PD40,0;RO 90;PD80,0;"));
    EXPECT_EQ(shell->LastQuestion(), "Unsupported command: RO 90. Ignore?");
    EXPECT_EQ(Contents(1).traces.size(), 1u);
    EXPECT_EQ(shell->LastErrorBox(), "Error in line 1 col 30: IN;SP1;PU0,0;RO0;PD40,0;RO 90;");
}

// The parameters are numbers that would make extra traces if they were taken as points. T and G1
// have one letter where the other commands have two, so the reader must find the next command
// again after a short name.
TEST_F(HpglTest, UnknownAndIgnoredCommandsAreSkippedWithTheirParameters) {
    ASSERT_TRUE(
        LoadHpgl("IN;SP1;ZZ12,34;QX;T;PX99,99;G1 2 3;NR;VS10;XT;YT;AC50,50;FR10;IW0,0,10,10;"
                 "DL1,2,3;SL0.5;PG;PU0,0;PD40,0;"));
    const std::vector<Segment> expected = {{0, 0, 100000, 0}};
    EXPECT_EQ(Contents(1).traces, expected) << Transcript();
    EXPECT_TRUE(Messages().empty()) << Transcript();
}

TEST_F(HpglTest, EscapeSequencesAreSkipped) {
    // The ';' inside sequences such as ESC.I81;;17: must not end them early, or the rest would be
    // read as commands. The literal is split before "EPD40,0" because E is a hexadecimal digit and
    // would otherwise become part of the \x1b escape.
    ASSERT_TRUE(
        LoadHpgl("\x1b.(;\x1b.I81;;17:\x1b%-1BIN;SP1;\x1b.@1000;0:PU0,0;\x1b"
                 "EPD40,0;\x1b.N;19:"));
    const std::vector<Segment> expected = {{0, 0, 100000, 0}};
    EXPECT_EQ(Contents(1).traces, expected) << Transcript();
}

// A file cut off at some point, and the number of traces it must still leave.
struct TruncatedCase {
    const char* name;
    const char* file;
    std::size_t traces;
};

class HpglTruncatedTest : public HpglTest, public ::testing::WithParamInterface<TruncatedCase> {};

// The end of the file acts as ';'.
TEST_P(HpglTruncatedTest, FilesThatEndAnywhereEndTheRead) {
    ASSERT_TRUE(LoadHpgl(GetParam().file));
    EXPECT_EQ(Contents(1).traces.size(), GetParam().traces) << Transcript();
    EXPECT_TRUE(shell->Texts(TextKind::ErrorBox).empty()) << Transcript();
}

// A draw counts once both its coordinates are there: "PD400,0" gives its trace without a ';',
// while "PD400," has no y and gives none. The test checks traces and error boxes but not
// questions, so a lone sign may still raise a warning.
INSTANTIATE_TEST_SUITE_P(
    Cases, HpglTruncatedTest,
    ::testing::Values(TruncatedCase{"AfterTheLastNumber", "IN;SP1;PU0,0;PD400,0", 1},
                      TruncatedCase{"InsideAPair", "IN;SP1;PU0,0;PD400,", 0},
                      TruncatedCase{"AfterASign", "IN;SP1;PU0,0;PD-", 0},
                      TruncatedCase{"InsideAnArc", "IN;SP1;PU0,0;PD;AA40,0", 0},
                      TruncatedCase{"AfterTheFirstLetter", "IN;SP1;PU0,0;P", 0},
                      TruncatedCase{"InsideAnEscape", "IN;SP1;PU0,0;PD40,0;\x1b.I81;", 1},
                      TruncatedCase{"InsideTheTerminatorCommand", "IN;SP1;PU0,0;PD40,0;DT", 1},
                      TruncatedCase{"Empty", "", 0},
                      TruncatedCase{"OnlyNoise", "\x01\x02 ,,;;--..99", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The factor 7919 is odd, so each run of 256 bytes holds every byte value once, and the 4096 bytes
// repeat that run 16 times. The text is the same in every run of the test, and building it with
// push_back keeps the zero bytes that a C string would end at.
TEST_F(HpglTest, BytesOfNoMeaningEndWithoutACrash) {
    std::string bytes;
    for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>((i * 7919 + 13) % 256));
    ASSERT_TRUE(LoadHpgl(bytes));
    // Whatever came of it, the reader reached the end or ended with its message.
    for (const std::string& box : shell->Texts(TextKind::ErrorBox)) {
        EXPECT_NE(box.find("Error in line"), std::string::npos) << box;
    }
}

}  // namespace
}  // namespace hpgltest
