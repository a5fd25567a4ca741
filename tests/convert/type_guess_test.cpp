// The built-in type guess: a signature line of each reporting program gives
// its type wherever it stands in the file, and files without one are judged
// by their structure and by dry runs of the parsers.
#include "convert/type_guess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/conversion_state.h"
#include "convert/text_input.h"
#include "platform/headless/headless_backend.h"
#include "tests/convert/convert_fixture.h"

namespace {

using namespace convert;

// One expected result: the text is written to a file and the guess must give the type. Both tables
// below use it, the signature rows with lines added around the text and the structure cases with
// the text exactly as it stands. A type may appear in many rows, as 42 does, because one program
// can write several different headings.
struct GuessCase {
    int type;
    // The text ends at its first zero byte, so a case cannot hold one. Bytes above 0x7F, as in the
    // row for type 71, are written as hex escapes.
    const char* text;
};

// The first lines of a report of each type, in the order of the signature rows.
const GuessCase kSignatureCases[] = {
    {4, "INPUT-UNITS MILS\nCIR 50 D10\n"},
    {43, "PERKIN-ELMER APERTURE TABLE\n"},
    {30, "Photo data for the IOMEGA plotter\n"},
    {8, "G4APT TABLE OF APERTURES\n"},
    {1, "Aperture list written by APPLE GERBER 2.1\n"},
    {16, "Report of EZBOARD 3.0\n"},
    {11, "DayStar aperture table\n"},
    {0, "Alpha-C photoplot wheel\n"},
    {33, "APTUNITS INCH\n"},
    {33, "    GERBER VIEWER TEXT REPORT\n"},
    {26, "HYPER EDIT APERTURES\n"},
    {51, "(APERTURE-TABLE board\n"},
    {25, "H P G E R B  -  Gerber Protokoll\n"},
    {20, "asp Gerber-specific aperture listing for board.pho\n"},
    {24, "Output of HP EGS\n"},
    {24, "aperture number  count     type      shape       width       height\n"},
    {23, "HONEYWELL INC APERTURE FILE\n"},
    {12, "Station  Holesize  Units  Plated\n"},
    {72, "<<<<<<<< APERTURES >>>>>>>>>>>>>>>>\n"},
    {52, "!  !  @  !  !\n"},
    {52, "  INDEX   USAGE       SHAPE       SIZE1      SIZE2   NC\n"},
    {65, ".LINE.=10\n"},
    {65, ".FLASH.=11\n"},
    {47, "Board Q4816 Report\n"},
    {47, "Ground plane Report\n"},
    {18, "Pos Drl Trns R90 Code   Type      Dimensions\n"},
    {18, "Pos Bhr Trns R90 D-Code Form      Abmessungen\n"},
    {18, "Pos Drl R90 Code   Type      Dimensions\n"},
    {34, "[<4\nin.pho\n"},
    {36, "MEGATEK WHEEL\n"},
    {5, "Station\tDcode\tExcellon aperture names\n"},
    {5, "  POS  D CODE  SHAPE     X       Y\n"},
    {5, "STATION   CODE\t SHAPE\t\tSIZE\t   FUNCTIONS\n"},
    {5, "STATION   CODE   SHAPE          SIZE       FUNCTION\n"},
    {6, "POSITION   SHAPE   USAGE   SIZE  ORIENT  LENGTH  COMMENT\n"},
    {6, "POSITION   SIZE   SHAPE   USAGE   ORIENT   LENGTH     COUNT\n"},
    {6, "# POSITION  SHAPE           USAGE        SIZE    ORIENT   LENGTH\n"},
    {6, "# POSITION USAGE    SHAPE         X    Y\n"},
    {6, "  DCODE    SHAPE   USAGE   SIZE  ORIENT  LENGTH  COMMENT\n"},
    {22,
     "******************************** APERTURE LIST "
     "*********************************\n"},
    {27, "Station  D code  Type     Size/Name\n"},
    {27, "Stn  Dcode  Type           Use  Wid/OD  Hgt/ID  Misc.\n"},
    {27, "ST# 10 - ROUND = 50\n"},
    {37, "D-Code  Width(X)  Height(Y)\n"},
    {37, "Code Size(X) Size(Y)\n"},
    {37, "$$define_aperture( 1, 10, round )\n"},
    {58, "Ap: 10 round 50\n"},
    {59, " Pos  Dcode  Shape   Type   Size in mils\n"},
    {7, "Cam-bridge aperture list\n"},
    {49, "param #1\n"},
    {49, "Design Output Job Report\n"},
    {49,
     ", , , , , , , , , , , , , , , , , , , , , , , , , , , , , , , , , , , , , , , , , , , , , "
     ", , , , , , , , , , , , , , , ,\n"},
    {38, "PAD  VECTOR  SPECIAL\n"},
    {38, "<<E.D_Code_10>>\n"},
    {9, "COMPAQ PLOT\n"},
    {9, "D#   STATION               SIZE            SHAPE      FLASH/LINE\n"},
    {10, "PARMFILE board\n"},
    {19, "# Format, Version 3\n"},
    {19, "# Format Gerber, Precision 2.4\n"},
    {39, "   Ver    Hor Type Tool\n"},
    {39, "(App (D10 (Round 50)))\n"},
    {40, "Position  Width  Height  Shape\n"},
    {40, "Position  Width  Hgt/ID  Shape\n"},
    {40, "Position  Width         Hgt/ID  Shape\n"},
    {40, "Tool   Size   Feed   Speed   Qty\n"},
    {40, "Tool   Size   Pltd   Feed   Speed   Qty\n"},
    {40, "  DCode   Width    Height   Shape   BlockName   Count\n"},
    {44, "define aperture 10\n"},
    {42, "#$#\tP-CAD Gerber Aperture Table\n"},
    {42, "#\tNUMBER\t\tDIAMETER\tSHAPE\tTYPE\n"},
    {42, "#       NUMBER          DIAMETER        SHAPE   TYPES\n"},
    {42, "#\tNUMBER\t\tDIAMETER\tSHAPE\t\tTYPE\n"},
    {42, "\t  #   size    shape    type           #   size    shape    type\n"},
    {42, "          #   size    shape    type           #   size    shape    type\n"},
    {42, "V004\n"},
    {42, "!     Type                 Width          Length     Rotate   Offset      \n"},
    {42, "      #    D    SIZE    SHAPE     TYPE        #   D    SIZE    SHAPE     TYPE\n"},
    {12, "{Station  Type       Name/Width\n"},
    {12, "Station  Type       Name/Width          Rotation  Flash/Draw\n"},
    {12, "D-CODE   TYPE      Name/Width           Flash/Draw         Station(REF)\n"},
    {63, "APERTURE D10 width is 50 = round\n"},
    {14, "APERTURE             D-CODE:              D-CODE\n"},
    {14, "DCODE LINES    DCODE ROUND    DCODE SQUARE\n"},
    {28, "10,0.05=R\n"},
    {102, "APERTURE(10)=ROUND,0.05\n"},
    {57, "D10.R=5\n"},
    {13, "Photoplotter Info File: board.gpi\n"},
    {13, "EAGLE Version 4.1\n"},
    {55, "dcode shape mirror\n"},
    {45, "D10 MULTI 50\n"},
    {45, "PROTEL aperture table\n"},
    {49, "    Code   Shape    X    Y     Hole  Type   Comment\n"},
    {49, "CODE    SHAPE     X     Y     TYPE    COMMENT\n"},
    {49, ";   Code    Shape     X    Y    Hole   Use    Comment\n"},
    {49, "\"10\",\"R\",\"50\",\"50\",\"0\",\"F\",\"1\",\"a\",\"b\"\n"},
    {49, "Tango PCB apertures\n"},
    {49, "ACCEL P-CAD PCB, version 14\n"},
    {49, "ACCEL Aperture Definitions and Assignment\n"},
    {56, "| Turret | D code | Aperture | Aperture |\n"},
    {56, "|   tool   |   hole   |   hole   |\n"},
    {56, "D-Code,Type,Size,Inner size\n"},
    {56, "D-CODE,MODE,SHAPE,X,CUT OUT\n"},
    {56, "Dcode   Aperture        Aperture        Use\n"},
    {56, "Symbol  Size  Aux   Shape          Start  Angle  Mirror Usage      Count\n"},
    {60, "10 - D10 * ROUND\n"},
    {17, "GAPFile board\n"},
    {17, " APERTURE LIST FOR PCGERBER\n"},
    {62, "Dcode    Shape     Width/O.D. Height/I.D.     OTHER\n"},
    {48, "D10 12 cir0.05\n"},
    {61, "Aperture Size Usage\n"},
    {21, "#  Apt  X dimen  Y dimen  Corner Shape     Use\n"},
    {64, "        POS  DCODE      DIAMETER        SHAPE           TYPE\n"},
    {2, "ASSOCIATED DESIGNERS APERTURES\n"},
    {66, "SELECT  LOC  APPERTURES\n"},
    {68, "  PRINTING OF PARAMETERS AND APERTURES FOR GERBER FILE:\n"},
    {71,
     "\xBA NO. \xB3 D# \xB3 SHAPE \xB3  TYPE  \xB3  SIZE  \xBA NO. \xB3 D# \xB3 SHAPE \xB3   TYPE  "
     " "
     "\xB3  SIZE \xBA\n"},
    {73, ",X,Y,CO,SHAPE\n"},
    {35, "MDA OEH APERTURES\n"},
    {79, " *                          STANDARD APERTURE SETUP                        *\n"},
    {80, "DIMENSIONS IN MILS\n"},
    {41, "STATIONNUMBER 1 LINEWIDTH 10 FLASHNUMBER 0 ;ROUND\n"},
    {82, "AP# DCODE  DESCRIPTION\n"},
    {83, "D-CODE    TYPE          X         Y\n"},
    {84, "DCode   Ap      Symbol\n"},
    {85, "List  Dcode   Shape     Width x Height  Tool  Flashes  Draws\n"},
    {86, "    TYPE          SIZE/FLASHNAME        ROTATION    STATION\n"},
    {89, " DCODE   SIZE        SHAPE\n"},
    {90, "    No   D CODE SHAPE        DIMENSION  REMARKS\n"},
    {91, "Type    Dcode      X        Y     Center    Sl_D   Sl_A\n"},
    {92, "DCODE  SIZE  DCODE  SIZE  DCODE  SIZE  DCODE  SIZE\n"},
    {93, "     D-CODE         SIZE         DESCRIPTION\n"},
    {78, "NO. D#  SHAPE   TYPE  SIZE\n"},
    {95, "Aper D-Code   Type          Size        Flashes    Draws\n"},
    {15, " D#  Description\n"},
    {97, "         CODE          TYPE          STYLE          SIZE\n"},
    {54, "Generated by ULTI-board penplot & photoplot file generator\n"},
    {54, "D-code 10 used for pads\n"},
    {31, "(C) Ivex Design International\n"},
    {101, "  # D-Code   Name         Shape            Parameters\n"},
    {101, "  # D-Code   Name     Shape      Parameters\n"},
    {88, "Aper  Dcode  Type    Size-X Size-Y      Aper  Dcode  Type    Size-X Size-Y\n"},
    {50, ";LEADER: 12\n"},
    {3, "APERTURE  D-CODE       WIDTH    SHAPE    REMARKS\n"},
    {104, "Posn    D-code  Aperture                Type   Notes\n"},
    {105, "Round        :X      Y  ap#                Total\n"},
    {106, ";APERTURE WHEEL 1\n"},
};

// The guess works on a path rather than on text in memory, so each case is written to a file in
// the test's folder and guessed from there through Guess.
class TypeGuessTest : public converttest::ConvertFixture {
  protected:
    // The guess of a file holding text; 'x' when nothing fits.
    int Guess(const std::string& text) {
        // The name is the same for every case, so neither it nor its extension can account for a
        // difference between two results.
        const std::string path = folder.Write("list.rep", text);
        // When the guess fails, the constant is returned and not this variable, so a test built on
        // Guess cannot tell whether a failed call wrote to it. AnEmptyOrUnknownFileGivesNoType
        // checks that by calling GuessBuiltInType itself.
        int type = kTypeNotRecognized;
        if (!GuessBuiltInType(type, path)) return kTypeNotRecognized;
        return type;
    }

    // GoogleTest builds a new fixture object for every test, so a file written in one test is not
    // in the folder object of another.
    testsupport::TempFolder folder;
};

// The line "Report" is put before each signature and "end" after it, so a guess that looked at the
// first line alone would fail. The row for 34 needs two lines, "[<4" and "in.pho", and they stay
// together on lines two and three. Since the first matching row wins, the table also guards the
// order of the rows: a new row that matches too much takes over another row's text, and that case
// then reports the wrong type.
TEST_F(TypeGuessTest, EachSignatureRowGivesItsType) {
    // EXPECT_EQ lets the loop go on after a mismatch, and the text printed with it names the row,
    // so one run shows each row that a change has upset.
    for (const GuessCase& c : kSignatureCases)
        EXPECT_EQ(Guess(std::string("Report\n") + c.text + "end\n"), c.type) << c.text;
}

// Each text here comes close to a signature and must give no type. The number of lines matters: a
// file of three lines can pass as type 29 by its structure alone, as
// EveryLineTestsLetTheLastLineBreakTheRule shows, so these texts have one or two.
TEST_F(TypeGuessTest, SignaturesAreCaseSensitiveAndComparedFromTheLineStart) {
    // The same words in capitals give type 4 in the signature table.
    EXPECT_EQ(Guess("input-units mils\n"), kTypeNotRecognized);
    // A single blank in front is enough to miss the row. Headings that do begin with blanks, such
    // as "  POS  D CODE", have those blanks in their own case.
    EXPECT_EQ(Guess(" INPUT-UNITS MILS\n"), kTypeNotRecognized);
    // "[<" must be followed by a digit.
    EXPECT_EQ(Guess("[<A\nin.pho\n"), kTypeNotRecognized);
    // Short assignments only: a long line with ',', '.' and '=' is no list line.
    EXPECT_EQ(Guess("10,0.05=ROUND APERTURE\n"), kTypeNotRecognized);
}

// Two signatures are put in one file to see which wins. The row for 4 comes first in the table and
// the row for 106 last, so a search that took one row through the whole file before the next would
// answer 4 for both orders of the lines.
TEST_F(TypeGuessTest, EveryLineIsTriedAgainstEveryRowBeforeTheNextLine) {
    // Row order decides within one line, line order across lines.
    EXPECT_EQ(Guess(";APERTURE WHEEL 1\nINPUT-UNITS MILS\n"), 106);
    // With the lines swapped the answer changes to 4, because INPUT-UNITS is now on the line that
    // is read first.
    EXPECT_EQ(Guess("INPUT-UNITS MILS\n;APERTURE WHEEL 1\n"), 4);
    // Both words are on one line, so here the rows decide: APPLE, type 1, stands before EZBOARD,
    // type 16.
    EXPECT_EQ(Guess("APPLE EZBOARD\n"), 1);
    // Each line is 20 bytes long, so the signature starts after 40,000 bytes and is found only if
    // the search has no short limit on lines or size.
    std::string longFile;
    for (int i = 0; i < 2000; ++i) longFile += "nothing to see here\n";
    // The signature is the last line and has no line feed, so a line ended by the end of the file
    // must be compared as well.
    EXPECT_EQ(Guess(longFile + "APTUNITS INCH"), 33);
}

// Both ways to get no type are covered: a file that can be read but fits nothing, and a file that
// cannot be opened.
TEST_F(TypeGuessTest, AnEmptyOrUnknownFileGivesNoType) {
    EXPECT_EQ(Guess(""), kTypeNotRecognized);
    // Five lines are enough to reach the structure tests with lines before the last to judge. "of"
    // and "plain" fit no rule, so type 29 is ruled out too.
    EXPECT_EQ(Guess("hello\nworld\nof\nplain\ntext\n"), kTypeNotRecognized);
    // A missing file must return false without writing to type. The 7 is there to show it: had the
    // call stored kTypeNotRecognized or any other value, the check below would fail.
    int type = 7;
    EXPECT_FALSE(GuessBuiltInType(type, folder / "missing.rep"));
    EXPECT_EQ(type, 7);
}

// The guess works through global state, so this test looks at what it leaves behind. The text has
// a signature, so the state is checked for a guess settled by a signature and not for one that
// went on to the parsers.
TEST_F(TypeGuessTest, TheGuessRunsDryAndLeavesTheFileClosed) {
    const std::string path = folder.Write("list.rep", "APTUNITS INCH\n");
    int type = 0;
    // The flags are cleared first, so the dry run seen after the call was switched on by the guess
    // and is not left from earlier.
    gRunFlags = 0;
    ASSERT_TRUE(GuessBuiltInType(type, path));
    // The dry run is still on when the call returns. A caller that goes on to a real conversion
    // has to set the run flags again.
    EXPECT_TRUE(IsDryRun());
    // The global file pointer must be null again, so that later code does not read from or close a
    // stream that is already closed.
    EXPECT_EQ(gInputFile, nullptr);
    // A line has been read by now, so zero means the counter was reset. Otherwise the next reader
    // of the file would start counting from the wrong line.
    EXPECT_EQ(gLineNumber, 0u);
    EXPECT_FALSE(headless::Installed().WaitCursor());
}

// Without any signature, a parser's dry run decides: six Cadence lines, three KLA lines.
TEST_F(TypeGuessTest, AParserTestNeedsMoreThanItsLeastRecognisedLines) {
    // Five lines that the parser recognises, with no signature among them. That is one too few, so
    // the sixth line added in each check decides the result.
    const std::string five =
        "CIR 0.050 D10\nSQU 0.060 D11\nCIR 0.070 D12\nSQU 0.080 D13\nCIR 0.090 D14\n";
    // Six recognised lines give type 4. The sixth is the last line of the file, so unlike the
    // structure tests a parser's count includes the last line.
    EXPECT_EQ(Guess(five + "CIR 0.095 D15\n"), 4);
    // A line the parser does not recognise does not count.
    EXPECT_EQ(Guess(five + "HEX 0.095 D15\n"), kTypeNotRecognized);
    // KLA needs more than two.
    EXPECT_EQ(Guess("KLA\n1 10 c0.050\n2 11 r0.060x0.060\n3 12 r0.080x0.040\n"), 32);
    // Only two rows are recognised now, and the heading "KLA" does not make up for the third. The
    // check excludes 32 alone, since a file of four lines may still fit some other type.
    EXPECT_NE(Guess("KLA\n1 10 c0.050\n2 11 r0.060x0.060\n3 12 unknown\n"), 32);
    // Exactly five is not more than five, so without a sixth line there is no type.
    EXPECT_EQ(Guess(five), kTypeNotRecognized);
}

// Files without a signature line, one case per test of their structure.
const GuessCase kStructureCases[] = {
    {17, "3\n10 0.05 0.05\n11 0.06 0.06\n12 0.07 0.02\n"},
    {29, "INTERGRAPH\nAPERTURES\n! wheel 1\nD-Code 10 round 0.05\n\nD-Code 11 round 0.06\n"},
    {53,
     "            TS LIST\n            10 ROUND 0.05\n            11 ROUND 0.06\n\n"
     "            12 SQUARE 0.07\n"},
    {74,
     "            HEADER\n            DCODE 10 ROUND\n            DCODE 11 ROUND\n"
     "            DCODE 12 SQUARE\n"},
    {69, "D010,ROUND,50\nD011,SQUARE,60\nD012,ROUND,70\n\nD013,ROUND,80\n"},
    {70,
     "APT 10 D 1.0 2.0 3.0 4.0\n                    more\nAPT 11 D 1.5 2.5 3.5 4.5\n\n"
     "APT 12 D 1.1 2.1 3.1 4.1\n"},
    {75, "AP D10 ROUND 50\nAP D11 SQUARE 60\nAP D12 ROUND 70\nAP D13 ROUND 80\n"},
    {81,
     "D10 pad 50 50\nD11 PAD 60 60\nD12 trace 8 0\nD13 Round 70 70\nD14 rect 80 40\n"
     "D15 pad 51 51\nD16 pad 52 52\nD17 pad 53 53\nD18 pad 54 54\nD19 pad 55 55\n"},
    {87, "D010 FILLED-CIRCLE 50\nD011 NOT-SET\nD012 FILLED-CIRCLE 60\nD013 NOT-SET\n"},
    {32, "1 10 c0.050\n2 11 r0.060x0.060\n3 12 r0.080x0.040\n4 13 c0.070\n"},
    {14,
     "CODES\n10,1,50,50\n11,1,60,60\n12,1,70,70\n13,2,80,40\n14,1,50,50\n15,1,50,50\n"
     "16,1,50,50\n17,1,50,50\n18,1,50,50\n19,1,50,50\n20,1,50,50\n"},
    {77, "APERTURES\n1 1 0.05\n2 2 0.06\n3 3 0.07\n4 1 0.08\n5 2 0.1\n"},
    {4, "WHEEL 1\nAPT 10 ROUND 0.050\nAPT 11 SQUARE 0.060\nAPT 12 ROUND 0.070\n"},
    {103, "Position 1 is a round of 50, Angle 0\nPosition 2 is a square of 60, Angle 90\n"},
};

// The texts are used without added lines, because their shape is what is tested. The case for 17
// starts with the count 3 and has exactly three rows after it, and a line before the count would
// spoil that. A text must also hold no signature, which would settle the type before its structure
// is looked at. Type 4 is reached here by "WHEEL" and "APT" lines, a second way besides
// INPUT-UNITS.
TEST_F(TypeGuessTest, FilesWithoutASignatureAreJudgedByTheirStructure) {
    for (const GuessCase& c : kStructureCases) EXPECT_EQ(Guess(c.text), c.type) << c.text;
}

// In the three-line file the first two lines may be anything and the third is the last, so no line
// is left that could fail the rule. The gap table check at the end announces 4 rows and has 2. It
// only excludes 17, because a file of three lines can still be given another type.
TEST_F(TypeGuessTest, EveryLineTestsLetTheLastLineBreakTheRule) {
    // The last line is read with the end of the input already met, so it
    // never decides: a three-line file is Intergraph whatever its third line.
    EXPECT_EQ(Guess("first\nsecond\nanything at all\n"), 29);
    // Two lines are too few for it, and one breaking line before the end spoils it.
    EXPECT_EQ(Guess("first\nsecond\n"), kTypeNotRecognized);
    // "broken" is the fourth of five lines, so another line follows it and it is judged. As the
    // fifth line it would have been ignored.
    EXPECT_EQ(Guess("first\nsecond\n! ok\nbroken\n! ok\n"), kTypeNotRecognized);
    // A gap table whose count runs past its rows is no gap table.
    EXPECT_NE(Guess("4\n10 0.05 0.05\n11 0.06 0.06\n"), 17);
}

}  // namespace
