// The character channel: the one open plot file of the readers (Gerber,
// aperture files, include files, HPGL, NC drill, netlists) and of the RS-274
// writer, with the translation of its character code.
//
// Input is read in large blocks and translated one table lookup per byte;
// ReadCodedChar is inline so that the scanners pay no call per character.
// Only regular files are opened for reading, so a device or a pipe named in a
// file cannot stall a read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/messages.h"
#include "formats/channel/tape_codes.h"

namespace formats {

// The read side of the channel: the unread bytes of the block in memory and
// the table that translates them.
struct ChannelInput {
    const uint8_t* pos = nullptr;
    const uint8_t* end = nullptr;
    const uint8_t* table = kAsciiReadTable.data();
};
extern ChannelInput gChannelInput;

extern uint8_t gCodedCharCode;  // the CharCode of the open channel
extern uint8_t gLineEndsBlock;  // CR and LF end a Gerber block (always for EIA)
extern std::string gCodedPath;  // the path of the open channel, empty when closed

// Opens path for reading ("r..." modes) or writing; the code picks the
// translation table. False, with the channel closed, when the file cannot be
// opened (the caller reports it).
bool OpenCodedChannel(const char* path, const char* mode, uint8_t code, bool lineEndsBlock);
// Closes the file; true when it closed cleanly or none was open. A written
// file replaces the old one only when every write succeeded.
bool CloseCodedChannel();
bool IsCodedChannelOpen();

// Reads the next block of the file into memory; false at the end of the file
// or on a read error.
bool RefillCodedChannel();

// The next byte, translated unless ASCII; -1 at the end of the file.
inline int ReadCodedChar() {
    if (gChannelInput.pos == gChannelInput.end && !RefillCodedChannel()) return -1;
    return gChannelInput.table[*gChannelInput.pos++];
}

// Makes at least n unread bytes available in memory when the file has them;
// returns how many are available (fewer only at the end of the file).
std::size_t EnsureCodedLookahead(std::size_t n);

// Positions the channel at a byte offset from the start of the file.
bool SeekCodedChannel(long long offset);
// The offset of the next byte ReadCodedChar returns.
long long CodedChannelOffset();

// ---- Output (the RS-274 writer) --------------------------------------------------

// The byte, translated unless ASCII (characters the code lacks are dropped).
bool PutCodedChar(int c);
bool PutCodedString(const char* text);
bool PrintCoded(const char* fmt, ...) ORBISECT_PRINTF(1, 2);
// CR LF.
bool PutCodedNewline();
bool PrintCodedLine(const char* fmt, ...) ORBISECT_PRINTF(1, 2);

// Closes a channel left open and restores the initial state.
void ResetCodedChannelState();

}  // namespace formats
