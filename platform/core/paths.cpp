/*
 * Pure text helpers split and rebuild names, and the rest of the code completes those names
 * against gCurrentFolder and asks the disk about them. FileNameStart is the base of the splitting:
 * the folder, file name and extension functions all take their cut from it, so they agree on where
 * a name begins. AbsolutePath is the matching base for disk access: the stat, remove and create
 * calls go through it, which makes relative names follow gCurrentFolder rather than the process's
 * directory. ResolveNameInFolder combines both halves, first rewriting a foreign name as text and
 * then matching it on disk.
 */
#include "platform/core/paths.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/core/text_scanner.h"

namespace platform {

namespace fs = std::filesystem;

std::string gCurrentFolder;

// ---- Name helpers ---------------------------------------------------------------

std::size_t DriveLength(std::string_view path) {
    // Only one ASCII letter before the colon counts, so "1:x" has no drive.
    if (path.size() >= 2 && path[1] == ':') {
        const char c = path[0];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return 2;
    }
    return 0;
}

bool IsAbsoluteName(std::string_view path) {
    return DriveLength(path) > 0 || (!path.empty() && IsPathSeparator(path[0]));
}

std::size_t FileNameStart(std::string_view path) {
    // Starting after the drive makes "C:top.gbr" give 2 although it holds no separator. A path
    // ending in a separator gives its own length, which means an empty file name.
    std::size_t start = DriveLength(path);
    for (std::size_t i = start; i < path.size(); ++i) {
        if (IsPathSeparator(path[i])) start = i + 1;
    }
    return start;
}

std::size_t ExtensionDot(std::string_view path) {
    // Searching the file name alone keeps a dot in a folder from counting: "a.b/top" has no
    // extension. In a name like ".cfg" the leading dot does count, so the whole name is the
    // extension.
    const std::size_t start = FileNameStart(path);
    const std::string_view name = path.substr(start);
    if (name == "." || name == "..") return std::string_view::npos;
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? dot : start + dot;
}

std::string_view FileNameOf(std::string_view path) { return path.substr(FileNameStart(path)); }

std::string FolderOf(std::string_view path) {
    // For "a//b" the start is 3 and the loop trims it to 1, giving "a". For "C:\x" it stays at 3,
    // because the separator right after the drive is the root.
    std::size_t end = FileNameStart(path);
    const std::size_t drive = DriveLength(path);
    // Drop the separators before the file name, but keep a root.
    while (end > drive + 1 && IsPathSeparator(path[end - 1])) --end;
    return std::string(path.substr(0, end));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string out(folder);
    while (!name.empty() && IsPathSeparator(name.front())) name.remove_prefix(1);
    if (!IsPathSeparator(out.back())) out += '/';
    out += name;
    return out;
}

std::string WithSlashes(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

const char* StripPrefix(const char* prefix, const char* text) {
    if (!prefix || !text || !*text) return text;
    const std::size_t length = std::strlen(prefix);
    return std::strncmp(text, prefix, length) == 0 ? text + length : text;
}

// ---- File names -------------------------------------------------------------------

const char* FindExtension(const char* path) {
    if (!path) return nullptr;
    const std::size_t dot = ExtensionDot(path);
    return dot == std::string_view::npos ? path + std::strlen(path) : path + dot;
}

char* FindExtension(char* path) {
    // The cast to const char* selects the other overload; without it this function would call
    // itself.
    return const_cast<char*>(FindExtension(static_cast<const char*>(path)));
}

const char* ExtensionOf(const char* path) {
    const char* dot = FindExtension(path);
    // FindExtension may return null or point at the terminating NUL, and both give "" here.
    return (dot && *dot == '.') ? dot + 1 : "";
}

bool HasExtension(const char* path, const char* ext) {
    if (!ext) return false;
    if (*ext == '.') ++ext;
    return EqualsNoCase(ExtensionOf(path), ext);
}

void ReplaceExtension(std::string& path, const char* ext) {
    const std::size_t dot = ExtensionDot(path);
    // The old extension goes first, so ext must not point into path's own buffer.
    if (dot != std::string::npos) path.erase(dot);
    if (!ext || !*ext) return;
    if (*ext != '.') path += '.';
    path += ext;
}

void AddDefaultExtension(std::string& path, const char* ext) {
    if (ExtensionDot(path) == std::string::npos) ReplaceExtension(path, ext);
}

void MakePathWithExtension(std::string& out, const char* path, const char* ext) {
    out = path ? path : "";
    ReplaceExtension(out, ext);
}

void SetNumberedExtension(std::string& path, int n) {
    // Room for any 32-bit int with its sign and NUL. The width is a minimum: 7 gives ".07" and 123
    // gives ".123".
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", n);
    ReplaceExtension(path, digits);
}

void SetExtensionLastChar(std::string& path, char c) {
    // A copy is needed because ReplaceExtension erases the old extension before it appends. With
    // 'x', "top.gbr" goes from "gbr" to "gb" to "gbx", giving "top.gbx".
    std::string ext = ExtensionOf(path.c_str());
    if (ext.size() >= 3) ext.resize(2);
    ext += c;
    ReplaceExtension(path, ext.c_str());
}

bool ReplaceFileName(std::string& path, const char* name) {
    path.erase(FileNameStart(path));
    // Any drive or folder in name is dropped; a null or empty name leaves just the folder part.
    path += FileNameOf(name ? name : "");
    return true;
}

void AppendPathSeparator(std::string& path) {
    if (!path.empty() && (IsPathSeparator(path.back()) || path.back() == ':')) return;
    if (FileNameOf(path) == ".") {
        path.pop_back();
        return;
    }
    path += '/';
}

// ---- Current folder ---------------------------------------------------------------

namespace {

std::string ProcessWorkingDirectory() {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return ec ? std::string("/") : cwd.string();
}

std::string Normalised(const std::string& path) {
    // Purely textual: "." and ".." are folded without looking at the disk. The result can keep a
    // final '/', as "/a/b/.." becomes "/a/", so the loop below trims it, stopping at the root.
    std::string out = fs::path(path).lexically_normal().string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out.empty() ? std::string(".") : out;
}

}  // namespace

const std::string& CurrentFolder() {
    // Filled on first use, with empty meaning not yet set. The reference is to the global itself,
    // so a caller holding it sees later changes.
    if (gCurrentFolder.empty()) gCurrentFolder = ProcessWorkingDirectory();
    return gCurrentFolder;
}

bool SetCurrentFolder(std::string_view folder) {
    // The new path is complete before the global is assigned, so a failed check changes nothing
    // and folder may even be a view of gCurrentFolder.
    const std::string path = Normalised(AbsolutePath(folder));
    if (!IsDirectory(path)) return false;
    gCurrentFolder = path;
    return true;
}

std::string AbsolutePath(std::string_view path) {
    // Only '/' counts as absolute here, unlike in IsAbsoluteName: "C:/x" is joined to the current
    // folder. An empty path gives the current folder with a final '/'.
    if (!path.empty() && path[0] == '/') return std::string(path);
    return JoinPath(CurrentFolder(), path);
}

std::string CurrentDirectoryPath() {
    std::string path = CurrentFolder();
    if (!path.empty() && !IsPathSeparator(path.back())) path += '/';
    return path;
}

const char* PathRelativeToCurrentDir(const char* path) {
    // The temporary string is only the prefix; the pointer returned points into path and lives as
    // long as path does.
    return StripPrefix(CurrentDirectoryPath().c_str(), path);
}

std::string PathRelativeToFolder(const std::string& path, const std::string& folder) {
    const std::string absolute = MakeAbsolutePath(path.c_str());
    // The final '/' makes the match stop at a component boundary: with folder "/jobs/a",
    // "/jobs/a/top.gbr" becomes "top.gbr" while "/jobs/ab/x" stays whole. The folder is compared
    // as given, not completed.
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    return !prefix.empty() && absolute.rfind(prefix, 0) == 0 ? absolute.substr(prefix.size())
                                                             : absolute;
}

std::string MakeAbsolutePath(const char* path) {
    if (!path || !*path || IsAbsoluteName(path)) return path ? path : "";
    return AbsolutePath(path);
}

std::string CanonicalPath(std::string_view path) {
    const std::string absolute = AbsolutePath(path);
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(absolute, ec);
    return ec ? absolute : canonical.string();
}

void ResetCurrentFolderState() { gCurrentFolder = ProcessWorkingDirectory(); }

// ---- Names from files ---------------------------------------------------------------

namespace {

// The entry of folder whose name equals name without regard to case; the
// first in byte order when several do.
std::optional<std::string> FindEntryIgnoringCase(const std::string& folder, std::string_view name) {
    std::error_code ec;
    std::optional<std::string> best;
    // An error, such as an unreadable folder, ends the loop without throwing, and the best match
    // so far is returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (EqualsNoCase(entry, name) && (!best || entry < *best)) best = std::move(entry);
    }
    return best;
}

// The existing path that equals path (absolute, '/' separators) when each
// component is compared without regard to case.
std::optional<std::string> MatchOnDisk(const std::string& path) {
    // The exact spelling wins over any variant in case, and a hit spares reading folders.
    if (FileExists(path)) return path;
    std::string found = "/";
    std::size_t pos = 0;
    while (pos < path.size()) {
        std::size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        const std::string_view part = std::string_view(path).substr(pos, next - pos);
        pos = next + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            found = FolderOf(found);
            continue;
        }
        std::string exact = JoinPath(found, part);
        if (FileExists(exact)) {
            found = std::move(exact);
            continue;
        }
        // Reached only when the exact component is missing, since this reads the whole folder. The
        // choice is final: if a later component is not found below it, no other spelling is tried.
        std::optional<std::string> entry = FindEntryIgnoringCase(found, part);
        if (!entry) return std::nullopt;
        found = JoinPath(found, *entry);
    }
    return found;
}

}  // namespace

std::string ResolveNameInFolder(std::string_view name, std::string_view folder) {
    std::string base = AbsolutePath(folder.empty() ? std::string_view(CurrentFolder()) : folder);
    // "C:\JOBS\TOP.GBR" becomes "/JOBS/TOP.GBR", which is tried from the root. If that fails and
    // folder is "/data/job", "/data/job/TOP.GBR" is tried next and can match "top.gbr" there.
    const std::string written = WithSlashes(name.substr(DriveLength(name)));
    const bool absolute = IsAbsoluteName(name);
    if (written.empty()) return base;

    // Not the same as absolute: "C:TOP.GBR" has a drive but no leading separator, so what is left
    // is joined to base.
    const bool rooted = written[0] == '/';
    const std::string candidate = Normalised(rooted ? written : JoinPath(base, written));
    if (std::optional<std::string> found = MatchOnDisk(candidate)) return *found;
    if (absolute) {
        // A full name from another system: the file may sit beside the file naming it.
        const std::string beside = Normalised(JoinPath(base, FileNameOf(written)));
        if (std::optional<std::string> found = MatchOnDisk(beside)) return *found;
    }
    // Nothing matched, so the caller gets a full path that does not exist, usable in an error
    // message or for creating the file.
    return candidate;
}

std::string ResolveNameFromFile(std::string_view name, std::string_view namingFile) {
    std::string folder = FolderOf(AbsolutePath(namingFile));
    return ResolveNameInFolder(name, folder);
}

// ---- File system ----------------------------------------------------------------------

bool FileExists(const std::string& path) {
    struct stat st;
    // stat follows symbolic links, so a link whose target is gone counts as missing.
    return !path.empty() && ::stat(AbsolutePath(path).c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(AbsolutePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(AbsolutePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RemoveFile(const std::string& path) {
    std::error_code ec;
    // fs::remove would also delete an empty folder, hence the directory check before it. It
    // returns false without an error when there was nothing to delete.
    return !path.empty() && !IsDirectory(path) && fs::remove(AbsolutePath(path), ec) && !ec;
}

bool CreateFolders(const std::string& path) {
    const std::string absolute = AbsolutePath(path);
    std::error_code ec;
    // The return value is ignored because it is also false when the folder already existed; the
    // check below decides.
    fs::create_directories(absolute, ec);
    return IsDirectory(absolute);
}

}  // namespace platform
