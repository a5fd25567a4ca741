// A call that breaks the window model's rules (a control id a template does
// not have, a control of another kind) is a fault of the program: it is
// reported on standard error with what was asked, and the program stops.
#pragma once

#include <string>

namespace ui {

[[noreturn]] void ProgrammingError(const std::string& what);

}  // namespace ui
