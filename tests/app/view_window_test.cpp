// The view window on the headless backend: its paint is the display's paint
// path with the XOR overlays on top, the drawing lock holds paints back until
// the last holder lets go, the cross pen follows the focus, and the scroll
// bars follow the visible window over the workspace.
#include "app/ui/view_window.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/startup.h"
#include "app/ui/main_frame.h"
#include "app/ui/window_shell.h"
#include "display/drawing_area.h"
#include "display/frame_marking.h"
#include "display/grid.h"
#include "display/view_dc.h"
#include "display/view_flags.h"
#include "display/view_hooks.h"
#include "display/view_overlays.h"
#include "display/view_picture.h"
#include "display/viewport.h"
#include "display/zoom.h"
#include "engine/core/program_options.h"
#include "engine/core/view_state.h"
#include "platform/headless/headless_backend.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/frame_window.h"
#include "tests/formats/load_fixture.h"

namespace {

using engine::Point;

constexpr int kWidth = 240;
constexpr int kHeight = 180;
constexpr platform::Colour kFocusedCross = 0xC0C0C0;
constexpr platform::Colour kUnfocusedCross = 0x0000C0;

// A board of two pads and a trace around the origin.
const char* const kBoard =
    "%FSLAX24Y24*%\n%MOIN*%\n%ADD10R,0.100X0.100*%\n%ADD11C,0.020*%\n"
    "D10*\nX-2000Y1000D03*\nX3000Y-1000D03*\nD11*\nX-2000Y1000D02*\nX3000Y-1000D01*\nM02*\n";

class ViewWindowTest : public loadtest::LoadTest {
  protected:
    bool StartModules() override { return app::StartApp(); }
    void ResetModules() override { app::ResetAppModules(); }

    void SetUp() override {
        loadtest::LoadTest::SetUp();
        backend = &headless::Install();
        windowShell = std::make_unique<app::WindowShellServices>();
        previousShell = engine::SetShell(windowShell.get());
        engine::gPixelsPerMm = engine::PointD{96.0 / 25.4, 96.0 / 25.4};
        engine::gCrossSize = Point{10, 10};
        frame = std::make_unique<ui::FrameWindow>(1);
        app::gMainFrame = frame.get();
        view = &frame->AddChild<app::CQ4815View>(2);
        view->MoveWindow(ui::Rect{0, 0, kWidth, kHeight});
        frame->SetView(view);
        view->OnInitialUpdate();
        view->SetFocus();
    }
    void TearDown() override {
        frame.reset();
        app::gMainFrame = nullptr;
        engine::SetShell(previousShell);
        ui::RemoveBackend();
        loadtest::LoadTest::TearDown();
    }

    void LoadBoard() {
        ASSERT_TRUE(Load(kBoard));
        display::SetZoomAndCentre(engine::gZoom, 0, 0);
    }

    // The picture the display's paint path paints alone, without overlays.
    platform::Surface PlainPicture() {
        platform::Surface plain(kWidth, kHeight);
        platform::DrawingContext dc(plain);
        display::PaintViewPicture(dc);
        return plain;
    }

    void Repaint() {
        view->InvalidateView();
        view->UpdateWindow();
    }

    platform::Colour At(int x, int y) const { return view->Picture().Pixel(x, y); }
    // The colour of the cross's horizontal arm just left of the cursor.
    platform::Colour CrossArm() const {
        return At(display::gCursorPixel.x - 3, display::gCursorPixel.y);
    }

    // The pixels where the view's picture differs from other.
    std::vector<Point> Differences(const platform::Surface& other) const {
        std::vector<Point> out;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (At(x, y) != other.Pixel(x, y)) out.push_back(Point{x, y});
        return out;
    }

    headless::HeadlessBackend* backend = nullptr;
    std::unique_ptr<app::WindowShellServices> windowShell;
    engine::ShellServices* previousShell = nullptr;
    std::unique_ptr<ui::FrameWindow> frame;
    app::CQ4815View* view = nullptr;
};

TEST_F(ViewWindowTest, PaintIsThePicturePathWithTheOverlaysXoredOnTop) {
    LoadBoard();
    const Point inside = display::ScreenToWorld(100, 80);
    display::MoveCursorTo(inside.x, inside.y);
    Repaint();
    EXPECT_EQ(display::gCursorCrossShown & 1, 1);
    EXPECT_EQ(engine::gRedrawPending, 0);
    const platform::Surface plain = PlainPicture();
    // Every differing pixel lies on the cross's arms or on the frame's edges.
    const Point c = display::gCursorPixel;
    const Point f1 = display::WorldToScreen(engine::gFrame.x1, engine::gFrame.y1);
    const Point f2 = display::WorldToScreen(engine::gFrame.x2, engine::gFrame.y2);
    const auto diffs = Differences(plain);
    ASSERT_FALSE(diffs.empty());
    int onCross = 0;
    for (const Point& p : diffs) {
        const bool cross =
            (p.y == c.y && std::abs(p.x - c.x) <= 10) || (p.x == c.x && std::abs(p.y - c.y) <= 10);
        const bool edge = p.x == f1.x || p.x == f2.x || p.y == f1.y || p.y == f2.y;
        EXPECT_TRUE(cross || edge) << p.x << "," << p.y;
        onCross += cross ? 1 : 0;
    }
    // Both arms are 21 pixels long; the centre, XORed by both, keeps its colour.
    EXPECT_EQ(onCross, 2 * 21 - 2);
    EXPECT_EQ(At(c.x, c.y), plain.Pixel(c.x, c.y));
    // Hiding the overlays XORs them away again.
    display::ShowOverlays(false);
    EXPECT_TRUE(Differences(plain).empty());
}

TEST_F(ViewWindowTest, MovingTheCursorLeavesWhatAFreshPaintShows) {
    LoadBoard();
    Repaint();
    for (const Point& to : {Point{120000, -90000}, Point{-400000, 300000}, Point{0, 0}}) {
        display::MoveCursorTo(to.x, to.y);
        const platform::Surface moved = view->Picture();
        Repaint();
        EXPECT_TRUE(Differences(moved).empty()) << to.x << "," << to.y;
    }
    // The full-screen cursor spans the client area.
    engine::gOptions.gGridOptions() |= display::kFullScreenCursor;
    Repaint();
    EXPECT_EQ(At(0, display::gCursorPixel.y), kFocusedCross);
    EXPECT_EQ(At(display::gCursorPixel.x, kHeight - 1), kFocusedCross);
}

TEST_F(ViewWindowTest, MarkingTheWholeFrameDrawsOnlyTheInwardArms) {
    // Away from the frame's edges, which run through the origin.
    const Point away = display::ScreenToWorld(60, 130);
    display::MoveCursorTo(away.x, away.y);
    Repaint();
    display::SetFrameMarkMode(display::kFrameMarkWhole);
    display::ShowCursorCross(true);
    const Point c = display::gCursorPixel;
    EXPECT_EQ(At(c.x + 5, c.y), kFocusedCross);
    EXPECT_EQ(At(c.x, c.y - 5), kFocusedCross);
    EXPECT_NE(At(c.x - 5, c.y), kFocusedCross);
    EXPECT_NE(At(c.x, c.y + 5), kFocusedCross);
}

TEST_F(ViewWindowTest, APaintUnderTheLockWaitsForTheLastRelease) {
    Repaint();
    const platform::Surface empty = view->Picture();
    engine::SuspendDrawing(true);
    engine::SuspendDrawing(true);
    LoadBoard();
    Repaint();
    EXPECT_EQ(engine::gRedrawPending, 1);
    EXPECT_TRUE(Differences(empty).empty());
    engine::SuspendDrawing(false);
    view->UpdateWindow();
    EXPECT_TRUE(Differences(empty).empty());
    EXPECT_EQ(engine::gRedrawPending, 1);
    // The last release invalidates the view: its next paint shows the board.
    engine::SuspendDrawing(false);
    view->UpdateWindow();
    EXPECT_EQ(engine::gRedrawPending, 0);
    EXPECT_FALSE(Differences(empty).empty());
    EXPECT_TRUE(Differences(empty).size() > 100u);
}

TEST_F(ViewWindowTest, TheCrossPenFollowsTheFocus) {
    // A bar of the main frame and a dialog of its own, each with an edit box.
    ui::Dialog bar(0, frame.get());
    ui::Edit& barEdit = bar.AddChild<ui::Edit>(1249);
    ui::FrameBar place;
    place.window = &bar;
    place.name = "Current Element";
    frame->AddBar(place);
    ui::Dialog dialog(0, frame.get());
    ui::Edit& dialogEdit = dialog.AddChild<ui::Edit>(1001);

    Repaint();
    EXPECT_EQ(CrossArm(), kFocusedCross);
    barEdit.SetFocus();
    view->OnFocus(false);
    EXPECT_EQ(display::gCrossPenIndex, 1);
    EXPECT_EQ(CrossArm(), kUnfocusedCross);
    view->SetFocus();
    view->OnFocus(true);
    EXPECT_EQ(CrossArm(), kFocusedCross);
    dialogEdit.SetFocus();
    view->OnFocus(false);
    EXPECT_EQ(display::gCrossPenIndex, 0);
    EXPECT_EQ(CrossArm(), kFocusedCross);
    // The focus left for another program: the view still holds it in the model.
    view->SetFocus();
    view->OnFocus(false);
    EXPECT_EQ(CrossArm(), kUnfocusedCross);
    // No pen change while the lock is held; its release picks the pen by focus.
    engine::SuspendDrawing(true);
    view->OnFocus(true);
    EXPECT_EQ(display::gCrossPenIndex, 1);
    engine::SuspendDrawing(false);
    EXPECT_EQ(display::gCrossPenIndex, 0);
    EXPECT_EQ(CrossArm(), kFocusedCross);
}

TEST_F(ViewWindowTest, ScrollBarsFollowTheVisibleWindowOverTheWorkspace) {
    auto ws = engine::gOptions.gWorkspace();
    ws.X1() = 0;
    ws.Y1() = 0;
    ws.X2() = 26000000;
    ws.Y2() = 20000000;
    display::SetZoomAndCentre(1.0, 1000000, 1000000);
    Repaint();
    const auto& h = view->GetScrollInfo(ui::ScrollBar::Horizontal);
    const auto& v = view->GetScrollInfo(ui::ScrollBar::Vertical);
    const engine::Segment visible = engine::gVisibleWindow;
    EXPECT_EQ(h.max, 26000000);
    EXPECT_EQ(v.max, 20000000);
    EXPECT_EQ(h.page, visible.x2 - visible.x1);
    EXPECT_EQ(h.pos, visible.x1);
    EXPECT_EQ(v.pos, 20000000 - visible.y2);

    // A page right moves the centre by 0.9 of the visible width.
    const Point before = engine::gViewCentre;
    view->OnScroll(ui::ScrollBar::Horizontal, ui::ScrollAction::PageDown, 0);
    EXPECT_NEAR(engine::gViewCentre.x - before.x, 0.9 * (visible.x2 - visible.x1), 1.0);
    EXPECT_EQ(engine::gViewCentre.y, before.y);

    // At the workspace's left edge a line left does nothing.
    display::SetZoomAndCentre(1.0, (visible.x2 - visible.x1) / 2 - 10, 1000000);
    ASSERT_LE(engine::gVisibleWindow.x1, 0);
    const Point atEdge = engine::gViewCentre;
    view->OnScroll(ui::ScrollBar::Horizontal, ui::ScrollAction::LineUp, 0);
    EXPECT_EQ(engine::gViewCentre, atEdge);

    // Dragging the thumb moves nothing until it is let go.
    view->OnScroll(ui::ScrollBar::Vertical, ui::ScrollAction::Track, 5000000);
    EXPECT_EQ(engine::gViewCentre, atEdge);
    view->OnScroll(ui::ScrollBar::Vertical, ui::ScrollAction::ThumbPosition, 5000000);
    const std::int32_t height = engine::gVisibleWindow.y2 - engine::gVisibleWindow.y1;
    EXPECT_NEAR(engine::gViewCentre.y, 20000000 - 5000000 - height / 2, 1.0);
    EXPECT_EQ(engine::gCursorPos, engine::gViewCentre);

    // Nothing at all while the lock is held.
    const Point held = engine::gViewCentre;
    engine::SuspendDrawing(true);
    view->OnScroll(ui::ScrollBar::Vertical, ui::ScrollAction::PageUp, 0);
    EXPECT_EQ(engine::gViewCentre, held);
    engine::SuspendDrawing(false);

    EXPECT_EQ(display::SetViewFlags(true, 0), 0);
    EXPECT_FALSE(view->ScrollBarsShown());
    EXPECT_EQ(display::SetViewFlags(false, 1), 0);
    display::SetViewFlags(true, 1);
    EXPECT_TRUE(view->ScrollBarsShown());
}

TEST_F(ViewWindowTest, ThePointerFollowsTheCursorOnlyWhileTheViewHasTheFocus) {
    Repaint();
    display::MoveCursorAndPointer(100000, 50000);
    EXPECT_EQ(backend->Pointer(), (ui::Point{display::gCursorPixel.x, display::gCursorPixel.y}));
    const ui::Point kept = backend->Pointer();
    view->DragCursor = 0;
    display::MoveCursorAndPointer(-100000, 50000);
    EXPECT_EQ(backend->Pointer(), kept);
}

TEST_F(ViewWindowTest, StartUpSetsTheViewHooksAndTheScreenSize) {
    backend->SetScreens({ui::Rect{0, 0, 1600, 900}, ui::Rect{1600, 0, 800, 600}});
    EXPECT_EQ(display::ScreenPixelSizeHook(), (Point{1600, 900}));
    EXPECT_EQ(display::ViewContextHook()->Width(), kWidth);
    // Without a view there is nothing to draw into.
    frame.reset();
    EXPECT_EQ(display::ViewContextHook(), nullptr);
    EXPECT_EQ(app::gView, nullptr);
}

}  // namespace
