// Keys by the names that resources and scripts write them with: letters,
// digits, F1 to F12 and the named keys (Esc, Enter, PgUp, NumMinus ...).
#pragma once

#include <string_view>

#include "platform/ui/standard_ids.h"

namespace ui {

// False for a name that is no key.
bool KeyFromName(std::string_view name, Key& key);

}  // namespace ui
