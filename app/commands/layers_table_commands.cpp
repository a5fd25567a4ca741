// Setup > Layers...: the Layers Table.
#include "app/commands/command_groups.h"
#include "app/layers_table/layers_table.h"

namespace app {

namespace {

void OpenLayersTable(CommandId) { LayersTableCommand(); }

}  // namespace

CommandRows LayersTableCommandRows() {
    return {
        {kLayersTableCommand, kLayersTableCommand, OpenLayersTable, nullptr},
    };
}

}  // namespace app
