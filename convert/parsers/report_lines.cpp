/*
 * Reads the input line by line into the shared line buffer and turns report words and numbers into
 * counts and plating letters.
 */
#include "convert/parsers/report_lines.h"

#include <limits>

#include "convert/text_input.h"

namespace convert {

bool NextReportLine() { return ReadLine(gInputFile, gInputPath, TapeCode::Ascii) == 0; }

void SkipRestOfInput() {
    while (NextReportLine()) {
    }
}

bool LineHolds(std::string_view word) { return gLineBuffer.find(word) != std::string::npos; }

unsigned ToUnsigned(double value) {
    // Negated because NaN fails every comparison; "value < 0.0" would let it through.
    if (!(value >= 0.0)) return 0;
    // Casting a larger value would be undefined.
    if (value >= static_cast<double>(std::numeric_limits<unsigned>::max()))
        return std::numeric_limits<unsigned>::max();
    return static_cast<unsigned>(value);
}

char DrillTablePlatingLetter(std::string_view word) {
    return !word.empty() && (word[0] == 'Y' || word[0] == 'y') ? '0' : '1';
}

}  // namespace convert
