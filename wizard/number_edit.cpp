/*
 * Keeps a float as the text of an edit field and checks it against a range. ValidateText does the
 * parsing and the range test, and GetValue passes through it by way of Validate before it reads
 * the number. The text is the only store of the value, so each read parses it afresh.
 */
#include "wizard/number_edit.h"

#include <string_view>

#include "platform/core/numbers.h"
#include "platform/core/text_scanner.h"
#include "platform/ui/backend.h"

namespace wizard {

namespace {

// The number the text holds when it is one number with nothing after it.
bool ReadWholeNumber(std::string_view text, float& value) {
    std::size_t start = 0;
    while (start < text.size() && platform::IsBlank(text[start])) ++start;
    double number = 0;
    const std::size_t used = platform::ParseDoublePrefix(text.substr(start), number);
    if (used == 0) return false;
    // Blanks may follow the number but nothing else may: "12 " passes, while "12 mm" leaves "mm"
    // and is refused.
    if (!platform::TrimBlanks(text.substr(start + used)).empty()) return false;
    value = static_cast<float>(number);
    return true;
}

}  // namespace

void CNumberEdit::GetRange(float* maximumOut, float* minimumOut) const {
    *maximumOut = maximum;
    *minimumOut = minimum;
}

void CNumberEdit::SetRange(float maximumIn, float minimumIn) {
    maximum = maximumIn;
    minimum = minimumIn;
}

int CNumberEdit::ValidateText(const char* text) {
    float value = 0;
    int flags = kNotANumber;
    if (text != nullptr && ReadWholeNumber(text, value))
        flags = value < minimum || value > maximum ? kOutOfRange : kValid;
    if (flags != kValid && showMessages)
        ui::MessageBox(flags == kOutOfRange ? "Given value is out of range.\n"
                                            : "Characters must be a number.\n",
                       std::string(), ui::BoxIcon::Stop, ui::BoxButtons::Ok);
    return flags;
}

void CNumberEdit::SetValue(float value) {
    // The decimal point is a point whatever the user's locale says.
    SetText(platform::FormatFixed(value, 6));
}

// Validate shows its message here too when showMessages is set. A valid text of 0 also gives 0, so
// a caller who must tell the two apart asks Validate.
float CNumberEdit::GetValue() {
    float value = 0;
    if (Validate() != kValid || !ReadWholeNumber(GetText(), value)) return 0;
    return value;
}

}  // namespace wizard
