#include "convert/text_input.h"

#include "platform/core/text_scanner.h"

namespace convert {

void UpperCaseText(std::string& text) {
    for (char& c : text) c = platform::ToUpper(c);
}

}  // namespace convert
