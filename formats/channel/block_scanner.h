// The Gerber block scanner on top of the character channel: it filters and
// upper-cases characters, turns the end-of-block characters into '*', keeps
// the text of the current block for messages and offers a one-character
// push-back.
//
// Filtering: '%'..'_' pass ('*' ends the block and is not stored); lower-case
// letters are upper-cased; CR and LF end the block when gLineEndsBlock is
// set and are skipped otherwise; '$' ends the block; '"' passes; everything
// else (blanks, controls, '!', '#', '`', characters above 'z') is skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/channel/coded_channel.h"
#include "platform/core/text_scanner.h"

namespace formats {

// The block text keeps the first kBlockTextLimit characters of a block; the
// characters after them overwrite its last position.
inline constexpr std::size_t kBlockTextLimit = 10000;

extern std::string gBlockText;
// The pushed-back character: 0 none, -1 the end of the file.
extern int32_t gLastChar;

inline void StoreBlockChar(int c) {
    if (gBlockText.size() < kBlockTextLimit) {
        gBlockText.push_back(static_cast<char>(c));
    } else {
        gBlockText.back() = static_cast<char>(c);
    }
}

// The filtered next character, also stored in the block text.
inline int ScanChar() {
    for (;;) {
        const int c = ReadCodedChar();
        if (c >= '%' && c <= '_') {
            if (c == '*') return '*';
            StoreBlockChar(c);
            return c;
        }
        if (c >= 'a' && c <= 'z') {
            StoreBlockChar(c - ('a' - 'A'));
            return c - ('a' - 'A');
        }
        switch (c) {
            case '\r':
            case '\n':
                if (gLineEndsBlock) return '*';
                break;
            case -1:
                return -1;
            case '$':
                return '*';
            case '"':
                StoreBlockChar(c);
                return c;
            default:
                break;
        }
    }
}

// ScanChar, remembered as the pushed-back character.
inline int NextChar() { return gLastChar = ScanChar(); }
// The next translated byte without filtering, remembered as the pushed-back
// character (message and comment text).
inline int RawNextChar() { return gLastChar = ReadCodedChar(); }
// The pushed-back character if there is one (clearing it), else ScanChar.
inline int TakeChar() {
    return platform::TakePushedBack(gLastChar, 0, [] { return ScanChar(); });
}
// The pushed-back character if there is one, else ScanChar kept as pushed back.
inline int PeekChar() {
    return platform::PeekPushedBack(gLastChar, 0, [] { return ScanChar(); });
}
// Parameter and comment text unfiltered: a pushed-back character of the file
// comes first, else the next translated byte; a pushed-back end of the file
// is dropped and the channel asked again.
inline int TakeRawChar() {
    if (gLastChar < 0) gLastChar = 0;
    return platform::TakePushedBack(gLastChar, 0, [] { return ReadCodedChar(); });
}
// Pushes c back (0 clears the push-back).
inline void PushBackChar(int c) { gLastChar = c; }

// Ends the block text: the next block starts at the beginning of the text,
// holding the pushed-back character if there is one.
void EndBlockText();
// Empty block text, no pushed-back character.
void ResetBlockText();

// The rest of the current block as ScanChar would deliver it, without
// consuming it: up to its end ('*', '$', a line end that ends blocks, '%' or
// the end of the file), at most limit characters.
std::string PeekRestOfBlock(std::size_t limit);
// The text that messages about the block show: what was read of it, a '?'
// where the fault was met (before a pushed-back character), then the rest of
// the block.
std::string FaultyBlockText();

}  // namespace formats
