/*
 * Unpacks zip archives into fresh folders and deletes those folders again, with gMadeFolders
 * linking the two halves. UnpackArchive makes and records a folder, then UnpackInto walks the
 * entries and WriteEntry copies each named one to disk. When a step fails, its reason goes back up
 * through error and UnpackArchive removes the half-filled folder. Deletion accepts only a recorded
 * path, empties it by recursion over directory descriptors and then drops the record. The list is
 * plain global state without a lock, so calls that use it must not overlap.
 */
#include "convert/archive_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/paths.h"

namespace convert {

// 1 << 30 is 1073741824 bytes; reaching a limit exactly is allowed, and only going past it fails.
std::uint64_t gUnzipByteLimit = std::uint64_t{1} << 30;
std::uint32_t gUnzipEntryLimit = 65535;

namespace {

constexpr const char* kFolderSuffix = "_importzip";
constexpr std::size_t kBlockSize = 64 * 1024;
constexpr unsigned kUnixHost = 3;

// base is the archive's file name up to its first dot, so "board.v2.zip" and "board.zip" share the
// base "board"; path is in canonical form, which FindMade relies on.
struct MadeFolder {
    std::string base;
    std::string path;
};
std::vector<MadeFolder> gMadeFolders;

// Reads errno, so it has to run before any cleanup call that may change it.
std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

struct ZipCloser {
    void operator()(void* zip) const { unzClose(zip); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

// Sole owner of a descriptor, with -1 for none; copying is deleted because two owners would close
// the same number twice.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    bool Close() {
        // The member is set to -1 before closing, so the destructor does not close the number
        // again even when close reports an error.
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }

  private:
    int fd_;
};

// The name an entry is written under: the text after its last '/'; empty
// for a folder entry. Names that would leave or alias the folder are unsafe.
std::string EntryFileName(const std::string& stored) {
    const std::size_t slash = stored.rfind('/');
    // "gerbers/top.gbr" gives "top.gbr", and "gerbers/" gives an empty name, which UnpackInto
    // passes over.
    return slash == std::string::npos ? stored : stored.substr(slash + 1);
}

bool IsSafeEntryName(const std::string& name) {
    // A '\0' inside the name would cut it short at c_str(), so the file made would differ from the
    // name checked. An empty name passes here; the caller has already skipped it.
    return name != "." && name != ".." && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// The mode bits an entry's attributes stand for, when the archive was made on
// a system that keeps them; 0 otherwise.
unsigned EntryUnixMode(const unz_file_info64& info) {
    // The high byte of version is the host system and the upper half of external_fa its mode:
    // version 798 is 3 * 256 + 30, so host 3, and attributes 0x81ED0000 give 0100755, a plain
    // executable file.
    return (info.version >> 8) == kUnixHost ? static_cast<unsigned>(info.external_fa >> 16) : 0;
}

void SetEntryTime(int fd, const tm_unz& date) {
    std::tm t{};
    t.tm_sec = static_cast<int>(date.tm_sec);
    t.tm_min = static_cast<int>(date.tm_min);
    t.tm_hour = static_cast<int>(date.tm_hour);
    t.tm_mday = static_cast<int>(date.tm_mday);
    t.tm_mon = static_cast<int>(date.tm_mon);
    // minizip gives the full year while tm counts from 1900, so 2024 becomes 124; the month counts
    // from 0 in both.
    t.tm_year = static_cast<int>(date.tm_year) - 1900;
    // -1 lets mktime work out whether daylight saving time applied on that date.
    t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    if (when == static_cast<std::time_t>(-1)) return;
    const timespec times[2] = {{when, 0}, {when, 0}};
    ::futimens(fd, times);
}

// Writes the current entry as name in the folder; total counts the bytes
// written by the whole unpacking.
bool WriteEntry(void* zip, int folderFd, const std::string& name, const unz_file_info64& info,
                std::uint64_t& total, std::string& error) {
    const unsigned mode = EntryUnixMode(info);
    const unsigned type = mode & S_IFMT;
    // Type 0 means the archive recorded none, as with other host systems, and counts as a plain
    // file; a link, such as mode 0120777, is refused.
    if (type != 0 && type != S_IFREG) {
        error = "\"" + name + "\" is not a plain file";
        return false;
    }
    // The min keeps the unsigned subtraction from wrapping. With a limit of 1000 and 400 bytes
    // written, an entry that declares 601 bytes fails before its file is created.
    if (info.uncompressed_size > gUnzipByteLimit - std::min(total, gUnzipByteLimit)) {
        error = "the archive unpacks to more than " + std::to_string(gUnzipByteLimit) + " bytes";
        return false;
    }
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
        error = "\"" + name + "\" cannot be read (encrypted or unknown compression)";
        return false;
    }
    // Only the execute bits matter, so 0700 becomes 0755 and 0600 becomes 0644. The fchmod below
    // sets the mode again because openat applies the umask, which at 077 would leave 0700 of 0755.
    const mode_t fileMode = (mode & 0111) != 0 ? 0755 : 0644;
    // Two entries with the same bare name share one file, and O_TRUNC leaves the content of the
    // later one.
    FileDescriptor out(::openat(folderFd, name.c_str(),
                                O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, fileMode));
    if (out.Get() < 0) {
        error = SystemError("\"" + name + "\" cannot be created");
        unzCloseCurrentFile(zip);
        return false;
    }
    ::fchmod(out.Get(), fileMode);
    std::vector<char> block(kBlockSize);
    for (;;) {
        const int n = unzReadCurrentFile(zip, block.data(), static_cast<unsigned>(block.size()));
        if (n < 0) {
            error = "\"" + name + "\" is damaged";
            unzCloseCurrentFile(zip);
            return false;
        }
        if (n == 0) break;
        total += static_cast<std::uint64_t>(n);
        // Counts the bytes really unpacked, since the size checked above is only what the header
        // declares; the test comes before the write, so the block that crosses the limit is not
        // written.
        if (total > gUnzipByteLimit) {
            error =
                "the archive unpacks to more than " + std::to_string(gUnzipByteLimit) + " bytes";
            unzCloseCurrentFile(zip);
            return false;
        }
        // write may take only part of the block, so the loop goes on from done; a call interrupted
        // by a signal is repeated.
        for (int done = 0; done < n;) {
            const ssize_t w =
                ::write(out.Get(), block.data() + done, static_cast<size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                error = SystemError("\"" + name + "\" cannot be written");
                unzCloseCurrentFile(zip);
                return false;
            }
            done += static_cast<int>(w);
        }
    }
    // minizip reports a wrong checksum only when an entry that was read to its end is closed, so
    // this result has to be tested too.
    const int closed = unzCloseCurrentFile(zip);
    if (closed == UNZ_CRCERROR) {
        error = "\"" + name + "\" is damaged (checksum error)";
        return false;
    }
    if (closed != UNZ_OK) {
        error = "\"" + name + "\" is damaged";
        return false;
    }
    // Set after the last write, because writing would move the modification time to the present.
    SetEntryTime(out.Get(), info.tmu_date);
    // Closed by hand because a delayed write error can show up here, and the destructor would drop
    // it.
    if (!out.Close()) {
        error = SystemError("\"" + name + "\" cannot be written");
        return false;
    }
    return true;
}

bool UnpackInto(const std::string& archivePath, const std::string& folder, std::string& error) {
    ZipHandle zip(unzOpen64(archivePath.c_str()));
    if (!zip) {
        error = archivePath + ": not a zip archive or cannot be opened";
        return false;
    }
    FileDescriptor folderFd(
        ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folderFd.Get() < 0) {
        error = SystemError(folder);
        return false;
    }
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK) {
        error = archivePath + ": the archive's directory cannot be read";
        return false;
    }
    if (global.number_entry > gUnzipEntryLimit) {
        error = archivePath + ": more than " + std::to_string(gUnzipEntryLimit) + " entries";
        return false;
    }
    std::uint64_t total = 0;
    // A zip name's length is a 16-bit field, so 65535 bytes and the closing '\0' fit.
    std::vector<char> nameBuffer(65536);
    int status = unzGoToFirstFile(zip.get());
    while (status == UNZ_OK) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip.get(), &info, nameBuffer.data(),
                                    static_cast<uLong>(nameBuffer.size()), nullptr, 0, nullptr,
                                    0) != UNZ_OK) {
            error = archivePath + ": an entry's header cannot be read";
            return false;
        }
        // Built from the stored length rather than up to the first '\0', so that IsSafeEntryName
        // can see one inside the name.
        const std::string stored(nameBuffer.data(),
                                 std::min<std::size_t>(info.size_filename, nameBuffer.size() - 1));
        const std::string name = EntryFileName(stored);
        if (!name.empty()) {
            if (!IsSafeEntryName(name)) {
                error = archivePath + ": unsafe entry name \"" + stored + "\"";
                return false;
            }
            if (!WriteEntry(zip.get(), folderFd.Get(), name, info, total, error)) {
                error = archivePath + ": " + error;
                return false;
            }
        }
        status = unzGoToNextFile(zip.get());
    }
    // The loop ends normally only with the end-of-list status; any other means that the walk broke
    // off.
    if (status != UNZ_END_OF_LIST_OF_FILE) {
        error = archivePath + ": the archive's directory is damaged";
        return false;
    }
    return true;
}

// Empties the folder open at dirFd but leaves the folder itself to the caller. shown is used only
// in messages, and depth starts at 0, so level 64 is still emptied and level 65 fails.
bool DeleteContentsAt(int dirFd, const std::string& shown, int depth, std::string& error) {
    if (depth > 64) {
        error = shown + ": folders nested too deeply";
        return false;
    }
    // closedir closes the descriptor given to fdopendir, so the stream gets a duplicate and dirFd
    // stays open for the calls below.
    const int listFd = ::dup(dirFd);
    if (listFd < 0) {
        error = SystemError(shown);
        return false;
    }
    DIR* dir = ::fdopendir(listFd);
    if (dir == nullptr) {
        ::close(listFd);
        error = SystemError(shown);
        return false;
    }
    // All names are collected before the first removal, so the directory does not change while it
    // is being read.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    bool ok = true;
    for (const std::string& name : names) {
        struct stat st {};
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            ::fchmodat(dirFd, name.c_str(), 0700, 0);
            FileDescriptor sub(
                ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (sub.Get() < 0 ||
                !DeleteContentsAt(sub.Get(), shown + "/" + name, depth + 1, error)) {
                // A reason set deeper in the recursion is kept; error is still empty only when
                // opening the subfolder failed.
                if (error.empty()) error = SystemError(shown + "/" + name);
                return false;
            }
            if (::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) != 0) ok = false;
        } else if (::unlinkat(dirFd, name.c_str(), 0) != 0) {
            ok = false;
        }
        if (!ok) {
            error = SystemError(shown + "/" + name + " cannot be deleted");
            return false;
        }
    }
    return true;
}

// Compares canonical paths, the form UnpackArchive records; the iterator is valid only until
// gMadeFolders changes.
std::vector<MadeFolder>::iterator FindMade(const std::string& folder) {
    const std::string canonical = platform::CanonicalPath(folder);
    return std::find_if(gMadeFolders.begin(), gMadeFolders.end(),
                        [&](const MadeFolder& made) { return made.path == canonical; });
}

}  // namespace

std::string TemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    // A relative TMPDIR is passed over. Trailing slashes are cut, so "/var/tmp//" becomes
    // "/var/tmp", while "/" alone stays.
    if (tmp != nullptr && *tmp == '/' && platform::IsDirectory(tmp)) {
        std::string folder = tmp;
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        return folder;
    }
    return "/tmp";
}

bool UnpackArchive(const std::string& archivePath, std::string& folder, std::string& error) {
    folder.clear();
    error.clear();
    std::string base(platform::FileNameOf(archivePath));
    base = base.substr(0, base.find('.'));
    for (auto it = gMadeFolders.begin(); it != gMadeFolders.end(); ++it) {
        if (it->base == base) {
            // The deletion may erase the entry it points to, so the loop must stop here. Its
            // result is not needed: if the old folder stays, mkdtemp still finds a new name.
            DeleteUnpackedFolder(it->path);
            break;
        }
    }
    std::string pattern = platform::JoinPath(TemporaryFolder(), base + kFolderSuffix + ".XXXXXX");
    // mkdtemp writes the final name over the X's, so it needs a writable buffer that ends in '\0'.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) {
        error = SystemError(pattern + " cannot be made");
        return false;
    }
    const std::string made = platform::CanonicalPath(name.data());
    // Recorded before unpacking, since DeleteUnpackedFolder refuses a folder that is not in the
    // list and could not clean up after a failure.
    gMadeFolders.push_back({base, made});
    if (!UnpackInto(archivePath, made, error)) {
        DeleteUnpackedFolder(made);
        return false;
    }
    folder = made;
    return true;
}

bool IsUnpackedFolder(const std::string& folder) { return FindMade(folder) != gMadeFolders.end(); }

bool DeleteFolderContents(const std::string& folder, std::string& error) {
    error.clear();
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.Get() < 0) {
        error = SystemError(folder);
        return false;
    }
    return DeleteContentsAt(dir.Get(), folder, 0, error);
}

bool DeleteUnpackedFolder(const std::string& folder) {
    const auto made = FindMade(folder);
    if (made == gMadeFolders.end()) return false;
    // A copy, because folder may be the list's own string, as it is when UnpackArchive calls, and
    // the erase at the end moves or destroys that entry.
    const std::string path = made->path;
    struct stat st {};
    // When the path is gone or is no longer a folder, only the record is dropped and whatever
    // stands there is left alone.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        gMadeFolders.erase(made);
        return false;
    }
    ::chmod(path.c_str(), 0700);
    // A local text, so that a failed cleanup does not replace the reason UnpackArchive is about to
    // return.
    std::string error;
    // On failure the record stays in the list, so the deletion can be tried again.
    if (!DeleteFolderContents(path, error) || ::rmdir(path.c_str()) != 0) return false;
    std::erase_if(gMadeFolders, [&](const MadeFolder& m) { return m.path == path; });
    return true;
}

void ResetArchiveFolders() { gMadeFolders.clear(); }

}  // namespace convert
