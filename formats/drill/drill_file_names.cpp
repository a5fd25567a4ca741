#include "formats/drill/drill_file_names.h"

#include "engine/core/files.h"

namespace formats {

bool HasUsualDrillExtension(const char* path) {
    if (path == nullptr) return false;
    for (const char* ext : {"dri", "drl", "drd", "xln", "exc", "ncd", "txt"}) {
        if (engine::HasExtension(path, ext)) return true;
    }
    return false;
}

}  // namespace formats
