// Keeps the controls of a resizable dialog at the bottom edge: some move up
// and down with it, others stretch their bottom edge along. Controls never
// go above their places in the template (a height below the first one counts
// as the first), and steps of less than 4 pixels add up until they reach 4.
//
//     const int kMoving[] = {ui::IDOK, 0};
//     const int kStretching[] = {kList, 0};
//     DialogResizer resizer_{-1, 0, kMoving, kStretching};
//     void OnSize(int cx, int cy) override { resizer_.Resize(*this, cx, cy,
//     true); }
#pragma once

namespace ui {
class Window;
}

namespace app {

// Moves each control of the zero-terminated id list, in the dialog's client
// coordinates: by (dx, dy) keeping its size (move), or its right edge by dx
// and its bottom edge by dy. With repaint each control is repainted.
void MoveDialogControls(ui::Window& dialog, bool move, bool repaint, int dx, int dy,
                        const int* ids);

struct DialogResizer {
    // The client height of the first resize; -1 until then.
    int initialHeight = -1;
    // The height at which the controls were last moved.
    int lastHeight = 0;
    // Zero-terminated lists of control ids: controls that move with the
    // bottom edge, and controls whose bottom edge follows it.
    const int* moveList = nullptr;
    const int* stretchList = nullptr;

    // The vertical move that the client height cy asks for, 0 for none; the
    // heights are brought up to date.
    int StepFor(int cy);
    // Called from the dialog's size handler with its new client size (cx is
    // not used). Without repaint the whole dialog is repainted after the move.
    void Resize(ui::Window& dialog, int cx, int cy, bool repaint);
};

}  // namespace app
