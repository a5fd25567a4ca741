/*
 * Connects the engine, the file readers and the view to the tools by putting the tools' functions
 * into their hooks, and resets the state of the tools' modules together.
 */
#include "app/tools/tool_hooks.h"

#include "app/dialogs/add_text_dialog.h"
#include "app/tools/clip_traces_at_pads.h"
#include "app/tools/drawing_tool.h"
#include "app/tools/measuring.h"
#include "app/tools/pad_edge.h"
#include "app/tools/rubber_band.h"
#include "app/tools/tool_selection.h"
#include "app/tools/tool_state.h"
#include "app/tools/view_mouse.h"
#include "app/ui/layer_list.h"
#include "app/ui/view_window.h"
#include "display/view_hooks.h"
#include "engine/core/view_state.h"
#include "engine/geometry/transform.h"
#include "engine/job/element_register.h"
#include "engine/job/undo_replay.h"
#include "formats/fonts/text_render.h"
#include "formats/job/job_file_hooks.h"

namespace app {

void InstallToolHooks() {
    ViewMouseHook.Set(HandleViewMouse);
    display::RubberBandHook.Set([](bool show) { gRubberBand.Draw(show); });
    formats::AddElementToActiveLayersHook.Set(AddElementToActiveLayers);
    formats::AddTextDialogHook.Set(RunAddTextDialog);
    engine::ShiftAllDataHook.Set(ShiftAllData);
    // The wrapper drops the count that SelectLayerElements returns.
    SelectLayerElementsHook.Set([](int mode, int layer) { SelectLayerElements(mode, layer); });
    // Moved layers leave the active element behind.
    engine::MoveLayersByTableHook.Set([](const engine::DisplacementTable& table) {
        const std::uint32_t moved = engine::MoveLayersByTableDefault(table);
        // With 0 moved, the active element still fits the data and no redraw is asked for.
        if (moved != 0) {
            engine::gActiveElement.Reset();
            engine::gRedrawPending = 1;
        }
        return moved;
    });
    // A change of units converts the points the tools keep.
    formats::ConvertToolPointsHook.Set([] {
        // The XOR band comes off the picture before its points change, since it is erased by
        // drawing the same lines again. Nothing here puts it back.
        gRubberBand.Draw(false);
        for (engine::Point* p : {&gRelativeOrigin, &gKeptRelativeOrigin, &gRubberBand.start,
                                 &gRubberBand.end, &gMeasureEnd})
            engine::gPointTransform(*p);
    });
}

// The command hooks are not in this list; they have ResetToolCommandHooks.
void ResetToolModules() {
    ResetToolState();
    ResetRubberBandState();
    ResetDrawingToolState();
    ResetMeasuringState();
    ResetPadEdgeState();
    ResetViewMouseState();
    ResetClipTracesState();
}

}  // namespace app
