/*
 * Opens files as C streams that can translate line ends and can put a new version of a file in
 * place only once it is complete. OpenFile first tries to send a plain "w" to a temporary file
 * beside the target; other text modes get a translating stream, other binary modes the plain one.
 * The added behaviour lives in callbacks around a StreamCookie, and a map from stream to cookie
 * lets the length and truncation calls reach the real file. Closing is the deciding step:
 * CookieClose renames or deletes the temporary file and frees the cookie. TextFile commits by
 * closing, while ReplaceFile discards unless Commit is called.
 */
#include "platform/core/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>

#include "platform/core/paths.h"

namespace platform {

// Text-mode streams and streams that replace a file are streams of the C
// library whose reads, writes and close pass through the functions below on
// their way to the binary stream of the file.
struct StreamCookie {
    std::FILE* file = nullptr;   // the binary stream (of the temporary file when replacing)
    std::FILE* outer = nullptr;  // the stream handed out
    bool text = false;
    bool replacing = false;
    // Read only when the stream closes. OpenFile sets it from the start, ReplaceFile not before
    // Commit.
    bool commitOnClose = false;
    // Set by CookieWrite, so that a write lost at any time, even in the final flush of fclose,
    // stops the replacement.
    bool failed = false;
    std::string temporary;
    std::string target;
};

namespace {

// The cookie under each open stream of ours.
std::map<std::FILE*, StreamCookie*>& CookieStreams() {
    static std::map<std::FILE*, StreamCookie*> streams;
    return streams;
}

// Text reads turn CR LF into LF and keep a CR that stands alone. The byte after a CR is pushed
// back when it is not LF, so CR CR LF comes out as CR LF.
ssize_t CookieRead(void* cookie, char* buffer, size_t size) {
    auto* c = static_cast<StreamCookie*>(cookie);
    if (!c->text) {
        const size_t n = std::fread(buffer, 1, size, c->file);
        return (n == 0 && std::ferror(c->file)) ? -1 : static_cast<ssize_t>(n);
    }
    size_t n = 0;
    while (n < size) {
        int ch = std::getc(c->file);
        if (ch == EOF) break;
        if (ch == '\r') {
            const int next = std::getc(c->file);
            if (next == '\n') {
                ch = '\n';
            } else if (next != EOF) {
                std::ungetc(next, c->file);
            }
        }
        buffer[n++] = static_cast<char>(ch);
    }
    if (n == 0 && std::ferror(c->file)) return -1;
    return static_cast<ssize_t>(n);
}

bool WriteBytes(std::FILE* file, const char* bytes, size_t n) {
    return std::fwrite(bytes, 1, n, file) == n;
}

// Text writes turn each LF into CR LF, sending the bytes between line ends in one piece. For
// "a\nb" it writes "a", then CR LF, then "b": four bytes in the file, but the result is 3, since
// the C library counts the bytes it handed over.
ssize_t CookieWrite(void* cookie, const char* buffer, size_t size) {
    auto* c = static_cast<StreamCookie*>(cookie);
    bool ok = true;
    if (!c->text) {
        ok = WriteBytes(c->file, buffer, size);
    } else {
        size_t start = 0;
        for (size_t i = 0; ok && i < size; ++i) {
            if (buffer[i] != '\n') continue;
            ok = WriteBytes(c->file, buffer + start, i - start) && WriteBytes(c->file, "\r\n", 2);
            start = i + 1;
        }
        ok = ok && WriteBytes(c->file, buffer + start, size - start);
    }
    if (!ok) {
        c->failed = true;
        // A write callback reports an error as 0; a negative result is not allowed here.
        return 0;
    }
    return static_cast<ssize_t>(size);
}

int CookieSeek(void* cookie, off64_t* offset, int whence) {
    std::FILE* file = static_cast<StreamCookie*>(cookie)->file;
    if (fseeko(file, *offset, whence) != 0) return -1;
    const off_t position = ftello(file);
    if (position < 0) return -1;
    *offset = position;
    return 0;
}

// Permissions for the file that replaces target: those of target when it
// exists, else what a new file gets.
mode_t ReplacementPermissions(const std::string& target) {
    struct stat st;
    if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives a
    // new file 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Runs inside fclose, after the last buffered bytes have gone through CookieWrite. The result is 0
// when the file was committed, or was closed without error and not meant to be.
int CookieClose(void* cookie) {
    auto* c = static_cast<StreamCookie*>(cookie);
    CookieStreams().erase(c->outer);
    bool ok = !c->failed && !std::ferror(c->file);
    if (c->replacing && c->commitOnClose && ok) {
        // mkstemp creates a file only its owner can use, hence the change of permissions. The data
        // is synced before the rename, so that after a crash the target's name does not lead to
        // contents that never reached the disk.
        ok = std::fflush(c->file) == 0 &&
             ::fchmod(fileno(c->file), ReplacementPermissions(c->target)) == 0 &&
             ::fsync(fileno(c->file)) == 0;
    }
    if (std::fclose(c->file) != 0) ok = false;
    bool result = ok;
    if (c->replacing) {
        const bool keep =
            ok && c->commitOnClose && std::rename(c->temporary.c_str(), c->target.c_str()) == 0;
        if (!keep) ::unlink(c->temporary.c_str());
        // Discarding on purpose is no failure, but a commit that did not reach the rename is.
        result = keep || (ok && !c->commitOnClose);
    }
    delete c;
    return result ? 0 : -1;
}

// Hands out a stream over the cookie; closes its file on failure.
std::FILE* OpenCookie(StreamCookie* cookie, const char* mode) {
    const cookie_io_functions_t functions = {CookieRead, CookieWrite, CookieSeek, CookieClose};
    std::FILE* outer = fopencookie(cookie, mode, functions);
    if (!outer) {
        std::fclose(cookie->file);
        if (cookie->replacing) ::unlink(cookie->temporary.c_str());
        delete cookie;
        return nullptr;
    }
    cookie->outer = outer;
    CookieStreams()[outer] = cookie;
    return outer;
}

// The file a write to path replaces: the file a symbolic link points to, not the link.
std::string ReplacedFile(const std::string& path) {
    std::string target = AbsolutePath(path);
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(target.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    return target;
}

// A stream writing a temporary file beside path; null when none can be made.
std::FILE* OpenReplacing(const std::string& path, bool text, bool commitOnClose,
                         StreamCookie** made) {
    auto* cookie = new StreamCookie;
    cookie->text = text;
    cookie->replacing = true;
    cookie->commitOnClose = commitOnClose;
    cookie->target = ReplacedFile(path);
    // The temporary file lies in the target's own folder because rename cannot cross file systems.
    // For the file name a.txt the pattern is .a.txt.XXXXXX, and mkstemp fills in the last six
    // characters in place.
    std::string pattern = JoinPath(FolderOf(cookie->target),
                                   "." + std::string(FileNameOf(cookie->target)) + ".XXXXXX");
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        delete cookie;
        return nullptr;
    }
    cookie->temporary = pattern;
    cookie->file = ::fdopen(fd, "wb");
    if (!cookie->file) {
        ::close(fd);
        ::unlink(pattern.c_str());
        delete cookie;
        return nullptr;
    }
    // Set before OpenCookie, which deletes the cookie when it fails, so a caller must drop this
    // pointer if it gets a null stream.
    if (made) *made = cookie;
    return OpenCookie(cookie, "w");
}

struct ParsedMode {
    bool valid = false;
    bool text = true;
    bool replaces = false;   // plain "w": write a new version of the file
    std::string binaryMode;  // the mode for the file's own stream
};

// Text is the default and "b" turns it off. "b" and "t" are left out of binaryMode: "rb" gives "r"
// with text false. An unknown letter makes the mode invalid.
ParsedMode ParseMode(const char* mode) {
    ParsedMode parsed;
    if (!mode || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) return parsed;
    parsed.binaryMode = mode[0];
    for (const char* p = mode + 1; *p; ++p) {
        switch (*p) {
            case '+':
            case 'x':
            case 'e':
                parsed.binaryMode += *p;
                break;
            case 'b':
                parsed.text = false;
                break;
            case 't':
                parsed.text = true;
                break;
            default:
                return parsed;
        }
    }
    parsed.valid = true;
    // With "+" or "x" the mode is no plain write, so the file itself is opened.
    parsed.replaces = parsed.binaryMode == "w" || parsed.binaryMode == "we";
    return parsed;
}

// The binary stream under stream (itself for a plain stream), flushed.
std::FILE* FileUnder(std::FILE* stream) {
    std::fflush(stream);
    const auto it = CookieStreams().find(stream);
    if (it == CookieStreams().end()) return stream;
    std::fflush(it->second->file);
    // Both buffers have been emptied by now, the outer one first since it drains into the inner
    // one, so the descriptor sees every byte written so far.
    return it->second->file;
}

}  // namespace

std::FILE* OpenFile(const std::string& path, const char* mode) {
    const ParsedMode parsed = ParseMode(mode);
    if (!parsed.valid) {
        errno = EINVAL;
        return nullptr;
    }
    if (path.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    if (parsed.replaces) {
        if (std::FILE* stream = OpenReplacing(path, parsed.text, true, nullptr)) return stream;
        // A folder that takes no new files, holding a file that may be written.
        if (errno != EACCES) return nullptr;
    }
    // After a refused temporary file this opens the target itself, so "w" then empties it at once.
    std::FILE* file = std::fopen(AbsolutePath(path).c_str(), parsed.binaryMode.c_str());
    if (!file || !parsed.text) return file;
    auto* cookie = new StreamCookie;
    cookie->file = file;
    cookie->text = true;
    return OpenCookie(cookie, parsed.binaryMode.c_str());
}

// Counts bytes in the file, so a line end written in text mode counts as two. For a replacing
// stream it is the length of the temporary file; -1 means failure.
long long StreamFileLength(std::FILE* stream) {
    struct stat st;
    if (!stream || ::fstat(fileno(FileUnder(stream)), &st) != 0) return -1;
    return static_cast<long long>(st.st_size);
}

// A file that cannot be opened counts as empty.
long long FileLengthOf(const std::string& path) {
    std::FILE* file = OpenFile(path, "rb");
    if (!file) return 0;
    const long long length = StreamFileLength(file);
    std::fclose(file);
    return length < 0 ? 0 : length;
}

// offset counts bytes of the real file, and one past its end lengthens it with zero bytes. The
// seek goes through the outer stream so that its position follows.
bool TruncateFileAt(std::FILE* stream, long long offset) {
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

// A last line without a line end still counts: "a\n\nb" gives "a", "", "b" and then false.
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

// A failure sticks: later calls return false even if their own bytes are accepted, until Open
// resets it.
bool TextFile::Write(std::string_view text) {
    if (!stream_) return false;
    if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size()) failed_ = true;
    return !failed_;
}

// For a replacing stream this is where the new version takes effect, so the result matters.
// Calling it again repeats the earlier result.
bool TextFile::Close() {
    if (!stream_) return !failed_;
    if (std::fclose(stream_) != 0) failed_ = true;
    stream_ = nullptr;
    return !failed_;
}

// ---- ReplaceFile ------------------------------------------------------------------------

ReplaceFile::~ReplaceFile() { Abandon(); }

// Only plain write modes such as "w" and "wb" are accepted. A file still open from before is
// discarded first, even if the new mode is then refused.
bool ReplaceFile::Open(const std::string& target, const char* mode) {
    Abandon();
    const ParsedMode parsed = ParseMode(mode);
    if (!parsed.valid || !parsed.replaces) {
        errno = EINVAL;
        return false;
    }
    stream_ = OpenReplacing(target, parsed.text, false, &cookie_);
    if (!stream_) cookie_ = nullptr;
    return stream_ != nullptr;
}

bool ReplaceFile::Write(std::string_view text) {
    if (!stream_) return false;
    return std::fwrite(text.data(), 1, text.size(), stream_) == text.size();
}

bool ReplaceFile::Commit() {
    if (!stream_) return false;
    // Must be set before fclose, which reads it in CookieClose and then frees the cookie; both
    // pointers are dead afterwards.
    cookie_->commitOnClose = true;
    const bool ok = std::fclose(stream_) == 0;
    stream_ = nullptr;
    cookie_ = nullptr;
    return ok;
}

// commitOnClose is still false here, so closing deletes the temporary file and the target keeps
// its contents.
void ReplaceFile::Abandon() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    cookie_ = nullptr;
}

// The reference points into the cookie, so it ends with Commit, Abandon or a new Open. Without an
// open file it is an empty string.
const std::string& ReplaceFile::TemporaryPath() const {
    static const std::string none;
    return cookie_ ? cookie_->temporary : none;
}

const std::string& ReplaceFile::Target() const {
    static const std::string none;
    return cookie_ ? cookie_->target : none;
}

}  // namespace platform
