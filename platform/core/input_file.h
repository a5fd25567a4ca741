// A file read in blocks of bytes, for readers that keep their own buffer.
//
// Only regular files open: a name that is a folder, a pipe or a device is
// refused at once rather than blocking the reader. Relative names are taken
// against the current folder (platform/core/paths.h).
#pragma once

#include <cstddef>
#include <string>

namespace platform {

class InputFile {
  public:
    InputFile() = default;
    ~InputFile() { Close(); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Closes a file that is open, then opens path; false when it is not a
    // regular file that can be read.
    bool Open(const std::string& path);
    bool IsOpen() const { return fd_ >= 0; }
    // Reads up to size bytes into buffer: the count read, 0 at the end of the
    // file, -1 on a read error.
    long long Read(void* buffer, std::size_t size);
    // The next Read starts at offset from the start of the file.
    bool Seek(long long offset);
    // False when the close failed; nothing to do when no file is open.
    bool Close();

  private:
    int fd_ = -1;
};

}  // namespace platform
