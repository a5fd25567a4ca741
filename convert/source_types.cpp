/*
 * Ties each aperture list type to its name and to the function that converts its lines. A type is
 * a row number, and the two tables run in parallel: row 49 holds "Tango" in one and ParseTango in
 * the other, so a type has to be added or moved in both at once. FindApertureSourceType turns a
 * text into such a row, which then selects the parser. The numbers in the "Ap Source" names are
 * not rows: there is no 4, so source 3 is row 59 and source 5 is row 60. The name table has a null
 * after its last name.
 */
#include "convert/source_types.h"

#include "convert/cadence_parser.h"
#include "convert/conversion_run.h"
#include "convert/conversion_state.h"
#include "convert/library_messages.h"
#include "convert/parsers/ap_source_13_parser.h"
#include "convert/parsers/cadstar_parser.h"
#include "convert/parsers/keyword_table_parsers.h"
#include "convert/parsers/multi_list_parsers.h"
#include "convert/parsers/one_line_parsers.h"
#include "convert/parsers/par_parser.h"
#include "convert/parsers/self_reading_parsers.h"
#include "convert/parsers/shape_letter_parsers.h"
#include "convert/parsers/whole_report_parsers.h"
#include "platform/core/text_scanner.h"

namespace convert {

// Row 85 keeps its misspelt name: option strings and templates name the type so.
const char* const ApertureSourceNames[kApertureSourceCount + 1] = {"Alpha-C",
                                                                   "Apple",
                                                                   "Associated Designers",
                                                                   "CAD3D",
                                                                   "Cadence",
                                                                   "Cadnetix",
                                                                   "Cadstar",
                                                                   "CAM-Bridge",
                                                                   "CBDS",
                                                                   "Compaq",
                                                                   "Consultech",
                                                                   "Daystar",
                                                                   "DAZIX",
                                                                   "Eagle",
                                                                   "EE Designer",
                                                                   "Excellon",
                                                                   "EZBoard",
                                                                   "GAP",
                                                                   "GC CAM",
                                                                   "Gerbtool",
                                                                   "Hadco",
                                                                   "Hiwire",
                                                                   "HNS",
                                                                   "Honeywell",
                                                                   "HP EGS",
                                                                   "HPGerb",
                                                                   "Hyper Edit",
                                                                   "IGI",
                                                                   "Interactive",
                                                                   "Intergraph",
                                                                   "Iomega",
                                                                   "Ivex",
                                                                   "KLA",
                                                                   "QRV724",
                                                                   "Quorvin Environment",
                                                                   "MDA OEH",
                                                                   "Megatek",
                                                                   "Mentor",
                                                                   "Optrotech",
                                                                   "Orcad",
                                                                   "Pads",
                                                                   "Par",
                                                                   "Pcad",
                                                                   "Perkin-Elmer",
                                                                   "Plan Master",
                                                                   "Protel",
                                                                   "Racal Redac",
                                                                   "Report File",
                                                                   "Sun",
                                                                   "Tango",
                                                                   "TAP",
                                                                   "Telesis",
                                                                   "Theda",
                                                                   "TS",
                                                                   "Ulti",
                                                                   "Valor",
                                                                   "Zuken",
                                                                   "Ap Source 1",
                                                                   "Ap Source 2",
                                                                   "Ap Source 3",
                                                                   "Ap Source 5",
                                                                   "Ap Source 6",
                                                                   "Ap Source 7",
                                                                   "Ap Source 8",
                                                                   "Ap Source 9",
                                                                   "Ap Source 10",
                                                                   "Ap Source 11",
                                                                   "Ap Source 12",
                                                                   "Ap Source 13",
                                                                   "Ap Source 14",
                                                                   "Ap Source 15",
                                                                   "Ap Source 16",
                                                                   "Ap Source 17",
                                                                   "Ap Source 18",
                                                                   "Ap Source 19",
                                                                   "Ap Source 20",
                                                                   "Ap Source 21",
                                                                   "Ap Source 22",
                                                                   "Ap Source 23",
                                                                   "Ap Source 24",
                                                                   "Ap Source 25",
                                                                   "Ap Source 26",
                                                                   "Ap Source 27",
                                                                   "Ap Source 28",
                                                                   "Ap Source 29",
                                                                   "Ap Soouce 30",
                                                                   "Ap Source 31",
                                                                   "Ap Source 32",
                                                                   "Ap Source 33",
                                                                   "Ap Source 34",
                                                                   "Ap Source 35",
                                                                   "Ap Source 36",
                                                                   "Ap Source 37",
                                                                   "Ap Source 38",
                                                                   "Ap Source 39",
                                                                   "Ap Source 40",
                                                                   "Ap Source 41",
                                                                   "Ap Source 42",
                                                                   "Ap Source 43",
                                                                   "Ap Source 44",
                                                                   "Ap Source 45",
                                                                   "Ap Source 46",
                                                                   "Ap Source 47",
                                                                   "Ap Source 48",
                                                                   "Ap Source 49",
                                                                   "Ap Source 50",
                                                                   "Ap Source 51",
                                                                   nullptr};

namespace {

constexpr ApertureParser kNotAvailable = &ParserNotAvailable;

}  // namespace

// Rows 19 and 39 share the Gerbtool parser, rows 6 and 46 the Cadstar parser.
const ApertureParser ApertureParserTable[kApertureSourceCount] = {
    &ParseAlphaC,               // 0 ParseAlphaC
    &ParseApple,                // 1 ParseApple
    &ParseAssociatedDesigners,  // 2 ParseAssociatedDesigners
    &ParseCAD3D,                // 3 ParseCAD3D
    &ParseCadence,              // 4 ParseCadence
    &ParseCadnetix,             // 5 ParseCadnetix
    &ParseCadstar,              // 6 ParseCadstar
    &ParseCAMBridge,            // 7 ParseCAMBridge
    &ParseCBDS,                 // 8 ParseCBDS
    &ParseCompaq,               // 9 ParseCompaq
    &ParseConsultech,           // 10 ParseConsultech
    &ParseDaystar,              // 11 ParseDaystar
    &ParseDAZIX,                // 12 ParseDAZIX
    &ParseEagle,                // 13 ParseEagle
    &ParseEEDesigner,           // 14 ParseEEDesigner
    &ParseExcellon,             // 15 ParseExcellon
    &ParseEZBoard,              // 16 ParseEZBoard
    &ParseGAP,                  // 17 ParseGAP
    &ParseGCCAM,                // 18 ParseGCCAM
    &ParseGerbtool,             // 19 ParseGerbtool
    &ParseHadco,                // 20 ParseHadco
    &ParseHiwire,               // 21 ParseHiwire
    &ParseHNS,                  // 22 ParseHNS
    &ParseHoneywell,            // 23 ParseHoneywell
    &ParseHPEGS,                // 24 ParseHPEGS
    &ParseHPGerb,               // 25 ParseHPGerb
    &ParseHyperEdit,            // 26 ParseHyperEdit
    &ParseIGI,                  // 27 ParseIGI
    &ParseInteractive,          // 28 ParseInteractive
    &ParseIntergraph,           // 29 ParseIntergraph
    &ParseIomega,               // 30 ParseIomega
    &ParseIvex,                 // 31 ParseIvex
    &ParseKLA,                  // 32 ParseKLA
    &ParseQRV724,               // 33 ParseQRV724
    &ParseQuorvinEnvironment,   // 34 ParseQuorvinEnvironment
    &ParseMDAOEH,               // 35 ParseMDAOEH
    &ParseMegatek,              // 36 ParseMegatek
    &ParseMentor,               // 37 ParseMentor
    &ParseOptrotech,            // 38 ParseOptrotech
    &ParseGerbtool,             // 39 ParseGerbtool
    &ParsePads,                 // 40 ParsePads
    &ParsePar,                  // 41 ParsePar
    &ParsePcad,                 // 42 ParsePcad
    &ParsePerkinElmer,          // 43 ParsePerkinElmer
    &ParsePlanMaster,           // 44 ParsePlanMaster
    &ParseProtel,               // 45 ParseProtel
    &ParseCadstar,              // 46 ParseCadstar
    &ParseReportFile,           // 47 ParseReportFile
    &ParseSun,                  // 48 ParseSun
    &ParseTango,                // 49 ParseTango
    &ParseTAP,                  // 50 ParseTAP
    &ParseTelesis,              // 51 ParseTelesis
    &ParseTheda,                // 52 ParseTheda
    &ParseTS,                   // 53 ParseTS
    &ParseUlti,                 // 54 ParseUlti
    &ParseValor,                // 55 ParseValor
    &ParseZuken,                // 56 ParseZuken
    &ParseApSource1,            // 57 ParseApSource1
    &ParseApSource2,            // 58 ParseApSource2
    &ParseApSource3,            // 59 ParseApSource3
    &ParseApSource5,            // 60 ParseApSource5
    &ParseApSource6,            // 61 ParseApSource6
    &ParseApSource7,            // 62 ParseApSource7
    &ParseApSource8,            // 63 ParseApSource8
    &ParseApSource9,            // 64 ParseApSource9
    &ParseApSource10,           // 65 ParseApSource10
    &ParseApSource11,           // 66 ParseApSource11
    &ParseApSource12,           // 67 ParseApSource12
    &ParseApSource13,           // 68 ParseApSource13
    &ParseApSource14,           // 69 ParseApSource14
    &ParseApSource15,           // 70 ParseApSource15
    &ParseApSource16,           // 71 ParseApSource16
    &ParseApSource17,           // 72 ParseApSource17
    &ParseApSource18,           // 73 ParseApSource18
    &ParseApSource19,           // 74 ParseApSource19
    &ParseApSource20,           // 75 ParseApSource20
    &ParseApSource21,           // 76 ParseApSource21
    &ParseApSource22,           // 77 ParseApSource22
    &ParseApSource23,           // 78 ParseApSource23
    &ParseApSource24,           // 79 ParseApSource24
    &ParseApSource25,           // 80 ParseApSource25
    &ParseApSource26,           // 81 ParseApSource26
    &ParseApSource27,           // 82 ParseApSource27
    &ParseApSource28,           // 83 ParseApSource28
    &ParseApSource29,           // 84 ParseApSource29
    &ParseApSource30,           // 85 ParseApSource30
    &ParseApSource31,           // 86 ParseApSource31
    &ParseApSource32,           // 87 ParseApSource32
    &ParseApSource33,           // 88 ParseApSource33
    &ParseApSource34,           // 89 ParseApSource34
    &ParseApSource35,           // 90 ParseApSource35
    &ParseApSource36,           // 91 ParseApSource36
    &ParseApSource37,           // 92 ParseApSource37
    &ParseApSource38,           // 93 ParseApSource38
    &ParseApSource39,           // 94 ParseApSource39
    &ParseApSource40,           // 95 ParseApSource40
    &ParseApSource41,           // 96 ParseApSource41
    &ParseApSource42,           // 97 ParseApSource42
    &ParseApSource43,           // 98 ParseApSource43
    &ParseApSource44,           // 99 ParseApSource44
    &ParseApSource45,           // 100 ParseApSource45
    &ParseApSource46,           // 101 ParseApSource46
    &ParseApSource47,           // 102 ParseApSource47
    &ParseApSource48,           // 103 ParseApSource48
    &ParseApSource49,           // 104 ParseApSource49
    &ParseApSource50,           // 105 ParseApSource50
    &ParseApSource51,           // 106 ParseApSource51
};

// Has the form of an ordinary parser, without parameters or result, so it can stand wherever an
// ApertureParser is expected. For that reason it takes the type from gApertureListType, and it
// ends the run through AbortConversion instead of a return value.
void ParserNotAvailable() {
    // A dry run shows no message box, but it is aborted in the same way as a real run.
    if (!IsDryRun()) {
        // The global is read once, so the range test and the table access below work on the same
        // value.
        const int type = gApertureListType;
        // The type is used as an index, so it is checked against both ends of the table first. A
        // type of -1, which FindApertureSourceType returns for an unknown name, is shown as "this
        // type"; 49 is shown as "Tango".
        const char* name =
            type >= 0 && type < kApertureSourceCount ? ApertureSourceNames[type] : "this type";
        MessageBoxF("%s: the parser of this aperture list type is not available.", name);
    }
    // Stands outside the dry run test on purpose of both kinds of run: without it a dry run would
    // go on with a list that nothing converts.
    AbortConversion();
}

// Returns the row of the first name that matches the text, or -1. Case does not matter: "tango"
// gives 49, and "orcad" gives 39, a row that has its own name but shares the Gerbtool parser. The
// comparison is by beginning and not by whole name, so where several rows match, their order in
// the table decides; moving a row can change the result. Row 85 is matched by its name as spelt in
// the table, so a text that begins "Ap Source" does not reach it.
int FindApertureSourceType(const char* text) {
    // Null and empty texts name no type. The null test has to come first, as the second test reads
    // through the pointer.
    if (text == nullptr || *text == '\0') return -1;
    // The loop is bounded by the count and not by the null at the end of the table, so that null
    // is not handed to the comparison.
    for (int i = 0; i < kApertureSourceCount; ++i)
        if (platform::StartsWithNoCase(ApertureSourceNames[i], text)) return i;
    // -1 lies outside both tables, so a caller has to test for it before using the result as an
    // index. ReadReportHeader accepts it and runs no rule.
    return -1;
}

}  // namespace convert
