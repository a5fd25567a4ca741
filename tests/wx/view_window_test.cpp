// A view window on the wx backend shows the surface the program painted,
// pixel for pixel and in the right colours, and passes mouse clicks back at
// view coordinates.
#include "platform/ui/view_window.h"

#include <gtest/gtest.h>

#include "platform/core/surface.h"
#include "platform/ui/backend.h"
#include "platform/ui/dialog.h"
#include "platform/ui/resources.h"
#include "tests/wx/x_driver.h"

namespace {

// The number 9401 is the one ViewDialog hands to its base class. The view is not among these
// controls; OnInitDialog adds it.
constexpr const char* kTemplate = R"(
dialog 9401 "View Smoke"
  space width 130 height 80
  row align end
    button IDCANCEL "Cancel"
)";

// In both colours the red and blue parts differ, so a backend that swapped them would show other
// values and the pixel counts would fail.
constexpr platform::Colour kBackground = platform::MakeColour(0x99, 0x66, 0x33);
constexpr platform::Colour kMark = platform::MakeColour(0xE0, 0x10, 0x20);
constexpr ui::Rect kViewRect{12, 12, 160, 100};

class PaintedView : public ui::ViewWindow {
  public:
    // The pointer is dereferenced at once and kept as a reference, so it must not be null and the
    // vector must outlive the view.
    PaintedView(int id, ui::Window* parent, std::vector<ui::MouseEvent>* presses)
        : ui::ViewWindow(id, parent), presses_(*presses) {}
    void OnPaint(platform::Surface& surface) override {
        surface.Fill(kBackground);
        // The mark covers 5 to 14 both ways, 10 by 10, which gives the 100 pixels the test counts.
        for (int y = 5; y < 15; ++y) {
            for (int x = 5; x < 15; ++x) surface.SetPixel(x, y, kMark);
        }
    }
    void OnMouse(const ui::MouseEvent& event) override {
        // A click is a press and a release; keeping only the press makes one click one entry.
        if (event.action == ui::MouseAction::Down) presses_.push_back(event);
    }

  private:
    std::vector<ui::MouseEvent>& presses_;
};

class ViewDialog : public ui::Dialog {
  public:
    ViewDialog() : ui::Dialog(9401) {}
    // The view goes with the dialog's controls when it closes.
    std::vector<ui::MouseEvent> presses;

  protected:
    bool OnInitDialog() override {
        PaintedView& view = AddChild<PaintedView>(5001, &presses);
        view.MoveWindow(kViewRect);
        ui::AttachPeers(view);
        return ui::Dialog::OnInitDialog();
    }
};

// Only exact matches count, so scaling or blending at the edges would show up as a wrong number.
int Count(const platform::Surface& picture, platform::Colour colour) {
    int count = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) count += picture.Pixel(x, y) == colour ? 1 : 0;
    }
    return count;
}

TEST(WindowView, ShowsTheSurfaceAndPassesClicks) {
    ui::ResourceModel model;
    ASSERT_TRUE(ui::ParseResources(kTemplate, "view.res", model));
    ui::SetResources(std::move(model));
    ViewDialog dialog;
    const std::string shot = wxtest::ScreenshotPath("view_smoke");
    // The driver has to start before DoModal, which does not return until the script's Escape
    // closes the dialog.
    wxtest::XDriver driver(
        {"wait:View Smoke", "shot:" + shot, "click:52,42", "sleep:0.3", "key:Escape"});
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(driver.Wait(), 0);
    platform::Surface picture;
    ASSERT_TRUE(platform::ReadPng(shot, picture));
    // Every pixel of the surface is on the screen in its own colour.
    EXPECT_EQ(Count(picture, kMark), 100);
    // 160 * 100 - 100 = 15900, which also requires that nothing else in the picture has this
    // colour.
    EXPECT_EQ(Count(picture, kBackground), kViewRect.width * kViewRect.height - 100);
    ASSERT_EQ(dialog.presses.size(), 1u);
    EXPECT_EQ(dialog.presses[0].button, ui::MouseButton::Left);
    // The click at 52,42 less the view's corner at 12,12 gives 40,30 in the view.
    EXPECT_EQ(dialog.presses[0].at, (ui::Point{52 - kViewRect.x, 42 - kViewRect.y}));
    ui::ResetResources();
}

}  // namespace
