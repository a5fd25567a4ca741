// What the parsers that read a report themselves share: the next line of
// the input, plain tests on the current line and the conversion of report
// numbers to counts.
#pragma once

#include <cstdint>
#include <string_view>

namespace convert {

// The next line of the input into gLineBuffer; false at the end.
bool NextReportLine();
// Reads the input to its end, so that the run's line loop ends.
void SkipRestOfInput();
bool LineHolds(std::string_view word);
// Reads from the current line on to the first line for which test holds;
// false when the input ends first.
template <typename Test>
bool FindLine(Test test) {
    do {
        if (test()) return true;
    } while (NextReportLine());
    return false;
}
// A number of the report as a count or an angle: negative or NaN values give
// 0, values past the range the largest count.
unsigned ToUnsigned(double value);
// The plating letter of a drill-table tool from its plating word or symbol:
// '0' for a word beginning "Y", else '1'.
char DrillTablePlatingLetter(std::string_view word);

}  // namespace convert
