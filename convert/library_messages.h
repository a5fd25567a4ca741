// The one way the library shows a message box or asks a question. Texts from
// files only ever reach a box as an argument of a fixed format.
#pragma once

#include <string>

namespace convert {

enum class MessageStyle { Information, Question };
enum class MessageAnswer { Ok, Yes, No };

// Shows the text: Information in an OK box with the information icon,
// Question with Yes and No and the question icon.
MessageAnswer ShowLibraryMessage(MessageStyle style, const std::string& text);

// Formats at most 500 characters and shows them in an information box.
void MessageBoxF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A Yes/No question; true for Yes.
bool AskYesNo(const std::string& text);

}  // namespace convert
