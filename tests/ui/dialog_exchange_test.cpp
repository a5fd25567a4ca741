// Dialogs on the shipped templates run headless: the script's values go in as
// typing and clicks would, the data exchange takes them or refuses them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/resources.h"
#include "tests/ui/headless_fixture.h"

namespace {

using headless::ControlRef;
using headless::DialogAnswer;

// Runs dialogs built on template 249 and checks how typed text becomes a number, or is refused. A
// test either queues the answer made by Typing and calls DoModal, or creates the dialog itself and
// works on the open window. The dialogs' DoDataExchange carries the value both ways, and a refusal
// shows a stop box and leaves the dialog open. The checks then compare the result, the public
// value member and the lines that the backend wrote to its record.
constexpr int kValueEdit = 1001;

// Template 249 exchanging its edit as a double.
class RealDialog : public ui::Dialog {
  public:
    explicit RealDialog(double value) : ui::Dialog(249), value(value) {}
    double value;

  protected:
    // One call serves both directions: opening the dialog fills the edit from value, and OK reads
    // the edit back into value, which keeps its old number when the text is refused.
    void DoDataExchange(ui::DataExchange& dx) override { ui::DdxText(dx, kValueEdit, value); }
};

// Template 249 exchanging an integer with a range.
class IntegerDialog : public ui::Dialog {
  public:
    IntegerDialog(int value, int min, int max)
        : ui::Dialog(249), value(value), min_(min), max_(max) {}
    int value;

  protected:
    void DoDataExchange(ui::DataExchange& dx) override {
        ui::DdxText(dx, kValueEdit, value);
        // The check looks at the member, not at the text, so it must come after DdxText has filled
        // it. It raises nothing while the dialog opens: the integer cases start at -99, outside
        // their ranges, and the accepted ones show no box.
        ui::DdvMinMaxInt(dx, value, min_, max_);
    }

  private:
    int min_;
    int max_;
};

// Types the text into the value edit, then presses the buttons in the order given. The empty label
// in each ControlRef makes the id the address.
DialogAnswer Typing(const std::string& text, std::vector<int> presses = {ui::IDOK}) {
    DialogAnswer answer;
    answer.values.push_back({ControlRef{kValueEdit, ""}, text});
    for (int id : presses) answer.presses.push_back(ControlRef{id, ""});
    return answer;
}

class DialogExchangeTest : public testsupport::HeadlessTest {};

TEST_F(DialogExchangeTest, ANumberTypedAndOkClosesTheDialogWithTheValue) {
    RealDialog dialog(1.5);
    // Blanks around the number are accepted, whereas trailing letters as in "1.5x" are refused
    // further down.
    Script().AnswerDialog(Typing(" 2.25 "));
    EXPECT_EQ(dialog.DoModal(), ui::IDOK);
    EXPECT_DOUBLE_EQ(dialog.value, 2.25);
    // The whole record is compared, so an unexpected box or a complaint about the script fails the
    // test too. The quotes hold the dialog's title, empty here.
    EXPECT_EQ(Record().Lines(), (std::vector<std::string>{"dialog 249 \"\""}));
}

TEST_F(DialogExchangeTest, TheEditShowsTheValueWhenTheDialogOpens) {
    // 0.1 has no exact binary form, so this also checks that the edit gets the short text and not
    // a long run of digits.
    RealDialog dialog(0.1);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.EditItem(kValueEdit).GetText(), "0.1");
    // The first control takes the focus with its text selected.
    EXPECT_TRUE(dialog.EditItem(kValueEdit).HasFocus());
    EXPECT_EQ(dialog.EditItem(kValueEdit).SelectedText(), "0.1");
    dialog.Destroy();
    EXPECT_FALSE(dialog.IsOpen());
}

// Texts the numeric exchange refuses: not numbers, or numbers that are not finite.
TEST_F(DialogExchangeTest, TextsThatAreNotFiniteNumbersAreRefusedAndTheDialogStaysOpen) {
    // 1e999 and -1e400 lie beyond the range of a double, about 1.8e308, and inf and nan are
    // spellings that strtod would accept. "1,5" shows that a comma is no decimal point here.
    for (const char* text : {"abc", "", "1.5x", "1e999", "-1e400", "inf", "nan", "1,5", "--1"}) {
        SCOPED_TRACE(text);
        RealDialog dialog(7);
        ASSERT_TRUE(dialog.Create());
        // Applied to a dialog that is already open, so its state right after the refusal can be
        // examined; DoModal would cancel a dialog left open by its answer.
        Backend().ApplyAnswer(dialog, Typing(text));
        EXPECT_TRUE(dialog.IsOpen());
        EXPECT_FALSE(dialog.HasEnded());
        EXPECT_EQ(Record().LastBoxText(), "Enter a number.");
        // Calling back() on an empty vector is undefined, so the test stops here if no box was
        // recorded.
        ASSERT_FALSE(Record().Of(headless::Shown::Box).empty());
        EXPECT_EQ(Record().Of(headless::Shown::Box).back().icon, ui::BoxIcon::Stop);
        // The blamed edit has the focus with its whole text selected.
        ui::Edit& edit = dialog.EditItem(kValueEdit);
        EXPECT_TRUE(edit.HasFocus());
        EXPECT_EQ(edit.SelStart(), 0);
        // The end of the selection is one past the last character; for the empty text both ends
        // are 0.
        EXPECT_EQ(edit.SelEnd(), static_cast<int>(std::string(text).size()));
        EXPECT_EQ(dialog.value, 7);
        dialog.Destroy();
        // Otherwise the box of this text could satisfy the check for the next one.
        Record().Clear();
    }
}

TEST_F(DialogExchangeTest, AfterARefusalTheNextPressOfTheAnswerApplies) {
    RealDialog refused(3);
    // OK is refused and leaves the dialog open, so the second press still finds it and ends it
    // with Cancel.
    Script().AnswerDialog(Typing("x", {ui::IDOK, ui::IDCANCEL}));
    EXPECT_EQ(refused.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(refused.value, 3);
    EXPECT_EQ(Record().Lines(), (std::vector<std::string>{
                                    "dialog 249 \"\"",
                                    "box stop \"\" \"Enter a number.\" -> ok",
                                }));
}

TEST_F(DialogExchangeTest, ADialogLeftOpenByTheAnswerIsCancelledNotPressedAgain) {
    RealDialog dialog(3);
    Script().AnswerDialog(Typing("x"));
    // The answer's single press is spent on the refusal. The backend then ends the run itself
    // instead of waiting for input that will not come.
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(dialog.value, 3);
    EXPECT_EQ(Record().Lines(), (std::vector<std::string>{
                                    "dialog 249 \"\"",
                                    "box stop \"\" \"Enter a number.\" -> ok",
                                    "dialog 249 cancelled: still open after the answer's presses",
                                }));
}

TEST_F(DialogExchangeTest, ADialogWithoutAnAnswerIsCancelledAndRecorded) {
    RealDialog first(3);
    RealDialog second(4);
    // The one answer goes to the dialog opened first, which leaves nothing for the second.
    Script().AnswerDialog(Typing("5"));
    EXPECT_EQ(first.DoModal(), ui::IDOK);
    EXPECT_EQ(second.DoModal(), ui::IDCANCEL);
    // Opening it again with the script used up cancels it again.
    EXPECT_EQ(second.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(first.value, 5);
    EXPECT_EQ(second.value, 4);
    EXPECT_EQ(Record().Lines(), (std::vector<std::string>{
                                    "dialog 249 \"\"",
                                    "dialog 249 \"\"",
                                    "dialog 249 cancelled: no answer",
                                    "dialog 249 \"\"",
                                    "dialog 249 cancelled: no answer",
                                }));
}

TEST_F(DialogExchangeTest, CodeThatReopensADialogUntilOkIsStoppedWhenNoAnswerIsLeft) {
    RealDialog dialog(1);
    Script().AnswerDialog(Typing("x", {ui::IDCANCEL}));
    // Counts the runs that returned something other than OK. The run that throws never reaches the
    // increment, so a limit of 100 would leave 101 here.
    int opened = 0;
    EXPECT_THROW(
        {
            while (dialog.DoModal() != ui::IDOK) ++opened;
        },
        headless::ScriptExhausted);
    // The answered run and the unanswered ones up to the limit returned.
    EXPECT_EQ(opened, 1 + headless::HeadlessBackend::kUnansweredLimit);
    // The exception leaves DoModal early, yet the dialog must not stay open behind it.
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(Record().Lines().back(),
              "script: 100 dialogs opened in a row without an answer; the run stops");
}

struct IntegerCase {
    const char* text;
    int min;
    int max;
    bool taken;
    // The member afterwards: the number read, also when its range is refused
    // (the exchange writes before the check runs); a text that is no number leaves it.
    int value;
    const char* box;  // when refused
};

TEST_F(DialogExchangeTest, IntegersAndTheirRange) {
    // -99 is the starting value, so finding it afterwards means that nothing was written.
    // 12345678901 is whole but does not fit a 32-bit int, whose maximum is 2147483647, and is
    // refused as if it were no number.
    const IntegerCase cases[] = {
        {"12", 0, 100, true, 12, ""},
        {"-3", -5, 5, true, -3, ""},
        {"100", 0, 100, true, 100, ""},
        {"1.5", 0, 100, false, -99, "Enter a whole number."},
        {"12345678901", 0, 100, false, -99, "Enter a whole number."},
        {"abc", 0, 100, false, -99, "Enter a whole number."},
        {"101", 0, 100, false, 101, "Enter a whole number between 0 and 100."},
        {"1", 2, 120, false, 1, "Enter a whole number between 2 and 120."},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(c.text);
        // An accepted text expects an empty last box, which the box of an earlier case would
        // spoil.
        Record().Clear();
        IntegerDialog dialog(-99, c.min, c.max);
        Script().AnswerDialog(Typing(c.text));
        const int result = dialog.DoModal();
        // A refused text comes back as IDCANCEL because the answer has no press left after OK.
        EXPECT_EQ(result, c.taken ? ui::IDOK : ui::IDCANCEL);
        EXPECT_EQ(dialog.value, c.value);
        EXPECT_EQ(Record().LastBoxText(), c.taken ? "" : c.box);
    }
}

}  // namespace
