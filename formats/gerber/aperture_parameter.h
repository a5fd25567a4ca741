// The aperture definition parameter (AD): the standard templates C, R, O and
// P, and apertures made from stored macros.
#pragma once

#include <string_view>

namespace formats {

// value is the text after "AD": 'D', the D code, then a template letter and
// ',' with its modifiers separated by 'X', or a macro name with its
// modifiers after ','. A bad D code makes the statement ignored.
void DefineApertureParameter(std::string_view value);

}  // namespace formats
