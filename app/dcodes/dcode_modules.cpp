/*
 * Gathers the hook installation and the state resets of the aperture editor behind two calls.
 */
#include "app/dcodes/dcode_modules.h"

#include "app/dcodes/custom_aperture_dialog.h"
#include "app/dcodes/custom_aperture_unbuild.h"
#include "app/dcodes/dcode_operations.h"
#include "app/dcodes/dcode_shapes.h"
#include "app/dcodes/dcode_table.h"
#include "app/dcodes/tool_dialogs.h"

namespace app {

void InstallDCodeEditorHooks() { InstallDCodeHooks(); }

// A module of the editor that keeps state between calls needs its reset here, or old values carry
// over.
void ResetDCodeEditorModules() {
    ResetDCodeTableState();
    ResetDCodeShapesState();
    ResetDCodeOperationsState();
    ResetToolDialogsState();
    ResetCustomApertureState();
}

}  // namespace app
