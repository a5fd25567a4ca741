#include "formats/gerber/parameter_items.h"

#include "formats/channel/block_scanner.h"
#include "formats/gerber/aperture_definition.h"

namespace formats {

namespace {

// The pushed-back character comes first (the block reader may have left one).
int NextRaw() {
    if (gLastChar > 0) {
        const int c = gLastChar;
        gLastChar = 0;
        return c;
    }
    gLastChar = 0;
    return ReadCodedChar();
}

}  // namespace

int ReadParameterItem(std::string& item) {
    item.clear();
    for (;;) {
        const int c = NextRaw();
        if (c == '*' || c == '%' || c == -1) return c;
        if (c <= ' ') continue;
        if (item.size() >= kMaxItemLength) {
            const std::string quoted = item.substr(0, kQuotedItemLength);
            FailDefinition(23, quoted);
        }
        item.push_back(static_cast<char>(c));
    }
}

bool SkipToBlockEnd() {
    for (;;) {
        const int c = NextRaw();
        if (c == '%') return true;
        if (c == -1) return false;
    }
}

}  // namespace formats
