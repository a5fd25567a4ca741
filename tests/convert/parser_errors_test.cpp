// Parser errors: where each goes, their exact ".ERR" text, what a dry run
// keeps quiet, and the one question after many errors.
#include "convert/parser_errors.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/conversion_state.h"
#include "convert/text_input.h"
#include "platform/ui/standard_ids.h"
#include "tests/convert/convert_fixture.h"

namespace {

using namespace convert;

// Each test gets a real ".ERR" stream in a temporary folder, put straight into gErrorFile, so that
// ReportParserError can be called alone, without a conversion run around it.
class ParserErrorsTest : public converttest::ConvertFixture {
  protected:
    void SetUp() override {
        ConvertFixture::SetUp();
        errorPath = folder / "list.ERR";
        gErrorFile = OpenLibraryFile(errorPath, "wb");
    }
    // The stream is still open and buffered when a test looks at the file, so it is flushed first;
    // without that the newest entries could be missing on disk.
    std::string ErrorFileText() {
        std::fflush(gErrorFile);
        return testsupport::TempFolder::Read(errorPath);
    }
    testsupport::TempFolder folder;
    std::string errorPath;
};

TEST_F(ParserErrorsTest, FileEntriesWriteTheirExactText) {
    struct Case {
        unsigned number;
        std::vector<ParserErrorValue> values;
        const char* text;
    };
    const std::string line = "D10 100% %s %n\n";  // a line text is never a format
    // The line's own line feed puts "in" on a new row in entries 4, 5 and 16, while 8, 17 and 18
    // run it on right after the period. 17 and 18 are given the line text but do not print it. 20
    // has no path, so the line text stands after "in".
    const Case cases[] = {
        {4,
         {7u, line, "/b/l.rep"},
         "\nError number 4:\nUnrecognized shape line 7\nD10 100% %s %n\nin /b/l.rep.\n"},
        {5,
         {8u, line, "/b/l.rep"},
         "\nError number 5:\nSyntax error line 8.\nD10 100% %s %n\nin /b/l.rep.\n"},
        {8, {"/b/l.rep"}, "\nError number 8:\nMissing header information.in /b/l.rep.\n"},
        {16,
         {3u, 9u, line, "/b/l.rep"},
         "\nError number 16:\nInvalid dcode number : 3. Line 9:\nD10 100% %s %n\nin /b/l.rep.\n"},
        {17,
         {12u, 9u, line, "/b/l.rep"},
         "\nError number 17:\nDcode 12 assigned different values, line 9.in /b/l.rep.\n"},
        {18,
         {9u, line, "/b/l.rep"},
         "\nError number 18:\nReference to unassigned dcode, line 9.in /b/l.rep.\n"},
        {20,
         {5u, 9u, line},
         "\nError number 20:\nAperture number 5 referenced before initialized, line 9in D10 100% "
         "%s %n\n.\n"},
    };
    // The entries pile up in one file, so the expected text grows with them and is compared once,
    // after the loop.
    std::string expected;
    for (const Case& c : cases) {
        ReportParserError(c.number, c.values);
        // The file must hold CR LF everywhere, also for the line feed that came in with the
        // reported line.
        for (const char* p = c.text; *p != '\0'; ++p)
            expected += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
    }
    EXPECT_EQ(ErrorFileText(), expected);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ParserErrorsTest, BoxEntriesAndFatalOnes) {
    ReportParserError(kErrorOpeningFile, {"/b/a b.rep"});
    // The failed open above returns to its caller; a failed read also shows its box but then ends
    // the run by throwing.
    EXPECT_THROW(ReportParserError(kErrorReadingLine, {4u, "/b/l.rep"}), RunErrorExit);
    EXPECT_EQ(gRunFlags & kRunAborted, kRunAborted);
    EXPECT_THROW(ReportParserError(kErrorTooManyDCodes, {"/b/l.rep"}), RunErrorExit);
    // Numbers without a message get a box saying so and do not throw.
    ReportParserError(11);
    ReportParserError(21);
    EXPECT_EQ(Shown(), (std::vector<std::string>{
                           "Error number 2:\nError opening /b/a b.rep",
                           "Error number 3:\nError reading line 4 in /b/l.rep.",
                           "Error number 12:\n/b/l.rep uses more than 1000 D codes.",
                           "Error message 11 undefined.", "Error message 21 undefined."}));
    EXPECT_EQ(ErrorFileText(), "");
}

TEST_F(ParserErrorsTest, ADryRunShowsOnlyTheBoxesThatAlwaysShow) {
    SetDryRun(true);
    ReportParserError(kErrorUnrecognizedShape, {1u, "X\n", "/b/l.rep"});
    ReportParserError(kErrorOpeningFile, {"/b/l.rep"});
    // Out of disk space shows its box and returns, while the memory error below shows its box and
    // throws as well.
    ReportParserError(kErrorDiskFull);
    EXPECT_THROW(ReportParserError(kErrorMemoryAtLine, {4u, "/b/l.rep"}), RunErrorExit);
    // A fatal error still ends the dry test, though its box is silent.
    EXPECT_THROW(ReportParserError(kErrorNoApertureInfo, {"/b/l.rep"}), RunErrorExit);
    ReportParserError(11);
    EXPECT_EQ(Shown(), (std::vector<std::string>{
                           "Error number 9:\nRan out of disk space.",
                           "Error number 7:\nMemmory allocation error line 4\nin /b/l.rep.",
                           "Error message 11 undefined."}));
    EXPECT_EQ(ErrorFileText(), "");
}

TEST_F(ParserErrorsTest, TheQuestionAfterManyErrorsComesOncePerLoad) {
    // Calls 1 to 201 pass quietly and the 202nd asks. The answer has to be queued before that
    // call.
    for (int i = 0; i < 201; ++i) ReportParserError(kErrorSyntax, {1u, "x\n", "p"});
    EXPECT_TRUE(Shown().empty());
    AnswerNextBox(ui::IDNO);
    EXPECT_THROW(ReportParserError(kErrorSyntax, {1u, "x\n", "p"}), RunCancelExit);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"? More than 200 errors found. Continue?"}));
    // Once asked, even 500 further errors bring no second question.
    for (int i = 0; i < 500; ++i) ReportParserError(kErrorSyntax, {1u, "x\n", "p"});
    EXPECT_EQ(Shown().size(), 1u);
    // The asked flag outlives the run; the library's reset puts it back.
    ResetParserErrorState();
    for (int i = 0; i < 201; ++i) ReportParserError(kErrorSyntax, {1u, "x\n", "p"});
    ReportParserError(kErrorSyntax, {1u, "x\n", "p"});  // Yes: the count starts again
    for (int i = 0; i < 400; ++i) ReportParserError(kErrorSyntax, {1u, "x\n", "p"});
    // One question from before the reset and one after it; the 400 errors following the Yes add
    // none.
    EXPECT_EQ(Shown().size(), 2u);
}

}  // namespace
