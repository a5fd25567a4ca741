/*
 * Walks the list once, naming one layer per path and running the callback after each name is set.
 */
#include "app/commands/name_layers_from_list.h"

#include "app/dialogs/file_name_list.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_operations.h"
#include "platform/core/paths.h"

namespace app {

int NameLayersFromList(const CFileNameList& list, void (*perLayer)(int layer), int firstLayer) {
    int layer = firstLayer;
    if (layer < 1) return layer;
    for (const std::string& path : list.Paths()) {
        // Starting at 98, three paths name layers 98 and 99, and 100 is returned.
        if (layer > engine::kHighestLayerNumber) break;
        engine::SetLayerNameAndRefresh(layer, platform::PathRelativeToCurrentDir(path.c_str()));
        if (perLayer != nullptr) perLayer(layer);
        ++layer;
    }
    return layer;
}

}  // namespace app
