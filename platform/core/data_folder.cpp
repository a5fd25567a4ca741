#include "platform/core/data_folder.h"

#include <filesystem>
#include <system_error>

#include "platform/core/paths.h"

namespace platform {

namespace fs = std::filesystem;

std::string gProgramDataFolderOverride;

std::string ExecutableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return std::string();
    return exe.parent_path().string();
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

void OverrideProgramDataFolder(std::string_view folder) { gProgramDataFolderOverride = folder; }

void ResetDataFolderState() { gProgramDataFolderOverride.clear(); }

}  // namespace platform
