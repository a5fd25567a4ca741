#include "platform/core/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/core/paths.h"

namespace platform {

namespace {

// ---- Text-mode streams ------------------------------------------------------------
//
// A text-mode stream is a stream of the C library whose reads and writes pass
// through the functions below on their way to the binary stream of the file.

struct TextCookie {
    std::FILE* file;  // the binary stream of the file
    std::FILE* outer;  // the text stream handed out
};

// The binary stream under each open text stream.
std::map<std::FILE*, std::FILE*>& TextStreams() {
    static std::map<std::FILE*, std::FILE*> streams;
    return streams;
}

ssize_t TextRead(void* cookie, char* buffer, size_t size) {
    std::FILE* file = static_cast<TextCookie*>(cookie)->file;
    size_t n = 0;
    while (n < size) {
        int c = std::getc(file);
        if (c == EOF) break;
        if (c == '\r') {
            const int next = std::getc(file);
            if (next == '\n') {
                c = '\n';
            } else if (next != EOF) {
                std::ungetc(next, file);
            }
        }
        buffer[n++] = static_cast<char>(c);
    }
    if (n == 0 && std::ferror(file)) return -1;
    return static_cast<ssize_t>(n);
}

ssize_t TextWrite(void* cookie, const char* buffer, size_t size) {
    std::FILE* file = static_cast<TextCookie*>(cookie)->file;
    size_t start = 0;
    for (size_t i = 0; i < size; ++i) {
        if (buffer[i] != '\n') continue;
        if (std::fwrite(buffer + start, 1, i - start, file) != i - start || std::fwrite("\r\n", 1, 2, file) != 2) {
            return 0;
        }
        start = i + 1;
    }
    if (std::fwrite(buffer + start, 1, size - start, file) != size - start) return 0;
    return static_cast<ssize_t>(size);
}

int TextSeek(void* cookie, off64_t* offset, int whence) {
    std::FILE* file = static_cast<TextCookie*>(cookie)->file;
    if (fseeko(file, *offset, whence) != 0) return -1;
    const off_t position = ftello(file);
    if (position < 0) return -1;
    *offset = position;
    return 0;
}

int TextClose(void* cookie) {
    auto* text = static_cast<TextCookie*>(cookie);
    TextStreams().erase(text->outer);
    const int result = std::fclose(text->file);
    delete text;
    return result == 0 ? 0 : -1;
}

// Wraps the binary stream of a file in a text stream; the file is closed on failure.
std::FILE* WrapText(std::FILE* file, const char* mode) {
    auto* cookie = new TextCookie{file, nullptr};
    const cookie_io_functions_t functions = {TextRead, TextWrite, TextSeek, TextClose};
    std::FILE* outer = fopencookie(cookie, mode, functions);
    if (!outer) {
        std::fclose(file);
        delete cookie;
        return nullptr;
    }
    cookie->outer = outer;
    TextStreams()[outer] = file;
    return outer;
}

struct ParsedMode {
    bool valid = false;
    bool text = true;
    std::string binaryMode;  // the mode for the file's own stream
};

ParsedMode ParseMode(const char* mode) {
    ParsedMode parsed;
    if (!mode || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) return parsed;
    parsed.binaryMode = mode[0];
    for (const char* p = mode + 1; *p; ++p) {
        switch (*p) {
            case '+': case 'x': case 'e': parsed.binaryMode += *p; break;
            case 'b': parsed.text = false; break;
            case 't': parsed.text = true; break;
            default: return parsed;
        }
    }
    parsed.valid = true;
    return parsed;
}

// The binary stream under stream (itself for a binary stream), flushed.
std::FILE* FileUnder(std::FILE* stream) {
    std::fflush(stream);
    const auto it = TextStreams().find(stream);
    if (it == TextStreams().end()) return stream;
    std::fflush(it->second);
    return it->second;
}

}  // namespace

std::FILE* OpenFile(const std::string& path, const char* mode) {
    const ParsedMode parsed = ParseMode(mode);
    if (!parsed.valid) {
        errno = EINVAL;
        return nullptr;
    }
    std::FILE* file = std::fopen(path.c_str(), parsed.binaryMode.c_str());
    if (!file || !parsed.text) return file;
    return WrapText(file, parsed.binaryMode.c_str());
}

long long StreamLength(std::FILE* stream) {
    struct stat st;
    if (!stream || ::fstat(fileno(FileUnder(stream)), &st) != 0) return -1;
    return static_cast<long long>(st.st_size);
}

bool TruncateStream(std::FILE* stream, long long offset) {
    if (!stream || offset < 0) return false;
    std::FILE* file = FileUnder(stream);
    if (::ftruncate(fileno(file), static_cast<off_t>(offset)) != 0) return false;
    return fseeko(stream, static_cast<off_t>(offset), SEEK_SET) == 0;
}

// ---- TextFile ---------------------------------------------------------------------------

TextFile::~TextFile() { Close(); }

bool TextFile::Open(const std::string& path, const char* mode) {
    Close();
    failed_ = false;
    stream_ = OpenFile(path, mode);
    return stream_ != nullptr;
}

bool TextFile::ReadLine(std::string& line) {
    line.clear();
    if (!stream_) return false;
    int c;
    bool any = false;
    while ((c = std::getc(stream_)) != EOF) {
        any = true;
        if (c == '\n') return true;
        line += static_cast<char>(c);
    }
    return any;
}

bool TextFile::Write(std::string_view text) {
    if (!stream_) return false;
    if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size()) failed_ = true;
    return !failed_;
}

bool TextFile::Close() {
    if (!stream_) return !failed_;
    if (std::ferror(stream_)) failed_ = true;
    if (std::fclose(stream_) != 0) failed_ = true;
    stream_ = nullptr;
    return !failed_;
}

// ---- ReplaceFile ------------------------------------------------------------------------

ReplaceFile::~ReplaceFile() { Abandon(); }

bool ReplaceFile::Open(const std::string& target, const char* mode) {
    Abandon();
    const ParsedMode parsed = ParseMode(mode);
    if (!parsed.valid || parsed.binaryMode != "w") {
        errno = EINVAL;
        return false;
    }
    target_ = AbsolutePath(target);
    // Replace the file a symbolic link points to, not the link.
    struct stat st;
    if (::lstat(target_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(target_.c_str(), nullptr)) {
            target_ = real;
            std::free(real);
        }
    }
    std::string pattern = JoinPath(FolderOf(target_), "." + std::string(FileNameOf(target_)) + ".XXXXXX");
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return false;
    temporary_ = pattern;
    failed_ = false;
    syncFd_ = ::dup(fd);
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        Abandon();
        return false;
    }
    stream_ = parsed.text ? WrapText(file, "w") : file;
    if (!stream_) {
        Abandon();
        return false;
    }
    return true;
}

bool ReplaceFile::Write(std::string_view text) {
    if (!stream_) return false;
    if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size()) failed_ = true;
    return !failed_;
}

bool ReplaceFile::Commit() {
    if (!stream_) return false;
    if (std::ferror(stream_)) failed_ = true;
    const int closed = std::fclose(stream_);
    stream_ = nullptr;
    if (closed != 0) failed_ = true;

    if (!failed_ && syncFd_ >= 0) {
        // The new file keeps the permissions of the one it replaces.
        struct stat st;
        mode_t permissions;
        if (::stat(target_.c_str(), &st) == 0) {
            permissions = st.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            permissions = 0666 & ~mask;
        }
        if (::fchmod(syncFd_, permissions) != 0 || ::fsync(syncFd_) != 0) failed_ = true;
    }
    if (!failed_ && std::rename(temporary_.c_str(), target_.c_str()) != 0) failed_ = true;
    if (failed_) {
        Abandon();
        return false;
    }
    temporary_.clear();
    if (syncFd_ >= 0) ::close(syncFd_);
    syncFd_ = -1;
    return true;
}

void ReplaceFile::Abandon() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (syncFd_ >= 0) ::close(syncFd_);
    syncFd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace platform
