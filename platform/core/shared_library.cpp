/*
 * Wraps the dynamic loader: finds which file a piece of loaded code came from, derives the
 * program's library folder from its own address, and opens libraries at run time.
 * ProgramLibraryPath builds the path that a caller can hand to SharedLibrary::Open.
 */
#include "platform/core/shared_library.h"

#include <dlfcn.h>
#include <link.h>

#include "platform/core/data_folder.h"
#include "platform/core/paths.h"

namespace platform {

std::string LoadedLibraryPath(const std::string& fileName) {
    // RTLD_NOLOAD loads nothing, but a hit still adds a reference, which the dlclose below gives
    // back once the path has been copied.
    void* handle = ::dlopen(fileName.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) return std::string();
    std::string path;
    link_map* map = nullptr;
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr && map->l_name != nullptr)
        path = map->l_name;
    ::dlclose(handle);
    return path;
}

std::string FileHoldingAddress(const void* address) {
    Dl_info info{};
    link_map* map = nullptr;
    if (::dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 ||
        map == nullptr || map->l_name == nullptr)
        return std::string();
    // The executable's own entry has no name.
    if (map->l_name[0] == '\0') return ExecutablePath();
    return CanonicalPath(map->l_name);
}

std::string ProgramLibraryFolder() {
    const std::string file =
        FileHoldingAddress(reinterpret_cast<const void*>(&ProgramLibraryFolder));
    if (file.empty()) return file;
    // The core is linked into the executable here: /opt/q/bin/app leads to /opt/q/lib.
    if (file == ExecutablePath()) return CanonicalPath(JoinPath(FolderOf(file), "../lib"));
    return FolderOf(file);
}

std::string ProgramLibraryPath(std::string_view fileName) {
    const std::string folder = ProgramLibraryFolder();
    if (folder.empty()) return folder;
    return JoinPath(folder, fileName);
}

SharedLibrary::~SharedLibrary() { Close(); }

bool SharedLibrary::Open(const std::string& path) {
    // Drops any library held before, so a failed load leaves the object closed.
    Close();
    handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        // dlerror clears its message when read, so it is called once and the text copied.
        const char* why = ::dlerror();
        error_ = why != nullptr ? why : path + ": cannot be loaded";
        return false;
    }
    error_.clear();
    return true;
}

void* SharedLibrary::Symbol(const char* name) const {
    return handle_ != nullptr ? ::dlsym(handle_, name) : nullptr;
}

void SharedLibrary::Close() {
    if (handle_ != nullptr) ::dlclose(handle_);
    handle_ = nullptr;
}

}  // namespace platform
