/*
 * Builds the lookup tables for ASCII, EBCDIC and EIA and hands them out by character code. Each
 * EBCDIC and EIA table starts as all zeros, meaning no character, and is filled from lists pairing
 * a file byte with an ASCII character. Reading indexes by file byte and writing by ASCII
 * character, so one list serves both directions, though EIA writing takes just its digits and
 * capitals from the list. The tables are constant, so callers may keep the returned pointers.
 */
#include "formats/channel/tape_codes.h"

#include <utility>

#include "platform/core/text_scanner.h"

namespace formats {

namespace {

// Reading uses code as the index and writing uses ascii, so ascii must stay below 0x80 to fit the
// 128 entries of a WriteTable.
struct CodePair {
    uint8_t code;
    char ascii;
};

// Printable ASCII at its EBCDIC positions, as these files use them.
constexpr CodePair kEbcdicPrintable[] = {
    {0x40, ' '}, {0x4A, '^'}, {0x4B, '.'},  {0x4C, '<'}, {0x4D, '('}, {0x4E, '+'},  {0x50, '&'},
    {0x5A, '!'}, {0x5B, '$'}, {0x5C, '*'},  {0x5D, ')'}, {0x5E, ';'}, {0x60, '-'},  {0x61, '/'},
    {0x6B, ','}, {0x6C, '%'}, {0x6D, '_'},  {0x6E, '>'}, {0x6F, '?'}, {0x79, '`'},  {0x7A, ':'},
    {0x7B, '#'}, {0x7C, '@'}, {0x7D, '\''}, {0x7E, '='}, {0x7F, '"'}, {0x81, 'a'},  {0x82, 'b'},
    {0x83, 'c'}, {0x84, 'd'}, {0x85, 'e'},  {0x86, 'f'}, {0x87, 'g'}, {0x88, 'h'},  {0x89, 'i'},
    {0x8B, '{'}, {0x91, 'j'}, {0x92, 'k'},  {0x93, 'l'}, {0x94, 'm'}, {0x95, 'n'},  {0x96, 'o'},
    {0x97, 'p'}, {0x98, 'q'}, {0x99, 'r'},  {0x9B, '}'}, {0xA1, '~'}, {0xA2, 's'},  {0xA3, 't'},
    {0xA4, 'u'}, {0xA5, 'v'}, {0xA6, 'w'},  {0xA7, 'x'}, {0xA8, 'y'}, {0xA9, 'z'},  {0xC0, '['},
    {0xC1, 'A'}, {0xC2, 'B'}, {0xC3, 'C'},  {0xC4, 'D'}, {0xC5, 'E'}, {0xC6, 'F'},  {0xC7, 'G'},
    {0xC8, 'H'}, {0xC9, 'I'}, {0xD0, ']'},  {0xD1, 'J'}, {0xD2, 'K'}, {0xD3, 'L'},  {0xD4, 'M'},
    {0xD5, 'N'}, {0xD6, 'O'}, {0xD7, 'P'},  {0xD8, 'Q'}, {0xD9, 'R'}, {0xE0, '\\'}, {0xE2, 'S'},
    {0xE3, 'T'}, {0xE4, 'U'}, {0xE5, 'V'},  {0xE6, 'W'}, {0xE7, 'X'}, {0xE8, 'Y'},  {0xE9, 'Z'},
    {0xF0, '0'}, {0xF1, '1'}, {0xF2, '2'},  {0xF3, '3'}, {0xF4, '4'}, {0xF5, '5'},  {0xF6, '6'},
    {0xF7, '7'}, {0xF8, '8'}, {0xF9, '9'},  {0xFA, '|'},
};

// Controls that are read: TAB, CR, BS, LF.
constexpr CodePair kEbcdicControls[] = {{0x05, '\t'}, {0x0D, '\r'}, {0x16, '\b'}, {0x25, '\n'}};

// The EBCDIC bytes written for ASCII controls 0x00..0x1F.
constexpr uint8_t kEbcdicControlCodes[32] = {
    0x00, 0x01, 0x02, 0x03, 0x37, 0x2D, 0x2E, 0x2F, 0x16, 0x05, 0x25, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x00, 0x3C, 0x3D, 0x32, 0x26, 0x18, 0x19, 0x3F, 0x27, 0x22, 0x00, 0x35, 0x00,
};
constexpr uint8_t kEbcdicDelete = 0x07;

// Bytes from 0x80 up also map to themselves, so ReadCodedChar can look up ASCII files without a
// special case.
constexpr ReadTable MakeAsciiRead() {
    ReadTable t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(i);
    return t;
}

// Bytes in neither list stay 0; of the controls, just the four in kEbcdicControls can be read.
constexpr ReadTable MakeEbcdicRead() {
    ReadTable t{};
    for (const CodePair& p : kEbcdicPrintable) t[p.code] = static_cast<uint8_t>(p.ascii);
    for (const CodePair& p : kEbcdicControls) t[p.code] = static_cast<uint8_t>(p.ascii);
    return t;
}

// Controls without an EBCDIC byte, such as 0x13, stay 0. Writing covers more controls than
// reading: 0x7F goes out as 0x07, which reads back as 0.
constexpr WriteTable MakeEbcdicWrite() {
    WriteTable t{};
    for (int i = 0; i < 32; ++i) t[i] = kEbcdicControlCodes[i];
    t[0x7F] = kEbcdicDelete;
    for (const CodePair& p : kEbcdicPrintable) t[static_cast<uint8_t>(p.ascii)] = p.code;
    for (const CodePair& p : kEbcdicControls) t[static_cast<uint8_t>(p.ascii)] = p.code;
    return t;
}

// The EIA characters by code with the parity channel cleared; 0 is blank.
constexpr CodePair kEiaCharacters[] = {
    {0x01, '1'},  {0x02, '2'}, {0x03, '3'},  {0x04, '4'}, {0x05, '5'}, {0x06, '6'}, {0x07, '7'},
    {0x08, '8'},  {0x09, '9'}, {0x0B, '%'},  {0x0E, '&'}, {0x20, '0'}, {0x21, '/'}, {0x22, 'S'},
    {0x23, 'T'},  {0x24, 'U'}, {0x25, 'V'},  {0x26, 'W'}, {0x27, 'X'}, {0x28, 'Y'}, {0x29, 'Z'},
    {0x2A, '\b'}, {0x2B, ','}, {0x2E, '\t'}, {0x40, '-'}, {0x41, 'J'}, {0x42, 'K'}, {0x43, 'L'},
    {0x44, 'M'},  {0x45, 'N'}, {0x46, 'O'},  {0x47, 'P'}, {0x48, 'Q'}, {0x49, 'R'}, {0x4B, '%'},
    {0x60, '+'},  {0x61, 'A'}, {0x62, 'B'},  {0x63, 'C'}, {0x64, 'D'}, {0x65, 'E'}, {0x66, 'F'},
    {0x67, 'G'},  {0x68, 'H'}, {0x69, 'I'},  {0x6A, 'j'}, {0x6B, '.'}, {0x6C, 'l'},
};
constexpr uint8_t kEiaEndOfBlock = 0x80;

// Each character is entered with and without the 0x10 bit, so 0x01 and 0x11 both read as '1'. No
// code in the list may contain that bit itself, or its plain form would be left out.
constexpr ReadTable MakeEiaRead() {
    ReadTable t{};
    for (const CodePair& p : kEiaCharacters) {
        t[p.code] = static_cast<uint8_t>(p.ascii);
        t[p.code | 0x10] = static_cast<uint8_t>(p.ascii);
    }
    t[0x80] = '\n';
    t[0x90] = '\n';
    return t;
}

// The list cannot simply be inverted: '%' stands there twice (0x0B and 0x4B), and 'j' and 'l' have
// codes of their own.
constexpr WriteTable MakeEiaWrite() {
    WriteTable t{};
    for (const CodePair& p : kEiaCharacters) {
        const char c = p.ascii;
        if (platform::IsDigit(c) || platform::IsUpper(c)) {
            t[static_cast<uint8_t>(c)] = p.code;
            // Lower case is written with the capital's code, so 'j' goes out as 0x41 and reads
            // back as 'J'.
            if (platform::IsUpper(c)) t[static_cast<uint8_t>(platform::ToLower(c))] = p.code;
        }
    }
    t['%'] = 0x0B;
    t['&'] = 0x0E;
    t['+'] = 0x60;
    t[','] = 0x2B;
    t['-'] = 0x40;
    t['.'] = 0x6B;
    t['/'] = 0x21;
    t['\b'] = 0x2A;
    t['\t'] = 0x2E;
    t['\n'] = kEiaEndOfBlock;
    t['\r'] = kEiaEndOfBlock;
    // '*' shares the end-of-block byte with CR and LF, so it reads back as LF.
    t['*'] = kEiaEndOfBlock;
    t[0x7F] = 0x6F;
    return t;
}

}  // namespace

const ReadTable kAsciiReadTable = MakeAsciiRead();
const ReadTable kEbcdicReadTable = MakeEbcdicRead();
const WriteTable kEbcdicWriteTable = MakeEbcdicWrite();
const ReadTable kEiaReadTable = MakeEiaRead();
const WriteTable kEiaWriteTable = MakeEiaWrite();

// ReadCodedChar does not test its table for null, so a null result must be replaced by
// kAsciiReadTable before it goes into gChannelInput.
const ReadTable* ReadTableOf(uint8_t code) {
    switch (code) {
        case kEbcdicCode:
            return &kEbcdicReadTable;
        case kEiaCode:
            return &kEiaReadTable;
        default:
            return nullptr;
    }
}

// The table has 128 entries, so a character must be checked to be in 0..127 before it is looked
// up.
const WriteTable* WriteTableOf(uint8_t code) {
    switch (code) {
        case kEbcdicCode:
            return &kEbcdicWriteTable;
        case kEiaCode:
            return &kEiaWriteTable;
        default:
            return nullptr;
    }
}

}  // namespace formats
