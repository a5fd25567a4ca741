// The value checks inside a dialog's data exchange: each case types a text,
// presses OK and sees the refusal text, the blamed control focused with its
// text selected, and the dialog still open; or the dialog closes.
#include "app/dialogs/data_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/value_entry.h"
#include "app/dialogs/xy_entry.h"
#include "engine/core/program_options.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "tests/app/dialog_fixture.h"

namespace {

using namespace app;

using Check = std::function<void(ui::DataExchange&, const std::vector<double>& values)>;

// A dialog of one edit (template 249) or two (449) whose exchange runs check.
class CheckDialog : public ui::Dialog {
  public:
    // The position of an id in edits is also the index of its number in values, so the order given
    // here decides which number a check sees as its first and which as its second.
    CheckDialog(int templateId, std::vector<int> edits, Check check)
        : ui::Dialog(templateId, nullptr), edits_(std::move(edits)), check_(std::move(check)) {}

    // DoDataExchange indexes this by edit position, so a dialog may be given two edits at the
    // most. A dialog of one edit leaves the second number at 0.
    std::vector<double> values = std::vector<double>(2, 0.0);
    int blamed = 0;  // the edit focused with all its text selected when cancelled

  protected:
    // Every edit is exchanged before check_ runs, so a check of two numbers sees both as typed.
    // While the dialog is being filled the check is skipped; otherwise the initial 0, which is
    // neither a valid length nor a valid D code, would be refused before the user typed anything.
    void DoDataExchange(ui::DataExchange& dx) override {
        for (size_t i = 0; i < edits_.size(); ++i) ui::DdxText(dx, edits_[i], values[i]);
        if (dx.IsSaving()) check_(dx, values);
    }
    // The scripted Cancel follows the refused OK, so the focus and selection found here are the
    // ones the refusal left behind. They are read before the base OnCancel ends the dialog, and
    // IsOpen confirms that the refusal itself did not close it.
    void OnCancel() override {
        for (int id : edits_) {
            const ui::Edit& edit = EditItem(id);
            // The selection has to span the whole text: for "1500" it runs from 0 to 4. A caret
            // merely standing in the edit does not count as blame.
            if (edit.HasFocus() && edit.SelStart() == 0 &&
                edit.SelEnd() == static_cast<int>(edit.GetText().size()) && IsOpen()) {
                blamed = id;
            }
        }
        ui::Dialog::OnCancel();
    }

  private:
    std::vector<int> edits_;
    Check check_;
};

class DataChecksTest : public testsupport::DialogTest {
  protected:
    // Types the texts, presses OK, then Cancel; returns the dialog's result.
    int Run(CheckDialog& dialog, const std::vector<int>& edits,
            const std::vector<std::string>& texts) {
        headless::DialogAnswer answer;
        // Texts and edits are paired by index, so edits must be at least as long as texts.
        for (size_t i = 0; i < texts.size(); ++i)
            answer.values.push_back({{edits[i], ""}, texts[i]});
        // Both presses are scripted for every run. When the check passes, OK ends the dialog and
        // the result is IDOK; when it refuses, the dialog is still open for Cancel, so IDCANCEL
        // stands for a refusal.
        answer.presses = {{ui::IDOK, ""}, {ui::IDCANCEL, ""}};
        // The answer is queued before DoModal, since the modal run is what uses it up.
        Script().AnswerDialog(std::move(answer));
        return dialog.DoModal();
    }
};

// The unit index goes to UseUnits before the dialog is made, because both the limit and its text
// depend on it: the dimension limit reads 1000 for index 0 and 1e+06 for index 1.
struct OneValueCase {
    const char* name;
    int unitIndex;
    Check check;
    const char* typed;
    const char* box;  // "" when the value passes
};

// These wrappers give the checks one common signature, so a table row can hold any of them; each
// looks at the first number and blames the single edit.
void Dimension(ui::DataExchange& dx, const std::vector<double>& v) {
    DdvDimension(dx, kValueEdit, v[0]);
}
void Length(ui::DataExchange& dx, const std::vector<double>& v) { DdvLength(dx, kValueEdit, v[0]); }
void Coordinate(ui::DataExchange& dx, const std::vector<double>& v) {
    DdvCoordinate(dx, kValueEdit, v[0]);
}
// The cast drops any fraction, so 9.9 would be checked as 9.
void DCode(ui::DataExchange& dx, const std::vector<double>& v) {
    DdvDCode(dx, kValueEdit, static_cast<int>(v[0]));
}

TEST_F(DataChecksTest, RangeChecksAcceptTheirLimitsAndRefuseWithTheirTexts) {
    // Each limit is tried from both sides where it matters: 0 passes as a dimension but not as a
    // length, whose smallest accepted case is 0.000001. The values past 32 bits show that the
    // range is judged before any narrowing to an integer. The texts also differ in precision: the
    // refused 3000000 is written out while its limit reads 1e+06.
    const OneValueCase cases[] = {
        {"dimension 0", 0, Dimension, "0", ""},
        {"dimension at the limit", 0, Dimension, "1000", ""},
        {"dimension 1500 inch", 0, Dimension, "1500",
         "1500 is not a valid dimension.\nEnter a value between 0 and 1000"},
        {"dimension past 32 bits", 1, Dimension, "3e6",
         "3000000 is not a valid dimension.\nEnter a value between 0 and 1e+06"},
        {"length 0", 0, Length, "0",
         "0 is not a valid length.\nEnter a value larger than 0 and smaller or "
         "equal to 1000"},
        {"length of one unit", 0, Length, "0.000001", ""},
        {"length at the limit", 2, Length, "1000", ""},
        {"length past the limit in mm", 3, Length, "10000.01",
         "10000.01 is not a valid length.\nEnter a value larger than 0 and "
         "smaller or equal to 10000"},
        {"coordinate at minus the limit", 0, Coordinate, "-1000", ""},
        {"coordinate below it", 0, Coordinate, "-1000.000001",
         "-1000.000001 is not a valid coordinate.\nEnter a value between -1000 "
         "and 1000"},
        {"coordinate far beyond 32 bits", 0, Coordinate, "-1e12",
         "-1e+12 is not a valid coordinate.\nEnter a value between -1000 and "
         "1000"},
        {"D code 10", 0, DCode, "10", ""},
        {"D code 9999", 0, DCode, "9999", ""},
        {"D code 9", 0, DCode, "9", "9 is not a valid D Code\nEnter a value between 10 and 9999"},
        {"D code 10000", 0, DCode, "10000",
         "10000 is not a valid D Code\nEnter a value between 10 and 9999"},
    };
    for (const OneValueCase& c : cases) {
        UseUnits(c.unitIndex);
        // Boxes from the previous case would otherwise still be in the record and spoil the
        // comparison with a single expected text.
        Record().Clear();
        CheckDialog dialog(kValueEntryTemplate, {kValueEdit}, c.check);
        const int result = Run(dialog, {kValueEdit}, {c.typed});
        if (*c.box == '\0') {
            EXPECT_EQ(result, ui::IDOK) << c.name << "\n" << Record().Transcript();
            EXPECT_TRUE(BoxTexts().empty()) << c.name;
        } else {
            EXPECT_EQ(result, ui::IDCANCEL) << c.name;
            // Comparing the whole list also proves that one refusal brings up exactly one box.
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box}) << c.name;
            EXPECT_EQ(dialog.blamed, kValueEdit) << c.name;
        }
    }
}

TEST_F(DataChecksTest, DCodesFourToNineWhileTheLowAperturesAreAllowed) {
    // Setting this one bit lowers the smallest legal D code from 10 to 4 and leaves the other bits
    // of the option as they were.
    engine::gOptions.gGerberInterpretation() |= 0x02;
    CheckDialog four(kValueEntryTemplate, {kValueEdit}, DCode);
    EXPECT_EQ(Run(four, {kValueEdit}, {"4"}), ui::IDOK);
    CheckDialog three(kValueEntryTemplate, {kValueEdit}, DCode);
    // The lower limit still holds with the bit set: 3 is refused, and the text names 4 as the
    // minimum instead of 10.
    EXPECT_EQ(Run(three, {kValueEdit}, {"3"}), ui::IDCANCEL);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              "3 is not a valid D Code\nEnter a value between 4 and 9999"});
}

struct PairCase {
    const char* name;
    const char* x;
    const char* y;
    int blamed;  // 0: both pass
    const char* box;
};

TEST_F(DataChecksTest, PointBlamesXBeforeYAndWritesOnlyWhenBothPass) {
    const PairCase cases[] = {
        {"both in range", "1.5", "-2.25", 0, ""},
        {"x out", "1001", "0", kXEdit,
         "1001 is not a valid coordinate.\nEnter a value between -1000 and 1000"},
        {"both out: x blamed", "-2000", "3000", kXEdit,
         "-2000 is not a valid coordinate.\nEnter a value between -1000 and "
         "1000"},
        {"y out", "0", "1e40", kYEdit,
         "1e+40 is not a valid coordinate.\nEnter a value between -1000 and "
         "1000"},
    };
    UseUnits(0);
    for (const PairCase& c : cases) {
        Record().Clear();
        // No case would write 7 or 8, so any early write shows. In the "y out" case the first
        // number, 0, is valid, and storing it before the second was checked would turn the 7 into
        // 0.
        engine::Point point{7, 8};
        // The lambda holds point by reference; both live for one pass of the loop, so each case
        // starts from an untouched point.
        CheckDialog dialog(kXYEntryTemplate, {kXEdit, kYEdit},
                           [&](ui::DataExchange& dx, const std::vector<double>& v) {
                               DdvPoint(dx, kXEdit, kYEdit, &point, v[0], v[1], IsCoordinateValue,
                                        FormatCoordinateLimit);
                           });
        const int result = Run(dialog, {kXEdit, kYEdit}, {c.x, c.y});
        if (c.blamed == 0) {
            EXPECT_EQ(result, ui::IDOK) << c.name;
            // The typed numbers are stored in millionths: 1.5 becomes 1500000 and -2.25 becomes
            // -2250000.
            EXPECT_EQ(point, (engine::Point{1500000, -2250000})) << c.name;
        } else {
            EXPECT_EQ(result, ui::IDCANCEL) << c.name;
            EXPECT_EQ(dialog.blamed, c.blamed) << c.name;
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box}) << c.name;
            EXPECT_EQ(point, (engine::Point{7, 8})) << c.name;
        }
    }
}

TEST_F(DataChecksTest, DimensionsReportOnlyTheFirstRefusedField) {
    UseUnits(0);
    CheckDialog dialog(kXYEntryTemplate, {kXEdit, kYEdit},
                       [](ui::DataExchange& dx, const std::vector<double>& v) {
                           DdvDimensions(dx, {{kXEdit, v[0]}, {kYEdit, v[1]}});
                       });
    // Both numbers are refusable, yet one box appears and the first edit is blamed, so checking
    // stops at the first failure.
    EXPECT_EQ(Run(dialog, {kXEdit, kYEdit}, {"-1", "-2"}), ui::IDCANCEL);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              "-1 is not a valid dimension.\nEnter a value between 0 and 1000"});
    EXPECT_EQ(dialog.blamed, kXEdit);

    Record().Clear();
    // A fresh dialog is needed because blamed in the first one already holds the X edit.
    CheckDialog second(kXYEntryTemplate, {kXEdit, kYEdit},
                       [](ui::DataExchange& dx, const std::vector<double>& v) {
                           DdvDimensions(dx, {{kXEdit, v[0]}, {kYEdit, v[1]}});
                       });
    // Here 1 passes, so the check goes on to the second pair and blames that edit for 2000.
    EXPECT_EQ(Run(second, {kXEdit, kYEdit}, {"1", "2000"}), ui::IDCANCEL);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              "2000 is not a valid dimension.\nEnter a value between 0 and 1000"});
    EXPECT_EQ(second.blamed, kYEdit);
}

TEST_F(DataChecksTest, FailFormatShowsItsTextAndBlamesTheControl) {
    CheckDialog dialog(kValueEntryTemplate, {kValueEdit},
                       [](ui::DataExchange& dx, const std::vector<double>& v) {
                           // The check refuses only above 1, so the 0 the dialog starts with would
                           // pass. The cast is there because %d takes an int and the exchanged
                           // number is a double.
                           if (v[0] > 1)
                               DdxFailFormat(dx, kValueEdit, "Layer %d has no data (%s)",
                                             static_cast<int>(v[0]), "empty");
                       });
    EXPECT_EQ(Run(dialog, {kValueEdit}, {"12"}), ui::IDCANCEL);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Layer 12 has no data (empty)"});
    EXPECT_EQ(dialog.blamed, kValueEdit);
}

}  // namespace
