// The numbered errors of a conversion: each goes to a message box or to the
// run's ".ERR" file, and the fatal ones end the run through its error exit.
// Values fill the entry's "%u" and "%s" in order; a file or line text is only
// ever such a value.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace convert {

enum ParserErrorNumber : unsigned {
    kErrorInputIsOutput = 1,
    kErrorOpeningFile = 2,
    kErrorReadingLine = 3,
    kErrorUnrecognizedShape = 4,
    kErrorSyntax = 5,
    kErrorNoApertureInfo = 6,
    kErrorMemoryAtLine = 7,
    kErrorMissingHeader = 8,
    kErrorDiskFull = 9,
    kErrorTooManyFiles = 10,
    kErrorTooManyDCodes = 12,
    kErrorMultipleWheels = 13,
    kErrorMemory = 14,
    kErrorSyntaxFatal = 15,
    kErrorInvalidDCode = 16,
    kErrorDCodeRedefined = 17,
    kErrorUnassignedDCode = 18,
    kErrorPathTooLong = 19,
    kErrorApertureBeforeInit = 20,
};

using ParserErrorValue = std::variant<std::uint32_t, std::string>;

// The exits of a run. A fatal error (after setting the aborted bit) throws
// RunErrorExit; declining to go on after many errors throws RunCancelExit.
struct RunErrorExit {};
struct RunCancelExit {};

// Reports the error; a fatal one throws RunErrorExit, also in a dry run.
void ReportParserError(unsigned number, const std::vector<ParserErrorValue>& values = {});
// Counts one error; after more than 200, asks once per load whether to go on
// (No throws RunCancelExit).
void CountParserError();
// Sets the aborted bit and leaves through the error exit.
[[noreturn]] void AbortParserRun();

// The counter and the asked flag live as long as the library is loaded; this
// puts them back for tests.
void ResetParserErrorState();

}  // namespace convert
