/*
 * Defines the command hooks and gives each a default that only shows a message, so that a tool's
 * last click is answered even when no handler is set. Defaults that must return something return 0
 * or false, which tells the caller that nothing was done. ResetToolCommandHooks brings the
 * defaults back.
 */
#include "app/tools/tool_command_hooks.h"

#include "engine/core/messages.h"

namespace app {

namespace {

void NotAvailable(const char* command) {
    engine::ShowMessagePrintf(true, "%s is not available yet", command);
}

}  // namespace

// The default picks the name by the flag: true gives "Move is not available yet".
engine::Hook<void(bool)> MoveOrCopySelectionToCursorHook("MoveOrCopySelectionToCursor",
                                                         [](bool move) {
                                                             NotAvailable(move ? "Move" : "Copy");
                                                         });
engine::Hook<void()> StretchSelectedTracesHook("StretchSelectedTraces",
                                               [] { NotAvailable("Stretch Traces"); });
engine::Hook<void()> MoveVisibleLayersHook("MoveVisibleLayers",
                                           [] { NotAvailable("Move Layers"); });
engine::Hook<void(const engine::LayerSet&)> MoveChosenLayersHook(
    "MoveChosenLayers", [](const engine::LayerSet&) { NotAvailable("Move Chosen Layers"); });
// Returns 0, so the caller takes the dialog as not accepted; 1 would mean accepted.
engine::Hook<int(const char*)> AskTransformCenterHook("AskTransformCenter", [](const char* verb) {
    NotAvailable(verb);
    return 0;
});
engine::Hook<void()> RotateSelectionHook("RotateSelection", [] { NotAvailable("Rotate"); });
engine::Hook<void(bool)> MirrorSelectionHook("MirrorSelection",
                                             [](bool) { NotAvailable("Mirror"); });
// With false, BreakTracesAtFrame notes no change and BreakAndReplaceAtFrame skips the pad, so no
// second message follows from MakeRectanglePadHook.
engine::Hook<bool(bool)> ClipSelectionToToolRectangleHook("ClipSelectionToToolRectangle", [](bool) {
    NotAvailable("Break Traces");
    return false;
});
// The register is left unwritten, so a caller may use it only after true.
engine::Hook<bool(engine::ElementRegister*, const engine::Segment&)> MakeRectanglePadHook(
    "MakeRectanglePad", [](engine::ElementRegister*, const engine::Segment&) {
        NotAvailable("Frame-Sized Pad");
        return false;
    });
engine::Hook<void()> CalibrateScreenHook("CalibrateScreen",
                                         [] { NotAvailable("Calibrate Screen"); });
engine::Hook<bool(int)> ChangeEditedApertureShapeHook("ChangeEditedApertureShape", [](int) {
    NotAvailable("Changing an aperture's shape");
    return false;
});
engine::Hook<void(engine::CDCodeRangeList*)> EditApertureDimensionsHook(
    "EditApertureDimensions",
    [](engine::CDCodeRangeList*) { NotAvailable("Editing aperture dimensions"); });
engine::Hook<bool(int, int)> SetDCodeBlankedHook("SetDCodeBlanked", [](int, int) {
    NotAvailable("Blanking a D code");
    return false;
});

// The list is kept by hand: a hook added above needs its Reset here too, or its handler lives on
// into the next run of the shell.
void ResetToolCommandHooks() {
    MoveOrCopySelectionToCursorHook.Reset();
    StretchSelectedTracesHook.Reset();
    MoveVisibleLayersHook.Reset();
    MoveChosenLayersHook.Reset();
    AskTransformCenterHook.Reset();
    RotateSelectionHook.Reset();
    MirrorSelectionHook.Reset();
    ClipSelectionToToolRectangleHook.Reset();
    MakeRectanglePadHook.Reset();
    CalibrateScreenHook.Reset();
    ChangeEditedApertureShapeHook.Reset();
    EditApertureDimensionsHook.Reset();
    SetDCodeBlankedHook.Reset();
}

}  // namespace app
