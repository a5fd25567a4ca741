/*
 * Lists a folder's files and sorts them by kind, unpacks and removes archives, and finds the tool
 * list that belongs to a drill file. A folder scan takes the sorted names, lets the detection add
 * records to a CFileInfo and turns that into option text. Returned text lives in globals, so a
 * caller's pointer holds only until a later call changes it. Failures are shown in a message box
 * and reported by an empty, zero or null result.
 */
#include "convert/directory_exports.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "convert/archive_folders.h"
#include "convert/conversion_hooks.h"
#include "convert/export_hooks.h"
#include "convert/file_info.h"
#include "convert/file_kinds.h"
#include "convert/library_messages.h"
#include "convert/library_state.h"
#include "convert/option_strings.h"
#include "convert/text_scan.h"
#include "platform/core/numbers.h"
#include "platform/core/paths.h"
#include "platform/core/text_file.h"
#include "platform/core/text_scanner.h"

namespace convert {

// Shared by ExploreFolder and ImportDirectoryInformation: each clears it on entry, which ends the
// text the other returned.
std::string gFileListText;
std::string gSavedDirectory;
// Global because an import request is given a pointer to its records, which must outlive the call.
CFileInfo gImportFileInfo;
std::string gDrillListPath;

namespace {

constexpr const char* kMemoryError = "Memmory error.";

bool IsRegularFile(const std::string& path) {
    // stat follows symbolic links, so a link to a regular file counts as one.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The names of the plain files of a folder, in name order.
std::vector<std::string> FolderFileNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    // A folder that cannot be opened gives the same empty list as a folder without files.
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        const std::string path = platform::JoinPath(folder, name);
        // Only what is known to be a folder is left out; an entry whose stat fails, such as a
        // dangling link, stays in the list.
        if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        names.push_back(name);
    }
    ::closedir(dir);
    // readdir promises no order, so sorting keeps the records in the same order from one scan to
    // the next.
    std::sort(names.begin(), names.end());
    return names;
}

// Copies text into a caller's path buffer; false when it does not fit.
bool CopyToPathBuffer(const std::string& text, char* buffer) {
    // The terminating zero needs a place too, so the longest text that fits is one character
    // shorter than the buffer. A text that does not fit leaves the buffer untouched.
    if (text.size() >= KESTRELITE_PATH_SIZE) return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

// A line of a tool list: empty, or a tool number and a size in inches or
// millimetres (as far as the scan goes: two values read).
bool IsToolListLine(const std::string& line) {
    if (line.empty()) return true;
    int tool = 0;
    double size = 0.0;
    return ScanText(line, "T%d %lfin", {&tool, &size}) == 2 ||
           ScanText(line, "T%d %lfmm", {&tool, &size}) == 2;
}

// Whether the file holds only tool lines; a read error is shown and gives false.
bool IsToolListFile(const std::string& path) {
    if (!IsRegularFile(path)) return false;
    platform::TextFile file;
    if (!file.Open(path, "rt")) {
        MessageBoxF("%s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    std::string line;
    while (file.ReadLine(line)) {
        // One other line settles it. A file without lines passes, as nothing in it speaks against
        // a tool list.
        if (!IsToolListLine(line)) return false;
    }
    // ReadLine ends the loop at the end of the file and on an error alike; the stream's error flag
    // tells them apart.
    if (std::ferror(file.Stream()) != 0) {
        MessageBoxF("%s: %s", path.c_str(), "read error");
        return false;
    }
    return true;
}

// The extension of a name with its dot, "" without one.
std::string DotExtension(const std::string& name) {
    const std::size_t dot = platform::ExtensionDot(name);
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

}  // namespace

// False means that the progress hook stopped the scan; what was found up to then stays in info.
bool ClassifyFolderFiles(const std::string& folder, CFileInfo& info) {
    for (const std::string& name : FolderFileNames(folder)) {
        const std::string path = platform::JoinPath(folder, name);
        if (!ShowExploringProgressHook(path)) return false;
        // The detection reports a file by adding to the records, so an unchanged count means that
        // the kind is unknown and the name goes to the other names.
        const std::size_t before = info.records.size();
        int type = 0;
        bool fromTemplate = false;
        std::string templateName;
        DetectFileKind(path, type, fromTemplate, templateName, info);
        if (info.records.size() == before) info.otherNames.push_back(DisplayNameOf(path));
    }
    return true;
}

// Runs the detection on a scratch CFileInfo, so the import's results are not touched. The first
// record decides; no record, or a kind outside the name table, gives an empty string.
const char* FileTypeOf(const char* path) {
    try {
        CFileInfo scratch;
        int type = 0;
        bool fromTemplate = false;
        std::string templateName;
        DetectFileKind(path != nullptr ? path : "", type, fromTemplate, templateName, scratch);
        if (scratch.records.empty()) return "";
        const int kind = scratch.records.front().kind;
        return kind >= 0 && kind < kFileKindCount ? FileKindNames[kind] : "";
    } catch (const std::bad_alloc&) {
        MessageBoxF("%s", kMemoryError);
        return "";
    }
}

const char* ExploreFolder(const char* folder) {
    gFileListText.clear();
    const std::string dir = folder != nullptr ? folder : "";
    // Tells the handler below whether the exploring window still has to be closed when memory runs
    // out halfway.
    bool windowOpen = false;
    try {
        CFileInfo info;
        if (!OpenExploringWindowHook("Exploring " + dir)) {
            MessageBoxF("%s", kMemoryError);
            return gFileListText.c_str();
        }
        windowOpen = true;
        const bool finished = ClassifyFolderFiles(dir, info);
        CloseExploringWindowHook();
        windowOpen = false;
        // A cancelled scan returns the empty text, not a partial list.
        if (finished) gFileListText = info.ToOptionString();
    } catch (const std::bad_alloc&) {
        if (windowOpen) CloseExploringWindowHook();
        gFileListText.clear();
        MessageBoxF("%s", kMemoryError);
    }
    return gFileListText.c_str();
}

// The folder comes from the incoming options or, without one there, from a dialog that also fills
// the outgoing options. A cancelled step or an unusable folder gives an empty string; null is
// returned when the exploring window cannot be opened or memory runs out.
const char* ImportDirectoryInformation(ImportDirectoryRequest* request) {
    gFileListText.clear();
    if (request == nullptr) return gFileListText.c_str();
    bool windowOpen = false;
    try {
        gImportFileInfo.Reset(request->applicationName != nullptr ? request->applicationName : "");
        request->records = &gImportFileInfo.records;
        gKestreliteApp.statusText = request->statusText;
        gKestreliteApp.statusContext = request->statusContext;
        gKestreliteApp.optionsIn = request->optionsIn != nullptr ? request->optionsIn : "";
        gKestreliteApp.optionsOut = gKestreliteApp.optionsIn;
        CDlgImportDirectoryInfo& settings = gImportFileInfo.settings;

        std::string folder;
        if (!gKestreliteApp.optionsIn.empty() &&
            GetOption(gKestreliteApp.optionsIn, "Dir", folder)) {
            // The exchange works on a copy, so optionsIn stays as the caller gave it and can be
            // read again below.
            std::string options = gKestreliteApp.optionsIn;
            settings.ExchangeOptions(options, false);
        } else {
            folder = request->folder;
            if (!SelectFolderDialogHook("Select Folder to Import", folder))
                return gFileListText.c_str();
            // Tested before the folder is written into the option text, where ',' and '=' have a
            // meaning of their own.
            if (!IsOptionSafeValue(folder)) {
                MessageBoxF("%s: a folder whose name holds ',' or '=' cannot be imported",
                            folder.c_str());
                return gFileListText.c_str();
            }
            SetOption(gKestreliteApp.optionsOut, "Directory", folder);
            settings.ExchangeOptions(gKestreliteApp.optionsOut, true);
            SetOption(gKestreliteApp.optionsOut, "ShowImportDialog", "True");
        }
        // Done for both sources of the folder, and before the scan, so a path that is too long
        // costs no work.
        if (!CopyToPathBuffer(folder, request->folder)) {
            MessageBoxF("%s: the folder's path is too long", folder.c_str());
            return gFileListText.c_str();
        }
        request->sameUnits = static_cast<unsigned char>(settings.sameUnits != 0);

        if (!OpenExploringWindowHook("Exploring " + folder)) {
            MessageBoxF("%s", kMemoryError);
            return nullptr;
        }
        windowOpen = true;
        const bool finished = ClassifyFolderFiles(folder, gImportFileInfo);
        CloseExploringWindowHook();
        windowOpen = false;
        if (!finished) return gFileListText.c_str();

        bool show = true;
        // Read from the incoming options: the outgoing ones may just have been given "True" above.
        GetOptionBool(gKestreliteApp.optionsIn, "ShowImportDialog", show);
        if (!show) {
            BuildFileListsHook(gImportFileInfo, false);
        } else if (!ScanResultsDialogHook(gImportFileInfo)) {
            return gFileListText.c_str();
        }
        // The request gets a pointer into this global copy. It is set only on success, so a
        // cancelled import leaves the request's optionsOut unchanged.
        gReturnedOptions = gKestreliteApp.optionsOut;
        request->optionsOut = gReturnedOptions.c_str();
        gFileListText = gImportFileInfo.ToOptionString();
        return gFileListText.c_str();
    } catch (const std::bad_alloc&) {
        if (windowOpen) CloseExploringWindowHook();
        MessageBoxF("%s", kMemoryError);
        return nullptr;
    }
}

unsigned char UnzipArchive(const char* archivePath, char* folder) {
    gSavedDirectory = platform::CurrentFolder();
    if (gSavedDirectory.empty()) {
        MessageBoxF("%s", "Unable to get current directory.");
        return 0;
    }
    // The checks come before the unpacking, so a refusal here leaves nothing on the disk.
    if (TemporaryFolder().empty()) {
        MessageBoxF("%s", "Unable to get temp directory.");
        return 0;
    }
    const std::string path = archivePath != nullptr ? archivePath : "";
    if (path.find('/') == std::string::npos) {
        MessageBoxF("%s", "Program requires complete path of filename.");
        return 0;
    }
    std::string made, error;
    if (!UnpackArchive(path, made, error)) {
        MessageBoxF("%s", error.c_str());
        return 0;
    }
    if (folder == nullptr || !CopyToPathBuffer(made, folder)) {
        // The caller would never learn the folder's name and could not delete it later, so it is
        // removed at once.
        DeleteUnpackedFolder(made);
        MessageBoxF("%s: the folder's path is too long", made.c_str());
        return 0;
    }
    return 1;
}

// Deletes nothing but folders that IsUnpackedFolder recognises; another path gives 0 without a
// message, a failed deletion gives 0 with one.
int32_t DeleteUnzippedFolder(const char* folder) {
    const std::string path = folder != nullptr ? folder : "";
    if (!IsUnpackedFolder(path)) return 0;
    const bool removed = DeleteUnpackedFolder(path);
    if (!removed) MessageBoxF("%s: the folder cannot be deleted", path.c_str());
    return removed ? 1 : 0;
}

// Looks beside the drill file for tool lists that share its base name. One match is taken as it
// is, several are put to the user, and 0 means that none was found or the choice was declined.
unsigned char FindDrillToolList(const char* drillPath, const char** listPath) {
    const std::string drill = drillPath != nullptr ? drillPath : "";
    const std::string folder = platform::FolderOf(drill);
    const std::string drillName(platform::FileNameOf(drill));
    const std::size_t dot = platform::ExtensionDot(drillName);
    const std::string base = dot == std::string::npos ? drillName : drillName.substr(0, dot);
    std::vector<std::string> names;
    std::string found;
    for (const std::string& name : FolderFileNames(folder)) {
        // The dot belongs to the comparison: for "board.drl" both "board" and "board.tol" are
        // candidates, "board2.tol" is not.
        if (name != base && name.rfind(base + ".", 0) != 0) continue;
        if (platform::EqualsNoCase(name, drillName)) continue;
        const std::string path = platform::JoinPath(folder, name);
        if (!IsToolListFile(path)) continue;
        names.push_back(name);
        found = path;
    }
    if (names.empty()) return 0;
    if (names.size() > 1) {
        std::string chosen;
        if (!SpecifyApertureListDialogHook(drill, names, chosen)) return 0;
        found = platform::JoinPath(folder, base + DotExtension(chosen));
    }
    // The path handed out stays valid until the next successful search or a reset.
    gDrillListPath = found;
    if (listPath != nullptr) *listPath = gDrillListPath.c_str();
    return 1;
}

// The strings and records that earlier calls handed out are emptied here, so their pointers must
// not be relied on afterwards.
void ResetDirectoryExports() {
    gFileListText.clear();
    gSavedDirectory.clear();
    gDrillListPath.clear();
    gImportFileInfo.records.clear();
    gImportFileInfo.otherNames.clear();
    gImportFileInfo.settings = CDlgImportDirectoryInfo{};
    ResetArchiveFolders();
}

}  // namespace convert
