// Numbered error messages, the status pane texts, the message and question
// boxes, and the shared formatting buffer.
//
// Numbered messages take their format from the ErrorMessages table, so their
// arguments cannot be checked by the compiler; they are passed as typed
// values (numbers, C strings, std::string) and formatted one conversion at a
// time. A missing argument prints as nothing and a mismatched one as its own
// text, so a code that reaches a guard without its arguments is still shown
// safely. Text read from files is always an argument, never a format.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/hook.h"

#define ORBISECT_PRINTF(fmt_index, first_arg) __attribute__((format(printf, fmt_index, first_arg)))

namespace engine {

// ---- The table ---------------------------------------------------------------

inline constexpr int kLastErrorNumber = 102;
// Entries 0..102; entry 0 is the empty string.
extern const char* const ErrorMessages[kLastErrorNumber + 1];

// ---- Module state ------------------------------------------------------------

enum MessagesMode : uint8_t { kBatchMessages = 0, kInteractiveMessages = 1, kDetailedMessages = 2 };

extern int32_t gLastError;      // the number last given to ReportError (0 none, -1 cancelled)
extern uint32_t gWarnedMask;    // warnings WarnOnce has shown since it was last cleared
extern uint8_t gAskedOnceMask;  // questions AskContinueOnce asked in the current operation
extern uint8_t gMessagesMode;   // Setup > Messages Mode (MessagesMode), initial Interactive

void ResetMessagesState();

// Closes the bookkeeping of the block the apply walker is in. The walker sets it.
extern Hook<void()> LeaveApplyBlockHook;

// ---- Typed arguments of numbered messages --------------------------------------

class MessageArg {
  public:
    enum class Kind : uint8_t { Integer, Unsigned, Real, Text };

    template <typename T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T>, int> = 0>
    MessageArg(T v) : kind_(Kind::Integer), integer_(v) {}
    template <typename T, std::enable_if_t<std::is_integral_v<T> && std::is_unsigned_v<T>, int> = 0>
    MessageArg(T v) : kind_(Kind::Unsigned), unsigned_(v) {}
    template <typename T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
    MessageArg(T v) : kind_(Kind::Integer), integer_(static_cast<long long>(v)) {}
    template <typename T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    MessageArg(T v) : kind_(Kind::Real), real_(static_cast<double>(v)) {}
    MessageArg(const char* s)
        : kind_(Kind::Text), text_(s ? std::string_view(s) : std::string_view()) {}
    MessageArg(std::string_view s) : kind_(Kind::Text), text_(s) {}
    MessageArg(const std::string& s) : kind_(Kind::Text), text_(s) {}

    Kind kind() const { return kind_; }
    long long integer() const { return integer_; }
    unsigned long long unsigned_value() const { return unsigned_; }
    double real() const { return real_; }
    std::string_view text() const { return text_; }

  private:
    Kind kind_;
    long long integer_ = 0;
    unsigned long long unsigned_ = 0;
    double real_ = 0;
    std::string_view text_;
};

using MessageArgs = std::initializer_list<MessageArg>;

// Formats a printf-style format with typed arguments (d i u x X o c s f e g E G %).
std::string FormatWithArgs(const char* fmt, MessageArgs args);

// ---- Formatting ----------------------------------------------------------------

std::string FormatTextV(const char* fmt, va_list args) ORBISECT_PRINTF(1, 0);
std::string FormatText(const char* fmt, ...) ORBISECT_PRINTF(1, 2);

// ErrorMessages[n] with the arguments; a number outside 0..102 gives "Internal error".
std::string FormatErrorMessageArgs(int n, MessageArgs args);
// "Error %d: " followed by FormatErrorMessage.
std::string FormatNumberedErrorArgs(int n, MessageArgs args);

template <typename... A>
std::string FormatErrorMessage(int n, const A&... args) {
    return FormatErrorMessageArgs(n, {MessageArg(args)...});
}
template <typename... A>
std::string FormatNumberedError(int n, const A&... args) {
    return FormatNumberedErrorArgs(n, {MessageArg(args)...});
}

// ---- Numbered errors -------------------------------------------------------------

// n = 0: nothing (gLastError kept), true. Otherwise the walker's block is closed
// (LeaveApplyBlockHook); n > 0 shows "Error %d: " + the message in an error box;
// n < 0 (-1 the silent cancel) only clears the status pane. gLastError = n; the
// result is false. A guarded section reads: `if (!ReportError(GuardAbort(...)))`.
bool ReportErrorArgs(int n, MessageArgs args);
template <typename... A>
bool ReportError(int n, const A&... args) {
    return ReportErrorArgs(n, {MessageArg(args)...});
}

// The answer callback of numbered questions: gets the formatted text, returns the answer.
using MessageCallback = std::function<bool(const std::string& text)>;

// Formats ErrorMessages[n]; with a callback the text goes to it and its answer is
// returned, without one the user is asked with AskContinue.
bool AskNumberedMessageArgs(int n, const MessageCallback& callback, MessageArgs args);
template <typename... A>
bool AskNumberedMessage(int n, const MessageCallback& callback, const A&... args) {
    return AskNumberedMessageArgs(n, callback, {MessageArg(args)...});
}

// Asks message n only the first time per bit of gWarnedMask (later calls
// answer true at once); bit 0 instead empties the mask and returns false.
bool WarnOnceArgs(int n, uint32_t bit, const MessageCallback& callback, MessageArgs args);
template <typename... A>
bool WarnOnce(int n, uint32_t bit, const MessageCallback& callback, const A&... args) {
    return WarnOnceArgs(n, bit, callback, {MessageArg(args)...});
}

// ---- Status pane -------------------------------------------------------------------

void ClearStatus();      // the pane's default text
void ClearStatusText();  // the same
// The formatted text followed by "...".
void ShowProgressStatus(const char* fmt, ...) ORBISECT_PRINTF(1, 2);
void ShowProgressStatusV(const char* fmt, va_list args) ORBISECT_PRINTF(1, 0);
// The formatted text through ShowMessage(false, ...).
void ShowStatus(const char* fmt, ...) ORBISECT_PRINTF(1, 2);
void ShowWorkingStatus();  // "Working..."
void ShowAbortedStatus();  // "Aborted..."
void ShowDoneStatus();     // "Done"
void ShowDoneOrAborted(bool ok);

// ---- Messages and boxes --------------------------------------------------------------

// Shows text in an information box (toBox) or the status pane. A leading
// control byte is stripped: 6 silently, 7 with a warning beep.
void ShowMessage(bool toBox, const char* text);
void ShowMessageV(bool toBox, const char* fmt, va_list args) ORBISECT_PRINTF(2, 0);
// Clears the status pane, then ShowMessageV.
void ShowMessagePrintf(bool toBox, const char* fmt, ...) ORBISECT_PRINTF(2, 3);
// Clears the status pane, then the text to a box unless gMessagesMode is Batch,
// else to the pane. Commands report their outcome this way.
void ShowResult(const char* fmt, ...) ORBISECT_PRINTF(1, 2);

// An error message box (stop icon and sound) after clearing the status pane.
void ShowErrorBox(const char* text);
inline void ShowErrorBox(const std::string& text) { ShowErrorBox(text.c_str()); }
// Null fmt: false. Otherwise formats, ShowErrorBox, true.
bool ShowFormattedError(const char* fmt, ...) ORBISECT_PRINTF(1, 2);
// "Can't %s file '%s'" in an error box; returns false.
bool ReportCantAccess(const char* verb, const char* file);
bool ReportCantRead(const char* file);
bool ReportCantWrite(const char* file);
bool ReportCantFind(const char* file);
// Null fmt: nothing. Otherwise "WARNING:" + the formatted text with the exclamation icon.
void ShowWarning(const char* fmt, ...) ORBISECT_PRINTF(1, 2);

// Yes/No with the question icon; true for Yes.
bool AskYesNo(const char* text);
inline bool AskYesNo(const std::string& text) { return AskYesNo(text.c_str()); }
bool AskYesNoQuestion(const char* text);               // text + "?"
bool AskWithWord(const char* text, const char* word);  // text + ". " + word + "?"
bool AskIgnore(const char* text);                      // word "Ignore"
bool AskContinue(const char* text);                    // word "Continue"
inline bool AskContinue(const std::string& text) { return AskContinue(text.c_str()); }
bool AskContinuePrintf(const char* fmt, ...) ORBISECT_PRINTF(1, 2);
// The formatted text + ". Are you sure?".
bool AskAreYouSure(const char* fmt, ...) ORBISECT_PRINTF(1, 2);
// AskContinue(text) the first time per bit of gAskedOnceMask, true without
// asking afterwards; bit 0 empties the mask and returns true. text is literal,
// not a format.
bool AskContinueOnce(const char* text, uint8_t bit);

const char* YesNoWord(bool yes);  // "yes" or "no"
void Beep();                      // the default beep
void BeepWarning();               // the exclamation beep

}  // namespace engine
