// The value-entry dialog on the real windows: a value typed with the
// keyboard and Enter comes back as the same value, and the same refusal, as
// the headless run of the same text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/dialogs/value_entry.h"
#include "app/startup.h"
#include "platform/headless/headless_backend.h"
#include "platform/ui/backend.h"
#include "platform/ui/resources.h"
#include "tests/wx/app_window_test.h"
#include "tests/wx/x_driver.h"

namespace {

bool AboveZero(double v) { return v > 0; }

struct Outcome {
    int result = 0;
    double factor = 0;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
    *os << "result " << o.result << " factor " << o.factor;
}

Outcome RunEntry() {
    Outcome outcome;
    outcome.factor = 1.5;
    app::CRealEntry dialog("Scale Factor", &outcome.factor, AboveZero, "larger than 0");
    outcome.result = dialog.DoModal();
    return outcome;
}

// The same typing answered by the headless backend's script.
Outcome RunHeadless(const std::string& typed) {
    std::unique_ptr<ui::Backend> wx = ui::RemoveBackend();
    headless::HeadlessBackend& backend = headless::Install();
    headless::DialogAnswer answer;
    answer.values.push_back({{app::kValueEdit, ""}, typed});
    // A refused value leaves the dialog open: Cancel then closes it, as the
    // Escape of the window run does.
    answer.presses = {{ui::IDOK, ""}, {ui::IDCANCEL, ""}};
    backend.GetScript().AnswerDialog(std::move(answer));
    const Outcome outcome = RunEntry();
    ui::RemoveBackend();
    ui::InstallBackend(std::move(wx));
    return outcome;
}

class RealEntryWindowTest : public wxtest::AppWindowTest {
  protected:
    static void SetUpTestSuite() {
        AppWindowTest::SetUpTestSuite();
        ASSERT_NE(ui::Resources().FindDialog(app::kValueEntryTemplate), nullptr);
    }
};

TEST_F(RealEntryWindowTest, TypedValueMatchesTheHeadlessRun) {
    struct Case {
        const char* typed;
        const char* shot;
        Outcome expected;
    };
    // The shown value starts selected, so typing replaces it. A refused
    // value brings the stop box; Enter closes it, Escape then cancels.
    const Case cases[] = {{"0.25", "real_entry_typed", {ui::IDOK, 0.25}},
                          {"-3", "real_entry_refused", {ui::IDCANCEL, 1.5}}};
    for (const Case& c : cases) {
        std::vector<std::string> steps{"wait:Scale Factor", "type:" + std::string(c.typed),
                                       "shot:" + wxtest::ScreenshotPath(c.shot), "key:Return"};
        if (std::string(c.typed) == "-3") {
            steps.insert(steps.end(),
                         {"wait:Orbisect", "shot:" + wxtest::ScreenshotPath("real_entry_box"),
                          "key:Return", "wait:Scale Factor", "key:Escape"});
        }
        wxtest::XDriver driver(steps);
        const Outcome onScreen = RunEntry();
        EXPECT_EQ(driver.Wait(), 0) << c.typed;
        EXPECT_EQ(onScreen, c.expected) << c.typed;
        EXPECT_EQ(onScreen, RunHeadless(c.typed)) << c.typed;
    }
}

// The longest caption the program gives the one-value dialog: the window
// manager cuts a title that does not fit between the icon and the buttons
// of the title bar, so the dialog is made wide enough for it.
TEST_F(RealEntryWindowTest, TheLongestCaptionFitsTheTitleBar) {
    const std::string caption = "Minutes To Repeat AutoSave";
    int minutes = 10;
    wxtest::XDriver driver({"wait:" + caption,
                            "shot:" + wxtest::ScreenshotPath("integer_entry_caption"),
                            "key:Escape"});
    app::CIntegerEntry dialog(caption.c_str(), &minutes, 2, 120);
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(driver.Wait(), 0);
    // The title bar's bold letters of the test display average under 9
    // pixels; its icon and three buttons take about 80.
    EXPECT_GE(dialog.GetRect().width, static_cast<int>(9 * caption.size()) + 80);
}

}  // namespace
