// The view's key map: each handled key with the modifiers held becomes a
// command posted to (or sent at once to) the main frame, or an action of
// its own; and the start-up that points the view's input and the picking
// hooks at the program.
#pragma once

#include "platform/ui/backend.h"

namespace app {

// 0 no modifier, 1 Shift, 2 Ctrl, 3 Ctrl+Shift, from the keys held now.
int ModifierState();
// Posts the id of the modifier state (none, Shift, Ctrl, Ctrl+Shift) to the
// main frame unless it is 0; returns the modifier state.
int PostKeyCommand(int none, int shift, int ctrl, int ctrlShift);

// A key pressed in the view; false when the key map leaves it to the default.
bool OnViewKeyDown(ui::Key key);
// A key released in the view: Shift or Ctrl refresh the tool's cursor.
void OnViewKeyUp(ui::Key key);

// The arrow keys: the cursor by a step (Shift: a fine step), with Ctrl the
// view by 0.9 of its size.
void PanKey(int direction);
// Focus to a control of the main frame's bars, when it exists.
void FocusFrameControl(int controlId);

// Points ViewKeyHook at the key map and the picking hooks at the special
// selection and the element status.
void InstallViewKeyHooks();

}  // namespace app
