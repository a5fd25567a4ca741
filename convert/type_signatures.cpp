/*
 * Decides from a single input line which type of aperture report is being read. An ordered table
 * pairs yes-or-no tests with type numbers; the tests are built from small prefix, search and scan
 * helpers that work on a view of the line. The entry function hands gLineBuffer to one test after
 * another and returns the number of the first that holds. The guess calls it line by line and ends
 * at the first hit, before the structural tests run, so a test that is too broad settles the type
 * of the whole file.
 */
#include "convert/type_signatures.h"

#include <initializer_list>
#include <string_view>

#include "convert/report_header.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "platform/core/text_scanner.h"

namespace convert {

namespace {

using Line = std::string_view;

// substr cuts the count to the length of the line, so a line shorter than text gives a shorter
// piece and compares unequal; an empty line needs no check of its own. Blanks and tabs count like
// other characters.
bool Begins(Line line, std::string_view text) { return line.substr(0, text.size()) == text; }
// Only the first n characters of text are compared.
bool BeginsN(Line line, std::string_view text, std::size_t n) {
    // A limit beyond the end of text compares the whole text.
    return Begins(line, text.substr(0, n));
}
// The order of the texts does not matter, as they all lead to the same answer; an empty list gives
// false.
bool BeginsAny(Line line, std::initializer_list<std::string_view> texts) {
    for (std::string_view text : texts)
        if (Begins(line, text)) return true;
    return false;
}
// The text may also lie inside a longer word: "ST" is found in "STATION". Rows with such short
// texts therefore ask for further marks as well.
bool Has(Line line, std::string_view text) { return line.find(text) != Line::npos; }
bool HasChar(Line line, char c) { return line.find(c) != Line::npos; }
// Each text found after the end of the one before it.
bool HasInOrder(Line line, std::initializer_list<std::string_view> texts) {
    std::size_t at = 0;
    for (std::string_view text : texts) {
        at = line.find(text, at);
        if (at == Line::npos) return false;
        // Steps over the match, so that equal texts need separate places in the line. Without it
        // the row that lists "DCODE  SIZE" four times would accept a line that has it once.
        at += text.size();
    }
    return true;
}

// ", , , ... ," : 61 commas, one blank between each two.
const std::string& CommaRun() {
    // Built at the first call and kept for the rest of the run, so the returned reference stays
    // valid and later lines cost no new string.
    static const std::string run = [] {
        std::string text = ",";
        // Adds a blank and a comma each time: 1 + 60 * 2 = 121 characters.
        for (int i = 0; i < 60; ++i) text += " ,";
        return text;
    }();
    return run;
}

// The boxed column title of a two-column list drawn in code page 437.
constexpr std::string_view kBoxTitle =
    "\xBA NO. \xB3 D# \xB3 SHAPE \xB3  TYPE  \xB3  SIZE  \xBA NO. \xB3 D# \xB3 SHAPE \xB3   TYPE   "
    "\xB3  SIZE \xBA";

// Nine fields in double quotes, separated by commas.
bool HoldsNineQuotedFields(Line line) {
    // The place where the next search starts, shared by the calls of the lambda below.
    std::size_t at = 0;
    // Moves just behind the next c, whatever lies before it. After a failure the position is npos
    // and must not be used again; the callers return at once.
    auto next = [&](char c) {
        at = line.find(c, at);
        if (at == Line::npos) return false;
        ++at;
        return true;
    };
    // The first eight fields each need an opening quote, a closing quote and a comma behind it. As
    // the closing quote is looked for before the comma, a comma inside the quotes is not taken for
    // the separator.
    for (int i = 0; i < 8; ++i)
        if (!next('"') || !next('"') || !next(',')) return false;
    // The ninth field needs no comma after it, and more text may follow: the least that holds is
    // 18 quotes and 8 commas.
    return next('"') && next('"');
}

bool PadsBlockHeader(Line line) {
    std::string first, second;
    // The blanks in the format match runs of any length, so the column widths are free. A result
    // of 2 means that the fixed words before the two fields matched too; those two are then
    // compared by their beginnings only.
    return ScanText(line, "  DCode   Width    Height   Shape %80s %80s", {&first, &second}) == 2 &&
           Begins(first, "BlockName") && Begins(second, "Count");
}

bool SunLine(Line line) {
    std::uint32_t code = 0, count = 0;
    double size = 0.0;
    // Only the number of fields counts and the values are dropped. "D10 5 cir0.25" gives 10, 5 and
    // 0.25, thus 3, and holds; without the size the result is 2 and the line fails.
    return ScanText(line, "D%u %u cir%lf", {&code, &count, &size}) == 3;
}

bool ColumnWords(Line line) {
    std::string a, b, c;
    // The three words must be equal in full, unlike the prefix tests, but the blanks between them
    // are free and more words may follow.
    return ScanText(line, "%80s %80s %80s", {&a, &b, &c}) == 3 && a == "Aperture" && b == "Size" &&
           c == "Usage";
}

bool TapLeader(Line line) {
    std::uint32_t leader = 0;
    // The title alone is not enough: a number has to follow for the count to reach 1. The blank in
    // the format also matches nothing, so ";LEADER:12" holds.
    return ScanText(line, ";LEADER: %u", {&leader}) == 1;
}

bool ShortAssignment(Line line) {
    // The length includes the line feed, which leaves at most 13 characters before it. The point
    // and the equals sign may stand anywhere. Two rows share this test and part the lines between
    // them by whether there is a comma.
    return HasChar(line, '.') && HasChar(line, '=') && line.size() < 15;
}

// One row of the table. Several rows may carry the same type. A line that fits more than one row
// goes to the upper one, so a broad test placed high takes lines away from the rows below it.
struct SignatureRow {
    // A plain function pointer: named functions and lambdas without captures fit, a lambda that
    // captures does not compile here.
    bool (*holds)(Line line);
    // Must not be negative, because the caller takes a negative result as no match. 0 is a type in
    // use.
    int type;
};

// clang-format off
const SignatureRow kSignatureRows[] = {
    {[](Line l) { return Begins(l, "INPUT-"); }, 4},
    {[](Line l) { return Begins(l, "PERKIN-ELMER"); }, 43},
    {[](Line l) { return Has(l, "IOMEGA"); }, 30},
    {[](Line l) { return Begins(l, "G4APT"); }, 8},
    {[](Line l) { return Has(l, "APPLE"); }, 1},
    {[](Line l) { return Has(l, "EZBOARD"); }, 16},
    {[](Line l) { return Begins(l, "DayStar"); }, 11},
    {[](Line l) { return Begins(l, "Alpha-C"); }, 0},
    {[](Line l) { return BeginsAny(l, {"APTUNITS", "    GERBER VIEWER TEXT REPORT"}); }, 33},
    {[](Line l) { return Begins(l, "HYPER EDIT"); }, 26},
    {[](Line l) { return Begins(l, "(APERTURE-TAB"); }, 51},
    {[](Line l) { return Begins(l, "H P G E R B  -  Gerber Protokoll"); }, 25},
    {[](Line l) { return Begins(l, "asp Gerber-specific aperture listing for"); }, 20},
    {[](Line l) {
         // Two marks of one type: the first text may stand anywhere, the column title only at the
         // very start, so an indented title does not match.
         return Has(l, "HP EGS") ||
                Begins(l, "aperture number  count     type      shape       width       height");
     }, 24},
    {[](Line l) { return Has(l, "HONEYWELL INC"); }, 23},
    {[](Line) { return IsDrillReportHeader(); }, 12},
    {[](Line l) { return Begins(l, "<<<<<<<<") && Has(l, ">>>>>>>>>>>>>>>>"); }, 72},
    {[](Line l) {
         return BeginsAny(l, {"!  !  @  !  !",
                              "  INDEX   USAGE       SHAPE       SIZE1      SIZE2   NC"});
     }, 52},
    {[](Line l) { return BeginsAny(l, {".LINE.=", ".FLASH.="}); }, 65},
    {[](Line l) { return Has(l, "Q4816 Report") || Has(l, "Q4815 Report") || Has(l, "plane Report"); },
     47},
    {[](Line l) {
         // The column title in English and in German, then an English one without the Trns column.
         // A margin before them does no harm.
         return Has(l, "Pos Drl Trns R90 Code   Type      Dimensions") ||
                Has(l, "Pos Bhr Trns R90 D-Code Form      Abmessungen") ||
                Has(l, "Pos Drl R90 Code   Type      Dimensions");
     }, 18},
    {[](Line l) { return Begins(l, "[<") && l.size() > 2 && platform::IsDigit(l[2]); }, 34},
    {[](Line l) { return Has(l, "MEGATEK"); }, 36},
    {[](Line l) {
         // The limit 35 leaves out the last letter of the 36-character first title. The limit 31
         // ends the third one right before FUNCTION.
         return BeginsN(l, "Station\tDcode\tExcellon aperture name", 35) ||
                Begins(l, "  POS  D CODE  SHAPE     X       Y") ||
                BeginsN(l, "STATION   CODE\t SHAPE\t\tSIZE\t   FUNCTION", 31) ||
                Begins(l, "STATION   CODE   SHAPE          SIZE       FUNCTION");
     }, 5},
    {[](Line l) {
         return BeginsAny(l, {"POSITION   SHAPE   USAGE   SIZE  ORIENT  LENGTH  COMMENT",
                              "POSITION   SIZE   SHAPE   USAGE   ORIENT   LENGTH     COUNT",
                              "# POSITION  SHAPE           USAGE        SIZE    ORIENT   LENGTH",
                              "# POSITION USAGE    SHAPE         X    Y",
                              "  DCODE    SHAPE   USAGE   SIZE  ORIENT  LENGTH  COMMENT"});
     }, 6},
    {[](Line l) {
         // Both literals form one text. The leading run of stars must have exactly this length,
         // since a blank is expected after it; the closing run may be longer.
         return Begins(l, "******************************** APERTURE LIST "
                          "*********************************");
     }, 22},
    {[](Line l) {
         return BeginsAny(l, {"Station  D code  Type     Size/Name",
                              "Stn  Dcode  Type           Use  Wid/OD  Hgt/ID  Misc."});
     }, 27},
    {[](Line l) { return Has(l, "ST") && HasChar(l, '#') && HasChar(l, '-') && HasChar(l, '='); },
     27},
    {[](Line l) {
         // The two column names of a pair may come in either order, but one of them alone is not
         // enough.
         return (Has(l, "Height(Y)") && Has(l, "Width(X)")) ||
                (Has(l, "Size(Y)") && Has(l, "Size(X)")) || Begins(l, "$$define_aperture");
     }, 37},
    {[](Line l) { return Begins(l, "Ap:"); }, 58},
    {[](Line l) { return Begins(l, " Pos  Dcode  Shape   Type   Size in "); }, 59},
    {[](Line l) { return Has(l, "Cam-bridge"); }, 7},
    {[](Line l) {
         // A longer run of commas holds as well, since the 121 characters are then found inside
         // it.
         return Begins(l, "param #") || Has(l, "Design Output Job Report") || Has(l, CommaRun());
     }, 49},
    {[](Line l) { return HasInOrder(l, {"PAD", "VECTOR", "SPECIAL"}); }, 38},
    {[](Line l) { return Begins(l, "<<E.D_Code_"); }, 38},
    {[](Line l) {
         return BeginsAny(l, {"COMPAQ",
                              "D#   STATION               SIZE            SHAPE      FLASH/LINE"});
     }, 9},
    {[](Line l) { return Begins(l, "PARMFILE"); }, 10},
    {[](Line l) { return BeginsAny(l, {"# Format, Version", "# Format Gerber, Precision"}); }, 19},
    {[](Line l) { return BeginsAny(l, {"   Ver    Hor Type Tool", "(App (D"}); }, 39},
    {[](Line l) {
         // The second and third titles differ only in the blanks after Width. The prefix test
         // compares blanks too, so each spacing needs a text of its own.
         return BeginsAny(l, {"Position  Width  Height  Shape", "Position  Width  Hgt/ID  Shape",
                              "Position  Width         Hgt/ID  Shape",
                              "Tool   Size   Feed   Speed   Qty",
                              "Tool   Size   Pltd   Feed   Speed   Qty"});
     }, 40},
    {PadsBlockHeader, 40},
    {[](Line l) { return Begins(l, "define"); }, 44},
    {[](Line l) {
         // The title with the limit 47 is the first NUMBER title with its tabs widened to stops of
         // 8 columns. TYPE would start at offset 48 and is not compared.
         return BeginsAny(l, {"#$#\tP-CAD Gerber Aperture", "#\tNUMBER\t\tDIAMETER\tSHAPE\tTYPE"}) ||
                BeginsN(l, "#       NUMBER          DIAMETER        SHAPE   TYPE", 47) ||
                BeginsAny(l, {"#\tNUMBER\t\tDIAMETER\tSHAPE\t\tTYPE",
                              "\t  #   size    shape    type           #   size    shape    type",
                              "          #   size    shape    type           #   size    shape    "
                              "type",
                              "V004",
                              "!     Type                 Width          Length     Rotate   "
                              "Offset      ",
                              "      #    D    SIZE    SHAPE     TYPE        #   D    SIZE    "
                              "SHAPE     TYPE"});
     }, 42},
    {[](Line l) {
         return BeginsAny(l, {"{Station  Type       Name/Width",
                              "Station  Type       Name/Width          Rotation  Flash/Draw",
                              "D-CODE   TYPE      Name/Width           Flash/Draw         "
                              "Station(REF)"});
     }, 12},
    {[](Line l) {
         // The size test must come before l[9]. APERTURE fills offsets 0 to 7 and one character
         // separates it from the D at offset 9, as in "APERTURE D10".
         return Begins(l, "APERTURE") && l.size() > 9 && l[9] == 'D' && Has(l, "width") &&
                Has(l, "is") && HasChar(l, '=');
     }, 63},
    {[](Line l) {
         // The first title has a blank at offset 9, so the row above lets it pass.
         return Begins(l, "APERTURE             D-CODE:              D-CODE") ||
                Has(l, "DCODE LINES    DCODE ROUND    DCODE SQUARE");
     }, 14},
    {[](Line l) { return HasChar(l, ',') && ShortAssignment(l); }, 28},
    {[](Line l) {
         // The comma has to follow the ")=". In "APERTURE(3)=10,20" that pair is at offset 10 and
         // the comma at 14, so the line holds; "APERTURE(3,4)=10" does not. The check for npos
         // comes before close serves as a start.
         const std::size_t close = l.find(")=");
         return Begins(l, "APERTURE(") && close != Line::npos && l.find(',', close) != Line::npos;
     }, 102},
    {[](Line l) { return !HasChar(l, ',') && ShortAssignment(l); }, 57},
    {[](Line l) { return Has(l, "Photoplotter Info File:") || Has(l, "EAGLE"); }, 13},
    {[](Line l) { return Begins(l, "dcode") && Has(l, "mirror"); }, 55},
    {[](Line l) { return (Begins(l, "D") && Has(l, "MULTI")) || Has(l, "PROTEL"); }, 45},
    {[](Line l) {
         return BeginsAny(l, {"    Code   Shape    X    Y     Hole  Type   Comment",
                              "CODE    SHAPE     X     Y     TYPE    COMMENT",
                              ";   Code    Shape     X    Y    Hole   Use    Comment"});
     }, 49},
    {HoldsNineQuotedFields, 49},
    {[](Line l) {
         // The limit 41 leaves out the last letter of a 42-character title.
         return Has(l, "Tango") || Has(l, "ACCEL P-CAD PCB,") ||
                BeginsN(l, "ACCEL Aperture Definitions and Assignments", 41);
     }, 49},
    {[](Line l) {
         // Neighbouring literals without a comma join, as the last two do here. Losing a comma
         // between two entries would still compile, but would merge two titles into one that
         // neither line matches.
         return BeginsAny(l, {"| Turret | D code | Aperture | Aperture |",
                              "|   tool   |   hole   |   hole   |", "D-Code,Type,Size,Inner size",
                              "D-CODE,MODE,SHAPE,X,CUT OUT", "Dcode   Aperture        Aperture        Use",
                              "Symbol  Size  Aux   Shape          Start  Angle  Mirror Usage      "
                              "Count"});
     }, 56},
    {[](Line l) { return Has(l, "- D") && HasChar(l, '*'); }, 60},
    {[](Line l) { return Has(l, "GAPFile") || Begins(l, " APERTURE LIST FOR PCGERBER"); }, 17},
    {[](Line l) { return Begins(l, "Dcode    Shape     Width/O.D. Height/I.D.     OTHER"); }, 62},
    {SunLine, 48},
    {ColumnWords, 61},
    {[](Line l) { return Begins(l, "#  Apt  X dimen  Y dimen  Corner Shape     Use"); }, 21},
    {[](Line l) { return Begins(l, "        POS  DCODE      DIAMETER        SHAPE           TYPE"); },
     64},
    {[](Line l) { return Has(l, "ASSOCIATED DESIGNERS"); }, 2},
    {[](Line l) { return Has(l, "SELECT  LOC  APPERTURES"); }, 66},
    {[](Line l) { return Begins(l, "  PRINTING OF PARAMETERS AND APERTURES FOR GERBER FILE:"); },
     68},
    {[](Line l) { return Begins(l, kBoxTitle); }, 71},
    {[](Line l) { return Begins(l, ",X,Y,CO,SHAPE"); }, 73},
    {[](Line l) { return Has(l, "MDA OEH"); }, 35},
    {[](Line l) {
         return Begins(l, " *                          STANDARD APERTURE SETUP                        *");
     }, 79},
    {[](Line l) { return Begins(l, "DIMENSIONS IN"); }, 80},
    {[](Line l) {
         // After the first name the other two may come in either order; the semicolon is a further
         // condition.
         return Begins(l, "STATIONNUMBER") && Has(l, "LINEWIDTH") && Has(l, "FLASHNUMBER") &&
                HasChar(l, ';');
     }, 41},
    {[](Line l) { return Begins(l, "AP# DCODE  DESCRIPTION"); }, 82},
    {[](Line l) { return Begins(l, "D-CODE    TYPE          X         Y"); }, 83},
    {[](Line l) { return Begins(l, "DCode   Ap      Symbol"); }, 84},
    {[](Line l) { return Begins(l, "List  Dcode   Shape     Width x Height  Tool  Flashes  Draws"); },
     85},
    {[](Line l) { return Begins(l, "    TYPE          SIZE/FLASHNAME        ROTATION    STATION"); },
     86},
    {[](Line l) { return Begins(l, " DCODE   SIZE        SHAPE"); }, 89},
    {[](Line l) { return Begins(l, "    No   D CODE SHAPE        DIMENSION  REMARKS"); }, 90},
    {[](Line l) { return Begins(l, "Type    Dcode      X        Y     Center    Sl_D   Sl_A"); }, 91},
    {[](Line l) { return HasInOrder(l, {"DCODE  SIZE", "DCODE  SIZE", "DCODE  SIZE", "DCODE  SIZE"}); },
     92},
    {[](Line l) { return Begins(l, "     D-CODE         SIZE         DESCRIPTION"); }, 93},
    {[](Line l) { return Begins(l, "NO. D#  SHAPE   TYPE  SIZE"); }, 78},
    {[](Line l) { return Begins(l, "Aper D-Code   Type          Size        Flashes    Draws"); }, 95},
    {[](Line l) { return Begins(l, " D#  Description"); }, 15},
    {[](Line l) { return Begins(l, "         CODE          TYPE          STYLE          SIZE"); }, 97},
    {[](Line l) {
         return Begins(l, "Generated by ULTI-board penplot & photoplot file generator") ||
                HasInOrder(l, {"D-code", "used for"});
     }, 54},
    {[](Line l) { return Begins(l, "(C) Ivex Design International"); }, 31},
    {[](Line l) {
         // The two titles differ only in the number of blanks between the columns.
         return BeginsAny(l, {"  # D-Code   Name         Shape            Parameters",
                              "  # D-Code   Name     Shape      Parameters"});
     }, 101},
    {[](Line l) {
         // The same columns twice, side by side; a line with a single set does not match this row.
         return Begins(l, "Aper  Dcode  Type    Size-X Size-Y      Aper  Dcode  Type    Size-X Size-Y");
     }, 88},
    {TapLeader, 50},
    {[](Line l) { return Begins(l, "APERTURE  D-CODE       WIDTH    SHAPE    REMARKS"); }, 3},
    {[](Line l) { return Begins(l, "Posn    D-code  Aperture                Type   Notes"); }, 104},
    {[](Line l) { return Begins(l, "Round        :X      Y  ap#                Total"); }, 105},
    {[](Line l) { return Begins(l, ";APERTURE WHEEL"); }, 106},
};
// clang-format on

}  // namespace

int SignatureTypeOfCurrentLine() {
    for (const SignatureRow& row : kSignatureRows)
        if (row.holds(gLineBuffer)) return row.type;
    // Cannot be 0, which is a real type in the table. The guess goes on to the next line after it.
    return -1;
}

}  // namespace convert
