// The wizard's last step as data: one aperture row per sample line, worked
// out from the split fields, the field numbers and the shape mapping; the
// check of every row; and the environment lines the rows are written as.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace wizard {

// What each field of a line holds (1-based field numbers, 0 = absent) and
// the thermal defaults.
struct FieldNumbers {
    int apertureMode = 0;  // 0: D codes, 1: aperture (wheel) positions
    int dcodeField = 0;
    int shapeField = 0;
    int customField = 0;
    int xField = 0;
    int yField = 0;
    int holeField = 0;
    int rotationField = 0;
    int outerField = 0;
    int innerField = 0;
    int cutsField = 0;
    int cutWidthField = 0;
    int angleField = 0;
    int innerDefault = 0;
    int cutsDefault = 4;
    double cutWidthDefault = 0.015;  // output units
    int angleDefault = 0;            // 0: 45 degrees, 1: 90 degrees
};

// The dimension texts of a row.
struct WizardLineRecord {
    std::string x, y, third, cuts, angle;
};

struct ApertureRow {
    std::string dcode;  // "D10" or "D?"
    char shape = '?';   // shape letter
    WizardLineRecord record;
};

// The split fields of the sample lines: cells[row][column].
struct FieldGrid {
    std::vector<std::vector<std::string>> cells;
    int fieldCount = 0;
    // The trimmed cell; empty outside the grid.
    std::string Field(int row, int column) const;
};

// The program's sixteen shapes as step 4 names them.
extern const char* const kProgramShapeNames[16];
// The shape letter of a program shape name ('?' for none).
char LetterOfShapeName(const std::string& name);
// The shape code a letter is written with (0 for an unknown letter).
int ShapeCodeForLetter(char letter);
// The row of the letter in the shape popup (C 0 .. B 15), -1 when none.
int ShapeMenuIndex(char letter);
// The letter of the popup's row.
char LetterOfMenuIndex(int index);
// The program shape proposed for a shape word of a report.
std::string DefaultShapeMapping(const std::string& foundName);

// The rows of every line of the grid.
std::vector<ApertureRow> BuildApertureRows(const FieldGrid& grid, const FieldNumbers& fields,
                                           const std::map<std::string, std::string>& shapeMap);

// Checks every row that is not undefined: its D code, then its dimensions.
// Each problem goes to addError with its row; recognised counts the rows
// that passed and will be written. True when no row has an error.
bool CheckApertureRows(const std::vector<ApertureRow>& rows, const std::string& listFolder,
                       const std::function<void(const std::string&, int)>& addError,
                       int& recognised);
// The check of one row's dimensions (the message names the problem).
bool CheckRowDimensions(const ApertureRow& row, const std::string& listFolder,
                        std::string& message);

// The aperture lines of the environment section, in output units.
std::string FormatApertureLines(const std::vector<ApertureRow>& rows);

}  // namespace wizard
