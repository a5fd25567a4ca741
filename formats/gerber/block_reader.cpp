// Parsing of Gerber blocks, the reader's start state, sinks and questions.
#include "formats/gerber/block_reader.h"

#include <string>

#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/units.h"
#include "engine/job/step_repeat.h"
#include "formats/channel/block_scanner.h"
#include "formats/gerber/parameters.h"
#include "formats/load_driver.h"
#include "formats/reader_abort.h"
#include "formats/reader_hooks.h"
#include "platform/core/text_scanner.h"

namespace formats {

GerberBlock gGerberBlock;
GerberState gGerber;
uint32_t gGerberWarnings = 0;
bool gZeroLengthAnswer = false;

namespace {

GerberSinks gSinks;
DCodeSelectCallback gDCodeSelect = nullptr;
EndOfProgramCallback gEndOfProgram = nullptr;
bool gBlockComplete = false;  // the block was read up to its end (it is being executed)
RawPoint gBlockStartRaw;      // raw X and Y when the block began

// What messages show of the current block.
std::string BlockMessageText() {
    return gBlockComplete ? gBlockText.Text() + "?" : FaultyBlockText();
}

// The user may stop a long file with Esc; the keys are looked at once per
// this many blocks.
constexpr uint32_t kBlocksPerAbortPoll = 1024;
constexpr std::size_t kMaxMessageText = 51;

using platform::IsDigit;

// A field met twice in one block: error 42 (asked once); the later value wins.
void SetField(uint8_t bit) {
    if (gGerberBlock.flags & bit) AskAboutGerberBlockOnce(42, kDoubleFieldWarning);
    gGerberBlock.flags |= bit;
}

// Raises error 45 (asked only once) and skips the rest of the block, keeping
// fields already read, up to its '*' or to a '%' opening a parameter block.
void SyntaxError() {
    AskAboutGerberBlockOnce(45, kSyntaxWarning);
    for (;;) {
        const int c = TakeChar();
        if (c == '*' || c == '%' || c == -1) {
            PushBackChar(c);
            return;
        }
    }
}

void ReadCoordinateField(uint8_t bit, int64_t* target) {
    if (gGerberBlock.flags & bit) AskAboutGerberBlockOnce(42, kDoubleFieldWarning);
    // A letter without digits reads as 0.
    int64_t value = 0;
    if (ReadCoordinateDigits(&value) == CoordinateRead::TooLarge) AbortAboutGerberBlock(78);
    gGerberBlock.flags |= bit;
    *target = value;
}

// U and V: integer + decimal - 1 digits, padded right, in internal units.
void ReadRectangleSize(int32_t* target, ImageAxis axis) {
    const NumberFormat& f = gReaderFormat.format;
    const int digits = f.integerDigits + f.decimalDigits - 1;
    int64_t value = 0;
    if (ReadCoordinateDigits(&value, digits > 0 ? digits : 0, true) == CoordinateRead::TooLarge) {
        AbortAboutGerberBlock(78);
    }
    const int64_t scaled = ScaleRawValue(value, gGerber.image.scale[axis]);
    if (scaled < -engine::kCoordinateLimit || scaled > engine::kCoordinateLimit)
        AbortAboutGerberBlock(4);
    *target = static_cast<int32_t>(scaled);
}

void ReadDCode() {
    int64_t d = 0;
    if (!ReadFieldInteger(5, &d)) {
        SyntaxError();
        return;
    }
    if (d == 0) d = 2;
    if (d >= 1 && d <= 3) {
        SetField(kFieldOperation);
        gGerberBlock.operation = static_cast<int>(d);
    } else if (d >= 4 && d <= 9999) {
        SetField(kFieldAperture);
        gGerberBlock.aperture = static_cast<int>(d);
    } else {
        AskAboutGerberBlock(2);
        gGerberBlock.flags = 0;
        gGerberBlock.rawX = gBlockStartRaw.x;
        gGerberBlock.rawY = gBlockStartRaw.y;
    }
}

// G57: optional D (3 digits) and W (6 digits) fields, then a message to the
// operator up to the '*'.
void ShowOperatorMessage() {
    int64_t ignored = 0;
    if (PeekChar() == 'D') {
        TakeChar();
        ReadFieldInteger(3, &ignored);
    }
    if (PeekChar() == 'W') {
        TakeChar();
        ReadFieldInteger(6, &ignored);
    }
    std::string text;
    int c = TakeChar();
    while (c != '*' && c != -1) {
        if (text.size() < kMaxMessageText) text.push_back(static_cast<char>(c));
        c = RawNextChar();
        PushBackChar(0);
    }
    PushBackChar(c);
    gGerberBlock.flags = 0;
    if (!engine::AskContinue(engine::FormatText("Message:'%s'", text.c_str())))
        AbortOperationQuietly();
}

void ReadGCode() {
    int64_t g = 0;
    if (!ReadFieldInteger(2, &g)) {
        SyntaxError();
        return;
    }
    if (g == 4) {
        // A comment leaves every modal state as it was.
        gGerberBlock.flags = 0;
        if (!ReadApertureDefinitions(kCommentDefinitions)) AbortOperationQuietly();
        EndBlockText();
        return;
    }
    if (g == 57) {
        ShowOperatorMessage();
        return;
    }
    SetField(kFieldG);
    gGerberBlock.gcode = static_cast<int>(g);
}

// A block of X, Y, I, J, D and G fields with plain digits, as most of a
// large file is, read straight from the channel's buffer when the channel
// allows it. False, with nothing read, when the block holds anything else or
// comes near the end of the buffer: the general parser then reads it.
bool ParseBufferedBlock() {
    if (!CanReadBufferDirectly()) return false;
    const uint8_t* p = gChannelInput.pos;
    const uint8_t* const end = gChannelInput.end;
    // Line ends before a block are skipped, or are empty blocks when they end blocks.
    while (p != end && (*p == '\n' || *p == '\r')) ++p;
    const uint8_t* const text = p;
    // The fields in locals until the block is known to be whole.
    uint8_t flags = 0;
    int64_t x = 0, y = 0, i = 0, j = 0;
    int operation = 0, aperture = 0, gcode = 0;
    for (;;) {
        if (end - p <= kBufferedFieldBytes) return false;
        uint8_t bit = 0;
        switch (*p) {
            case 'X':
                bit = kFieldX;
                p = ReadBufferedCoordinate(p + 1, &x);
                break;
            case 'Y':
                bit = kFieldY;
                p = ReadBufferedCoordinate(p + 1, &y);
                break;
            case 'I':
                bit = kFieldI;
                p = ReadBufferedCoordinate(p + 1, &i);
                break;
            case 'J':
                bit = kFieldJ;
                p = ReadBufferedCoordinate(p + 1, &j);
                break;
            case 'D': {
                int d = 0;
                p = ReadBufferedInteger(p + 1, 5, &d);
                if (d > 9999) return false;
                if (d == 0) d = 2;
                if (d <= 3) {
                    bit = kFieldOperation;
                    operation = d;
                } else {
                    bit = kFieldAperture;
                    aperture = d;
                }
                break;
            }
            case 'G':
                bit = kFieldG;
                p = ReadBufferedInteger(p + 1, 2, &gcode);
                // Comments and operator messages read on to the end of the block.
                if (gcode == 4 || gcode == 57) return false;
                break;
            case '\r':
            case '\n':
                if (!gLineEndsBlock) return false;
                [[fallthrough]];
            case '*': {
                if (flags == 0) return false;
                GerberBlock& b = gGerberBlock;
                gBlockStartRaw = RawPoint{b.rawX, b.rawY};
                b.flags = flags;
                if (flags & kFieldX) b.rawX = x;
                if (flags & kFieldY) b.rawY = y;
                if (flags & kFieldI) b.rawI = i;
                if (flags & kFieldJ) b.rawJ = j;
                if (flags & kFieldOperation) b.operation = operation;
                if (flags & kFieldAperture) b.aperture = aperture;
                if (flags & kFieldG) b.gcode = gcode;
                gBlockComplete = true;
                TakeBufferedBlock(text, p, p + 1);
                return true;
            }
            default:
                return false;
        }
        // A field met twice is asked about by the general parser.
        if (p == nullptr || (flags & bit)) return false;
        flags |= bit;
    }
}

}  // namespace

// ---- Sinks, options, warnings ------------------------------------------------------

void SetGerberElementSinks(TraceSink trace, ArcSink arc, PadSink pad, PolygonSink polygon) {
    gSinks = GerberSinks{trace, arc, pad, polygon};
}

const GerberSinks& CurrentGerberSinks() { return gSinks; }

void SetGerberDCodeSelectCallback(DCodeSelectCallback callback) { gDCodeSelect = callback; }

uint8_t GerberInterpretFlags() { return engine::gOptions.gGerberInterpretation(); }

bool TestAndSetGerberWarning(uint32_t bit) {
    if (bit == 0) {
        gGerberWarnings = 0;
        gZeroLengthAnswer = false;
        return false;
    }
    if (gGerberWarnings & bit) return false;
    gGerberWarnings |= bit;
    return true;
}

void AskAboutGerberBlock(int error) {
    const std::string text = BlockMessageText();
    if (engine::AskNumberedMessage(error, nullptr, text)) return;
    engine::ReportError(error, text);
    AbortOperationQuietly();
}

void AskAboutGerberBlockOnce(int error, uint32_t bit) {
    if (TestAndSetGerberWarning(bit)) AskAboutGerberBlock(error);
}

void AbortAboutGerberBlock(int error) { AbortOperationWithText(error, BlockMessageText()); }

// ---- State ----------------------------------------------------------------------------

void SelectGerberDCode(int dcode) {
    if (!engine::IsValidDCodeNumber(dcode)) return;
    gGerber.dcode = dcode;
    gGerber.markDCode = 0;
    if (gDCodeSelect != nullptr) gDCodeSelect(dcode);
}

void SetGerberBlockGCode(int gcode) {
    gGerberBlock.flags |= kFieldG;
    gGerberBlock.gcode = gcode;
}

void SetGerberOrigin(const engine::Point& p) {
    gGerber.current = p;
    gGerber.origin = p;
    gGerber.lastRaw = RawPoint{};
    gGerber.markRaw = RawPoint{};
    gGerberBlock.rawX = 0;
    gGerberBlock.rawY = 0;
}

void SetGerberStartState(bool endOfProgram) {
    if (gEndOfProgram != nullptr) gEndOfProgram(endOfProgram);
    gGerber.current = gLoadOrigin;
    gGerber.previous = gLoadOrigin;
    gGerber.origin = gLoadOrigin;
    gGerber.lastRaw = RawPoint{};
    gGerber.markRaw = RawPoint{};
    gGerber.operation = 2;
    SelectGerberDCode(10);
    gGerber.interpolation = 1;
    gGerber.multiQuadrant = (gReaderFormat.format.flags & kMultiQuadrantFormat) != 0;
    gGerberBlock.rawX = 0;
    gGerberBlock.rawY = 0;
    CloseGerberArea();
    engine::ClearStepRepeatStack();
}

// ---- Parsing --------------------------------------------------------------------------

bool ParseGerberBlock() {
    if (ParseBufferedBlock()) return true;
    GerberBlock& b = gGerberBlock;
    b.flags = 0;
    gBlockComplete = false;
    gBlockStartRaw = RawPoint{b.rawX, b.rawY};
    EndBlockText();
    for (;;) {
        const int c = TakeChar();
        switch (c) {
            case -1:
                return false;
            case '%':
                if (!ReadApertureDefinitions(kParameterBlock)) AbortOperationQuietly();
                EndBlockText();
                break;
            case '*':
                if (b.flags != 0) {
                    gBlockComplete = true;
                    return true;
                }
                EndBlockText();
                break;
            case ';':
                if (!gInputFileName.empty()) {
                    SeekCodedChannel(0);
                    ResetBlockText();
                    ReadHpglFileHook(true);
                }
                return false;
            case '>':
                break;
            case 'D':
                ReadDCode();
                break;
            case 'G':
                ReadGCode();
                break;
            case 'I':
                ReadCoordinateField(kFieldI, &b.rawI);
                break;
            case 'J':
                ReadCoordinateField(kFieldJ, &b.rawJ);
                break;
            case 'X':
                ReadCoordinateField(kFieldX, &b.rawX);
                break;
            case 'Y':
                ReadCoordinateField(kFieldY, &b.rawY);
                break;
            case 'U':
                ReadRectangleSize(&b.u, kAxisX);
                break;
            case 'V':
                ReadRectangleSize(&b.v, kAxisY);
                break;
            case 'M': {
                int64_t m = 0;
                if (!ReadFieldInteger(5, &m)) {
                    SyntaxError();
                    break;
                }
                SetField(kFieldM);
                b.mcode = static_cast<int>(m);
                break;
            }
            case 'N': {
                int64_t ignored = 0;
                ReadFieldInteger(7, &ignored);
                break;
            }
            default:
                SyntaxError();
                break;
        }
    }
}

bool ReadGerberFile(const NumberFormat* format, EndOfProgramCallback endOfProgram) {
    gEndOfProgram = endOfProgram;
    engine::ForgetLoaderAperturesHook();
    if (!gInputFileName.empty())
        engine::ShowProgressStatus("Reading Gerber file '%s'", gInputFileName.c_str());
    gReaderFormat.baseScale = 1.0;
    ResetBlockText();
    if (gPendingInputOffset == 0) {
        gReaderFormat.usesProgramFormat = format == nullptr;
        ApplyReaderFormat(format != nullptr ? *format : ProgramGerberFormat());
        gGerber.image = GerberImage{};
        SetGerberStartState(false);
    } else {
        UpdateReaderScale();
    }
    uint32_t blocks = 0;
    while (ParseGerberBlock() && ExecuteGerberBlock()) {
        if (++blocks % kBlocksPerAbortPoll == 0 && engine::PollUserAbort()) AbortOperationQuietly();
    }
    return false;
}

void ResetGerberReaderState() {
    gGerberBlock = GerberBlock{};
    gGerber = GerberState{};
    gGerberWarnings = 0;
    gZeroLengthAnswer = false;
    gSinks = GerberSinks{};
    gDCodeSelect = nullptr;
    gEndOfProgram = nullptr;
    gBlockComplete = false;
}

}  // namespace formats
