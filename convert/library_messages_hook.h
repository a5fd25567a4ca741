// Until the window model serves the library, its boxes go through this hook;
// the default prints the text on standard error and answers with the box's
// first button. Tests record and answer through it.
#pragma once

#include <string>

#include "convert/library_messages.h"
#include "platform/core/hook.h"

namespace convert {

extern platform::Hook<MessageAnswer(MessageStyle style, const std::string& text)>
    LibraryMessageBoxHook;

}  // namespace convert
