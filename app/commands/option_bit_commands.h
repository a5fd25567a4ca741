// Commands that flip one bit of the options record and show it as a check
// mark. A file of commands lists its bits in a table and adds the table's
// rows to its target:
//
//     constexpr OptionBitCommand kBits[] = {{33166, option_offset::gSaveOptions, 0x01}};
//     ... OptionBitCommandRows<kBits>() ...
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/commands/command_table.h"

namespace app {

struct OptionBitCommand {
    CommandId id;
    std::size_t offset;  // of the byte in the options record
    std::uint8_t bit;
    bool redraw = false;  // the view is repainted after the flip
};

void FlipOptionBit(const OptionBitCommand& command);
bool IsOptionBitSet(const OptionBitCommand& command);

// The command of the table with the id; null when none has it.
template <std::size_t N>
const OptionBitCommand* FindOptionBit(const OptionBitCommand (&table)[N], CommandId id) {
    for (const OptionBitCommand& command : table) {
        if (command.id == id) return &command;
    }
    return nullptr;
}

// One row per command of the table: run flips its bit, update checks it while set.
template <const auto& kTable>
CommandRows OptionBitCommandRows() {
    CommandRows rows;
    for (const OptionBitCommand& command : kTable) {
        rows.push_back({command.id, command.id,
                        [](CommandId id) {
                            if (const OptionBitCommand* c = FindOptionBit(kTable, id))
                                FlipOptionBit(*c);
                        },
                        [](CommandId id, CommandState& state) {
                            const OptionBitCommand* c = FindOptionBit(kTable, id);
                            state.checked = c != nullptr && IsOptionBitSet(*c);
                        }});
    }
    return rows;
}

}  // namespace app
