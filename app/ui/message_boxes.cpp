/*
 * Formats printf-style text into a string of the needed size and shows it in a message box owned
 * by the main frame.
 */
#include "app/ui/message_boxes.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "app/ui/main_frame.h"
#include "platform/ui/backend.h"
#include "platform/ui/frame_window.h"

namespace app {

namespace {

// The text of any length.
std::string FormatText(const char* format, va_list args) {
    va_list again;
    // Measuring uses up a va_list, so it works on a copy and leaves args for the second pass.
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, again);
    va_end(again);
    // A formatting error (negative size) also gives an empty text.
    if (size <= 0) return std::string();
    // The extra byte takes the terminating null and is cut off afterwards.
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(size));
    return text;
}

}  // namespace

void InfoMessageBox(const char* caption, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = FormatText(format, args);
    va_end(args);
    ui::MessageBox(text, caption != nullptr ? caption : "", ui::BoxIcon::Information,
                   ui::BoxButtons::Ok, gMainFrame);
}

}  // namespace app
