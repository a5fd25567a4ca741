/*
 * Tests a path against a fixed list of extensions, one after another; a null path matches none.
 */
#include "formats/drill/drill_file_names.h"

#include "platform/core/paths.h"

namespace formats {

bool HasUsualDrillExtension(const char* path) {
    if (path == nullptr) return false;
    for (const char* ext : {"dri", "drl", "drd", "xln", "exc", "ncd", "txt"}) {
        if (platform::HasExtension(path, ext)) return true;
    }
    return false;
}

}  // namespace formats
