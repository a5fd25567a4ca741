/*
 * Flips and tests option bits in place, finding each by its byte offset and mask; the other bits
 * of the byte keep their values.
 */
#include "app/commands/option_bit_commands.h"

#include "engine/core/program_options.h"
#include "engine/core/view_state.h"

namespace app {

void FlipOptionBit(const OptionBitCommand& command) {
    engine::gOptions.At<std::uint8_t>(command.offset) ^= command.bit;
    if (command.redraw) engine::InvalidateView();
}

bool IsOptionBitSet(const OptionBitCommand& command) {
    return (engine::gOptions.At<std::uint8_t>(command.offset) & command.bit) != 0;
}

}  // namespace app
