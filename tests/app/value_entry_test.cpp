// The one-value dialogs on the headless backend: what they show, what they
// store on OK, and the refusals with their texts that keep them open.
#include "app/dialogs/value_entry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "tests/app/dialog_fixture.h"

namespace {

using namespace app;

// A value dialog that notes what it showed and, when it is cancelled, whether
// the edit had the focus with all its text selected.
template <typename Base>
class Observed : public Base {
  public:
    using Base::Base;
    // These members are filled while the dialog runs and read by the tests after DoModal has
    // returned.
    std::string shown;
    bool editFocusedAndSelected = false;
    bool openAtCancel = false;

  protected:
    bool OnInitDialog() override {
        const bool focusLeft = Base::OnInitDialog();
        // The text is read after the base class has run, since that is what fills the edit. The
        // base's result is passed on unchanged, so watching the dialog does not alter its handling
        // of the focus.
        shown = this->EditItem(kValueEdit).GetText();
        return focusLeft;
    }
    void OnCancel() override {
        const ui::Edit& edit = this->EditItem(kValueEdit);
        // A selection from 0 to the length of the text covers it whole, so the user's next typing
        // replaces the refused value.
        editFocusedAndSelected = edit.HasFocus() && edit.SelStart() == 0 &&
                                 edit.SelEnd() == static_cast<int>(edit.GetText().size());
        // The state is noted before the base class handles the cancel, because that closes the
        // dialog.
        openAtCancel = this->IsOpen();
        Base::OnCancel();
    }
};

class ValueEntryTest : public testsupport::DialogTest {
  protected:
    // Types text, presses OK and then Cancel (which a refusal leaves to press).
    void Type(const std::string& text) {
        headless::DialogAnswer answer;
        answer.values.push_back({{kValueEdit, ""}, text});
        // If OK is accepted the dialog closes with IDOK. If it is refused, Cancel ends it with
        // IDCANCEL, so the result of DoModal tells the two apart and a refusal cannot leave the
        // test waiting.
        answer.presses = {{ui::IDOK, ""}, {ui::IDCANCEL, ""}};
        Script().AnswerDialog(std::move(answer));
    }
};

struct DimensionCase {
    int unitIndex;
    int32_t before;
    const char* shown;
    const char* typed;
    int result;
    int32_t after;
    const char* box;  // "" for none
};

// With unit 0 one unit is 1000000 stored, with unit 1 it is 1000 and with unit 3 it is 100000. So
// 25.0004 becomes 25000.4 and rounds to 25000, while 25.0006 rounds to 25001. The upper limit is
// 1000000000 stored, and 10000.00001 in unit 3 is 1000000001, one past it.
TEST_F(ValueEntryTest, DimensionEntryConvertsRoundsAndRefusesOutOfRange) {
    const DimensionCase cases[] = {
        {0, 0, "0", "1500", ui::IDCANCEL, 0,
         "1500 is not a valid dimension.\nEnter a value between 0 and 1000"},
        {1, 25000, "25", "25.0004", ui::IDOK, 25000, ""},
        {1, 25000, "25", "25.0006", ui::IDOK, 25001, ""},
        {0, 7, "7e-06", "0", ui::IDOK, 0, ""},
        {0, 7, "7e-06", "1000", ui::IDOK, 1000000000, ""},
        {0, 7, "7e-06", "-0.000001", ui::IDCANCEL, 7,
         "-1e-06 is not a valid dimension.\nEnter a value between 0 and 1000"},
        {0, 7, "7e-06", "1e300", ui::IDCANCEL, 7,
         "1e+300 is not a valid dimension.\nEnter a value between 0 and 1000"},
        {3, 100000, "1", "10000.00001", ui::IDCANCEL, 100000,
         "10000.00001 is not a valid dimension.\nEnter a value between 0 and "
         "10000"},
    };
    for (const DimensionCase& c : cases) {
        // The unit has to be set before the dialog opens, since the text shown, the conversion and
        // the limits named in the refusal depend on it.
        UseUnits(c.unitIndex);
        Record().Clear();
        int target = c.before;
        Observed<CDimensionEntry> dialog("Pad Size", &target);
        Type(c.typed);
        EXPECT_EQ(dialog.DoModal(), c.result) << c.typed;
        EXPECT_EQ(target, c.after) << c.typed;
        EXPECT_EQ(dialog.shown, c.shown) << c.typed;
        if (*c.box != '\0') {
            // Comparing the whole list also proves that a refusal shows one box and not several.
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box}) << Record().Transcript();
            EXPECT_EQ(Record().Of(headless::Shown::Box).front().icon, ui::BoxIcon::Stop);
            EXPECT_TRUE(dialog.openAtCancel) << c.typed;
            EXPECT_TRUE(dialog.editFocusedAndSelected) << c.typed;
        } else {
            EXPECT_TRUE(BoxTexts().empty()) << Record().Transcript();
        }
    }
}

TEST_F(ValueEntryTest, TheDialogOpensWithTheCaptionAsTitle) {
    int target = 0;
    CDimensionEntry dialog("Swell Amount", &target);
    // No value is typed and Cancel is the sole press, because the test looks just at how the
    // dialog opened.
    Script().AnswerDialog({{}, {{ui::IDCANCEL, ""}}});
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    const std::vector<headless::Entry> opened = Record().Of(headless::Shown::Dialog);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].id, kValueEntryTemplate);
    EXPECT_EQ(opened[0].caption, "Swell Amount");
}

struct IntegerCase {
    const char* typed;
    int result;
    int after;
};

TEST_F(ValueEntryTest, IntegerEntryRoundsHalvesToEvenAndChecksTheRange) {
    const IntegerCase cases[] = {
        {"1.4", ui::IDCANCEL, 10},   {"2.5", ui::IDOK, 2},        {"3.5", ui::IDOK, 4},
        {"120.4", ui::IDOK, 120},    {"120.6", ui::IDCANCEL, 10}, {"1e20", ui::IDCANCEL, 10},
        {"-1e20", ui::IDCANCEL, 10}, {"abc", ui::IDCANCEL, 10},
    };
    for (const IntegerCase& c : cases) {
        Record().Clear();
        int minutes = 10;
        Observed<CIntegerEntry> dialog("AutoSave Interval", &minutes, 2, 120);
        Type(c.typed);
        EXPECT_EQ(dialog.DoModal(), c.result) << c.typed;
        EXPECT_EQ(minutes, c.after) << c.typed;
        EXPECT_EQ(dialog.shown, "10");
        EXPECT_EQ(BoxTexts().size(), c.result == ui::IDOK ? 0u : 1u) << Record().Transcript();
        if (c.result != ui::IDOK) {
            EXPECT_TRUE(dialog.editFocusedAndSelected) << c.typed;
        }
    }
    // The loop counts boxes without reading them, so the wording of the refusal is checked once
    // here.
    Record().Clear();
    int minutes = 10;
    CIntegerEntry dialog("AutoSave Interval", &minutes, 2, 120);
    Type("120.6");
    dialog.DoModal();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Enter a whole number between 2 and 120."});
}

// Strictly greater, so 0 itself is refused, which matches the range text "larger than 0".
bool AboveZero(double v) { return v > 0; }

struct RealCase {
    bool withValidator;
    const char* typed;
    int result;
    double after;
    const char* box;
};

// Text that is not entirely a finite number, such as "1x" or "inf", gets its own message, which
// does not mention the range. Numbers then go to the validator, and where none is given -3 is
// accepted.
TEST_F(ValueEntryTest, RealEntryChecksWithItsValidatorAndRangeText) {
    const RealCase cases[] = {
        {true, "0", ui::IDCANCEL, 1.5, "0 is not a valid value.\nEnter a value larger than 0"},
        {true, "-3", ui::IDCANCEL, 1.5, "-3 is not a valid value.\nEnter a value larger than 0"},
        {true, "0.25", ui::IDOK, 0.25, ""},
        {false, "-3", ui::IDOK, -3, ""},
        {true, "1x", ui::IDCANCEL, 1.5, "Enter a number."},
        {true, "inf", ui::IDCANCEL, 1.5, "Enter a number."},
    };
    for (const RealCase& c : cases) {
        Record().Clear();
        double factor = 1.5;
        // Validator and range text are given together or both left null, because the text
        // completes the message shown when the validator refuses.
        Observed<CRealEntry> dialog("Scale Factor", &factor, c.withValidator ? AboveZero : nullptr,
                                    c.withValidator ? "larger than 0" : nullptr);
        Type(c.typed);
        EXPECT_EQ(dialog.DoModal(), c.result) << c.typed;
        EXPECT_EQ(factor, c.after) << c.typed;
        EXPECT_EQ(dialog.shown, "1.5");
        if (*c.box != '\0') {
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box}) << c.typed;
            EXPECT_TRUE(dialog.editFocusedAndSelected) << c.typed;
        } else {
            EXPECT_TRUE(BoxTexts().empty()) << Record().Transcript();
        }
    }
}

struct DistanceCase {
    const char* name;
    // Holding a function lets one table drive two dialog setups and the AskDimension call, each
    // reduced to a dialog result.
    std::function<int(int*)> run;  // the dialog's result; the target is passed
    const char* typed;
    int result;
    int after;
    const char* box;
};

// The validator receives the stored value and not the typed one: with unit 0, 0.001 arrives as
// 1000 and passes, while 0.0005 arrives as 500 and fails.
bool AtLeastOneMil(int32_t v) { return v >= 1000; }

TEST_F(ValueEntryTest, DistanceEntriesConvertEitherSignAndNameTheirLimits) {
    auto coordinate = [](int* target) { return CDistanceEntry("Offset", target).DoModal(); };
    auto ownFormat = [](int* target) {
        CDistanceEntry dialog("Gap", target, AtLeastOneMil);
        // The format is a member set between construction and DoModal, and it replaces the usual
        // refusal text. It receives the value as typed, in the current unit.
        dialog.messageFormat = "%.10g is too small";
        return dialog.DoModal();
    };
    auto dimension = [](int* target) {
        // AskDimension reports just success or failure, so its answer is turned into the result
        // codes that the table compares.
        return AskDimension("Size", target) ? ui::IDOK : ui::IDCANCEL;
    };
    const DistanceCase cases[] = {
        {"negative coordinate", coordinate, "-2.5", ui::IDOK, -2500000, ""},
        {"positive coordinate", coordinate, "2.5", ui::IDOK, 2500000, ""},
        {"coordinate limit", coordinate, "-1000", ui::IDOK, -1000000000, ""},
        {"beyond the limit", coordinate, "1000.5", ui::IDCANCEL, -1500000,
         "1000.5 is not a valid coordinate.\nEnter a value between -1000 and "
         "1000"},
        {"the caller's format", ownFormat, "0.0005", ui::IDCANCEL, -1500000, "0.0005 is too small"},
        {"the caller's validator", ownFormat, "0.001", ui::IDOK, 1000, ""},
        {"a negative dimension", dimension, "-1", ui::IDCANCEL, -1500000,
         "-1 is not a valid dimension.\nEnter a value between 0 and 1000"},
        {"a dimension", dimension, "3", ui::IDOK, 3000000, ""},
    };
    UseUnits(0);
    for (const DistanceCase& c : cases) {
        Record().Clear();
        // The starting value is negative and differs from the accepted results, so an untouched
        // target can be told from a stored one. It also lies outside the range of a dimension,
        // which shows that the range applies to what is entered.
        int target = -1500000;
        Type(c.typed);
        EXPECT_EQ(c.run(&target), c.result) << c.name;
        EXPECT_EQ(target, c.after) << c.name;
        if (*c.box != '\0') {
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box}) << c.name;
        } else {
            EXPECT_TRUE(BoxTexts().empty()) << c.name << "\n" << Record().Transcript();
        }
    }
}

TEST_F(ValueEntryTest, CancelLeavesTheTargetAlone) {
    int target = 42000;
    CDimensionEntry dialog("Pad Size", &target);
    // The 5 is typed before Cancel is pressed, so the test proves that text in the edit does not
    // reach the target without OK.
    AnswerTexts({{kValueEdit, "5"}}, ui::IDCANCEL);
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(target, 42000);
}

}  // namespace
