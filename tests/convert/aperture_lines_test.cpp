// The environment aperture lines of every writer, byte for byte, and the
// checks that decide whether a line is written at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "convert/conversion_hooks.h"
#include "convert/conversion_state.h"
#include "convert/parser_machinery.h"
#include "convert/text_input.h"
#include "convert/units_keywords.h"
#include "tests/convert/convert_fixture.h"

namespace {

using namespace convert;

// The writers take nearly all their input from the run's globals, so a test sets those globals,
// passes a closure to Written, and compares the bytes that reach the file. Tests that loop over
// cases call ResetConvertModules and then SetUp again for each case, so that a scale, a gap flag
// or a custom number set by one case can't leak into the next.
class ApertureLinesTest : public converttest::ConvertFixture {
  protected:
    // What write puts into the environment output, with the run's state as
    // it stands; the aperture is D12, 0.05 by 0.03, and unrecognised shapes
    // are mapped to customs.
    std::string Written(const std::function<void()>& write) {
        // Each call uses the same path, and opening it with "wb" empties it, so a case that writes
        // nothing reads back as an empty string even after a case that wrote a line.
        const std::string path = folder / "out.env";
        gOutputFile = OpenLibraryFile(path, "wb");
        write();
        // The file has to be closed before it is read back, otherwise buffered bytes could be
        // missing from the result.
        CloseFile(gOutputFile);
        return testsupport::TempFolder::Read(path);
    }
    // The default word clears gShapeWord, so a word from an earlier aperture can't end up in a
    // custom name. The scale, gThirdSize and gGapGiven are not touched here; a case that depends
    // on them sets them itself.
    void SetAperture(std::uint32_t dcode, double x, double y, const char* word = "") {
        gDCode = dcode;
        gSizeX = x;
        gSizeY = y;
        gShapeWord = word;
    }
    // With the map question marked as asked, a shape that needs a custom follows gMapUnrecognized
    // directly and no message box gets in the way.
    void SetUp() override {
        ConvertFixture::SetUp();
        gMapUnrecognized = true;
        gMapQuestionAsked = true;
    }
    testsupport::TempFolder folder;
};

// Each line starts with the D code and the shape number, followed by the fields of that shape, and
// ends in CR LF. The comparison is exact, so a change in number formatting or a lost trailing
// space fails the case.
TEST_F(ApertureLinesTest, EveryWriterWritesItsExactLine) {
    struct Case {
        const char* name;
        std::function<void()> write;
        const char* line;
    };
    const Case cases[] = {
        {"round without Y",
         [&] {
             // Y is set to 0.03 on purpose: this writer drops it for a round and puts 0 in its
             // place.
             SetAperture(12, 0.05, 0.03);
             WriteStandardAperture(kShapeRound);
         },
         "12 0 0.05 0\r\n"},
        {"square without Y",
         [&] {
             SetAperture(12, 0.05, 0.03);
             WriteStandardAperture(kShapeSquare);
         },
         "12 1 0.05 0\r\n"},
        {"rectangle",
         [&] {
             SetAperture(12, 0.05, 0.03);
             WriteStandardAperture(kShapeRectangle);
         },
         "12 2 0.05 0.03\r\n"},
        {"equal rectangle is a square",
         [&] {
             // Equal sides turn the requested rectangle, shape 2, into a square, shape 1, and the
             // Y field becomes 0 as for any square here.
             SetAperture(12, 0.05, 0.05);
             WriteStandardAperture(kShapeRectangle);
         },
         "12 1 0.05 0\r\n"},
        {"round with Y",
         [&] {
             // Unlike WriteStandardAperture, this writer keeps Y for a round, so 0.03 reaches the
             // line.
             SetAperture(12, 0.05, 0.03);
             WriteStandardApertureWithY(kShapeRound);
         },
         "12 0 0.05 0.03\r\n"},
        {"obround with Y, scaled by mils",
         [&] {
             SetAperture(9999, 50, 30);
             // Sizes are multiplied by the scale when written: 50 * 0.001 = 0.05 and 30 * 0.001 =
             // 0.03. The D code 9999 is also the highest one accepted.
             gUnitsScale = 0.001;
             WriteStandardApertureWithY(kShapeObround);
         },
         "9999 3 0.05 0.03\r\n"},
        {"thermal of 4 cuts",
         [&] {
             // The fields after shape 5 are X, the gap, Y, the number of cuts and the angle, so
             // the gap stands between the two sizes.
             SetAperture(12, 0.05, 0.04);
             gGapGiven = true;
             WriteThermal4(0.01, 45);
         },
         "12 5 0.05 0.01 0.04 4 45\r\n"},
        {"thermal",
         [&] {
             SetAperture(12, 0.05, 0.04);
             gGapGiven = true;
             WriteThermal(0.01, 3, 90);
         },
         "12 5 0.05 0.01 0.04 3 90\r\n"},
        {"thermal gap not given is raised to the default",
         [&] {
             SetAperture(12, 0.05, 0.04);
             // A gap that the report did not give is held to a minimum of 0.008, so 0.002 is
             // raised.
             gGapGiven = false;
             WriteThermal4(0.002, 45);
         },
         "12 5 0.05 0.008 0.04 4 45\r\n"},
        {"thermal gap given stays",
         [&] {
             SetAperture(12, 0.05, 0.04);
             // The same 0.002 stays when the gap counts as given; gGapGiven is the only difference
             // from the case before.
             gGapGiven = true;
             WriteThermal4(0.002, 45);
         },
         "12 5 0.05 0.002 0.04 4 45\r\n"},
        {"thermal gap 0, metric",
         [&] {
             SetAperture(12, 0.1, 0.08);
             // A gap of 0 is replaced even though it counts as given. In metric output the default
             // is 0.008 * 2.54 = 0.02032, while the sizes 0.1 and 0.08 are written as they stand.
             SetMetricOutput(true);
             gGapGiven = true;
             WriteThermal(0.0, 4, 45);
         },
         "12 5 0.1 0.02032 0.08 4 45\r\n"},
        {"thermal of no size is a zero round",
         [&] {
             // With both sizes 0 the thermal fields are dropped altogether, and the line is that
             // of a round of size 0.
             SetAperture(12, 0, 0);
             WriteThermal4(0.01, 45);
         },
         "12 0 0 0\r\n"},
        {"target",
         [&] {
             SetAperture(12, 0, 0);
             WriteTargetDefault();
         },
         "12 6 0.1 6\r\n"},
        {"target, metric",
         [&] {
             SetAperture(12, 0, 0);
             // The default target size follows the output units: 0.1 * 2.54 = 0.254. The last
             // field, 6, does not change with them.
             SetMetricOutput(true);
             WriteTargetDefault();
         },
         "12 6 0.254 6\r\n"},
        {"target of the report's size, scaled",
         [&] {
             SetAperture(12, 50, 0);
             // Here the size comes from X, 50 * 0.001 = 0.05, instead of the fixed 0.1 of the
             // default target.
             gUnitsScale = 0.001;
             WriteSizedTarget();
         },
         "12 6 0.05 6\r\n"},
        {"thermal at 45 from the outer size, its small gap raised",
         [&] {
             // Only X matters to this writer. The gap is a tenth of it, 0.005, which is raised to
             // 0.008 although gGapGiven is set, and the inner size is four fifths of it, 0.04. The
             // Y of 0.01 is ignored.
             SetAperture(12, 0.05, 0.01);
             gGapGiven = true;
             WriteThermal45();
         },
         "12 5 0.05 0.008 0.04 4 45\r\n"},
        {"thermal at 45 keeps a gap above the default",
         [&] {
             // A tenth of 0.2 is 0.02, above the 0.008 minimum, so it stays; the inner size is 0.8
             // * 0.2 = 0.16.
             SetAperture(12, 0.2, 0);
             WriteThermal45();
         },
         "12 5 0.2 0.02 0.16 4 45\r\n"},
        {"thermal in output units, its gap rule unscaled",
         [&] {
             SetAperture(12, 0.05, 0.04);
             // The scale is set to show that it is not applied: scaled, 0.05 would come out as
             // 0.00005. The 0.008 minimum for the gap holds here too.
             gUnitsScale = 0.001;
             gGapGiven = false;
             WriteUnscaledThermal4(0.002, 45);
         },
         "12 5 0.05 0.008 0.04 4 45\r\n"},
        {"thermal in output units is checked unscaled",
         [&] {
             // The size check sees 11 and not 11 * 0.001 = 0.011, so the thermal is too large and
             // becomes a custom. Its name carries X and Y but not the gap.
             SetAperture(12, 11, 8);
             gUnitsScale = 0.001;
             gGapGiven = true;
             WriteUnscaledThermal4(0.015, 45);
         },
         "12 14 0.1 1 <Thermal-11X8> 0.1 0.1 \r\n"},
        {"polygon outline",
         [&] {
             SetAperture(12, 3, 0);
             WritePolygonOutline(3);
         },
         "12 11 3 0\r\n"},
        {"NC tool",
         [&] {
             // The D code is made from the tool number, 500 + 3 = 503, and gDCode is not used. The
             // diameter is scaled, 35 * 0.001 = 0.035.
             SetAperture(0, 35, 0);
             gUnitsScale = 0.001;
             WriteNcTool(3, 'N');
         },
         "503 15 0.035 3 N\r\n"},
        {"NC tool numbers beyond the D codes write nothing",
         [&] {
             // In 32 bits 500 + 4294967295 wraps round to 499, which is a valid D code. The tool
             // number therefore has to be rejected before the sum is trusted, and the empty output
             // proves that it is.
             SetAperture(0, 0.035, 0);
             WriteNcTool(4294967295u, 'Y');
         },
         ""},
        {"rounded rectangle as it stands",
         [&] {
             // The scale of 0.01 must have no effect here; the next case uses the same state with
             // the scaling writer and gets 0.05, 0.03 and 0.005.
             SetAperture(12, 5, 3);
             gThirdSize = 0.5;
             gUnitsScale = 0.01;
             WriteRoundedRect();
         },
         "12 17 5 3 0.5\r\n"},
        {"rounded rectangle scaled",
         [&] {
             SetAperture(12, 5, 3);
             gThirdSize = 0.5;
             gUnitsScale = 0.01;
             ScaleAndWriteRoundedRect();
         },
         "12 17 0.05 0.03 0.005\r\n"},
        {"custom",
         [&] {
             // The field after 0.1 is the custom's number, which starts at 1 after a reset. The
             // name stands in angle brackets, and a space precedes the line end.
             SetAperture(12, 0, 0);
             WriteCustomAperture("SPECIAL");
         },
         "12 14 0.1 1 <SPECIAL> 0.1 0.1 \r\n"},
        {"custom name made safe and cut to 27",
         [&] {
             // Spaces, tabs and both angle brackets become underscores, and the name is then cut:
             // the 10 characters of "a_b_c_d_e-" and 17 digits make 27.
             SetAperture(12, 0, 0);
             WriteCustomAperture("a b>c<d\te-0123456789012345678901234");
         },
         "12 14 0.1 1 <a_b_c_d_e-01234567890123456> 0.1 0.1 \r\n"},
        {"size custom",
         [&] {
             SetAperture(12, 0.05, 0.03, "OVAL");
             WriteSizeCustom();
         },
         "12 14 0.1 1 <OVAL-0.05X0.03> 0.1 0.1 \r\n"},
        {"size custom with a third size",
         [&] {
             SetAperture(12, 0.05, 0.03, "HEX");
             WriteSizeCustom3(0.01);
         },
         "12 14 0.1 1 <HEX-0.05X0.03X0.01> 0.1 0.1 \r\n"},
        {"rotated custom",
         [&] {
             SetAperture(12, 0.05, 0.03, "DOG");
             WriteRotatedCustom(90);
         },
         "12 14 0.1 1 <DOG-0.05X0.03R90> 0.1 0.1 \r\n"},
        {"custom from a macro file",
         [&] {
             SetAperture(12, 0, 0);
             // A macro line uses the current custom number, here 3, and has 0 where a named custom
             // has 0.1. The file name is passed in by the caller, who has to make it agree with
             // the number.
             gCustomCount = 3;
             WriteMacroCustom("_macro_/3.mac");
         },
         "12 14 0 3 _macro_/3.mac 0 0 \r\n"},
        {"round of 11 inches becomes a custom",
         [&] {
             // The shape word is empty, so the name falls back to a built-in word for the shape,
             // "Circle". Y appears in the name even when it is 0.
             SetAperture(12, 11, 0);
             WriteStandardAperture(kShapeRound);
         },
         "12 14 0.1 1 <Circle-11X0> 0.1 0.1 \r\n"},
        {"drawn obround too large",
         [&] {
             SetAperture(12, 12, 1);
             WriteStandardAperture(kShapeDrawnObround);
         },
         "12 14 0.1 1 <DrawnObround-12X1> 0.1 0.1 \r\n"},
    };
    for (const Case& c : cases) {
        // SetUp has to follow the reset, so that the mapping flags hold whatever state the reset
        // leaves them in.
        ResetConvertModules();
        SetUp();
        EXPECT_EQ(Written(c.write), c.line) << c.name;
    }
}

TEST_F(ApertureLinesTest, CustomNumbersCountUpWithinAList) {
    // All three lines are written within one call and without a reset, because the number lives in
    // gCustomCount and not in the output file.
    const std::string written = Written([&] {
        SetAperture(12, 0, 0);
        WriteCustomAperture("A");
        WriteCustomAperture("B");
        // A new D code does not restart the numbering, so the macro line gets 3.
        gDCode = 13;
        WriteMacroCustom("_macro_/3.mac");
    });
    EXPECT_EQ(
        written,
        "12 14 0.1 1 <A> 0.1 0.1 \r\n12 14 0.1 2 <B> 0.1 0.1 \r\n13 14 0 3 _macro_/3.mac 0 0 \r\n");
    // Macro lines use up a number as well: after 1, 2 and 3 the next custom would be 4.
    EXPECT_EQ(gCustomCount, 4u);
}

TEST_F(ApertureLinesTest, TooLargeWithoutMappingWritesNothingAndCountsUnrecognised) {
    gMapUnrecognized = false;
    // Starts at 1 as if the parser had already counted this shape as recognised. The writer finds
    // it too large and moves it to the other count, so 1 and 0 become 0 and 1.
    gRecognizedCount = 1;
    EXPECT_EQ(Written([&] {
                  SetAperture(12, 11, 0);
                  WriteStandardAperture(kShapeRound);
              }),
              "");
    EXPECT_EQ(gRecognizedCount, 0);
    EXPECT_EQ(gUnrecognizedCount, 1);
}

TEST_F(ApertureLinesTest, DCodesOutsideTheRangeNeverReachTheOutput) {
    struct Case {
        std::uint32_t dcode;
        bool allowLow;
        bool written;
    };
    // Codes 0 and 3 are refused even with low codes allowed, 4 and 9 depend on the flag, and 10 to
    // 9999 pass without it. 4294967295 is what -1 becomes in this unsigned type.
    const Case cases[] = {{0, true, false},      {3, true, false},           {4, true, true},
                          {9, false, false},     {10, false, true},          {9999, false, true},
                          {10000, false, false}, {4294967295u, false, false}};
    for (const Case& c : cases) {
        ResetConvertModules();
        SetUp();
        gAllowDCodes4Thru9 = c.allowLow;
        // Marks the question about D04 to D09 as settled, so the flag above is used as it stands
        // and no dialog opens.
        gDCodes4Thru9Decided = true;
        const std::string written = Written([&] {
            SetAperture(c.dcode, 0.05, 0);
            WriteStandardAperture(kShapeRound);
        });
        EXPECT_EQ(!written.empty(), c.written) << c.dcode;
    }
}

TEST_F(ApertureLinesTest, ADryRunWritesNothingButCounts) {
    SetDryRun(true);
    // Left unasked so the test can show that a dry run doesn't use up the question: the real run
    // that follows still has to be able to ask it.
    gMapQuestionAsked = false;
    EXPECT_EQ(Written([&] {
                  // This size is over the limit, so it is the one shape that counts as
                  // unrecognised; the custom, the target and the zero thermal below add nothing to
                  // that count.
                  SetAperture(12, 11, 0, "");
                  WriteStandardAperture(kShapeRound);
                  WriteCustomAperture("X");
                  WriteTargetDefault();
                  SetAperture(12, 0, 0);
                  WriteThermal4(0.01, 45);
              }),
              "");
    EXPECT_EQ(gUnrecognizedCount, 1);
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(gMapQuestionAsked);
}

TEST_F(ApertureLinesTest, DCodeCheckAndTheD04ToD09Question) {
    int asked = 0;
    // The answer Skip refuses the low codes but lets the conversion go on. The counter shows how
    // often the dialog opens.
    platform::ScopedHook skip(DCodes4Thru9DialogHook, [&] {
        ++asked;
        return DCodes4Thru9Answer::Skip;
    });
    const std::string errors = folder / "list.ERR";
    gErrorFile = OpenLibraryFile(errors, "wb");
    gInputPath = "/boards/list.rep";
    gLineNumber = 7;
    // The message quotes this line, and its lone line feed comes out as CR LF in the error file.
    gLineBuffer = "D05 CIR 0.05\n";
    gDCode = 5;
    EXPECT_FALSE(CheckDCode(true));
    // The second low code is refused on the strength of the first answer, with an error entry of
    // its own but no second dialog.
    gDCode = 6;
    EXPECT_FALSE(CheckDCode(true));
    gDCode = 3;
    // Even with low codes allowed, 3 stays below the range and is reported.
    gAllowDCodes4Thru9 = true;
    EXPECT_FALSE(CheckDCode(true));
    gDCode = 9999;
    EXPECT_TRUE(CheckDCode(true));
    gDCode = 10000;
    // With false the refusal is silent, which is why the error file holds entries for 5, 6 and 3
    // but none for 10000.
    EXPECT_FALSE(CheckDCode(false));
    CloseFile(gErrorFile);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(testsupport::TempFolder::Read(errors),
              "\r\nError number 16:\r\nInvalid dcode number : 5. Line 7:\r\nD05 CIR 0.05\r\n"
              "in /boards/list.rep.\r\n"
              "\r\nError number 16:\r\nInvalid dcode number : 6. Line 7:\r\nD05 CIR 0.05\r\n"
              "in /boards/list.rep.\r\n"
              "\r\nError number 16:\r\nInvalid dcode number : 3. Line 7:\r\nD05 CIR 0.05\r\n"
              "in /boards/list.rep.\r\n");
}

TEST_F(ApertureLinesTest, WheelPositions) {
    // The pairs sit on the edges of each stretch: 1 to 10 add 9, 13 to 22 add 7, 25 to 64 add 5,
    // and from 65 on 9 is added again. Positions 11, 12, 23 and 24 go to D70 to D73. Position 0
    // and those that would pass 9999 fall back to D10.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0, 10},  {1, 10},  {10, 19}, {11, 70}, {12, 71}, {13, 20},     {22, 29},
        {23, 72}, {24, 73}, {25, 30}, {64, 69}, {65, 74}, {9990, 9999}, {9991, 10}};
    for (const auto& [position, dcode] : cases)
        EXPECT_EQ(WheelPositionToDCode(position), dcode) << position;
}

TEST_F(ApertureLinesTest, QuarterTurnsAndShapeWords) {
    // An angle may be a count of quarter turns or a number of degrees: 1 and 3 swap the sizes just
    // as 90 and 270 do. 450 is a full turn and a quarter, so it swaps too, while 45 leaves the
    // sizes alone.
    const std::pair<int, bool> turns[] = {{0, false},  {1, true},   {2, false},   {3, true},
                                          {45, false}, {90, true},  {180, false}, {270, true},
                                          {450, true}, {360, false}};
    for (const auto& [angle, swapped] : turns) {
        // The sizes are set again for each angle, since a swap in one round would reverse the
        // meaning of the next.
        gSizeX = 1;
        gSizeY = 2;
        ApplyQuarterTurn(angle);
        EXPECT_EQ(gSizeX == 2, swapped) << angle;
    }
    // Spaces and line ends are removed from the end only; the leading spaces stay, and so does the
    // line feed at the front of the next word.
    std::string word = "  ROUND PAD  \r\n";
    TrimShapeWord(word);
    EXPECT_EQ(word, "  ROUND PAD");
    word = "\nX";
    TrimShapeWord(word);
    EXPECT_EQ(word, "\nX");
}

}  // namespace
