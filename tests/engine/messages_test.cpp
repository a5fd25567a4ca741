// Numbered errors, warn-once and ask-once, the messages mode and the boxes.
#include "engine/core/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/hook.h"
#include "engine/core/shell_services.h"
#include "tests/support/recording_shell.h"

using namespace engine;
using testsupport::RecordingShell;
using testsupport::ShownText;
using testsupport::TextKind;

namespace {

// The messages module keeps its state in globals such as gLastError and gWarnedMask, so it is
// reset before and after every test. A mask left over from another test would silence a question
// that a test here expects. The shell member is constructed before SetUp runs and outlives
// TearDown.
class MessagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetMessagesState();
        ResetShellServicesState();
    }
    void TearDown() override { ResetMessagesState(); }

    RecordingShell shell;
};

// A real error number returns false, so a caller can pass the result straight on as its own
// failure. The number is kept in gLastError and the leave hook runs once per report.
TEST_F(MessagesTest, NumberedErrorGoesToStopBoxWithStopSound) {
    int leaves = 0;
    // The hook's lambda holds a reference to leaves, so the counter must be declared first. Locals
    // are destroyed in reverse order, which removes the hook while the counter still exists.
    engine::ScopedHook leave(LeaveApplyBlockHook, [&] { ++leaves; });
    SetStatusPaneText("Reading Gerber file 'a.gbr'...");

    EXPECT_FALSE(ReportError(10));

    EXPECT_EQ(shell.LastErrorBox(), "Error 10: Layer higher than 99");
    EXPECT_EQ(shell.Count(TextKind::ErrorBox), 1);
    EXPECT_EQ(shell.Beeps(), std::vector<BeepKind>{BeepKind::Stop});
    EXPECT_EQ(shell.StatusPane(), "");  // the box clears the pane first
    EXPECT_EQ(gLastError, 10);
    EXPECT_EQ(leaves, 1);
}

TEST_F(MessagesTest, ZeroIsSuccessAndShowsNothing) {
    int leaves = 0;
    engine::ScopedHook leave(LeaveApplyBlockHook, [&] { ++leaves; });
    // Success must not overwrite this value. With 7 stored beforehand, a ReportError(0) that wrote
    // its argument to gLastError would leave 0 and fail the check below.
    gLastError = 7;  // an error reported earlier in the same run stays visible

    EXPECT_TRUE(ReportError(0));

    EXPECT_TRUE(shell.Shown().empty());
    EXPECT_TRUE(shell.Beeps().empty());
    EXPECT_EQ(gLastError, 7);
    EXPECT_EQ(leaves, 0);
}

// Cancel counts as a failure for control flow: it returns false, stores -1 and runs the leave hook
// just as a numbered error does. What it leaves out is the box and the sound.
TEST_F(MessagesTest, MinusOneIsSilentCancelThatClearsStatus) {
    int leaves = 0;
    engine::ScopedHook leave(LeaveApplyBlockHook, [&] { ++leaves; });
    SetStatusPaneText("Working...");
    // Forgets what the setup line may have recorded, so the emptiness checks below are about
    // ReportError alone.
    shell.ClearRecord();

    EXPECT_FALSE(ReportError(-1));

    EXPECT_TRUE(shell.Shown().empty());
    EXPECT_TRUE(shell.Beeps().empty());
    EXPECT_EQ(shell.StatusPane(), "");
    EXPECT_EQ(gLastError, -1);
    EXPECT_EQ(leaves, 1);
}

TEST_F(MessagesTest, NumbersPastTheTableShowOnlyAnInternalError) {
    // The table ends at 102, so 103 is the first number outside it, and 0x7FFFFFFF is the largest
    // 32-bit int. The number itself is still shown and stored, but the extra argument is dropped.
    for (int n : {103, 1000, 0x7FFFFFFF}) {
        shell.ClearRecord();
        EXPECT_FALSE(ReportError(n, "ignored text %s"));
        // Texts() is called without a kind here, so the comparison also proves that no second text
        // of another kind was shown.
        EXPECT_EQ(shell.Texts(),
                  std::vector<std::string>{"Error " + std::to_string(n) + ": Internal error"});
        EXPECT_EQ(gLastError, n);
    }
}

// An error number is the index into ErrorMessages, so inserting or removing an entry would
// renumber all that follow. The spot checks from the start to the end of the table catch such a
// shift.
TEST_F(MessagesTest, TableHasEveryEntryWithStableNumbers) {
    EXPECT_STREQ(ErrorMessages[0], "");
    for (int n = 1; n <= kLastErrorNumber; ++n) {
        // This has to be an ASSERT, because building a std::string from a null pointer on the next
        // line would be undefined behaviour.
        ASSERT_NE(ErrorMessages[n], nullptr) << n;
        EXPECT_GT(std::string(ErrorMessages[n]).size(), 0u) << n;
    }
    EXPECT_STREQ(ErrorMessages[6], "Insufficient memory");
    EXPECT_STREQ(ErrorMessages[43], ErrorMessages[6]);
    EXPECT_STREQ(ErrorMessages[46], ErrorMessages[6]);
    // The precision in the format is what limits quoted input: %.40s shows at most 40 characters
    // of the block.
    EXPECT_STREQ(ErrorMessages[1], "Invalid G code: %.40s");
    EXPECT_STREQ(ErrorMessages[17], "Nothing marked. Use 'M' to mark starting position");
    EXPECT_STREQ(ErrorMessages[61], "Not a Quorvin job file");
    EXPECT_STREQ(ErrorMessages[96],
                 "DOS job file with toolbar info. Please save again in DOS with toolbar OFF");
    EXPECT_STREQ(ErrorMessages[102], "There are no active entries in the library");
}

// Each case needs its own number and types of arguments, so the call is wrapped in a lambda. The
// lambdas capture nothing and therefore convert to the plain function pointer stored here.
struct FormatCase {
    int n;
    std::string expected;
    std::string (*format)(int);
};

TEST_F(MessagesTest, ArgumentsFillTheTableFormats) {
    // The arguments mix C strings, std::string, int, unsigned and short, all of which must fit the
    // table's formats. Error 87 receives "layer" and shows "layers", so the plural s comes from
    // the formatting and callers pass the singular.
    const std::vector<FormatCase> cases = {
        {1, "Error 1: Invalid G code: G99*", [](int n) { return FormatNumberedError(n, "G99*"); }},
        {11, "Error 11: Can't fill with D Code 500",
         [](int n) { return FormatNumberedError(n, 500); }},
        {30, "Error 30: Bad Gerber block #12: X10Y20D01*",
         [](int n) { return FormatNumberedError(n, "Gerber", 12, std::string("X10Y20D01*")); }},
        {39, "Error 39: Invalid shape: C,0.5X... (D11)",
         [](int n) { return FormatNumberedError(n, "C,0.5X", 11); }},
        {47, "Error 47: Range 10-20 already in use",
         [](int n) { return FormatNumberedError(n, 10, 20); }},
        {63, "Error 63: Range 500-999 is full. Cannot transcode 12",
         [](int n) { return FormatNumberedError(n, 500u, 999u, short{12}); }},
        {87, "Error 87: You need to select at least one from list of layers first",
         [](int n) { return FormatNumberedError(n, "one", "layer"); }},
        {101, "Error 101: Insufficient memory. Trying to allocate 1.5 MB",
         [](int n) { return FormatNumberedError(n, "1.5 MB"); }},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(c.format(c.n), c.expected) << c.n;
}

TEST_F(MessagesTest, QuotedInputIsCutAsTheMessagesSay) {
    const std::string longBlock(300, 'X');
    // The 300-character block is longer than every limit tested here, so the length of the output
    // shows where each format cuts: 40 for error 1, 30 for the second argument of error 77 and 120
    // for error 45.
    ReportError(1, longBlock);
    EXPECT_EQ(shell.LastErrorBox(), "Error 1: Invalid G code: " + std::string(40, 'X'));

    // Error 77 cuts only its second argument, error 45 at 120 characters.
    EXPECT_EQ(FormatErrorMessage(77, "D12", longBlock),
              "D12: error in shape (" + std::string(30, 'X') + ")");
    EXPECT_EQ(FormatErrorMessage(45, longBlock), "Syntax error: " + std::string(120, 'X'));
    // Uncut file names are shown whole, however long.
    EXPECT_EQ(FormatErrorMessage(33, longBlock), "Syntax error in file '" + longBlock + "'");
}

// Text read from a file may contain percent signs. It is inserted as an argument and not scanned
// again, so even the doubled percent sign stays doubled.
TEST_F(MessagesTest, FileTextIsNeverAFormat) {
    ReportError(2, "%s%n%d%%");
    EXPECT_EQ(shell.LastErrorBox(), "Error 2: Invalid D code: %s%n%d%%");
    ShowResult("%s", "100% of %d");
    EXPECT_EQ(shell.LastInfoBox(), "100% of %d");
}

TEST_F(MessagesTest, MissingOrMismatchedArgumentsAreShownSafely) {
    // A code that reaches a guard carries no arguments.
    EXPECT_EQ(FormatNumberedError(30), "Error 30: Bad  block #: ");
    EXPECT_EQ(FormatErrorMessage(18, "D7x"), "Invalid D Code number: D7x");
    EXPECT_EQ(FormatErrorMessage(58, 42), "Bad file name: '42'");
    EXPECT_EQ(FormatErrorMessage(18, 10.5), "Invalid D Code number: 10");  // halves to even
    // Each value is converted to what its field asks for. The int 2 prints as 2.0 padded to width
    // 5, 7 is left-aligned in width 4, and 255 becomes ff.
    EXPECT_EQ(FormatWithArgs("%5.1f|%-4d|%x|%c", {2, 7u, 255, 'A'}), "  2.0|7   |ff|A");
    EXPECT_EQ(FormatErrorMessage(2, static_cast<const char*>(nullptr)), "Invalid D code: ");
}

TEST_F(MessagesTest, WarnOnceAsksOncePerBitUntilCleared) {
    // Scripted answers are used up only by questions that are really asked. The second WarnOnce
    // call asks nothing, so the false is still waiting for the call made after the mask is
    // cleared.
    shell.AnswerNext({true, false});

    EXPECT_TRUE(WarnOnce(34, 0x4, nullptr, "D01X0Y0*"));
    EXPECT_TRUE(WarnOnce(34, 0x4, nullptr, "D01X5Y5*"));  // already warned: no question
    EXPECT_EQ(shell.Texts(TextKind::Question),
              std::vector<std::string>{"Zero length draw detected: D01X0Y0*. Continue?"});
    EXPECT_EQ(gWarnedMask, 0x4u);

    // Clearing returns false here, whereas AskContinueOnce returns true when it clears, so the
    // result of a clearing call is no answer from the user.
    EXPECT_FALSE(WarnOnce(0, 0, nullptr));  // bit 0 clears the mask
    EXPECT_EQ(gWarnedMask, 0u);
    EXPECT_FALSE(WarnOnce(34, 0x4, nullptr, "D01X1Y1*"));  // asked again; answered No
    EXPECT_EQ(shell.Count(TextKind::Question), 2);
}

TEST_F(MessagesTest, NumberedQuestionGoesToCallbackWhenGiven) {
    std::string seen;
    // The callback gets the bare message and its return value becomes the answer. Without a
    // callback, as in the second call below, the question box is used and ". Continue?" is
    // appended.
    const bool answer = AskNumberedMessage(
        20,
        [&](const std::string& text) {
            seen = text;
            return false;
        },
        "G02X5Y5I0J0*");
    EXPECT_FALSE(answer);
    EXPECT_EQ(seen, "Incorrect arc, will convert to line: G02X5Y5I0J0*");
    EXPECT_TRUE(shell.Shown().empty());

    shell.AnswerNext(false);
    EXPECT_FALSE(AskNumberedMessage(64, nullptr, "%ABC*%"));
    EXPECT_EQ(shell.LastQuestion(), "Unsupported command: %ABC*%. Continue?");
}

TEST_F(MessagesTest, ShowResultUsesTheBoxUnlessBatch) {
    struct Case {
        uint8_t mode;
        TextKind kind;
    };
    for (Case c :
         {Case{kBatchMessages, TextKind::Status}, Case{kInteractiveMessages, TextKind::InfoBox},
          Case{kDetailedMessages, TextKind::InfoBox}}) {
        shell.ClearRecord();
        SetStatusPaneText("Working...");
        gMessagesMode = c.mode;

        ShowResult("%d %ss %s", 3, "pad", "deleted");

        // Stops the test before back() is called, which would be undefined on an empty container.
        ASSERT_FALSE(shell.Shown().empty()) << int(c.mode);
        EXPECT_EQ(shell.Shown().back(), (ShownText{c.kind, "3 pads deleted"})) << int(c.mode);
        // In batch mode the result itself stays in the pane. In the other two modes the box has
        // cleared the earlier "Working..." and the pane is empty.
        EXPECT_EQ(shell.StatusPane(), c.kind == TextKind::Status ? "3 pads deleted" : "");
        SetStatusPaneText("");
    }
}

TEST_F(MessagesTest, LeadingControlBytesAreDroppedAndSevenBeeps) {
    // The first argument picks the place: true shows a box, false writes to the status pane. A
    // leading byte 7 is removed from the text and sounds the exclamation beep in both cases.
    ShowMessage(true, "\x07No pads found");
    EXPECT_EQ(shell.LastInfoBox(), "No pads found");
    EXPECT_EQ(shell.Beeps(), std::vector<BeepKind>{BeepKind::Exclamation});

    // The literal is split because a hex escape takes in every hex digit that follows. Written as
    // one string, the 1 and 2 of "12" would become part of the escape.
    ShowMessage(true,
                "\x06"
                "12 D Codes transcoded in last operation");
    EXPECT_EQ(shell.LastInfoBox(), "12 D Codes transcoded in last operation");
    EXPECT_EQ(shell.Beeps().size(), 1u);  // byte 6 drops without a beep

    ShowMessage(false, "\x07Moved");
    EXPECT_EQ(shell.StatusPane(), "Moved");
    EXPECT_EQ(shell.Beeps().size(), 2u);
}

TEST_F(MessagesTest, QuestionsAreBuiltFromTheirWords) {
    // One answer for each of the four questions below, in call order. The later AskYesNo finds the
    // script used up and falls back to the default.
    shell.AnswerNext({false, true, true, false});
    EXPECT_FALSE(AskAreYouSure("Delete %d layers", 3));
    EXPECT_TRUE(AskIgnore("Bad record"));
    EXPECT_TRUE(AskContinuePrintf("Line %d: bad", 9));
    EXPECT_FALSE(AskYesNoQuestion("Do you want to overwrite file 'a.gbr'"));
    EXPECT_EQ(shell.Texts(TextKind::Question),
              (std::vector<std::string>{"Delete 3 layers. Are you sure?", "Bad record. Ignore?",
                                        "Line 9: bad. Continue?",
                                        "Do you want to overwrite file 'a.gbr'?"}));
    // Unscripted questions take the default answer.
    shell.SetDefaultAnswer(false);
    EXPECT_FALSE(AskYesNo("Save?"));
}

TEST_F(MessagesTest, AskContinueOnceAsksOncePerBitInAnOperation) {
    shell.AnswerNext(false);
    EXPECT_FALSE(AskContinueOnce("Arcs found", 0x2));
    // The bit records that the question was asked, not what was answered. After a No, the same bit
    // returns true without asking, so the caller must act on the first false.
    EXPECT_TRUE(AskContinueOnce("Arcs found", 0x2));
    EXPECT_EQ(shell.Count(TextKind::Question), 1);

    EXPECT_TRUE(AskContinueOnce(nullptr, 0));  // bit 0 clears
    EXPECT_EQ(gAskedOnceMask, 0);
    EXPECT_TRUE(AskContinueOnce("100% of %s", 0x2));  // shown as it stands
    EXPECT_EQ(shell.LastQuestion(), "100% of %s. Continue?");
}

TEST_F(MessagesTest, WarningsErrorsAndFileComplaints) {
    ShowWarning(nullptr);
    EXPECT_TRUE(shell.Shown().empty());
    ShowWarning("%d apertures undefined", 2);
    EXPECT_EQ(shell.LastWarningBox(), "WARNING:2 apertures undefined");

    EXPECT_FALSE(ShowFormattedError(nullptr));
    // The result tells whether a text was shown: true here, false for the null format. This is the
    // reverse of ReportError and the ReportCant functions, which return false after reporting.
    EXPECT_TRUE(ShowFormattedError("Record #%d. Bad record:\n%s", 4, "X"));
    EXPECT_EQ(shell.LastErrorBox(), "Record #4. Bad record:\nX");

    EXPECT_FALSE(ReportCantRead("/tmp/board.gbr"));
    EXPECT_FALSE(ReportCantWrite("out.env"));
    EXPECT_FALSE(ReportCantFind("font.fnt"));
    EXPECT_EQ(
        shell.Texts(TextKind::ErrorBox),
        (std::vector<std::string>{"Record #4. Bad record:\nX", "Can't read file '/tmp/board.gbr'",
                                  "Can't write file 'out.env'", "Can't find file 'font.fnt'"}));
}

TEST_F(MessagesTest, StatusTexts) {
    ShowProgressStatus("Reading Gerber file '%s'", "top.gbr");
    EXPECT_EQ(shell.StatusPane(), "Reading Gerber file 'top.gbr'...");
    ShowWorkingStatus();
    EXPECT_EQ(shell.StatusPane(), "Working...");
    ShowDoneStatus();
    EXPECT_EQ(shell.StatusPane(), "Done");
    ShowAbortedStatus();
    EXPECT_EQ(shell.StatusPane(), "Aborted...");
    ShowDoneOrAborted(false);
    EXPECT_EQ(shell.StatusPane(), "Aborted");
    ShowStatus("%s", "clipped");
    EXPECT_EQ(shell.StatusPane(), "clipped");
    ClearStatus();
    EXPECT_EQ(shell.StatusPane(), "");
    // Six texts were written before the clear, one by each Show call, so emptying the pane is not
    // recorded as a status text.
    EXPECT_EQ(shell.Count(TextKind::Status), 6);
}

TEST_F(MessagesTest, FormattedTextHasNoLengthLimitAndIsItsOwn) {
    const std::string big(5000, 'a');
    const std::string first = FormatText("%s!", big.c_str());
    const std::string second = FormatText("%d", 12);
    // Comparing first only after the second call proves that each result owns its characters and
    // does not share a buffer.
    EXPECT_EQ(first, big + "!");  // not overwritten by the next call
    EXPECT_EQ(second, "12");
    EXPECT_EQ(YesNoWord(true), std::string("yes"));
    EXPECT_EQ(YesNoWord(false), std::string("no"));
}

}  // namespace
