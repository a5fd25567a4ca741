// Scanning the text of the files the program reads: character classes and
// case in ASCII, fields split at a separator or at blanks, a cursor over one
// line with C-locale numbers, and the one-character push-back of the readers
// that pull characters from a channel.
//
// Nothing here asks the process's locale: a file reads the same whatever the
// user's LC_CTYPE and LC_NUMERIC say. Bytes above 127 and -1 (the end of a
// file) belong to no class and keep their case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// ---- Characters -------------------------------------------------------------------------

constexpr bool IsDigit(int c) { return c >= '0' && c <= '9'; }
constexpr bool IsUpper(int c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsLower(int c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsLetter(int c) { return IsUpper(c) || IsLower(c); }
constexpr bool IsLetterOrDigit(int c) { return IsLetter(c) || IsDigit(c); }
// White space as the "C" locale has it: blank, tab, LF, VT, FF and CR.
constexpr bool IsBlank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr int ToUpper(int c) { return IsLower(c) ? c - ('a' - 'A') : c; }
constexpr int ToLower(int c) { return IsUpper(c) ? c + ('a' - 'A') : c; }
constexpr char ToUpper(char c) { return IsLower(c) ? static_cast<char>(c - ('a' - 'A')) : c; }
constexpr char ToLower(char c) { return IsUpper(c) ? static_cast<char>(c + ('a' - 'A')) : c; }

// ---- Words ---------------------------------------------------------------------------------

bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

// ---- Fields --------------------------------------------------------------------------------

// The text without the blanks (IsBlank) on either side.
std::string_view TrimBlanks(std::string_view text);
// The pieces between separators, as they stand. Empty pieces count: "a,,b"
// has three, "" has one.
std::vector<std::string_view> SplitAt(std::string_view text, char separator = ',');
// The same pieces, each trimmed of blanks ("  " is one empty field).
std::vector<std::string_view> SplitFields(std::string_view text, char separator = ',');
// The runs of non-blank characters, the first `most` of them.
std::vector<std::string_view> SplitWords(
    std::string_view text, std::size_t most = std::numeric_limits<std::size_t>::max());

// ---- A cursor over one line ---------------------------------------------------------------

// A read position in a text the caller keeps alive. A Skip or a number that
// is not there leaves the position where it was.
class TextScanner {
  public:
    constexpr TextScanner() = default;
    explicit constexpr TextScanner(std::string_view text) : text_(text) {}

    constexpr bool AtEnd() const { return pos_ >= text_.size(); }
    // The next byte (0..255), -1 at the end.
    constexpr int Peek() const { return AtEnd() ? -1 : static_cast<unsigned char>(text_[pos_]); }
    // The byte `ahead` places after the next one, -1 past the end.
    constexpr int PeekAhead(std::size_t ahead) const {
        return ahead < text_.size() - pos_ ? static_cast<unsigned char>(text_[pos_ + ahead]) : -1;
    }
    // The next byte, taken; -1 at the end.
    constexpr int Take() { return AtEnd() ? -1 : static_cast<unsigned char>(text_[pos_++]); }
    constexpr std::size_t Position() const { return pos_; }
    // Moves to offset, at most to the end.
    constexpr void MoveTo(std::size_t offset) {
        pos_ = offset < text_.size() ? offset : text_.size();
    }
    constexpr std::string_view Text() const { return text_; }
    constexpr std::string_view Rest() const { return text_.substr(pos_); }

    void SkipBlanks() { ReadWhile(IsBlankChar); }
    // Takes c when it is next.
    bool Skip(char c);
    // Takes word when the text goes on with it, in any case.
    bool SkipNoCase(std::string_view word);

    // Numbers as numbers.h reads them (optional sign; for ReadDouble a point,
    // fraction and exponent; no blank skipped); false when none is next or it
    // does not fit.
    bool ReadInt(std::int64_t& value);
    bool ReadInt(std::int32_t& value);
    bool ReadDouble(double& value);

    // The run of characters that pass test, possibly empty, at most `most` long.
    template <typename Test>
    std::string_view ReadWhile(Test&& test,
                               std::size_t most = std::numeric_limits<std::size_t>::max()) {
        const std::size_t start = pos_;
        const std::size_t end = most < text_.size() - pos_ ? pos_ + most : text_.size();
        while (pos_ < end && test(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        return text_.substr(start, pos_ - start);
    }
    std::string_view ReadLetters() { return ReadWhile(IsLetterChar); }
    std::string_view ReadDigits() { return ReadWhile(IsDigitChar); }
    // Blanks skipped, then the run of non-blank characters.
    std::string_view ReadWord();
    // The text up to the next separator or the end, trimmed of blanks; the
    // separator is taken too. Empty at the end.
    std::string_view ReadField(char separator = ',');

  private:
    static constexpr bool IsBlankChar(int c) { return IsBlank(c); }
    static constexpr bool IsLetterChar(int c) { return IsLetter(c); }
    static constexpr bool IsDigitChar(int c) { return IsDigit(c); }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// ---- One character given back ------------------------------------------------------------

// A reader that reads one character too many gives it back; the next read
// takes it again before the source. The slot is the reader's own variable
// and `empty` the value it holds when nothing is given back (the Gerber
// reader's is 0, since its scanner never delivers a NUL). One character is
// held at the most: giving back another replaces it.
template <typename Slot, typename Next>
inline int TakePushedBack(Slot& slot, Slot empty, Next&& next) {
    if (slot != empty) {
        const int c = slot;
        slot = empty;
        return c;
    }
    return next();
}
// The held character, or the source's next one, which is then held.
template <typename Slot, typename Next>
inline int PeekPushedBack(Slot& slot, Slot empty, Next&& next) {
    if (slot == empty) slot = next();
    return slot;
}

// A push-back slot of its own, for readers whose end of file (-1) may be given
// back too.
class CharPushBack {
  public:
    static constexpr int kEmpty = std::numeric_limits<int>::min();

    bool Holds() const { return held_ != kEmpty; }
    // The character held; kEmpty when none.
    int Held() const { return held_; }
    void Push(int c) { held_ = c; }
    void Clear() { held_ = kEmpty; }
    template <typename Next>
    int Take(Next&& next) {
        return TakePushedBack(held_, kEmpty, next);
    }
    template <typename Next>
    int Peek(Next&& next) {
        return PeekPushedBack(held_, kEmpty, next);
    }

  private:
    int held_ = kEmpty;
};

}  // namespace platform
