// The chord method dialog on the real windows: the two value columns (the
// values of the radio choices and the two settings below them) line up, and
// the three choices stay one group with one choice marked.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/commands/arc_conversion.h"
#include "app/startup.h"
#include "platform/ui/backend.h"
#include "platform/ui/controls.h"
#include "platform/ui/resources.h"
#include "tests/wx/app_window_test.h"
#include "tests/wx/x_driver.h"

namespace {

using D = app::CArcChordsDialog;

// The dialog as it stands when the user leaves it: its controls go with it.
class WatchedChordsDialog : public D {
  public:
    std::map<int, ui::Rect> rects;
    int marked = 0;

  protected:
    void OnCancel() override {
        for (int id : {kLengthEdit, kAngleEdit, kDesiredAngleEdit, kMinimumLengthEdit})
            rects[id] = Item(id).GetRect();
        for (int id = kLengthRadio; id < kLengthRadio + 3; ++id)
            marked += ButtonItem(id).GetCheck() != 0 ? 1 : 0;
        D::OnCancel();
    }
};

class ArcChordsWindowTest : public wxtest::AppWindowTest {
  protected:
    static void SetUpTestSuite() {
        AppWindowTest::SetUpTestSuite();
        ASSERT_NE(ui::Resources().FindDialog(app::CArcChordsDialog::kTemplate), nullptr);
    }
};

TEST_F(ArcChordsWindowTest, TheValueFieldsLineUpInOneColumn) {
    wxtest::XDriver driver({"wait:Convert Arcs To Chords Method",
                            "shot:" + wxtest::ScreenshotPath("arc_chords_dialog"), "key:Escape"});
    WatchedChordsDialog dialog;
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(driver.Wait(), 0);
    ASSERT_EQ(dialog.rects.size(), 4u);
    const ui::Rect length = dialog.rects[D::kLengthEdit];
    for (int id : {D::kAngleEdit, D::kDesiredAngleEdit, D::kMinimumLengthEdit}) {
        const ui::Rect field = dialog.rects[id];
        EXPECT_EQ(field.x, length.x) << id;
        EXPECT_EQ(field.width, length.width) << id;
        EXPECT_GT(field.y, length.y) << id;
    }
    EXPECT_EQ(dialog.marked, 1);
}

}  // namespace
