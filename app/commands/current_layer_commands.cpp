// Edit > Delete Current Layer and View > Visibility > Layer > Toggle Current:
// commands on the current layer and on the Layers bar's current row.
#include "app/commands/command_groups.h"
#include "app/ui/layer_list.h"
#include "engine/job/layer_operations.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"

namespace app {

namespace {

void DeleteCurrentLayerContents(CommandId id) {
    engine::DeleteLayerContentsCommand(engine::gCurrentLayer, id, true);
}

void ToggleCurrentRow(CommandId) {
    if (gLayerList == nullptr) return;
    const int row = gLayerList->List().GetCurSel();
    if (row >= 0 && row < kLayerRows) ToggleBoardLayerFlags(row, engine::kLayerVisible);
}

}  // namespace

CommandRows CurrentLayerCommandRows() {
    return {
        {engine::kDeleteLayerAllCommand, engine::kDeleteLayerAllCommand, DeleteCurrentLayerContents,
         nullptr},
        {engine::kDeleteLayerTracesCommand, engine::kDeleteLayerPadsCommand,
         DeleteCurrentLayerContents, nullptr},
        {engine::kDeleteLayerPolygonsCommand, engine::kDeleteLayerPolygonsCommand,
         DeleteCurrentLayerContents, nullptr},
    };
}

CommandRows LayerListCommandRows() {
    return {{kToggleCurrentLayerCommand, kToggleCurrentLayerCommand, ToggleCurrentRow, nullptr}};
}

}  // namespace app
