// The numbered error texts, the reporter and the boxes.
#include "engine/core/messages.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/core/shell_services.h"

namespace engine {

// Never renumber: code and the job and environment readers use these indices.
const char* const ErrorMessages[kLastErrorNumber + 1] = {
    "",
    /*   1 */ "Invalid G code: %.40s",
    /*   2 */ "Invalid D code: %.40s",
    /*   3 */ "Bad block: %.40s",
    /*   4 */ "Plotting area exceeded: %.40s",
    /*   5 */ "File I/O error",
    /*   6 */ "Insufficient memory",
    /*   7 */ "More than 2000 D Codes needed",
    /*   8 */ "Bad parameter(s)",
    /*   9 */ "Bad layer",
    /*  10 */ "Layer higher than 99",
    /*  11 */ "Can't fill with D Code %d",
    /*  12 */ "Improper font file",
    /*  13 */ "Mouse or tablet needed",
    /*  14 */ "Can't find",
    /*  15 */ "System error",
    /*  16 */ "Bad arc: %.40s",
    /*  17 */ "Nothing marked. Use 'M' to mark starting position",
    /*  18 */ "Invalid D Code number: %d",
    /*  19 */ "Null operation",
    /*  20 */ "Incorrect arc, will convert to line: %.40s",
    /*  21 */ "Nothing selected by frame",
    /*  22 */ "%s: undefined MACRO",
    /*  23 */ "%s: aperture description too long",
    /*  24 */ "%s: error in shape",
    /*  25 */ "%s: shape is empty",
    /*  26 */ "Unknown option",
    /*  27 */ "Null arc in quadrant mode: %.40s",
    /*  28 */ "Can't highlight already highlighted elements",
    /*  29 */ "Invalid range",
    /*  30 */ "Bad %s block #%d: %.40s",
    /*  31 */ "Select first",
    /*  32 */ "No data",
    /*  33 */ "Syntax error in file '%s'",
    /*  34 */ "Zero length draw detected: %.40s",
    /*  35 */ "Too many files",
    /*  36 */ "Cannot do paint and scratch",
    /*  37 */ "Line %d: %.40s",
    /*  38 */ "Element not visible",
    /*  39 */ "Invalid shape: %s... (D%d)",
    /*  40 */ "%s: contains concave polygon",
    /*  41 */ "%s: polygon has too many vertices",
    /*  42 */ "Doubly defined field: %.40s",
    /*  43 */ "Insufficient memory",
    /*  44 */ "%s: shape is scratch only",
    /*  45 */ "Syntax error: %.120s",
    /*  46 */ "Insufficient memory",
    /*  47 */ "Range %d-%d already in use",
    /*  48 */ "Percentage swell must be positive",
    /*  49 */ "No polygons found",
    /*  50 */ "D%d is unmapped",
    /*  51 */ "Must be arc",
    /*  52 */ "No pads selected in layer %d",
    /*  53 */ "Layer must be visible to insert",
    /*  54 */ "Size is 0",
    /*  55 */ "Too many tool codes",
    /*  56 */ "Same name but different output language for layer %d",
    /*  57 */ "'MERGE' layer must have distinct name",
    /*  58 */ "Bad file name: '%s'",
    /*  59 */ "Select a trace first",
    /*  60 */ "Insufficient disk space",
    /*  61 */ "Not a Quorvin job file",
    /*  62 */ "Layers must be visible",
    /*  63 */ "Range %d-%d is full. Cannot transcode %d",
    /*  64 */ "Unsupported command: %.40s",
    /*  65 */ "Grid must be turned on",
    /*  66 */ "Both selected and unselected elements must be visible",
    /*  67 */ "No net data",
    /*  68 */ "Null operation: plain elements are off and highlighted are excluded",
    /*  69 */ "Invalid shape: %s...",
    /*  70 */ "D%d: invalid parameters for thermal",
    /*  71 */ "D%d: invalid shape",
    /*  72 */ "Signed I or J in quadrant mode: %.40s",
    /*  73 */ "Destination layer (%d) is same as source",
    /*  74 */ "Bad data '%s'",
    /*  75 */ "Can't scale D%d",
    /*  76 */ "Can't select a trace",
    /*  77 */ "%s: error in shape (%.30s)",
    /*  78 */ "Coordinate is too large: %.40s",
    /*  79 */ "Cannot rotate D%d",
    /*  80 */ "Traces drawn with rectangular aperture",
    /*  81 */ "Arcs found (not supported for this operation)",
    /*  82 */ "D%d is used in window",
    /*  83 */ "Inspect first (Properties: Shift+A)",
    /*  84 */ "Maximum nesting exceeded at line %d",
    /*  85 */ "Positive and negative layers cannot be merged in one file",
    /*  86 */ "Move by 0",
    /*  87 */ "You need to select at least %s from list of %ss first",
    /*  88 */ "Job file version V%d (not supported)",
    /*  89 */ "Can't find any pads",
    /*  90 */ "Insufficient memory for recording macro. Recording aborted",
    /*  91 */ "Block too long. Line %d: %.40s",
    /*  92 */ "Empty file name",
    /*  93 */ "No layers selected",
    /*  94 */ "Cannot %s shape %s",
    /*  95 */ "Invalid job file",
    /*  96 */ "DOS job file with toolbar info. Please save again in DOS with toolbar OFF",
    /*  97 */ "%s: Unknown file type",
    /*  98 */ "Invalid layer number: %d",
    /*  99 */ "Annular ring check selected and no DRI layer",
    /* 100 */ "Job file is truncated",
    /* 101 */ "Insufficient memory. Trying to allocate %s",
    /* 102 */ "There are no active entries in the library",
};

// The last nonzero number given to ReportErrorArgs, negative ones included. A later success does
// not clear it.
int32_t gLastError = 0;
// One bit for each warning that WarnOnceArgs has already raised. Calling it with bit 0 clears them
// all.
uint32_t gWarnedMask = 0;
// The same bookkeeping for AskContinueOnce, kept apart from gWarnedMask. Its width leaves room for
// eight questions.
uint8_t gAskedOnceMask = 0;
// Read by ShowResult, which uses the status pane in batch mode and a box otherwise.
uint8_t gMessagesMode = kInteractiveMessages;

// Called by ReportErrorArgs before it shows or clears anything; the default does nothing.
Hook<void()> LeaveApplyBlockHook("LeaveApplyBlock", [] {});

namespace {

// Stands in for the text of a number outside ErrorMessages.
constexpr const char* kInternalErrorText = "Internal error";

// snprintf of one value with a format built from a checked conversion.
template <typename T>
std::string FormatOne(const std::string& fmt, T value) {
    // The first pass only measures. The type of value must match the conversion in fmt, which
    // AppendConversion ensures by casting. An error and an empty result both give an empty string.
    const int n = std::snprintf(nullptr, 0, fmt.c_str(), value);
    if (n <= 0) return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    // The extra byte lets snprintf put its NUL where the string keeps its own terminator; without
    // it the last character would be lost.
    std::snprintf(out.data(), out.size() + 1, fmt.c_str(), value);
    return out;
}

// 's' is handled apart. 'n' and 'p' are left out, so FormatWithArgs copies them as text and takes
// no argument for them.
bool IsIntegerConversion(char c) {
    return c == 'd' || c == 'i' || c == 'u' || c == 'x' || c == 'X' || c == 'o' || c == 'c';
}
bool IsRealConversion(char c) {
    return c == 'f' || c == 'F' || c == 'e' || c == 'E' || c == 'g' || c == 'G';
}

// Text arguments do not get here because AppendConversion prints them first, so the default case
// is a real value.
double AsReal(const MessageArg& arg) {
    switch (arg.kind()) {
        case MessageArg::Kind::Integer:
            return static_cast<double>(arg.integer());
        case MessageArg::Kind::Unsigned:
            return static_cast<double>(arg.unsigned_value());
        default:
            return arg.real();
    }
}

// Integer conversions print 64 bits; an unsigned value keeps its bits, a real
// one is rounded and limited to the 64-bit range.
long long AsInteger(const MessageArg& arg) {
    switch (arg.kind()) {
        case MessageArg::Kind::Unsigned:
            // The largest 64-bit unsigned value becomes -1 here, and the cast back in
            // AppendConversion restores it for %u or %x. Under %d it prints as -1.
            return static_cast<long long>(arg.unsigned_value());
        case MessageArg::Kind::Real: {
            // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5
            // gives 4.
            const double v = std::nearbyint(arg.real());
            // The negated comparison also catches NaN, which gives the minimum. The limits lie
            // just inside the 64-bit range, so the cast below cannot overflow.
            if (!(v > -9.2e18)) return std::numeric_limits<long long>::min();
            if (!(v < 9.2e18)) return std::numeric_limits<long long>::max();
            return static_cast<long long>(v);
        }
        default:
            return arg.integer();
    }
}

// Pads text to width (left-aligned with '-').
void AppendPadded(std::string& out, std::string_view text, int width, bool left) {
    // Text longer than width is kept whole, and the padding is spaces even under a '0' flag. "ab"
    // in width 5 gets three spaces, in front unless left is set.
    const size_t pad = width > 0 && static_cast<size_t>(width) > text.size()
                           ? static_cast<size_t>(width) - text.size()
                           : 0;
    if (!left) out.append(pad, ' ');
    out.append(text);
    if (left) out.append(pad, ' ');
}

// One conversion with one argument; modifiers are its flags, width and precision
// (without '%', length modifiers and conversion letter).
void AppendConversion(std::string& out, const std::string& modifiers, int width, int precision,
                      bool left, char conv, const MessageArg* arg) {
    if (arg == nullptr) return;  // a missing argument prints as nothing
    // The argument's own kind decides here: a text given to %d is still printed as text and does
    // not reach snprintf as a number.
    if (conv == 's' || arg->kind() == MessageArg::Kind::Text) {
        std::string number;
        std::string_view text;
        switch (arg->kind()) {
            case MessageArg::Kind::Text:
                text = arg->text();
                break;
            case MessageArg::Kind::Integer:
                number = std::to_string(arg->integer());
                break;
            case MessageArg::Kind::Unsigned:
                number = std::to_string(arg->unsigned_value());
                break;
            case MessageArg::Kind::Real:
                number = FormatText("%g", arg->real());
                break;
        }
        // number stays empty for a text argument, so the text taken above is kept. The view points
        // into number, which lives until the padded copy is made.
        if (!number.empty()) text = number;
        // Only %s cuts to the precision, so "%.40s" prints at most 40 bytes. A text under %.3f is
        // not shortened.
        if (conv == 's' && precision >= 0 && text.size() > static_cast<size_t>(precision)) {
            text = text.substr(0, static_cast<size_t>(precision));
        }
        AppendPadded(out, text, width, left);
        return;
    }
    // The flags, width and precision are reused as written, and the branches below add the length
    // modifier that fits the cast value.
    const std::string head = "%" + modifiers;
    if (IsRealConversion(conv)) {
        out += FormatOne(head + conv, AsReal(*arg));
    } else if (conv == 'c') {
        // Only the low eight bits count: 321 prints as character 65, 'A'.
        out += FormatOne(head + 'c', static_cast<int>(static_cast<unsigned char>(AsInteger(*arg))));
    } else if (conv == 'd' || conv == 'i') {
        // Every integer is passed as 64 bits, whatever length the format named. "%05d" becomes
        // "%05lld", so 42 prints as "00042".
        out += FormatOne(head + "lld", AsInteger(*arg));
    } else {
        // Covers u, x, X and o; for example, "%x" becomes "%llx" and 255 prints as "ff".
        out += FormatOne(head + "ll" + conv, static_cast<unsigned long long>(AsInteger(*arg)));
    }
}

}  // namespace

// ---- Formatting --------------------------------------------------------------------

std::string FormatTextV(const char* fmt, va_list args) {
    if (fmt == nullptr) return std::string();
    va_list copy;
    // Measuring uses up a va_list, so it runs on a copy and args stays fresh for the writing pass.
    // After that args is spent, and the caller may only end it.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

std::string FormatText(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = FormatTextV(fmt, args);
    va_end(args);
    return out;
}

// Parses the format itself and takes the arguments in order, so a wrong type or count cannot
// misread the stack as printf would. Surplus arguments are ignored. "Range %d-%d already in use"
// with 10 and 20 gives "Range 10-20 already in use".
std::string FormatWithArgs(const char* fmt, MessageArgs args) {
    std::string out;
    if (fmt == nullptr) return out;
    const MessageArg* next = args.begin();
    const char* p = fmt;
    while (*p != '\0') {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        const char* start = p++;
        // A doubled percent sign prints one and uses no argument.
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }
        std::string modifiers;
        bool left = false;
        // Flags are copied for snprintf; '-' is also noted in left, because text is padded here
        // and not by snprintf.
        while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0') {
            if (*p == '-') left = true;
            modifiers += *p++;
        }
        int width = 0;
        // The limit is tested before each digit, so at most four significant digits are taken. In
        // "%12345d" the scan stops at the 5, which is no conversion letter, and the whole sequence
        // ends up as plain text.
        while (*p >= '0' && *p <= '9' && width < 1000) {
            width = width * 10 + (*p - '0');
            modifiers += *p++;
        }
        // -1 means that no precision was given. A bare '.' means 0, which prints %s as nothing.
        int precision = -1;
        if (*p == '.') {
            modifiers += *p++;
            precision = 0;
            while (*p >= '0' && *p <= '9' && precision < 1000) {
                precision = precision * 10 + (*p - '0');
                modifiers += *p++;
            }
        }
        while (*p == 'h' || *p == 'l' || *p == 'L' || *p == 'q' || *p == 'j' || *p == 'z' ||
               *p == 't') {
            ++p;  // length modifiers: the argument carries its own width
        }
        // This may be the closing NUL. p does not step over it, so a format ending in a lone '%'
        // prints that sign and the loop ends.
        const char conv = *p;
        if (conv == 's' || IsIntegerConversion(conv) || IsRealConversion(conv)) {
            ++p;
            // Once the arguments run out this stays null, and next does not move past the end.
            const MessageArg* arg = next != args.end() ? next++ : nullptr;
            AppendConversion(out, modifiers, width, precision, left, conv, arg);
        } else {
            // Not a conversion this formatter knows (or a '*' width): kept as text.
            out.append(start, p);
        }
    }
    return out;
}

std::string FormatErrorMessageArgs(int n, MessageArgs args) {
    // The upper bound is itself a valid index, because the table has one entry more than
    // kLastErrorNumber.
    if (n < 0 || n > kLastErrorNumber) return kInternalErrorText;
    return FormatWithArgs(ErrorMessages[n], args);
}

// Number 11 with argument 12 gives "Error 11: Can't fill with D Code 12"; number 500 gives "Error
// 500: Internal error".
std::string FormatNumberedErrorArgs(int n, MessageArgs args) {
    return FormatText("Error %d: ", n) + FormatErrorMessageArgs(n, args);
}

// ---- Numbered errors -------------------------------------------------------------

bool ReportErrorArgs(int n, MessageArgs args) {
    // Zero is success: nothing is shown and gLastError keeps its earlier value. A caller can
    // therefore pass a status through and return the result.
    if (n == 0) return true;
    LeaveApplyBlockHook();
    // A negative number fails without a box; only the status pane is cleared.
    if (n > 0) {
        ShowErrorBox(FormatNumberedErrorArgs(n, args));
    } else {
        ClearStatus();
    }
    gLastError = n;
    return false;
}

// The question carries the message without its "Error n:" prefix. A callback, when given, gets the
// text and decides the answer in place of the Continue question.
bool AskNumberedMessageArgs(int n, const MessageCallback& callback, MessageArgs args) {
    const std::string text = FormatErrorMessageArgs(n, args);
    if (callback) return callback(text);
    return AskContinue(text.c_str());
}

bool WarnOnceArgs(int n, uint32_t bit, const MessageCallback& callback, MessageArgs args) {
    // Bit 0 is the reset call: it forgets every warning already given and asks nothing.
    if (bit == 0) {
        gWarnedMask = 0;
        return false;
    }
    if ((gWarnedMask & bit) != 0) return true;
    // Marked before the answer is known, so a warning answered with no is not repeated either;
    // later calls with that bit return true.
    gWarnedMask |= bit;
    return AskNumberedMessageArgs(n, callback, args);
}

// Restores the starting values of the four variables above. LeaveApplyBlockHook keeps whatever is
// set in it.
void ResetMessagesState() {
    gLastError = 0;
    gWarnedMask = 0;
    gAskedOnceMask = 0;
    gMessagesMode = kInteractiveMessages;
}

// ---- Status pane -------------------------------------------------------------------

void ClearStatus() { SetStatusPaneText(""); }
void ClearStatusText() { ClearStatus(); }

// Adds the dots itself, so fmt comes without them: "Working" shows as "Working...". The text goes
// straight to the pane, without the leading-character handling of ShowMessage.
void ShowProgressStatusV(const char* fmt, va_list args) {
    SetStatusPaneText((FormatTextV(fmt, args) + "...").c_str());
}

void ShowProgressStatus(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    ShowProgressStatusV(fmt, args);
    va_end(args);
}

// Goes through ShowMessageV, so a leading '\x07' in the formatted text beeps.
void ShowStatus(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    ShowMessageV(false, fmt, args);
    va_end(args);
}

void ShowWorkingStatus() { ShowProgressStatus("Working"); }
void ShowAbortedStatus() { SetStatusPaneText("Aborted..."); }
void ShowDoneStatus() { SetStatusPaneText("Done"); }
void ShowDoneOrAborted(bool ok) { SetStatusPaneText(ok ? "Done" : "Aborted"); }

// ---- Messages and boxes --------------------------------------------------------------

void ShowMessage(bool toBox, const char* text) {
    if (text == nullptr) text = "";
    // Only the first character is examined. '\x06' is dropped silently, '\x07' is dropped after a
    // beep, and either one further on stays in the text.
    if (*text == '\x06') {
        ++text;
    } else if (*text == '\x07') {
        BeepWarning();
        ++text;
    }
    if (toBox) {
        Shell().ShowMessageBox(MessageBoxKind::Information, text);
    } else {
        SetStatusPaneText(text);
    }
}

void ShowMessageV(bool toBox, const char* fmt, va_list args) {
    // The formatted string is a temporary that lives until the call returns, so the pointer is
    // valid only during ShowMessage.
    ShowMessage(toBox, FormatTextV(fmt, args).c_str());
}

void ShowMessagePrintf(bool toBox, const char* fmt, ...) {
    // Clears the pane first, so no old status stays behind when the message goes to a box.
    ClearStatus();
    va_list args;
    va_start(args, fmt);
    ShowMessageV(toBox, fmt, args);
    va_end(args);
}

void ShowResult(const char* fmt, ...) {
    ClearStatus();
    va_list args;
    va_start(args, fmt);
    // In batch mode the result goes to the status pane, so no information box is opened for it.
    ShowMessageV(gMessagesMode != kBatchMessages, fmt, args);
    va_end(args);
}

// The common end of the error paths: ReportErrorArgs and ShowFormattedError both show their text
// through an error box. A null text shows an empty box.
void ShowErrorBox(const char* text) {
    ClearStatus();
    Shell().MessageBeep(BeepKind::Stop);
    Shell().ShowMessageBox(MessageBoxKind::Stop, text != nullptr ? text : "");
}

// The result tells whether a box was shown, not whether an operation succeeded. ReportCantAccess
// therefore ignores it and returns its own false.
bool ShowFormattedError(const char* fmt, ...) {
    if (fmt == nullptr) return false;
    va_list args;
    va_start(args, fmt);
    std::string text = FormatTextV(fmt, args);
    va_end(args);
    ShowErrorBox(text);
    return true;
}

// Always false, so a failing function can report and return in one statement. "read" and "a.txt"
// give "Can't read file 'a.txt'".
bool ReportCantAccess(const char* verb, const char* file) {
    ShowFormattedError("Can't %s file '%s'", verb != nullptr ? verb : "",
                       file != nullptr ? file : "");
    return false;
}
bool ReportCantRead(const char* file) { return ReportCantAccess("read", file); }
bool ReportCantWrite(const char* file) { return ReportCantAccess("write", file); }
bool ReportCantFind(const char* file) { return ReportCantAccess("find", file); }

// Unlike ShowErrorBox, it leaves the status pane as it is and requests no beep.
void ShowWarning(const char* fmt, ...) {
    if (fmt == nullptr) return;
    va_list args;
    va_start(args, fmt);
    std::string text = "WARNING:" + FormatTextV(fmt, args);
    va_end(args);
    Shell().ShowMessageBox(MessageBoxKind::Warning, text);
}

bool AskYesNo(const char* text) { return Shell().AskYesNo(text != nullptr ? text : ""); }

// Adds the question mark, so text must come without one.
bool AskYesNoQuestion(const char* text) {
    return AskYesNo(std::string(text != nullptr ? text : "") + "?");
}

// "Bad layer" with the word "Continue" asks "Bad layer. Continue?". The text should therefore not
// end in a full stop.
bool AskWithWord(const char* text, const char* word) {
    std::string question = text != nullptr ? text : "";
    question += ". ";
    question += word != nullptr ? word : "";
    return AskYesNoQuestion(question.c_str());
}

bool AskIgnore(const char* text) { return AskWithWord(text, "Ignore"); }
bool AskContinue(const char* text) { return AskWithWord(text, "Continue"); }

bool AskContinuePrintf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = FormatTextV(fmt, args);
    va_end(args);
    return AskContinue(text.c_str());
}

bool AskAreYouSure(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = FormatTextV(fmt, args) + ". Are you sure?";
    va_end(args);
    // The text already ends in a question mark, so this calls AskYesNo and not AskYesNoQuestion.
    return AskYesNo(text);
}

bool AskContinueOnce(const char* text, uint8_t bit) {
    // Bit 0 clears the memory of questions asked and returns true, where the reset call of
    // WarnOnceArgs returns false.
    if (bit == 0) {
        gAskedOnceMask = 0;
        return true;
    }
    if ((gAskedOnceMask & bit) != 0) return true;
    // Set before asking: after a no, the next call with this bit returns true without a question,
    // so the caller must act on the first answer.
    gAskedOnceMask |= bit;
    return AskContinue(text);
}

const char* YesNoWord(bool yes) { return yes ? "yes" : "no"; }
void Beep() { Shell().MessageBeep(BeepKind::Default); }
void BeepWarning() { Shell().MessageBeep(BeepKind::Exclamation); }

}  // namespace engine
