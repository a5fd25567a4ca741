/*
 * Works out the data folder from the /proc/self/exe link on every call and caches nothing, so an
 * override counts from the next lookup on. FindFileOnPath calls PathInProgramDir, which asks
 * ProgramDataFolder; an empty string handed up this chain means the executable could not be found.
 * The override string is shared by them without a lock.
 */
#include "platform/core/data_folder.h"

#include <filesystem>
#include <system_error>

#include "platform/core/paths.h"

namespace platform {

namespace fs = std::filesystem;

std::string gProgramDataFolderOverride;

std::string ExecutablePath() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::string ExecutableFolder() {
    const std::string exe = ExecutablePath();
    return exe.empty() ? exe : fs::path(exe).parent_path().string();
}

std::string ProgramDataFolder() {
    if (!gProgramDataFolderOverride.empty()) return gProgramDataFolderOverride;
    const std::string exeFolder = ExecutableFolder();
    if (exeFolder.empty()) return std::string();
    const std::string prefix = FolderOf(exeFolder);
    const std::string buildData = JoinPath(prefix, "data");
    if (IsDirectory(buildData)) return buildData;
    return JoinPath(prefix, "share/orbisect");
}

bool PathInProgramDir(const char* name, std::string& out) {
    const std::string folder = ProgramDataFolder();
    const std::string_view fileName = FileNameOf(name ? name : "");
    if (folder.empty() || fileName.empty()) return false;
    // out is assigned before the check, so false can leave the path of a missing file in it;
    // FindFileOnPath passes a local to keep name unchanged.
    out = ResolveNameInFolder(fileName, folder);
    return FileExists(out) && !IsDirectory(out);
}

bool FindFileOnPath(std::string& name, bool storeFullPath) {
    std::string found;
    if (!PathInProgramDir(name.c_str(), found)) return false;
    if (storeFullPath) name = found;
    return true;
}

void OverrideProgramDataFolder(std::string_view folder) { gProgramDataFolderOverride = folder; }

void ResetDataFolderState() { gProgramDataFolderOverride.clear(); }

}  // namespace platform
