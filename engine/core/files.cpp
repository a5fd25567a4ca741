/*
 * Wraps file operations with the program's questions and error boxes. Failures are shown here and
 * then returned, so callers only need to stop. The overwrite answer is shared through
 * gOverwriteAll, which stays set from one file to the next until it is reset.
 */
#include "engine/core/files.h"

#include <cstdarg>

#include "platform/core/numbers.h"
#include "platform/core/paths.h"
#include "platform/core/text_file.h"

namespace engine {

std::uint8_t gOverwriteAll = 0;

void ResetFilesState() { gOverwriteAll = 0; }

// ---- Folders --------------------------------------------------------------------------

bool MakeDirectories(const char* path) {
    // A null or empty path succeeds without touching the disk.
    if (!path || !*path || platform::CreateFolders(path)) return true;
    ShowFormattedError("Can't make directory '%s'", path);
    return false;
}

// ---- Files -----------------------------------------------------------------------------------

bool ConfirmOverwrite(const char* path) {
    if (gOverwriteAll) return true;
    // The text has no question mark because AskYesNoQuestion adds it.
    const bool yes = AskYesNoQuestion(
        FormatText("Do you want to overwrite file '%s'", path ? path : "").c_str());
    // A no stores 0, so the next existing file is asked about again.
    gOverwriteAll = yes ? 1 : 0;
    return yes;
}

bool ConfirmOverwriteIfExists(const char* path) {
    return !path || !platform::FileExists(path) || ConfirmOverwrite(path);
}

std::FILE* OpenFileOrComplain(const char* path, const char* mode) {
    // A null or empty path, or a null mode, counts as a failed open.
    std::FILE* file = (path && *path && mode) ? platform::OpenFile(path, mode) : nullptr;
    if (!file) {
        if (mode && mode[0] == 'r') {
            ReportCantRead(path ? path : "");
        } else {
            ReportCantWrite(path ? path : "");
        }
    }
    return file;
}

std::FILE* OpenTextFile(const char* path, bool write) {
    return OpenFileOrComplain(path, write ? "wt" : "rt");
}

bool CloseFileOrComplain(const char* path, std::FILE* file) {
    // fclose flushes buffered data, so a write error may first show here. A null file is reported
    // as a failure too.
    if (file && std::fclose(file) == 0) return true;
    ReportCantWrite(path ? path : "");
    return false;
}

bool WriteTextFile(const char* path, const char* fmt, ...) {
    std::FILE* file = OpenFileOrComplain(path, "wt");
    if (!file) return false;
    va_list args;
    va_start(args, fmt);
    std::vfprintf(file, fmt, args);
    va_end(args);
    return CloseFileOrComplain(path, file);
}

// 1023 gives "1023 bytes", 1536 gives "1.50 KBytes" and 1048576 gives "1.00 MBytes".
std::string FormatByteCount(std::uint32_t n) {
    if (n < 1024) return std::to_string(n) + " bytes";
    if (n < 1048576) return platform::FormatFixed(n / 1024.0, 2) + " KBytes";
    return platform::FormatFixed(n / 1048576.0, 2) + " MBytes";
}

}  // namespace engine
