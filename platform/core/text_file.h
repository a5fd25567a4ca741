// Files in text and binary mode, and the safe replacement of a file.
//
// The program's text files move between systems, so a text-mode stream reads
// CRLF and LF line ends alike (each as '\n') and writes every '\n' as CRLF.
// A mode with 'b' is binary: bytes pass unchanged. Modes follow fopen ("r",
// "w", "a", "+"); 't' asks for text mode, which is also what a mode without
// 'b' gives. Positions (ftell, fseek) of a text-mode stream are good for
// its start and its end only; StreamFileLength gives the length of any stream.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

// Opens path (a relative one against the current folder, platform/core/paths.h)
// with the mode; null (errno set) when it cannot be opened or the mode is not
// one of fopen's. A plain write ("w", "wt", "wb") writes a new
// version of the file: the bytes go to a temporary file in the same folder,
// which replaces the file when the stream is closed after every write
// succeeded (keeping the old file's permissions); when a write or the close
// fails, fclose reports it and the old file stays as it was.
std::FILE* OpenFile(const std::string& path, const char* mode);

// The length in bytes of the open file (what was written so far included);
// -1 when it cannot be had.
long long StreamFileLength(std::FILE* stream);
// The length of the file at path; 0 when it cannot be opened.
long long FileLengthOf(const std::string& path);
// Cuts the open file at offset and moves the stream there.
bool TruncateFileAt(std::FILE* stream, long long offset);

// One open file of the program's own text formats.
class TextFile {
  public:
    TextFile() = default;
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Closes a file that is open, then opens path with the mode (text unless it has 'b').
    bool Open(const std::string& path, const char* mode);
    bool IsOpen() const { return stream_ != nullptr; }
    std::FILE* Stream() const { return stream_; }

    // The next line without its line end; false at the end of the file.
    bool ReadLine(std::string& line);
    bool Write(std::string_view text);
    // True when every byte written reached the file.
    bool Close();

  private:
    std::FILE* stream_ = nullptr;
    bool failed_ = false;
};

struct StreamCookie;

// A new version of a file that replaces the old one only on Commit, as a
// plain-write stream of OpenFile does on its close. Destroyed without a
// Commit, it removes the temporary file and the target stays as it was.
class ReplaceFile {
  public:
    ReplaceFile() = default;
    ~ReplaceFile();
    ReplaceFile(const ReplaceFile&) = delete;
    ReplaceFile& operator=(const ReplaceFile&) = delete;

    // Creates the temporary file for target; mode "w" or "wt" (text), or "wb".
    bool Open(const std::string& target, const char* mode = "wb");
    std::FILE* Stream() const { return stream_; }
    bool Write(std::string_view text);
    // Closes the temporary file and renames it over the target (which keeps
    // its permissions). False, with the temporary file removed and the target
    // untouched, when any write, the close or the rename failed.
    bool Commit();
    // Removes the temporary file; the target stays as it was.
    void Abandon();

    // While open: the file replaced (a symbolic link followed) and the temporary file.
    const std::string& Target() const;
    const std::string& TemporaryPath() const;

  private:
    std::FILE* stream_ = nullptr;
    StreamCookie* cookie_ = nullptr;
};

}  // namespace platform
