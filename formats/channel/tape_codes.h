// Character codes of photoplotter and NC files: ASCII, EBCDIC and the EIA
// RS-244 paper-tape code, with the tables that translate them to and from
// ASCII. A table entry of 0 means "no character".
#pragma once

#include <array>
#include <cstdint>

namespace formats {

enum CharCode : uint8_t {
    kAsciiCode = 0,
    kEbcdicCode = 1,
    kEiaCode = 2,
};

using ReadTable = std::array<uint8_t, 256>;   // file byte -> ASCII
using WriteTable = std::array<uint8_t, 128>;  // ASCII -> file byte

// The identity (ASCII files are read untranslated).
extern const ReadTable kAsciiReadTable;
// EBCDIC after code page 037, with '^' at 0x4A, '{' at 0x8B, '}' at 0x9B,
// '[' at 0xC0, ']' at 0xD0 and '|' at 0xFA.
extern const ReadTable kEbcdicReadTable;
extern const WriteTable kEbcdicWriteTable;
// EIA RS-244: the parity channel (0x10) is ignored below 0x80; 0x80 and 0x90
// end a block (LF).
extern const ReadTable kEiaReadTable;
extern const WriteTable kEiaWriteTable;

// The table of a code for reading or writing; ASCII and unknown codes give
// null (no translation).
const ReadTable* ReadTableOf(uint8_t code);
const WriteTable* WriteTableOf(uint8_t code);

}  // namespace formats
