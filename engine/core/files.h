// Files with the program's messages: the overwrite question, opening and
// closing with the can't-read and can't-write messages, folders made with a
// message on failure. Names, paths and lengths are platform/core/paths.h and
// platform/core/text_file.h.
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

// ---- Folders ------------------------------------------------------------------------

// Makes the folder and every missing parent; an empty path or an existing
// folder succeeds. Failure shows "Can't make directory '%s'" with path.
bool MakeDirectories(const char* path);

// ---- Files ----------------------------------------------------------------------------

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

// n as "%u bytes", "%.2f KBytes" or "%.2f MBytes", whichever unit keeps the
// figure under 1024.
std::string FormatByteCount(std::uint32_t n);

}  // namespace engine
