/*
 * Runs aperture-report cases through the real conversion and compares what comes out with what
 * each case expects. The text builders return pieces with plain line feeds and the marks "{list}"
 * and "{err}", because the paths are not known until a case has its folder. Check sets the
 * library's globals, queues the answers, runs the conversion, then fills the marks and converts
 * the line ends before comparing. Its expectations do not stop the case, so one run can report
 * several differences.
 */
#include "tests/convert/parser_golden.h"

#include <filesystem>

#include "convert/conversion_run.h"
#include "convert/conversion_state.h"
#include "convert/library_state.h"
#include "convert/parser_machinery.h"
#include "convert/source_types.h"
#include "convert/text_input.h"
#include "tests/platform/temp_folder.h"

namespace convertgolden {

using namespace convert;

const char* const kErrorFileBox =
    "Error messages were output to {err}.\nFor invalid errors contact Quorvin Technical Support.";
const char* const kMapQuestion = "? Unrecognized shape(s) found.  Map to Custom Aperture?";

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the mark is not
    // replaced again. The mark must not be empty, or the loop would never end.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string Fill(std::string text, const std::string& list, const std::string& err) {
    ReplaceAll(text, "{list}", list);
    ReplaceAll(text, "{err}", err);
    return text;
}

}  // namespace

// An unknown name fails the test but does not stop it; the caller goes on with -1.
int SourceTypeNamed(const std::string& name) {
    for (int i = 0; i < kApertureSourceCount; ++i)
        if (name == ApertureSourceNames[i]) return i;
    ADD_FAILURE() << "no source type " << name;
    return -1;
}

// Expects bare line feeds: a CR LF already in the text would become CR CR LF.
std::string Crlf(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// Aperture and layer lines must bring their own line feeds, since a "0" line follows each group
// directly.
std::string Section(const std::string& apertureLines, const std::string& format,
                    const std::string& layerLines) {
    return "[<4\nin.pho\n" + format + "\n" + apertureLines + "0\n" + layerLines +
           "0\n18688 20736 20224\n1.0 1.0 0.0005\n0 0\n]\n";
}

std::string ErrorEntry(unsigned number, const std::string& message) {
    return "\nError number " + std::to_string(number) + ":" + message + "in {list}.\n";
}

std::string UnrecognizedShapeError(int line, const std::string& text) {
    return ErrorEntry(4, "\nUnrecognized shape line " + std::to_string(line) + "\n" + text + "\n");
}

std::string InvalidDCodeError(unsigned dcode, int line, const std::string& text) {
    return ErrorEntry(16, "\nInvalid dcode number : " + std::to_string(dcode) + ". Line " +
                              std::to_string(line) + ":\n" + text + "\n");
}

std::string ShapesBox(int recognized, int unrecognized) {
    return "Shapes: " + std::to_string(recognized) + " recognized, " +
           std::to_string(unrecognized) +
           " unrecognized.\n\nPlease review the D Code table to verify\nall apertures were "
           "converted accurately.";
}

void ParserGoldenTest::Check(const GoldenCase& golden) {
    SCOPED_TRACE(golden.label);
    // The test framework sets the fixture up once per test, so a case that wants a fresh library
    // repeats the teardown and setup by hand.
    if (golden.freshLibrary) {
        TearDown();
        SetUp();
    } else {
        headless::Install();
    }
    testsupport::TempFolder folder;
    const std::string listPath = folder.Write("board.rep", golden.report);
    gApertureListType = golden.type;
    gInputPath = listPath;
    gOutputPath = MakeTemporaryEnvironmentFile(folder.Path());
    gErrorPath = folder / "board.ERR";
    gKestreliteApp.optionsIn = golden.options;
    gKestreliteApp.optionsOut = golden.options;
    for (int answer : golden.answers) AnswerNextBox(answer);
    // Comes last, so that it can override anything prepared above.
    if (golden.before) golden.before();

    const bool produced = RunConversion(listPath, false);
    const std::string errorPath = gErrorPath;
    EXPECT_EQ(produced, golden.section.has_value());
    if (golden.section) {
        EXPECT_EQ(testsupport::TempFolder::Read(gOutputPath), Crlf(*golden.section));
    } else {
        EXPECT_FALSE(std::filesystem::exists(gOutputPath));
    }
    if (golden.errors.empty()) {
        EXPECT_FALSE(std::filesystem::exists(errorPath));
    } else {
        EXPECT_EQ(testsupport::TempFolder::Read(errorPath),
                  Crlf(Fill(golden.errors, listPath, errorPath)));
    }
    EXPECT_EQ(gRecognizedCount, golden.recognized);
    EXPECT_EQ(gUnrecognizedCount, golden.unrecognized);
    // Custom apertures are numbered from 1: the count is the next number less one.
    EXPECT_EQ(gCustomCount - 1, golden.customs);
    std::vector<std::string> shown;
    for (const std::string& text : golden.shown) shown.push_back(Fill(text, listPath, errorPath));
    EXPECT_EQ(Shown(), shown);
    if (golden.optionsOut) {
        EXPECT_EQ(gKestreliteApp.optionsOut, *golden.optionsOut);
    }
    // Only the listed files are compared; an extra file beside the report goes unnoticed.
    for (const auto& [name, text] : golden.files) {
        EXPECT_EQ(testsupport::TempFolder::Read(folder / name), text) << name;
    }
    EXPECT_EQ(gInputFile, nullptr);
    EXPECT_EQ(gOutputFile, nullptr);
}

}  // namespace convertgolden
