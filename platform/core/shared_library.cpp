#include "platform/core/shared_library.h"

#include <dlfcn.h>
#include <link.h>

#include "platform/core/data_folder.h"
#include "platform/core/paths.h"

namespace platform {

std::string LoadedLibraryPath(const std::string& fileName) {
    void* handle = ::dlopen(fileName.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) return std::string();
    std::string path;
    link_map* map = nullptr;
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr && map->l_name != nullptr)
        path = map->l_name;
    ::dlclose(handle);
    return path;
}

std::string ProgramLibraryPath(std::string_view fileName) {
    const std::string exe = ExecutableFolder();
    if (exe.empty()) return "";
    return JoinPath(JoinPath(exe, "../lib"), fileName);
}

SharedLibrary::~SharedLibrary() { Close(); }

bool SharedLibrary::Open(const std::string& path) {
    Close();
    handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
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
