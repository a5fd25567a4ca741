// Paths and file names: the one place where names are split, completed and
// looked up on disk.
//
// Names are split the way the program's files write them: an optional drive
// ("C:"), a folder part ending with a separator ('\' or '/'), the file name,
// and the extension with its dot. Folders the program builds end with '/'.
//
// Names that come from files (layer files of a job, include and aperture
// files, fonts) were often written on another system: they may use '\' as
// the separator, start with a drive letter ("C:\JOBS\TOP.GBR"), and differ in
// case from the name on disk. ResolveNameInFolder turns such a name into a
// path that exists here, if one does.
//
// The process's current directory is never changed. The program's "current
// folder" is kept here instead; relative names are completed against it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// ---- Name helpers ('/' and '\' both separate; "X:" is a drive) ----------------

inline bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }
// Length of a leading drive ("C:"), 0 when there is none.
std::size_t DriveLength(std::string_view path);
// True for a name with a drive or a leading separator.
bool IsAbsoluteName(std::string_view path);
// Index of the first character after the last separator (or the drive).
std::size_t FileNameStart(std::string_view path);
// Index of the extension's dot: the last '.' after the last separator, when
// the file name is neither "." nor ".."; npos when there is none.
std::size_t ExtensionDot(std::string_view path);
// The file name with its extension ("top.gbr" of "a/top.gbr").
std::string_view FileNameOf(std::string_view path);
// The folder part without the final separator ("a" of "a/top.gbr", "/" of
// "/top.gbr", "" of "top.gbr").
std::string FolderOf(std::string_view path);
// folder + '/' + name, with no doubled separator; name alone when folder is empty.
std::string JoinPath(std::string_view folder, std::string_view name);
// '\' turned into '/'.
std::string WithSlashes(std::string_view path);
// The rest of text after prefix when text starts with the whole prefix
// (case-sensitive), else text itself.
const char* StripPrefix(const char* prefix, const char* text);

// ---- File names ---------------------------------------------------------------

// The dot of the extension (ExtensionDot); the terminating NUL when the file
// name has none.
char* FindExtension(char* path);
const char* FindExtension(const char* path);
// The text after that dot, "" when there is none.
const char* ExtensionOf(const char* path);
// The extension equals ext (given with or without its dot) ignoring case.
bool HasExtension(const char* path, const char* ext);
// The extension becomes ext (given with or without its dot; null or "": none).
void ReplaceExtension(std::string& path, const char* ext);
// ReplaceExtension only when path has no extension.
void AddDefaultExtension(std::string& path, const char* ext);
// out = path with its extension replaced.
void MakePathWithExtension(std::string& out, const char* path, const char* ext);
// Replaces the extension with n as "%02d", for numbered outputs (.00, .01, ...).
void SetNumberedExtension(std::string& path, int n);
// The extension's third letter becomes c: a shorter extension gets c
// appended (none: the extension is c alone), a longer one is cut after c.
void SetExtensionLastChar(std::string& path, char c);
// Keeps the drive and folder of path and takes the file name and extension
// from name. Returns true.
bool ReplaceFileName(std::string& path, const char* name);
// Makes a folder path end with a separator: nothing when it already ends with
// one or with a drive's ':'; a final "." component is removed; otherwise '/'
// is appended.
void AppendPathSeparator(std::string& path);

// ---- Current folder -------------------------------------------------------------

// The folder relative names are completed against; the process's working
// directory at start. Absolute, without a final '/' (except the root).
extern std::string gCurrentFolder;

const std::string& CurrentFolder();
// Makes folder (completed against the current folder) current; false, and
// nothing changed, when it is not an existing directory.
bool SetCurrentFolder(std::string_view folder);
// The path itself when absolute ('/' first), else completed against the
// current folder: the name the system opens.
std::string AbsolutePath(std::string_view path);
// The current folder with a '/' appended.
std::string CurrentDirectoryPath();
// path without the current folder when it lies inside it.
const char* PathRelativeToCurrentDir(const char* path);
// The path (completed against the current folder) without folder and its
// separator when it lies inside folder; otherwise the completed path. An
// empty folder gives the completed path.
std::string PathRelativeToFolder(const std::string& path, const std::string& folder);
// An empty path, or one with a drive or a leading separator (written for
// either system), unchanged; otherwise completed against the current folder.
std::string MakeAbsolutePath(const char* path);
// AbsolutePath with symbolic links, "." and ".." resolved as far as the path
// exists, so that two names of one file give the same text.
std::string CanonicalPath(std::string_view path);
// Back to the process's working directory.
void ResetCurrentFolderState();

// ---- Names from files -----------------------------------------------------------

// Resolves a name read from a file against folder (the current folder when
// empty): separators and drive letters are taken as written on the system
// that wrote it; a name that does not exist as written is matched one
// component at a time without regard to case; a name with a drive or a
// leading separator that is not found is looked for by its file name alone
// in folder. Returns the path found, or the name completed against folder
// when none exists.
std::string ResolveNameInFolder(std::string_view name, std::string_view folder);
// The same against the folder of the file that holds the name.
std::string ResolveNameFromFile(std::string_view name, std::string_view namingFile);

// ---- File system ----------------------------------------------------------------
// Relative paths are taken against the current folder.

// A file or folder of that name exists; false for an empty name.
bool FileExists(const std::string& path);
bool IsDirectory(const std::string& path);
// An existing plain file (no directory, device, socket or pipe).
bool IsRegularFile(const std::string& path);
// Deletes the file; false when there was none or it could not be removed.
bool RemoveFile(const std::string& path);
// Makes the folder and its missing parents; true when it exists afterwards
// (an empty path: the current folder).
bool CreateFolders(const std::string& path);

}  // namespace platform
