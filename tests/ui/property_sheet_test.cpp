// A property sheet runs headless on its active page's answer; OK takes every
// page's data, and a page that refuses keeps the sheet open.
#include "platform/ui/property_sheet.h"

#include <gtest/gtest.h>

#include "platform/ui/data_exchange.h"
#include "tests/ui/headless_fixture.h"

namespace {

// Runs property sheets made of NumberPage dialogs, each of which ties the text of control 1001 to
// its value through DoDataExchange. A test queues an answer with Script().AnswerDialog before
// DoModal; the answer fills controls of the active page and then presses its buttons in order. The
// results show in the pages' values and in the lines of Record().
class NumberPage : public ui::Dialog {
  public:
    explicit NumberPage(double value) : ui::Dialog(249), value(value) {}
    double value;

  protected:
    void DoDataExchange(ui::DataExchange& dx) override { ui::DdxText(dx, 1001, value); }
};

class PropertySheetTest : public testsupport::HeadlessTest {};

TEST_F(PropertySheetTest, OkTakesTheDataOfEveryPage) {
    NumberPage first(1);
    NumberPage second(2);
    ui::PropertySheet sheet("Options", nullptr);
    sheet.AddPage(first);
    sheet.AddPage(second);
    ASSERT_TRUE(sheet.SetActivePage(1));
    // Pages count from 0, so 2 does not exist; the refusal leaves page 1 active, and the "5" goes
    // to second.
    EXPECT_FALSE(sheet.SetActivePage(2));
    Script().AnswerDialog({{{{1001, ""}, "5"}}, {{ui::IDOK, ""}}});
    EXPECT_EQ(sheet.DoModal(), ui::IDOK);
    EXPECT_EQ(first.value, 1);
    EXPECT_EQ(second.value, 5);
    EXPECT_FALSE(first.IsOpen());
    EXPECT_EQ(Record().Lines(), (std::vector<std::string>{"sheet \"Options\""}));
}

TEST_F(PropertySheetTest, APageThatRefusesItsTextKeepsTheSheetOpen) {
    NumberPage page(1);
    ui::PropertySheet sheet("Options", nullptr);
    sheet.SetWizardMode(true);
    sheet.AddPage(page);
    // OK fails on "many" and leaves the sheet open, so the answer needs Cancel as a second press
    // to end it.
    Script().AnswerDialog({{{{1001, ""}, "many"}}, {{ui::IDOK, ""}, {ui::IDCANCEL, ""}}});
    EXPECT_EQ(sheet.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(page.value, 1);
    EXPECT_EQ(Record().Lines(), (std::vector<std::string>{
                                    "sheet \"Options\"",
                                    "box stop \"\" \"Enter a number.\" -> ok",
                                }));
    // Without an answer the sheet is cancelled.
    EXPECT_EQ(sheet.DoModal(), ui::IDCANCEL);
}

}  // namespace
