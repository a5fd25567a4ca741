// The X/Y dialogs on the real windows: "Move Cursor To" takes both fields
// typed with the keyboard and keeps the position method, as the headless
// run of the same texts does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/dialogs/xy_entry.h"
#include "app/startup.h"
#include "platform/headless/headless_backend.h"
#include "platform/ui/backend.h"
#include "platform/ui/resources.h"
#include "tests/wx/app_window_test.h"
#include "tests/wx/x_driver.h"

namespace {

struct Pair {
    int result = 0;
    double x = 0;
    double y = 0;
    bool operator==(const Pair&) const = default;
};

void PrintTo(const Pair& p, std::ostream* os) {
    *os << "result " << p.result << " x " << p.x << " y " << p.y;
}

Pair RunMoveCursorTo() {
    app::CXYEntry dialog(nullptr, 1.0, 2.0, nullptr, true);
    const int result = dialog.DoModal();
    return {result, dialog.x, dialog.y};
}

Pair RunHeadless(const std::string& x, const std::string& y) {
    std::unique_ptr<ui::Backend> wx = ui::RemoveBackend();
    headless::HeadlessBackend& backend = headless::Install();
    backend.GetScript().AnswerDialog(
        {{{{app::kXEdit, ""}, x}, {{app::kYEdit, ""}, y}}, {{ui::IDOK, ""}}});
    const Pair pair = RunMoveCursorTo();
    ui::RemoveBackend();
    ui::InstallBackend(std::move(wx));
    return pair;
}

class XYEntryWindowTest : public wxtest::AppWindowTest {
  protected:
    static void SetUpTestSuite() {
        AppWindowTest::SetUpTestSuite();
        ASSERT_NE(ui::Resources().FindDialog(app::kMoveCursorTemplate), nullptr);
    }
};

TEST_F(XYEntryWindowTest, MoveCursorToTakesBothFieldsAsTheHeadlessRunDoes) {
    app::gMoveCursorMethod = 1;
    const Pair headless = RunHeadless("1.5", "-2.25");
    // X has the focus with its text selected; Tab goes on to the Y field.
    wxtest::XDriver driver({"wait:Move Cursor To", "type:1.5", "key:Tab", "key:ctrl+a",
                            "type:-2.25", "shot:" + wxtest::ScreenshotPath("move_cursor_to"),
                            "key:Return"});
    ASSERT_TRUE(driver.Started());
    const Pair shown = RunMoveCursorTo();
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_EQ(shown, headless);
    EXPECT_EQ(shown, (Pair{ui::IDOK, 1.5, -2.25}));
    EXPECT_EQ(app::gMoveCursorMethod, 1);
}

}  // namespace
