/*
 * Supplies the HPGL command loop with characters, numeric parameters and warnings. Characters come
 * from the coded channel through a pushback buffer, and are noted both in the line text for error
 * messages and in the text of the current command. Parameter readers share one commandEnded flag:
 * once it is set they report no more parameters until BeginHpglCommand clears it. Bad numbers
 * leave by exception or by cancelling the read, so a reader that returns true has delivered a
 * parsed value.
 */
#include "formats/hpgl/hpgl_input.h"

#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "formats/channel/coded_channel.h"
#include "formats/hpgl/hpgl_state.h"
#include "platform/core/numbers.h"
#include "platform/core/text_scanner.h"

namespace formats {

namespace {

constexpr int kBadDataError = 74;
constexpr int kUnsupportedError = 64;
constexpr std::size_t kCommandTextLimit = 80;

bool IsNumberChar(int c, bool real) {
    return platform::IsDigit(c) || c == '+' || c == '-' || (real && c == '.');
}

void NoteCommandChar(int c) {
    std::string& text = gHpglInput.commandText;
    if (c >= 32 && c < 127 && c != ';' && text.size() < kCommandTextLimit)
        text.push_back(static_cast<char>(c));
}

// The characters of one number; error 74 when it is longer than 80 or does not parse.
std::string ReadNumberText(int c, bool real) {
    std::string text;
    bool tooLong = false;
    while (IsNumberChar(c, real)) {
        if (text.size() < kHpglMaxNumberLength) {
            // Characters beyond the limit are still consumed, so the tail of an overlong number is
            // not taken for another parameter.
            text.push_back(static_cast<char>(c));
        } else {
            tooLong = true;
        }
        c = HpglNextChar();
    }
    // The character that ended the number goes back, so that a ';' or the next command's letter is
    // seen by the next read.
    HpglPushBack(c);
    if (tooLong) HpglWarning(kBadDataError, text);
    return text;
}

// The first character of the next parameter, or -2 when the command has ended.
int NextParameterStart() {
    // Once the end was seen nothing more is read; otherwise optional parameters would be taken
    // from the following command.
    if (gHpglInput.commandEnded) return -2;
    for (;;) {
        const int c = HpglNextChar();
        if (c == -1 || c == ';') {
            gHpglInput.commandEnded = true;
            return -2;
        }
        if (platform::IsLetter(c) || c == kHpglEsc) {
            // The letter or escape belongs to what follows and is returned, whereas a ';' is
            // consumed. Other characters that cannot belong to a number are skipped as separators.
            HpglPushBack(c);
            gHpglInput.commandEnded = true;
            return -2;
        }
        if (IsNumberChar(c, true)) return c;
    }
}

// The channel's next character, counted in the line and column.
int ReadCountedChar() {
    HpglInput& in = gHpglInput;
    const int c = ReadCodedChar();
    if (c == -1) {
        in.atEnd = true;
    } else if (c == '\n') {
        ++in.line;
        // The line feed leaves the column at 0, so the first character of a line is column 1.
        in.column = 0;
        in.lineText.clear();
    } else {
        ++in.column;
        if (c >= 32 && c < 127) {
            // Drops the oldest character, so the text holds the last 30 printable characters of
            // the line up to the reading point.
            if (in.lineText.size() >= kHpglLineTextLimit) in.lineText.erase(0, 1);
            in.lineText.push_back(static_cast<char>(c));
        }
    }
    return c;
}

}  // namespace

int HpglNextChar() {
    const int c = gHpglInput.pushed.Take(ReadCountedChar);
    // Characters taken from the pushback are noted again, which is why HpglPushBack removes them
    // from the command text.
    NoteCommandChar(c);
    return c;
}

void HpglPushBack(int c) {
    gHpglInput.pushed.Push(c);
    std::string& text = gHpglInput.commandText;
    // The comparison protects the text when the character was not noted, as with ';'. For
    // "PA10,20PU" the second P is noted and removed again, leaving "PA10,20".
    if (c >= 32 && c < 127 && !text.empty() && text.back() == static_cast<char>(c)) text.pop_back();
}

void BeginHpglCommand(int first, int second) {
    HpglInput& in = gHpglInput;
    in.commandEnded = false;
    in.commandText.clear();
    in.commandText.push_back(static_cast<char>(first));
    // A second of 0 stands for no second letter.
    if (second != 0) in.commandText.push_back(static_cast<char>(second));
}

bool ReadHpglReal(double& value) {
    const int c = NextParameterStart();
    if (c == -2) return false;
    const std::string text = ReadNumberText(c, true);
    if (!platform::ParseDouble(text, value)) HpglWarning(kBadDataError, text);
    return true;
}

bool ReadHpglInteger(int32_t& value) {
    const int c = NextParameterStart();
    if (c == -2) return false;
    // A point cannot start an integer: the number is read whole and refused.
    const std::string text = ReadNumberText(c, c == '.');
    if (!platform::ParseInt(text, value)) HpglWarning(kBadDataError, text);
    return true;
}

int ReadHpglReals(double* values, int max) {
    // When the command ends early, the remaining entries keep the values the caller put there.
    int n = 0;
    while (n < max && ReadHpglReal(values[n])) ++n;
    return n;
}

void SkipHpglCommand() {
    HpglInput& in = gHpglInput;
    // Does nothing if a parameter read already met the end; otherwise the following command would
    // be swallowed.
    while (!in.commandEnded) {
        const int c = HpglNextChar();
        if (c == -1 || c == ';') {
            // Lower-case letters are skipped here, although they end a command for the parameter
            // readers.
            in.commandEnded = true;
        } else if (platform::IsUpper(c) || c == kHpglEsc) {
            HpglPushBack(c);
            in.commandEnded = true;
        }
    }
}

void EndHpglCommand() { gHpglInput.commandEnded = true; }

const std::string& HpglCommandText() { return gHpglInput.commandText; }

// ---- Messages
// -------------------------------------------------------------------------------------

void HpglLineError(const char* reason) {
    const HpglInput& in = gHpglInput;
    std::string text =
        engine::FormatText("Error in line %u col %u: %s", in.line, in.column, in.lineText.c_str());
    if (reason != nullptr) text = std::string(reason) + "\n" + text;
    engine::ShowErrorBox(text);
    engine::CancelWork();
}

void HpglWarning(int error, const std::string& text) {
    // All codes except 64 share the bad-data bit, so an Ignore given for one of them silences the
    // others as well.
    const uint8_t bit = error == kUnsupportedError ? kHpglUnsupportedWarning : kHpglBadDataWarning;
    if (gHpglInput.warned & bit) throw HpglSkipCommand{};
    gHpglInput.warned |= bit;
    const bool ignore = engine::AskNumberedMessage(
        error, [](const std::string& message) { return engine::AskIgnore(message.c_str()); }, text);
    // HpglLineError does not return, so the throw below is reached only after Ignore.
    if (!ignore) HpglLineError();
    throw HpglSkipCommand{};
}

}  // namespace formats
