/*
 * Switches the read between files: an include closes the current channel and opens another at
 * once, while a chained file is only pushed for later. Both resolve the name against gCodedPath,
 * pass the same nesting and repetition check, and share gIncludeStack, which PopIncludeEntry
 * unwinds into the pending file and offset. The record of chained files is kept until a pop finds
 * the stack empty or the state is reset.
 */
#include "formats/gerber/include_files.h"

#include <fstream>

#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "formats/channel/block_scanner.h"
#include "formats/channel/coded_channel.h"
#include "formats/gerber/block_reader.h"
#include "formats/load_driver.h"
#include "platform/core/paths.h"

namespace formats {

std::vector<IncludeEntry> gIncludeStack;

namespace {

constexpr int kNestingError = 84;

// The files NEXT keys have chained into the entry being read.
std::vector<std::string> gChainedFiles;

// Canonical paths are compared, so that two spellings of one file count as the same.
std::string SameFileKey(const std::string& path) { return platform::CanonicalPath(path); }

// The line (from 1) that holds the byte at offset.
int LineAtOffset(const std::string& path, int64_t offset) {
    // Binary mode keeps the bytes counted here in step with the offset, with no line-end
    // translation.
    std::ifstream in(path, std::ios::binary);
    int line = 1;
    char buffer[4096];
    int64_t left = offset;
    while (left > 0 && in) {
        in.read(buffer, left < static_cast<int64_t>(sizeof buffer)
                            ? left
                            : static_cast<int64_t>(sizeof buffer));
        const std::streamsize got = in.gcount();
        if (got <= 0) break;
        for (std::streamsize i = 0; i < got; ++i) line += buffer[i] == '\n';
        left -= got;
    }
    return line;
}

// Error 84 unless the file may be read next: not too deep, not being read,
// not chained already.
bool MayRead(const std::string& path, int64_t offset) {
    const std::string key = SameFileKey(path);
    // Queued next files count toward the depth as well, since they share the stack.
    bool refused = gIncludeStack.size() >= kMaxIncludeDepth || key == SameFileKey(gCodedPath);
    for (const IncludeEntry& entry : gIncludeStack)
        refused = refused || key == SameFileKey(entry.file);
    for (const std::string& chained : gChainedFiles) refused = refused || key == chained;
    if (!refused) return true;
    engine::ReportError(kNestingError, LineAtOffset(gCodedPath, offset));
    return false;
}

std::string ResolveAgainstCurrentFile(std::string name, const char* defaultExtension) {
    if (defaultExtension != nullptr) platform::AddDefaultExtension(name, defaultExtension);
    return platform::ResolveNameFromFile(name, gCodedPath);
}

}  // namespace

int OpenIncludeFile(const std::string& name) {
    const std::string path = ResolveAgainstCurrentFile(name, "plt");
    // Taken while the including file's channel is still open; it is both the place to resume and
    // the position reported on refusal.
    const int64_t offset = CodedChannelOffset();
    if (!MayRead(path, offset)) return kNestingError;
    gIncludeStack.push_back({gCodedPath, offset});
    CloseCodedChannel();
    gPendingInputFile = path;
    gPendingInputOffset = 0;
    engine::ShowProgressStatus("Reading include file '%s'", path.c_str());
    const bool lineEnds = (GerberInterpretFlags() & kLineEndEndsBlock) != 0;
    if (!OpenCodedChannel(path.c_str(), "rb", engine::gOptions.gGerberInputCharCode(), lineEnds)) {
        engine::ReportCantRead(path.c_str());
        return -1;
    }
    CurrentInputFileName(path.c_str());
    ResetBlockText();
    return 0;
}

int QueueNextFile(const std::string& name) {
    const std::string path = ResolveAgainstCurrentFile(name, nullptr);
    if (!MayRead(path, CodedChannelOffset())) return kNestingError;
    // Neither this file nor the next may be chained to again.
    gChainedFiles.push_back(SameFileKey(gCodedPath));
    gChainedFiles.push_back(SameFileKey(path));
    gIncludeStack.push_back({path, 0});
    return 0;
}

bool PopIncludeEntry(bool discard) {
    // Discarding empties the stack and so leads into the branch below, which also clears the
    // pending file and forgets the chained ones.
    if (discard) gIncludeStack.clear();
    if (gIncludeStack.empty()) {
        gPendingInputFile.clear();
        gPendingInputOffset = 0;
        gChainedFiles.clear();
        return false;
    }
    // The name is moved out of the entry, so the pop has to come last.
    gPendingInputFile = std::move(gIncludeStack.back().file);
    gPendingInputOffset = gIncludeStack.back().offset;
    gIncludeStack.pop_back();
    return true;
}

void ResetIncludeFilesState() {
    gIncludeStack.clear();
    gChainedFiles.clear();
}

}  // namespace formats
