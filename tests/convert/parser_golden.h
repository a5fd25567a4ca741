// Golden cases of the aperture-report parsers: a report of one source type
// and the options go in through the real conversion run on the headless
// backend; the environment section, the ".ERR" file, the counters, the
// boxes shown and any macro files come out and are compared byte for byte.
//
// Texts are written with "\n" line ends; the library's files have CR LF. In
// expected texts "{list}" stands for the report's path and "{err}" for the
// error file's path.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/convert/convert_fixture.h"

namespace convertgolden {

struct GoldenCase {
    std::string label;    // names the case in a failure
    int type = 0;         // the source type the report is converted as
    std::string report;   // the report's text
    std::string options;  // the incoming options

    // The environment file's text; none: the run produced no environment
    // (it returned false and left no output behind).
    std::optional<std::string> section;
    // The ".ERR" file's text; empty: no error file is left.
    std::string errors;
    int recognized = 0;
    int unrecognized = 0;
    unsigned customs = 0;  // custom apertures and macro files numbered
    // Every box shown, in order ("? " before a question).
    std::vector<std::string> shown;

    // Button ids that close the next boxes, in order (Yes when none is left).
    std::vector<int> answers;
    // The outgoing options, when the case cares.
    std::optional<std::string> optionsOut;
    // Files the run must have written beside the report (macro files), by
    // their path relative to the report's folder, with their exact bytes.
    std::vector<std::pair<std::string, std::string>> files;
    // Runs before the conversion, after the case is prepared (hooks, state).
    std::function<void()> before;
    // False: the library keeps what the case before left (numbers that run on
    // from list to list); only the boxes shown start afresh.
    bool freshLibrary = true;
};

// The source type of that exact name.
int SourceTypeNamed(const std::string& name);

// Every line feed of text as CR LF, as the library writes its files.
std::string Crlf(const std::string& text);

// A whole environment section: the header with the list's number format
// (the defaults unless given), the aperture lines, and the trailer with the
// layer lines the report named.
std::string Section(const std::string& apertureLines, const std::string& format = "2 3 11",
                    const std::string& layerLines = "");

// The error file's entry of an unrecognised shape and of a refused D code.
std::string UnrecognizedShapeError(int line, const std::string& text);
std::string InvalidDCodeError(unsigned dcode, int line, const std::string& text);
// Any numbered entry: "\nError number N:\n<message>\n".
std::string ErrorEntry(unsigned number, const std::string& message);

// The boxes closing a run: the shape count, and the note of an error file.
std::string ShapesBox(int recognized, int unrecognized);
extern const char* const kErrorFileBox;
extern const char* const kMapQuestion;

class ParserGoldenTest : public converttest::ConvertFixture {
  protected:
    // Converts the case's report in a fresh folder and compares every output.
    void Check(const GoldenCase& golden);
    void CheckAll(const std::vector<GoldenCase>& cases) {
        for (const GoldenCase& golden : cases) Check(golden);
    }
};

}  // namespace convertgolden
