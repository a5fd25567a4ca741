#include "convert/library_messages.h"

#include <cstdarg>
#include <cstdio>

#include "convert/library_messages_hook.h"

namespace convert {

namespace {

constexpr std::size_t kMessageLimit = 500;

}  // namespace

platform::Hook<MessageAnswer(MessageStyle, const std::string&)> LibraryMessageBoxHook(
    "LibraryMessageBox", [](MessageStyle style, const std::string& text) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return style == MessageStyle::Question ? MessageAnswer::Yes : MessageAnswer::Ok;
    });

MessageAnswer ShowLibraryMessage(MessageStyle style, const std::string& text) {
    return LibraryMessageBoxHook(style, text);
}

void MessageBoxF(const char* format, ...) {
    char text[kMessageLimit + 1];
    va_list values;
    va_start(values, format);
    std::vsnprintf(text, sizeof text, format, values);
    va_end(values);
    ShowLibraryMessage(MessageStyle::Information, text);
}

bool AskYesNo(const std::string& text) {
    return ShowLibraryMessage(MessageStyle::Question, text) == MessageAnswer::Yes;
}

}  // namespace convert
