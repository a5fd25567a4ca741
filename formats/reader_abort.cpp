/*
 * Ends a read by jumping to the load guard with an error number. The jump carries just the number,
 * so the message text waits in one shared string that each abort overwrites and the report
 * consumes. Default callbacks and the data file search stand beside this.
 */
#include "formats/reader_abort.h"

#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "platform/core/data_folder.h"
#include "platform/core/text_file.h"

namespace formats {

std::string gAbortText;

void AbortOperation(int error) {
    gAbortText.clear();
    engine::AbortTo<engine::gAbortJump>(error);
}

void AbortOperationWithText(int error, const std::string& text) {
    gAbortText = text;
    engine::AbortTo<engine::gAbortJump>(error);
}

void AbortOperationQuietly() { AbortOperation(-1); }

bool ReportReaderAbort(int code) {
    // A moved-from string has no defined content, so the clear below is what keeps the text from
    // showing up in a later report.
    const std::string text = std::move(gAbortText);
    gAbortText.clear();
    return engine::ReportError(code, text);
}

bool AcceptAll() { return true; }

engine::ApplyAction IgnoreElement() { return engine::ApplyAction::Keep; }

void IdentityTransform(engine::Point*) {}

std::FILE* OpenFileOnPath(const char* name, const char* extension) {
    std::string file = name != nullptr ? name : "";
    if (extension != nullptr) file += extension;
    std::string found;
    if (!platform::PathInProgramDir(file.c_str(), found)) {
        engine::ReportCantFind(file.c_str());
        return nullptr;
    }
    return platform::OpenFile(found, "rb");
}

void ResetReaderAbortState() { gAbortText.clear(); }

}  // namespace formats
