// The choice dialog on the real windows: its simple combo box is composed of
// an edit over a list; the start of a name typed there chooses the same item
// as in the headless run of the same text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/dialogs/choice_list.h"
#include "app/startup.h"
#include "platform/headless/headless_backend.h"
#include "platform/ui/backend.h"
#include "platform/ui/resources.h"
#include "tests/wx/app_window_test.h"
#include "tests/wx/x_driver.h"

namespace {

const char* const kLayers[] = {"GND", "PWR1", "PWR2", "PWR3", nullptr};

struct Outcome {
    int result = 0;
    int index = 0;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
    *os << "result " << o.result << " index " << o.index;
}

Outcome RunChoice() {
    Outcome outcome;
    app::CChoiceList dialog("Set Layer 3 Type", kLayers, &outcome.index, nullptr);
    outcome.result = dialog.DoModal();
    return outcome;
}

Outcome RunHeadless(const std::string& typed) {
    std::unique_ptr<ui::Backend> wx = ui::RemoveBackend();
    headless::HeadlessBackend& backend = headless::Install();
    headless::DialogAnswer answer;
    answer.values.push_back({{app::kChoiceCombo, ""}, typed});
    answer.presses = {{ui::IDOK, ""}};
    backend.GetScript().AnswerDialog(std::move(answer));
    const Outcome outcome = RunChoice();
    ui::RemoveBackend();
    ui::InstallBackend(std::move(wx));
    return outcome;
}

class ChoiceListWindowTest : public wxtest::AppWindowTest {
  protected:
    static void SetUpTestSuite() {
        AppWindowTest::SetUpTestSuite();
        ASSERT_NE(ui::Resources().FindDialog(app::kChoiceListTemplate), nullptr);
    }
};

TEST_F(ChoiceListWindowTest, TypedStartChoosesTheSameItemAsTheHeadlessRun) {
    // The edit shows the preset item, all of it selected: typing replaces it.
    wxtest::XDriver driver({"wait:Set Layer 3 Type",
                            "shot:" + wxtest::ScreenshotPath("choice_list"), "type:pw",
                            "shot:" + wxtest::ScreenshotPath("choice_list_typed"), "key:Return"});
    const Outcome onScreen = RunChoice();
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_EQ(onScreen, (Outcome{ui::IDOK, 1}));
    EXPECT_EQ(onScreen, RunHeadless("pw"));
}

}  // namespace
