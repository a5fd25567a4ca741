/*
 * Cuts a path after its last separator; a trailing separator leaves an empty view.
 */
#include "engine/geometry/file_name_part.h"

namespace engine {

std::string_view FileNamePart(std::string_view path) {
    const std::size_t cut = path.find_last_of("\\/:");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

}  // namespace engine
