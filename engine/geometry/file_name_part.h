// The file-name part of a path in either convention.
#pragma once

#include <string_view>

namespace engine {

// The part after the last '\', '/' or ':' (a drive letter); the whole path
// when none occurs. The result points into path.
std::string_view FileNamePart(std::string_view path);

}  // namespace engine
