/*
 * Converts the net filter between the text a user types and the packed attribute word, which holds
 * a net id and the N/C and S/C flags. ParseAttributeFilter splits the text into tokens and packs
 * them; FormatAttributeFilter turns such a word back into text. The filter's state lives in three
 * globals that ResetNetFilterState returns to their starting values.
 */
#include "app/ui/net_filter.h"

#include <cctype>
#include <string>
#include <vector>

#include "engine/core/shell_services.h"
#include "formats/nets/net_names.h"
#include "platform/core/numbers.h"

namespace app {

std::int32_t gAttributeFilter = -64;
std::uint8_t gAttributeFilterChanged = 0;
std::uint8_t gNetFilterOff = 1;

namespace {

// Runs of white space separate tokens and never produce an empty one, so callers may read
// token[0].
std::vector<std::string> Tokens(std::string_view text) {
    std::vector<std::string> tokens;
    std::string token;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            if (!token.empty()) tokens.push_back(std::move(token));
            token.clear();
        } else {
            token.push_back(c);
        }
    }
    if (!token.empty()) tokens.push_back(std::move(token));
    return tokens;
}

// An empty text is not a number, which keeps a lone "-" from being read as one.
bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
    }
    return true;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// A net id from a number token; false (with a beep and the reason) when the
// attribute word cannot carry it, rather than letting it wrap to another net.
bool NetIdOfNumber(const std::string& token, formats::NetId& id) {
    std::int32_t value = 0;
    const bool parsed = platform::ParseInt(token, value);
    // The highest id accepted is 33554431.
    constexpr std::int32_t kHighest = (1 << 25) - 1;
    if (!parsed || value < formats::kLowestNetId || value > kHighest) {
        engine::Shell().MessageBeep(engine::BeepKind::Exclamation);
        engine::SetStatusPaneText(("Net number " + token + " is out of range").c_str());
        return false;
    }
    id = value;
    return true;
}

}  // namespace

// The last net recognised wins, while flags add up: "5 7 N/C" gives net 7 with the no-connect
// flag. Unknown names are skipped.
std::int32_t ParseAttributeFilter(std::string_view text) {
    formats::NetId index = formats::NetIdOfAttribute(-64);
    std::int32_t flags = 0;
    for (const std::string& token : Tokens(text)) {
        formats::NetId id = 0;
        // Numbers are tested before names, so a net whose name is all digits is reached here by id
        // only. A number out of range leaves the earlier index in place.
        if (AllDigits(token) || (token[0] == '-' && AllDigits(std::string_view(token).substr(1)))) {
            if (NetIdOfNumber(token, id)) index = id;
        } else if (SameIgnoringCase(token, "N/C")) {
            flags |= kNoConnectFlag;
        } else if (SameIgnoringCase(token, "S/C")) {
            flags |= kShortCircuitFlag;
        } else if (formats::FindNet(token.c_str(), &id)) {
            index = id;
        }
    }
    // Flags without a net use kSeveralNetsId, for which FormatAttributeFilter writes no name, just
    // the flags.
    if (index == formats::kUnknownNetId && flags != 0) index = formats::kSeveralNetsId;
    return formats::MakeNetAttribute(index, static_cast<std::uint32_t>(flags));
}

std::string FormatAttributeFilter(std::int32_t attribute) {
    const formats::NetId index = formats::NetIdOfAttribute(attribute);
    std::string text;
    if (index != formats::kSeveralNetsId) formats::FormatNetName(text, index);
    // The flag is not repeated when the name already says no-connect.
    if ((attribute & kNoConnectFlag) != 0 && !formats::IsNoConnectName(text.c_str()))
        text += " N/C";
    if ((attribute & kShortCircuitFlag) != 0) text += " S/C";
    // Each flag brings a leading space, so without a name " N/C S/C" is trimmed to "N/C S/C".
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

void ResetNetFilterState() {
    gAttributeFilter = -64;
    gAttributeFilterChanged = 0;
    gNetFilterOff = 1;
}

}  // namespace app
