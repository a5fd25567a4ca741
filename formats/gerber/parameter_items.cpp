/*
 * Reads RS-274X text one raw character at a time, either gathering it into items or discarding it
 * up to the closing percent sign.
 */
#include "formats/gerber/parameter_items.h"

#include "formats/channel/block_scanner.h"
#include "formats/gerber/aperture_definition.h"

namespace formats {

int ReadParameterItem(std::string& item) {
    item.clear();
    for (;;) {
        const int c = TakeRawChar();
        if (c == '*' || c == '%' || c == -1) return c;
        if (c <= ' ') continue;
        // The test comes before the append, so 9999 characters still pass and the next one fails.
        if (item.size() >= kMaxItemLength) {
            const std::string quoted = item.substr(0, kQuotedItemLength);
            FailDefinition(23, quoted);
        }
        item.push_back(static_cast<char>(c));
    }
}

bool SkipToBlockEnd() {
    for (;;) {
        const int c = TakeRawChar();
        if (c == '%') return true;
        if (c == -1) return false;
    }
}

}  // namespace formats
