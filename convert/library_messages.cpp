/*
 * Sends every text through ShowLibraryMessage, which cuts it to 500 characters and turns the
 * pressed button into an answer. MessageBoxF and AskYesNo are thin layers over it.
 */
#include "convert/library_messages.h"

#include <cstdarg>
#include <cstdio>

#include "platform/ui/backend.h"
#include "platform/ui/standard_ids.h"

namespace convert {

namespace {

constexpr std::size_t kMessageLimit = 500;

}  // namespace

MessageAnswer ShowLibraryMessage(MessageStyle style, const std::string& text) {
    const bool question = style == MessageStyle::Question;
    const int button = ui::MessageBox(text.substr(0, kMessageLimit), std::string(),
                                      question ? ui::BoxIcon::Question : ui::BoxIcon::Information,
                                      question ? ui::BoxButtons::YesNo : ui::BoxButtons::Ok);
    if (!question) return MessageAnswer::Ok;
    // Any result other than Yes counts as No.
    return button == ui::IDYES ? MessageAnswer::Yes : MessageAnswer::No;
}

void MessageBoxF(const char* format, ...) {
    char text[kMessageLimit + 1];
    va_list values;
    va_start(values, format);
    // vsnprintf cuts longer text and still ends it with a null, which takes the extra byte of the
    // buffer.
    std::vsnprintf(text, sizeof text, format, values);
    va_end(values);
    ShowLibraryMessage(MessageStyle::Information, text);
}

bool AskYesNo(const std::string& text) {
    return ShowLibraryMessage(MessageStyle::Question, text) == MessageAnswer::Yes;
}

}  // namespace convert
