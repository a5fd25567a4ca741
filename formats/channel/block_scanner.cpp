#include "formats/channel/block_scanner.h"

namespace formats {

BlockText gBlockText;
int32_t gLastChar = 0;

namespace {

// More than any message shows of a block ("%.120s" at most).
constexpr std::size_t kMessageLookahead = 160;

}  // namespace

void EndBlockText() {
    gBlockText.Clear();
    if (gLastChar > 0 && gLastChar != '*') gBlockText.Store(static_cast<char>(gLastChar));
}

void ResetBlockText() {
    gBlockText.Clear();
    gLastChar = 0;
}

std::string PeekRestOfBlock(std::size_t limit) {
    std::string rest;
    // Blanks and controls are skipped, so read well past the limit.
    const std::size_t available = EnsureCodedLookahead(limit * 4 + 16);
    const uint8_t* p = gChannelInput.pos;
    for (std::size_t i = 0; i < available && rest.size() < limit; ++i) {
        int c = gChannelInput.table[p[i]];
        c = platform::ToUpper(c);
        if (c == '*' || c == '$' || c == '%') break;
        if ((c == '\r' || c == '\n') && gLineEndsBlock) break;
        if ((c > '%' && c <= '_') || c == '"') rest.push_back(static_cast<char>(c));
    }
    return rest;
}

std::string FaultyBlockText() {
    std::string text = gBlockText.Text();
    // A pushed-back character is the first of the rest, not of what was read.
    if (gLastChar == '*' || gLastChar == -1) return text + "?";
    std::string rest;
    if (gLastChar > 0 && !text.empty() && text.back() == static_cast<char>(gLastChar)) {
        rest.push_back(text.back());
        text.pop_back();
    }
    if (gLastChar != '%') rest += PeekRestOfBlock(kMessageLookahead);
    return text + "?" + rest;
}

}  // namespace formats
