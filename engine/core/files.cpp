#include "engine/core/files.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "platform/core/data_folder.h"
#include "platform/core/numbers.h"
#include "platform/core/paths.h"
#include "platform/core/text_file.h"

namespace engine {

std::uint8_t gOverwriteAll = 0;

namespace {

std::string gCurrentDirectoryText;
std::string gByteCountText;

bool EndsWithSeparator(const std::string& path) {
    return !path.empty() && platform::IsPathSeparator(path.back());
}

}  // namespace

void ResetFilesState() {
    gOverwriteAll = 0;
    gCurrentDirectoryText.clear();
    gByteCountText.clear();
}

// ---- Paths ----------------------------------------------------------------------------

const char* CurrentDirectoryPath() {
    gCurrentDirectoryText = platform::CurrentFolder();
    if (!gCurrentDirectoryText.empty() && !EndsWithSeparator(gCurrentDirectoryText))
        gCurrentDirectoryText += '/';
    return gCurrentDirectoryText.c_str();
}

const char* StripPrefix(const char* prefix, const char* text) {
    if (!prefix || !text || !*text) return text;
    const std::size_t length = std::strlen(prefix);
    return std::strncmp(text, prefix, length) == 0 ? text + length : text;
}

const char* PathRelativeToCurrentDir(const char* path) {
    return StripPrefix(CurrentDirectoryPath(), path);
}

std::string MakeAbsolutePath(const char* path) {
    if (!path || !*path || platform::IsAbsoluteName(path)) return path ? path : "";
    return std::string(CurrentDirectoryPath()) + path;
}

bool ReplaceFileName(std::string& path, const char* name) {
    path.erase(platform::FileNameStart(path));
    path += platform::FileNameOf(name ? name : "");
    return true;
}

void AppendPathSeparator(std::string& path) {
    if (EndsWithSeparator(path) || (!path.empty() && path.back() == ':')) return;
    if (platform::FileNameOf(path) == ".") {
        path.pop_back();
        return;
    }
    path += '/';
}

namespace {

bool MakeFolderAndParents(std::string path) {
    while (path.size() > 1 && EndsWithSeparator(path)) path.pop_back();
    if (path.empty() || platform::IsDirectory(path)) return true;
    const std::string parent = platform::FolderOf(path);
    if (!parent.empty() && parent != path && !MakeFolderAndParents(parent)) return false;
    return ::mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && platform::IsDirectory(path));
}

}  // namespace

bool MakeDirectories(const char* path) {
    if (!path || MakeFolderAndParents(path)) return true;
    ShowFormattedError("Can't make directory '%s'", path);
    return false;
}

// ---- File names ---------------------------------------------------------------------------

const char* FindExtension(const char* path) {
    if (!path) return nullptr;
    const std::size_t dot = platform::ExtensionDot(path);
    return dot == std::string_view::npos ? path + std::strlen(path) : path + dot;
}

char* FindExtension(char* path) {
    return const_cast<char*>(FindExtension(static_cast<const char*>(path)));
}

const char* ExtensionOf(const char* path) {
    const char* dot = FindExtension(path);
    return (dot && *dot == '.') ? dot + 1 : "";
}

bool HasExtension(const char* path, const char* ext) {
    if (!ext) return false;
    if (*ext == '.') ++ext;
    return ::strcasecmp(ExtensionOf(path), ext) == 0;
}

void ReplaceExtension(std::string& path, const char* ext) {
    const std::size_t dot = platform::ExtensionDot(path);
    if (dot != std::string::npos) path.erase(dot);
    if (!ext || !*ext) return;
    if (*ext != '.') path += '.';
    path += ext;
}

void AddDefaultExtension(std::string& path, const char* ext) {
    if (platform::ExtensionDot(path) == std::string::npos) ReplaceExtension(path, ext);
}

void MakePathWithExtension(std::string& out, const char* path, const char* ext) {
    out = path ? path : "";
    ReplaceExtension(out, ext);
}

void SetNumberedExtension(std::string& path, int n) {
    ReplaceExtension(path, FormatText("%02d", n).c_str());
}

void SetExtensionLastChar(std::string& path, char c) {
    std::string ext = ExtensionOf(path.c_str());
    if (ext.size() >= 3) ext.resize(2);
    ext += c;
    ReplaceExtension(path, ext.c_str());
}

// ---- Files -----------------------------------------------------------------------------------

bool FileExists(const char* path) { return path && *path && ::access(path, F_OK) == 0; }

bool ConfirmOverwrite(const char* path) {
    if (gOverwriteAll) return true;
    const bool yes = AskYesNoQuestion(
        FormatText("Do you want to overwrite file '%s'", path ? path : "").c_str());
    gOverwriteAll = yes ? 1 : 0;
    return yes;
}

bool ConfirmOverwriteIfExists(const char* path) {
    return !FileExists(path) || ConfirmOverwrite(path);
}

std::FILE* OpenFileOrComplain(const char* path, const char* mode) {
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

bool PathInProgramDir(const char* name, std::string& out) {
    out = platform::ResolveNameInFolder(platform::FileNameOf(name ? name : ""),
                                        platform::ProgramDataFolder());
    return platform::FileNameOf(out).size() > 0 && FileExists(out.c_str()) &&
           !platform::IsDirectory(out);
}

bool FindFileOnPath(std::string& name, bool storeFullPath) {
    std::string found;
    if (!PathInProgramDir(name.c_str(), found)) return false;
    if (storeFullPath) name = found;
    return true;
}

long StreamFileLength(std::FILE* file) { return static_cast<long>(platform::StreamLength(file)); }

long FileLengthOf(const char* path) {
    std::FILE* file = (path && *path) ? std::fopen(path, "rb") : nullptr;
    if (!file) return 0;
    const long length = StreamFileLength(file);
    std::fclose(file);
    return length < 0 ? 0 : length;
}

bool TruncateFileAt(std::FILE* file, long offset) { return platform::TruncateStream(file, offset); }

const char* FormatByteCount(std::uint32_t n) {
    if (n < 1024) {
        gByteCountText = std::to_string(n) + " bytes";
    } else if (n < 1048576) {
        gByteCountText = platform::FormatFixed(n / 1024.0, 2) + " KBytes";
    } else {
        gByteCountText = platform::FormatFixed(n / 1048576.0, 2) + " MBytes";
    }
    return gByteCountText.c_str();
}

}  // namespace engine
