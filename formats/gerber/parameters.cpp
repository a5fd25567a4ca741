// Until the parameter reader exists: a '%' block is skipped to its closing
// '%' after error 64 "Unsupported command" (asked once per load run), G04
// comments are skipped, and the end of a read closes the channel and the
// reader's open area.
#include "formats/gerber/parameters.h"

#include <string>

#include "engine/core/messages.h"
#include "engine/job/step_repeat.h"
#include "formats/channel/block_scanner.h"
#include "formats/gerber/block_reader.h"
#include "formats/load_driver.h"

namespace formats {

namespace {

constexpr uint32_t kUnreadParameterWarning = 0x8000;
constexpr std::size_t kShownParameterText = 40;

}  // namespace

bool ReadApertureDefinitions(int mode) {
    if (mode == kCommentDefinitions) {
        int c;
        do {
            c = RawNextChar();
        } while (c != '*' && c != -1);
        PushBackChar(0);
        return true;
    }
    if (mode != kParameterBlock) return engine::ReportError(64, "custom aperture from the selection");
    std::string text;
    int c;
    while ((c = RawNextChar()) != '%' && c != -1) {
        if (c > ' ' && text.size() < kShownParameterText) text.push_back(static_cast<char>(c));
    }
    PushBackChar(0);
    if (!TestAndSetGerberWarning(kUnreadParameterWarning)) return true;
    if (engine::AskNumberedMessage(64, nullptr, text)) return true;
    engine::ReportError(64, text);
    return false;
}

void FinishRead(int) {
    CloseCodedChannel();
    gPendingInputFile.clear();
    gPendingInputOffset = 0;
    CloseGerberArea();
    engine::ClearStepRepeatStack();
}

void ResetParametersState() {}

}  // namespace formats
