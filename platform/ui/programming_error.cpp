/*
 * Writes the message to standard error, flushes it and aborts the process.
 */
#include "platform/ui/programming_error.h"

#include <cstdio>
#include <cstdlib>

namespace ui {

void ProgrammingError(const std::string& what) {
    std::fprintf(stderr, "window model: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace ui
