// The commands the document handles.
#include "app/commands/command_table.h"
#include "engine/paths/sort_by_proximity.h"

namespace app {

namespace {

void SortByProximity(CommandId id) { engine::SortLayersByProximity(id == kSortUsingMaxXYCommand); }

}  // namespace

const CommandTarget& DocumentCommands() {
    static const CommandTarget target{
        "document",
        {
            {kSortUsingDistanceCommand, kSortUsingDistanceCommand, SortByProximity, nullptr},
            {kSortUsingMaxXYCommand, kSortUsingMaxXYCommand, SortByProximity, nullptr},
        }};
    return target;
}

}  // namespace app
