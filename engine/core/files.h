// Paths, file names and files, with the program's messages.
//
// Names are split the way the program's files write them: an optional drive
// ("C:"), a folder part ending with a separator ('\' or '/'), the file name,
// and the extension with its dot. Folders the program builds end with '/'.
// The current directory is the program's current folder (platform/core), so
// the process's working directory never changes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/messages.h"

namespace engine {

// ---- Module state ------------------------------------------------------------------

// Set once the user answered yes to replacing a file, so later files are
// replaced silently; each writer that asks resets it first.
extern std::uint8_t gOverwriteAll;

// Clears gOverwriteAll and the shared texts.
void ResetFilesState();

// ---- Paths --------------------------------------------------------------------------

// The current folder with a '/' appended; the text lives in one shared string
// that the next call overwrites.
const char* CurrentDirectoryPath();
// The rest of text after prefix when text starts with the whole prefix
// (case-sensitive), else text itself.
const char* StripPrefix(const char* prefix, const char* text);
// path without the current folder when it lies inside it.
const char* PathRelativeToCurrentDir(const char* path);
// An empty path, or one with a drive or a leading separator, unchanged;
// otherwise the path placed under the current folder.
std::string MakeAbsolutePath(const char* path);
// Keeps the drive and folder of path and takes the file name and extension
// from name. Returns true.
bool ReplaceFileName(std::string& path, const char* name);
// Makes a folder path end with a separator: nothing when it already ends with
// one or with a drive's ':'; a final "." component is removed; otherwise '/'
// is appended.
void AppendPathSeparator(std::string& path);
// Makes the folder and every missing parent; an empty path or an existing
// folder succeeds. Failure shows "Can't make directory '%s'" with path.
bool MakeDirectories(const char* path);

// ---- File names ---------------------------------------------------------------------

// The dot of the extension: the last '.' after the last separator; the
// terminating NUL when the file name has none.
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
// The extension becomes the number as "%02d" (numbered output files 00, 01, ...).
void SetNumberedExtension(std::string& path, int n);
// The extension's third letter becomes c: a shorter extension gets c
// appended (none: the extension is c alone), a longer one is cut after c.
void SetExtensionLastChar(std::string& path, char c);

// ---- Files ----------------------------------------------------------------------------

bool FileExists(const char* path);
// True when gOverwriteAll is set; otherwise asks "Do you want to overwrite
// file '%s'?" and keeps the answer in gOverwriteAll.
bool ConfirmOverwrite(const char* path);
// True at once when the file does not exist; otherwise ConfirmOverwrite.
bool ConfirmOverwriteIfExists(const char* path);

// Opens the file (modes as fopen; without 'b' the file is read and written
// as text with CRLF line ends, and a plain write replaces the old file only
// when the stream is closed whole, see platform/core/text_file.h). On failure
// "Can't read file '%s'" (a mode beginning with 'r') or "Can't write file
// '%s'" and null.
std::FILE* OpenFileOrComplain(const char* path, const char* mode);
// OpenFileOrComplain with "wt" or "rt".
std::FILE* OpenTextFile(const char* path, bool write);
// fclose; on failure "Can't write file '%s'" and false.
bool CloseFileOrComplain(const char* path, std::FILE* file);
// Opens path with "wt", writes the formatted text and closes it, with the
// messages above; true when all of it was written.
bool WriteTextFile(const char* path, const char* fmt, ...) ORBISECT_PRINTF(2, 3);

// out = the program's data folder joined with the file name of name (its own
// folder part dropped, its case matched to the disk); true when that file exists.
bool PathInProgramDir(const char* name, std::string& out);
// Looks for name in the program's data folder (PathInProgramDir); when found
// and storeFullPath, name becomes the full path. False, name unchanged, when
// not found.
bool FindFileOnPath(std::string& name, bool storeFullPath);

// The length of the open file.
long StreamFileLength(std::FILE* file);
// The length of the file at path; 0 when it cannot be opened.
long FileLengthOf(const char* path);
// Cuts the open file at offset and moves the stream there.
bool TruncateFileAt(std::FILE* file, long offset);

// n as "%u bytes", "%.2f KBytes" or "%.2f MBytes", whichever unit keeps the
// figure under 1024. The text is a shared buffer reused by the next call.
const char* FormatByteCount(std::uint32_t n);

}  // namespace engine
