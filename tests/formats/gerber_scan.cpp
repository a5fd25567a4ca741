/*
 * Scans Gerber text in one pass and fills a GerberScan with counts and a box. Run cuts the text at
 * percent signs and stars and hands each block to Parameter or Word, which update the modal state;
 * Word calls Execute for blocks that carry an operation or coordinates. Positions stay in file
 * units until Internal rounds them, so moves can also be compared unrounded. Count and Add apply
 * the step and repeat in force, whose box is kept apart until CloseRepeat merges it. CloseRepeat
 * therefore has to run before the repeat values change and at the end of the scan.
 */
#include "tests/formats/gerber_scan.h"

#include <cctype>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace scantest {

namespace {

// A coordinate as read from a block; present tells a missing letter, which keeps the last raw
// value, from a written 0.
struct Number {
    bool present = false;
    double value = 0;  // in file units (the last decimal digit of the format is 1)
};

// Holds the modal state for one text and writes through a reference, so the GerberScan must
// outlive it.
class Scanner {
  public:
    explicit Scanner(GerberScan& out) : out_(out) {}

    void Run(const std::string& text) {
        std::string block;
        bool inParameter = false;
        for (char c : text) {
            // Line breaks carry no meaning here, so a block may run over several lines.
            if (c == '\r' || c == '\n') continue;
            if (c == '%') {
                // A parameter that lacks its star is still read at the closing percent sign; an
                // unfinished word block before an opening one is dropped.
                if (!block.empty() && inParameter) Parameter(block);
                block.clear();
                inParameter = !inParameter;
                continue;
            }
            if (c == '*') {
                if (inParameter) {
                    Parameter(block);
                } else if (!Word(block)) {
                    // Word returns false at M03 or M30, and the rest of the text is not read.
                    break;
                }
                block.clear();
                continue;
            }
            block += c;
        }
        // Merges a repeat that is still open when the text stops without M02.
        CloseRepeat();
    }

  private:
    // ---- Parameters -----------------------------------------------------------------

    void Parameter(const std::string& p) {
        if (p.rfind("FS", 0) == 0) {
            const std::size_t x = p.find('X');
            const std::string modes =
                p.substr(2, x == std::string::npos ? std::string::npos : x - 2);
            leadingOmitted_ = modes.find('T') == std::string::npos;
            absolute_ = modes.find('I') == std::string::npos;
            if (x != std::string::npos && x + 2 < p.size()) {
                integerDigits_ = p[x + 1] - '0';
                decimalDigits_ = p[x + 2] - '0';
            }
        } else if (p.rfind("MOMM", 0) == 0) {
            metric_ = true;
        } else if (p.rfind("MOIN", 0) == 0) {
            metric_ = false;
        } else if (p.rfind("SR", 0) == 0) {
            // The old repeat must be closed first, since its box is extended with the old counts
            // and steps.
            CloseRepeat();
            // SRX3Y2I5.0J4.0 gives 3 by 2 copies at steps 5 and 4; a bare SR falls back to one
            // copy and so ends the repeat.
            repeatX_ = static_cast<uint64_t>(Field(p, 'X', 1));
            repeatY_ = static_cast<uint64_t>(Field(p, 'Y', 1));
            stepX_ = Field(p, 'I', 0);
            stepY_ = Field(p, 'J', 0);
            repeatBox_ = engine::EmptyBox();
        } else if (p.rfind("OF", 0) == 0) {
            if (Field(p, 'A', 0) != 0 || Field(p, 'B', 0) != 0) NotUnderstood("image offset");
        } else if (p.rfind("SF", 0) == 0) {
            if (Field(p, 'A', 1) != 1 || Field(p, 'B', 1) != 1) NotUnderstood("scale factor");
        } else if (p.rfind("IF", 0) == 0) {
            NotUnderstood("include file");
        } else if (p.rfind("IR", 0) == 0 && Field(p, 'R', 0) != 0) {
            NotUnderstood("image rotation");
        }
    }

    static double Field(const std::string& p, char letter, double missing) {
        const std::size_t at = p.find(letter, 2);
        if (at == std::string::npos) return missing;
        return std::strtod(p.c_str() + at + 1, nullptr);
    }

    void NotUnderstood(const char* what) {
        out_.understood = false;
        // Keeps the first reason only; the scan itself goes on.
        if (out_.notUnderstood.empty()) out_.notUnderstood = what;
    }

    // ---- Word blocks ---------------------------------------------------------------

    // Parses X, Y, I, J with the format; false when the block ends the file.
    bool Word(const std::string& b) {
        // Comment text may hold any letters, so it has to be skipped before it is taken for
        // coordinates and codes.
        if (b.rfind("G04", 0) == 0 || b.rfind("G4", 0) == 0) return true;
        Number x, y, i, j;
        int g = -1, d = -1, m = -1;
        std::size_t pos = 0;
        while (pos < b.size()) {
            const char letter = b[pos++];
            switch (letter) {
                case 'X':
                    x = Coordinate(b, pos);
                    break;
                case 'Y':
                    y = Coordinate(b, pos);
                    break;
                case 'I':
                    i = Coordinate(b, pos);
                    break;
                case 'J':
                    j = Coordinate(b, pos);
                    break;
                case 'G':
                    g = Integer(b, pos);
                    break;
                case 'D':
                    d = Integer(b, pos);
                    break;
                case 'M':
                    m = Integer(b, pos);
                    break;
                case 'N':
                    Integer(b, pos);
                    break;
                default:
                    break;
            }
        }
        // Raw coordinates are modal: a block with only X keeps the last Y.
        if (g != 90 && g != 91) {
            if (x.present) rawX_ = x.value;
            if (y.present) rawY_ = y.value;
        }
        if (g == 36) {
            if (region_ == 0) region_ = 1;
            return true;
        }
        if (g == 37) {
            // The contour must be closed while region_ is still 2, or it would not be counted.
            CloseContour();
            region_ = 0;
            return true;
        }
        if (g == 70 || g == 71) {
            metric_ = g == 71;
            return true;
        }
        if (g == 74 || g == 75) {
            multiQuadrant_ = g == 75;
            if (g == 74) interpolation_ = 1;
            return true;
        }
        if (g == 90 || g == 91) {
            absolute_ = g == 90;
            return true;
        }
        if (g == 0 || g == 1) interpolation_ = 1;
        if (g == 2 || g == 20 || g == 21) interpolation_ = 2;
        if (g == 3 || g == 30 || g == 31) interpolation_ = 3;
        const bool coordinates = x.present || y.present || i.present || j.present;
        int operation = -1;
        // D00 is handled as a move, like D02.
        if (d == 0) d = 2;
        if (d >= 1 && d <= 3) {
            operation = d;
            operation_ = d;
        } else if (d >= 10) {
            dcode_ = d;
            // Selecting an aperture, even the same one again, clears the mark, so the next flash
            // counts although it falls on the last position.
            markDCode_ = -1;
        }
        // A block with coordinates but no D01 to D03 repeats the modal operation, which Execute
        // looks up when it gets -1.
        if (operation >= 0 || coordinates) Execute(operation);
        // M02 puts position, aperture, operation and interpolation back to their starting values
        // and the scan goes on with any text after it; format, units and quadrant mode stay.
        if (m == 2) {
            CloseContour();
            region_ = 0;
            CloseRepeat();
            dcode_ = 10;
            markDCode_ = -1;
            rawX_ = rawY_ = 0;
            lastRawX_ = lastRawY_ = 0;
            markX_ = markY_ = 0;
            operation_ = 2;
            interpolation_ = 1;
        }
        return m != 3 && m != 30;
    }

    void Execute(int blockOperation) {
        double newX = rawX_;
        double newY = rawY_;
        if (!absolute_) {
            newX = lastRawX_ + rawX_;
            newY = lastRawY_ + rawY_;
            // Increments are used once. From X 100, a block X50 leads to 150, and a following
            // block with only Y leaves X at 150.
            rawX_ = rawY_ = 0;
        }
        const engine::Point previous = current_;
        current_ = engine::Point{Internal(newX), Internal(newY)};
        // Compared in file units, because a tiny move can vanish in rounding: with six metric
        // decimals one unit is about 0.04 internal units. Such an arc must not pass for a full
        // circle.
        const bool rawMoved = newX != lastRawX_ || newY != lastRawY_;
        const int operation = blockOperation >= 0 ? blockOperation : operation_;
        if (operation == 1) {
            // The first draw opens the contour. Its start is added to the box here because moves
            // add nothing.
            if (region_ == 1) {
                region_ = 2;
                contourDraws_ = 0;
                Add(previous);
            }
            const bool circular = interpolation_ != 1;
            if (interpolation_ != 1 && !(previous != current_) && !rawMoved) {
                // No length and no movement: a full circle in multi-quadrant
                // mode (in a region one more piece of the contour); nothing in
                // single-quadrant mode.
                if (multiQuadrant_) {
                    if (region_ == 2) {
                        ++contourDraws_;
                    } else {
                        Count(out_.strokes);
                    }
                    out_.hasArcs = true;
                    Add(current_);
                }
            } else if (previous != current_) {
                if (region_ == 2) {
                    ++contourDraws_;
                } else {
                    Count(out_.strokes);
                }
                if (circular) out_.hasArcs = true;
                Add(previous);
                Add(current_);
            } else if (region_ == 0) {
                // A draw whose ends round to the same point counts as a pad outside a region and
                // adds nothing inside one.
                Count(out_.pads);
                Add(current_);
            }
            // A draw leaves the mark at its end, so a flash there with the same aperture is not
            // counted.
            Mark(newX, newY);
        } else if (operation == 2) {
            // A move ends the open contour; the next draw in the region starts another polygon.
            if (region_ == 2) CloseContour();
        } else if (operation == 3 && blockOperation == 3) {
            // Only a D03 written in the block itself flashes; coordinates alone after a flash just
            // change the position.
            if (!(newX == markX_ && newY == markY_ && dcode_ == markDCode_)) {
                Count(out_.pads);
                Add(current_);
            }
            Mark(newX, newY);
        }
        lastRawX_ = newX;
        lastRawY_ = newY;
    }

    void Mark(double x, double y) {
        markX_ = x;
        markY_ = y;
        markDCode_ = dcode_;
    }

    void CloseContour() {
        // A contour that was opened but had no counted draw gives no polygon.
        if (region_ == 2 && contourDraws_ > 0) Count(out_.polygons);
        if (region_ == 2) region_ = 1;
        contourDraws_ = 0;
    }

    // ---- Numbers -------------------------------------------------------------------

    Number Coordinate(const std::string& b, std::size_t& pos) {
        Number n;
        bool negative = false;
        if (pos < b.size() && (b[pos] == '+' || b[pos] == '-')) negative = b[pos++] == '-';
        std::string digits;
        bool point = false;
        std::string fraction;
        while (pos < b.size() &&
               (std::isdigit(static_cast<unsigned char>(b[pos])) || b[pos] == '.')) {
            if (b[pos] == '.') {
                point = true;
            } else if (point) {
                fraction += b[pos];
            } else {
                digits += b[pos];
            }
            ++pos;
        }
        if (digits.empty() && fraction.empty() && !point) {
            n.present = true;  // a letter without digits reads as 0
            return n;
        }
        n.present = true;
        if (point) {
            // With a decimal point the number is in whole units and zero omission does not matter:
            // 1.5 with four decimals becomes 15000.
            n.value = std::strtod((digits + "." + fraction).c_str(), nullptr) *
                      std::pow(10.0, decimalDigits_);
        } else if (!leadingOmitted_) {
            const int width = integerDigits_ + decimalDigits_;
            // Omitted trailing zeros are put back by the count of digits written, leading zeros
            // included: 015 in format 2.4 lacks three of six digits, so 15 becomes 15000.
            const int padding = width - static_cast<int>(digits.size());
            n.value =
                std::strtod(digits.c_str(), nullptr) * std::pow(10.0, padding > 0 ? padding : 0);
        } else {
            n.value = std::strtod(digits.c_str(), nullptr);
        }
        if (negative) n.value = -n.value;
        return n;
    }

    static int Integer(const std::string& b, std::size_t& pos) {
        int value = 0;
        bool any = false;
        while (pos < b.size() && std::isdigit(static_cast<unsigned char>(b[pos]))) {
            value = value * 10 + (b[pos++] - '0');
            any = true;
            // The cap keeps a long run of digits from overflowing int while all of them are still
            // consumed.
            if (value > 100000) value = 100000;
        }
        // Without digits the result is -1, the same as a code that was not in the block.
        return any ? value : -1;
    }

    int32_t Internal(double raw) const {
        // Internal units are millionths of an inch. With four decimals an inch file scales by 100;
        // with three decimals a metric file scales by about 39.37, so 25400 (25.4 mm) becomes
        // 1000000.
        double scale = std::pow(10.0, 6 - decimalDigits_ - (metric_ ? 1 : 0));
        if (metric_) scale *= 0.39370078740157477;
        // nearbyint follows the current rounding mode, so it is set first; halves then go to the
        // even neighbour. The mode stays set afterwards.
        std::fesetround(FE_TONEAREST);
        return static_cast<int32_t>(std::nearbyint(raw * scale));
    }

    // ---- Counting --------------------------------------------------------------------

    void Count(uint64_t& counter) const { counter += repeatX_ * repeatY_; }

    void Add(const engine::Point& p) {
        // Points of a repeated block are collected apart, because the offset of the last copy is
        // added only when the repeat closes.
        if (repeatX_ * repeatY_ > 1) {
            repeatBox_.Include(p);
        } else {
            out_.box.Include(p);
        }
    }

    // The box of the repeated elements and of their last copy.
    void CloseRepeat() {
        if (!repeatBox_.IsEmpty()) {
            // Steps are written in inches or millimetres, so they are first brought to file units:
            // 0.5 inch with three copies and four decimals is 0.5 * 10000 * 2 = 10000, or 1000000
            // internal units.
            const int32_t dx = Internal(stepX_ * std::pow(10.0, decimalDigits_) *
                                        static_cast<double>(repeatX_ - 1));
            const int32_t dy = Internal(stepY_ * std::pow(10.0, decimalDigits_) *
                                        static_cast<double>(repeatY_ - 1));
            // With steps of zero or more, the first copy gives the low corner and the last copy
            // the high one.
            out_.box.Include(repeatBox_.x1, repeatBox_.y1);
            out_.box.Include(repeatBox_.x2 + dx, repeatBox_.y2 + dy);
        }
        repeatBox_ = engine::EmptyBox();
        repeatX_ = repeatY_ = 1;
        stepX_ = stepY_ = 0;
    }

    GerberScan& out_;
    bool leadingOmitted_ = true;
    bool absolute_ = true;
    int integerDigits_ = 2;
    int decimalDigits_ = 4;
    bool metric_ = false;
    bool multiQuadrant_ = false;
    int interpolation_ = 1;
    int operation_ = 2;
    int dcode_ = 10;
    // 0 is outside a region, 1 inside one with no contour open, 2 inside an open contour.
    int region_ = 0;
    int contourDraws_ = 0;
    double rawX_ = 0, rawY_ = 0;
    double lastRawX_ = 0, lastRawY_ = 0;
    // Position and aperture of the last draw or flash, in file units, against which a new flash is
    // checked for being a duplicate.
    double markX_ = 0, markY_ = 0;
    int markDCode_ = -1;
    engine::Point current_;
    uint64_t repeatX_ = 1, repeatY_ = 1;
    double stepX_ = 0, stepY_ = 0;
    engine::Segment repeatBox_ = engine::EmptyBox();
};

}  // namespace

GerberScan ScanGerber(const std::string& text) {
    GerberScan scan;
    Scanner(scan).Run(text);
    return scan;
}

}  // namespace scantest
