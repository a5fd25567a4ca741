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
#include <cstring>
#include <string>

#include "formats/channel/coded_channel.h"
#include "platform/core/text_scanner.h"

namespace formats {

// The block text keeps the first kBlockTextLimit characters of a block; the
// characters after them overwrite its last position.
inline constexpr std::size_t kBlockTextLimit = 10000;

// The text of the current block in a fixed array, so that keeping a character
// costs one store and a count; read like a string. A block read straight from
// the channel's buffer is only pointed at where it lies there; the channel
// has its characters copied in (KeepViewedText) before the buffer changes.
class BlockText {
  public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    char front() const { return size_ != 0 ? Chars()[0] : '\0'; }
    char back() const { return size_ != 0 ? Chars()[size_ - 1] : '\0'; }
    std::string Text() const { return std::string(Chars(), size_); }

    void Clear() {
        size_ = 0;
        view_ = nullptr;
    }
    // Where n more characters would go, or null when fewer than n fit.
    char* Room(std::size_t n) {
        KeepViewedText();
        return n <= kBlockTextLimit - size_ ? chars_ + size_ : nullptr;
    }
    // Takes in n characters written at Room.
    void Extend(std::size_t n) { size_ += n; }
    // The text becomes the n bytes at bytes, which need no translation and
    // stay where they are until KeepViewedText.
    void View(const uint8_t* bytes, std::size_t n) {
        if (n > kBlockTextLimit) {
            Clear();
            Store(bytes, n, kAsciiReadTable.data());
            return;
        }
        view_ = reinterpret_cast<const char*>(bytes);
        size_ = n;
    }
    // Copies the characters pointed at into the text's own array.
    void KeepViewedText() {
        if (view_ == nullptr) return;
        std::memcpy(chars_, view_, size_);
        view_ = nullptr;
    }
    // The n bytes through the table, one Store each.
    void Store(const uint8_t* bytes, std::size_t n, const uint8_t* table) {
        KeepViewedText();
        std::size_t k = size_;
        if (n <= kBlockTextLimit - k) {
            // The common case: the run fits, no limit test per character.
            for (std::size_t i = 0; i < n; ++i) chars_[k + i] = static_cast<char>(table[bytes[i]]);
            size_ = k + n;
            return;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const char c = static_cast<char>(table[bytes[i]]);
            if (k < kBlockTextLimit)
                chars_[k++] = c;
            else
                chars_[kBlockTextLimit - 1] = c;
        }
        size_ = k;
    }
    // Past the limit a character overwrites the last one.
    [[gnu::always_inline]] void Store(char c) {
        if (view_ != nullptr) [[unlikely]]
            KeepViewedText();
        if (size_ < kBlockTextLimit)
            chars_[size_++] = c;
        else
            chars_[kBlockTextLimit - 1] = c;
    }

  private:
    const char* Chars() const { return view_ != nullptr ? view_ : chars_; }

    char chars_[kBlockTextLimit];
    std::size_t size_ = 0;
    const char* view_ = nullptr;  // the characters in the channel's buffer, or null
};

extern BlockText gBlockText;
// The pushed-back character: 0 none, -1 the end of the file.
extern int32_t gLastChar;

// Inline in every scanning loop: it runs for nearly every byte of a file.
[[gnu::always_inline]] inline void StoreBlockChar(int c) { gBlockText.Store(static_cast<char>(c)); }

// The filtered next character, also stored in the block text.
inline int ScanChar() {
    for (;;) {
        const int c = ReadCodedChar();
        if (c >= '%' && c <= '_') {
            if (c == '*') return '*';
            StoreBlockChar(c);
            return c;
        }
        if (platform::IsLower(c)) {
            StoreBlockChar(platform::ToUpper(c));
            return platform::ToUpper(c);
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

// Reads the digits that follow in the channel's buffer, at most limit of
// them, as ScanChar would deliver and store them, taking each into value
// (value * 10 + digit); stops at the first other byte, which stays unread.
// Returns the count. Only for a caller with no character pushed back.
inline int ScanBufferedDigits(int limit, int64_t& value) {
    const uint8_t* const start = gChannelInput.pos;
    const uint8_t* const table = gChannelInput.table;
    const std::ptrdiff_t room = gChannelInput.end - start;
    const std::ptrdiff_t most = limit < room ? limit : room;
    int64_t v = value;
    std::ptrdiff_t n = 0;
    if (char* const kept = gBlockText.Room(static_cast<std::size_t>(most))) {
        // The common case: each digit goes into the block text as it is read.
        for (; n < most; ++n) {
            const unsigned d = static_cast<unsigned>(table[start[n]]) - '0';
            if (d > 9) break;
            v = v * 10 + d;
            kept[n] = static_cast<char>('0' + d);
        }
        gBlockText.Extend(static_cast<std::size_t>(n));
    } else {
        // The value stays in a register: the block text's stores come after the loop.
        for (; n < most; ++n) {
            const unsigned d = static_cast<unsigned>(table[start[n]]) - '0';
            if (d > 9) break;
            v = v * 10 + d;
        }
        gBlockText.Store(start, static_cast<std::size_t>(n), table);
    }
    value = v;
    gChannelInput.pos = start + n;
    return static_cast<int>(n);
}

// True when a reader may take the channel's unread bytes as they stand: no
// character is pushed back and the file's code needs no translation.
inline bool CanReadBufferDirectly() {
    return gLastChar == 0 && gChannelInput.table == kAsciiReadTable.data();
}

// Ends a block read straight from the buffer: text..textEnd are its kept
// characters (none of them skipped or changed by the filter), which the block
// text points at, and the channel goes on at next.
inline void TakeBufferedBlock(const uint8_t* text, const uint8_t* textEnd, const uint8_t* next) {
    gBlockText.View(text, static_cast<std::size_t>(textEnd - text));
    gChannelInput.pos = next;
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
