// The focus after a modal dialog: the window that had it before gets it
// back, unless the dialog's code moved it elsewhere or that window went away
// while the dialog ran.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/dialog.h"
#include "tests/ui/headless_fixture.h"

namespace {

using headless::ControlRef;
using headless::DialogAnswer;

constexpr int kValueEdit = 1001;

// Template 249 with code of the test run as it opens and on OK.
class ValueDialog : public ui::Dialog {
  public:
    ValueDialog() : ui::Dialog(249) {}
    std::function<void()> onInit;
    std::function<void()> onOk;

  protected:
    bool OnInitDialog() override {
        const bool result = ui::Dialog::OnInitDialog();
        if (onInit) onInit();
        return result;
    }
    void OnOK() override {
        if (onOk) onOk();
        ui::Dialog::OnOK();
    }
};

class ModalFocusTest : public testsupport::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(owner.Create());
        owner.Item(kValueEdit).SetFocus();
    }
    void TearDown() override {
        owner.Destroy();
        HeadlessTest::TearDown();
    }
    void Answer(int button) {
        DialogAnswer answer;
        answer.presses.push_back(ControlRef{button, ""});
        Script().AnswerDialog(answer);
    }
    ValueDialog owner;  // a modeless window holding the focus
};

TEST_F(ModalFocusTest, TheFocusReturnsWhereItWasWhicheverButtonEndsTheDialog) {
    for (int button : {ui::IDOK, ui::IDCANCEL}) {
        ValueDialog modal;
        // The dialog's own edit has the focus while it runs.
        modal.onInit = [&] { modal.Item(kValueEdit).SetFocus(); };
        Answer(button);
        EXPECT_EQ(modal.DoModal(), button);
        EXPECT_EQ(ui::Window::Focused(), &owner.Item(kValueEdit)) << button;
    }
}

TEST_F(ModalFocusTest, AFocusTheDialogsCodeGaveElsewhereStays) {
    ValueDialog other;
    ASSERT_TRUE(other.Create());
    ValueDialog modal;
    modal.onOk = [&] { other.Item(kValueEdit).SetFocus(); };
    Answer(ui::IDOK);
    EXPECT_EQ(modal.DoModal(), ui::IDOK);
    EXPECT_EQ(ui::Window::Focused(), &other.Item(kValueEdit));
    other.Destroy();
}

TEST_F(ModalFocusTest, AWindowDestroyedWhileTheDialogRanIsNotFocused) {
    ValueDialog modal;
    modal.onInit = [&] { owner.Destroy(); };
    Answer(ui::IDOK);
    EXPECT_EQ(modal.DoModal(), ui::IDOK);
    EXPECT_EQ(ui::Window::Focused(), nullptr);
}

}  // namespace
