#include "wizard/aperture_rows.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "convert/conversion_state.h"
#include "convert/parser_machinery.h"
#include "convert/text_input.h"
#include "convert/units_keywords.h"
#include "platform/core/numbers.h"
#include "platform/core/text_scanner.h"
#include "wizard/shape_checks.h"

namespace wizard {

namespace {

struct ShapeLetter {
    char letter;
    const char* name;  // the program shape of step 4
    int code;          // written in the environment line; -1: not written
};

// In the order of the shape popup.
constexpr ShapeLetter kShapeLetters[16] = {
    {'C', "Round", 0},         {'S', "Square", 1},
    {'R', "Rectangle", 2},     {'Q', "Rounded Rectangle", 17},
    {'O', "Obround", 3},       {'X', "Drawn Obround", 4},
    {'H', "Thermal", 5},       {'T', "Target", 6},
    {'Y', "Drawn Target", 13}, {'D', "Diamond", 8},
    {'E', "Octagon", 16},      {'N', "NC Tool", 15},
    {'M', "Custom", 14},       {'F', "Polygon Outline", 11},
    {'?', "Undefined", -1},    {'B', "Blank\\Unblank", 9},
};

std::string General(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

double Number(const std::string& text) { return convert::TextToDouble(text); }

// The number after the first one of the text ("50 x 20" gives 20), 0 when none.
double SecondNumber(const std::string& text) {
    std::size_t at = convert::SkipToNumber(text);
    while (at < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.'))
        ++at;
    const std::string_view rest = std::string_view(text).substr(at);
    const std::size_t next = convert::SkipToNumber(rest);
    if (next >= rest.size()) return 0.0;
    return convert::TextToDouble(rest.substr(next));
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Quarter turns of a rotation given in degrees or as a count 0..3; a
// rotation that is no multiple of 90 degrees turns nothing.
int QuarterTurns(int angle) {
    const int a = ((angle % 360) + 360) % 360;
    if (a <= 3) return a;
    return a % 90 == 0 ? a / 90 : 0;
}

}  // namespace

const char* const kProgramShapeNames[16] = {
    "Round",   "Square",  "Rectangle",         "Obround",         "Drawn Obround", "Thermal",
    "Target",  "Diamond", "Blank\\Unblank",    "Polygon Outline", "Drawn Target",  "Custom",
    "NC Tool", "Octagon", "Rounded Rectangle", "Undefined"};

std::string FieldGrid::Field(int row, int column) const {
    if (row < 0 || column < 0 || column >= fieldCount ||
        static_cast<std::size_t>(row) >= cells.size())
        return "";
    const std::vector<std::string>& line = cells[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(column) >= line.size()) return "";
    return std::string(platform::TrimBlanks(line[static_cast<std::size_t>(column)]));
}

char LetterOfShapeName(const std::string& name) {
    for (const ShapeLetter& s : kShapeLetters)
        if (name == s.name) return s.letter;
    return '?';
}

int ShapeCodeForLetter(char letter) {
    for (const ShapeLetter& s : kShapeLetters)
        if (s.letter == letter) return s.code < 0 ? 0 : s.code;
    return 0;
}

int ShapeMenuIndex(char letter) {
    for (int i = 0; i < 16; ++i)
        if (kShapeLetters[i].letter == letter) return i;
    return -1;
}

char LetterOfMenuIndex(int index) {
    return index >= 0 && index < 16 ? kShapeLetters[index].letter : '?';
}

std::string DefaultShapeMapping(const std::string& foundName) {
    std::string n = foundName;
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (n == "c" || StartsWith(n, "cir") || n == "round" || n == "donut") return "Round";
    if (n == "s" || StartsWith(n, "sq")) return "Square";
    if (n == "r" || n == "rc" || StartsWith(n, "rect")) return "Rectangle";
    if (n == "o" || n == "oval" || n == "obround") return "Obround";
    if (n == "th" || StartsWith(n, "therm")) return "Thermal";
    if (StartsWith(n, "dia")) return "Diamond";
    if (n == "blank") return "Blank\\Unblank";
    if (StartsWith(n, "poly")) return "Polygon Outline";
    if (n == "figure") return "Custom";
    if (StartsWith(n, "oct")) return "Octagon";
    if (n == "rr" || StartsWith(n, "rounded")) return "Rounded Rectangle";
    if (n == "target") return "Target";
    return "Undefined";
}

std::vector<ApertureRow> BuildApertureRows(const FieldGrid& grid, const FieldNumbers& f,
                                           const std::map<std::string, std::string>& shapeMap) {
    const double scale = convert::gUnitsScale;
    std::vector<ApertureRow> rows(grid.cells.size());
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        ApertureRow& row = rows[static_cast<std::size_t>(i)];
        auto field = [&](int number) { return grid.Field(i, number - 1); };
        auto fieldX = [&] { return Number(field(f.xField)); };
        auto fieldY = [&] {
            return f.yField == f.xField ? SecondNumber(field(f.xField)) : Number(field(f.yField));
        };
        // The D code, or the wheel position it stands for.
        long long n = 0;
        const std::string t = field(f.dcodeField);
        if (!t.empty() &&
            (std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == 'D' || t[0] == 'd')) {
            n = std::llabs(WholeNumber(t.substr(convert::SkipToNumber(t))));
            if (n != 0 && f.apertureMode == 1)
                n = convert::WheelPositionToDCode(static_cast<std::uint32_t>(n));
        }
        row.dcode = n != 0 ? "D" + std::to_string(n) : "D?";

        const auto mapping = shapeMap.find(field(f.shapeField));
        const std::string mapped = mapping == shapeMap.end() ? std::string() : mapping->second;
        row.shape = LetterOfShapeName(mapped);
        std::string sizeX = " ", sizeY = " ";
        WizardLineRecord& rec = row.record;
        switch (row.shape) {
            case 'C':
            case 'S':
            case 'D':
            case 'E':
                sizeX = General(fieldX());
                sizeY = General(f.holeField == f.xField ? SecondNumber(field(f.xField))
                                                        : Number(field(f.holeField)));
                break;
            case 'R':
            case 'O':
            case 'Q':
            case 'X': {
                if (row.shape == 'Q') rec.third = field(f.holeField);
                sizeX = General(fieldX());
                sizeY = General(fieldY());
                if (f.rotationField != 0 && QuarterTurns(WholeNumber(field(f.rotationField))) % 2)
                    std::swap(sizeX, sizeY);
                break;
            }
            case 'M':
                sizeX = field(f.customField);
                break;
            case 'T':
                sizeX = General(fieldX());
                sizeY = "6";
                break;
            case 'H': {
                double outer = Number(field(f.outerField));
                if (outer == 0) outer = fieldX();
                double cutWidth = Number(field(f.cutWidthField));
                if (cutWidth == 0) cutWidth = f.cutWidthDefault / scale;
                double inner = Number(field(f.innerField));
                if (inner == 0 || inner == outer) inner = fieldY();
                if (inner == 0 || inner == outer) {
                    inner = f.innerDefault == 1 ? outer - 0.01 / scale : outer - 2 * cutWidth;
                    if (inner < 0) inner = outer * 0.8;
                }
                int cuts = WholeNumber(field(f.cutsField));
                if (cuts == 0) cuts = f.cutsDefault;
                // An angle choice other than 90 degrees (an edited file) is 45.
                const int angle = f.angleField != 0 ? WholeNumber(field(f.angleField))
                                                    : (f.angleDefault == 1 ? 90 : 45);
                sizeX = General(outer);
                sizeY = General(cutWidth);
                rec.third = General(inner);
                rec.cuts = std::to_string(cuts);
                rec.angle = std::to_string(angle);
                break;
            }
            case 'Y':
                sizeX = General(fieldX());
                sizeY = n == 10 ? "D50" : "D10";
                break;
            case 'N':
                sizeX = General(fieldX());
                sizeY = "T1";
                rec.third = "0";
                break;
            case 'F':
                sizeX = "100";
                break;
            default:
                break;
        }
        rec.x = sizeX;
        rec.y = sizeY;
    }
    return rows;
}

namespace {

// The number after a letter ("T3", "D50"); fallback when it does not read.
int NumberAfterLetter(const std::string& text, char letter, int fallback) {
    if (text.empty() || text.front() != letter) return fallback;
    std::int64_t value = 0;
    if (platform::ParseIntPrefix(std::string_view(text).substr(1), value) == 0) return fallback;
    return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

bool CheckRowDimensions(const ApertureRow& row, const std::string& listFolder,
                        std::string& message) {
    const WizardLineRecord& r = row.record;
    switch (row.shape) {
        case '?':
        case 'B':
        case 'F':
            return true;
        case 'C':
        case 'D':
        case 'E':
        case 'S':
            return CheckCircleValues(Number(r.x), r.y, "Size:", "Hole:", message);
        case 'O':
        case 'X':
        case 'R':
            return CheckCircleValues(Number(r.x), r.y, "X:", "Y:", message);
        case 'Y':
            return CheckCircleValues(Number(r.x), r.y.empty() ? r.y : r.y.substr(1),
                                     "Size:", "DCode:", message);
        case 'H':
            return CheckThermalValues(Number(r.x), Number(r.third), Number(r.y), r.cuts, r.angle,
                                      message);
        case 'M':
            return CheckCustomValue(r.x, listFolder, message);
        case 'N':
            return CheckDrillValues(Number(r.x), NumberAfterLetter(r.y, 'T', 1), r.third, message);
        case 'Q':
            return CheckRoundedRectangleValues(Number(r.x), Number(r.y), Number(r.third), message);
        case 'T':
            return CheckTargetValues(Number(r.x), r.y, message);
        default:
            message = "Unknown shape";
            return false;
    }
}

bool CheckApertureRows(const std::vector<ApertureRow>& rows, const std::string& listFolder,
                       const std::function<void(const std::string&, int)>& addError,
                       int& recognised) {
    recognised = 0;
    bool clean = true;
    // The check asks no D04-D09 question: D codes 4 to 9 pass only when allowed.
    convert::gDCodes4Thru9Decided = true;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const ApertureRow& row = rows[static_cast<std::size_t>(i)];
        if (row.shape == '?') continue;
        bool valid = true;
        if (!CheckDCodeValue(row.dcode.empty() ? row.dcode : row.dcode.substr(1))) {
            addError("Invalid D Code - " + row.dcode, i);
            valid = false;
        }
        std::string message;
        if (!CheckRowDimensions(row, listFolder, message)) {
            addError(message, i);
            valid = false;
        }
        // Only a row that will be written counts as recognised.
        if (valid && row.dcode != "D?") ++recognised;
        clean = clean && valid;
    }
    return clean;
}

std::string FormatApertureLines(const std::vector<ApertureRow>& rows) {
    const double scale = convert::gUnitsScale;
    // A custom aperture's placeholder size: a hundredth of the output unit.
    const double s = 0.01;
    int customCount = 0;
    std::string out;
    for (const ApertureRow& row : rows) {
        const WizardLineRecord& r = row.record;
        const std::size_t digits = convert::SkipToNumber(row.dcode);
        const int n = digits < row.dcode.size() ? WholeNumber(row.dcode.substr(digits)) : 0;
        if (n == 0 || row.shape == '?') continue;
        const int c = ShapeCodeForLetter(row.shape);
        std::string line = std::to_string(n);
        if (c == 14) {
            line += " 14 " + General(s) + ' ' + std::to_string(customCount++) + ' ' + r.x + ' ' +
                    General(s) + ' ' + General(s);
        } else if (c == 11) {
            line += " 11 " + std::to_string(WholeNumber(r.x)) + " 0";
        } else {
            line += ' ' + std::to_string(c) + ' ' + General(Number(r.x) * scale);
            if (c == 6) {
                line += ' ' + std::to_string(WholeNumber(r.y));
            } else if (c == 13) {
                line += ' ' + std::to_string(NumberAfterLetter(r.y, 'D', 1));
            } else if (c == 15) {
                // The tool number and its type (plated, non-plated, tooling, via).
                line += ' ' + std::to_string(NumberAfterLetter(r.y, 'T', 1)) + ' ' +
                        std::to_string(WholeNumber(r.third));
            } else {
                line += ' ' + General(Number(r.y) * scale);
                if (c == 17) line += ' ' + General(Number(r.third) * scale);
                if (c == 5)
                    line += ' ' + General(Number(r.third) * scale) + ' ' +
                            std::to_string(WholeNumber(r.cuts)) + ' ' +
                            std::to_string(WholeNumber(r.angle));
            }
        }
        out += line + '\n';
    }
    return out;
}

}  // namespace wizard
