// The net filter of the Current Element bar: an attribute word typed and
// shown as text. The text is a net name or number, optionally followed by
// "N/C" (no connection) and "S/C" (short circuit); "N/C" or "S/C" alone
// filter by the flag without a net.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace app {

// The attribute word of the filter (net id in the high 26 bits, flags low).
extern std::int32_t gAttributeFilter;
// Set when gAttributeFilter changed, so that the bar shows it again.
extern std::uint8_t gAttributeFilterChanged;
// 1 while the selection ignores nets (the Current Element bar's net "Only" is off).
extern std::uint8_t gNetFilterOff;

inline constexpr std::int32_t kNoConnectFlag = 0x20;
inline constexpr std::int32_t kShortCircuitFlag = 0x10;

// The attribute word of a typed text. Digits give a net number, a '-' and
// digits a net id, other tokens are looked up as net names (an unknown
// name is reported in the status pane with a beep); a number the word cannot
// carry is refused the same way. Unknown tokens change nothing.
std::int32_t ParseAttributeFilter(std::string_view text);

// The text of an attribute word: the net's name or number (none for the
// "flags only" id), then " N/C" and " S/C" for the flags.
std::string FormatAttributeFilter(std::int32_t attribute);

void ResetNetFilterState();

}  // namespace app
