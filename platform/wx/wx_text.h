// Text between the model (UTF-8 std::string) and wxWidgets (wxString), and
// between byte offsets of the model and character positions of a widget.
#pragma once

#include <wx/string.h>

#include <string>
#include <string_view>

namespace wxui {

inline wxString ToWx(std::string_view text) { return wxString::FromUTF8(text.data(), text.size()); }

inline std::string FromWx(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// The number of characters in the first bytes of a UTF-8 text (continuation
// bytes are not counted).
inline long CharsInBytes(std::string_view text, int bytes) {
    long chars = 0;
    const std::size_t end =
        bytes < 0 ? text.size() : std::min(text.size(), static_cast<std::size_t>(bytes));
    for (std::size_t i = 0; i < end; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++chars;
    }
    return chars;
}

}  // namespace wxui
