#include "convert/library_helpers.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstring>

#include "convert/export_hooks.h"
#include "convert/library_messages.h"
#include "platform/core/paths.h"

namespace convert {

void ShowSystemError() {
    const int error = errno;
    MessageBoxF("%s", error != 0 ? std::strerror(error) : "Unknown Erorr");
}

bool GetLibraryFolder(std::string& folder) {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&GetLibraryFolder), &info) == 0 ||
        info.dli_fname == nullptr) {
        ShowSystemError();
        return false;
    }
    const std::string file = platform::CanonicalPath(info.dli_fname);
    const std::size_t slash = file.rfind('/');
    if (slash == std::string::npos) {
        MessageBoxF("%s", "Unable to get application path");
        return false;
    }
    folder = file.substr(0, slash);
    return true;
}

bool BrowseForFolder(std::string& path, const std::string& title) {
    std::string chosen = path;
    if (!BrowseForFolderHook(title, chosen)) return false;
    if (!platform::IsDirectory(chosen)) {
        MessageBoxF("%s", "Selected invalid path.");
        return false;
    }
    path = chosen;
    return true;
}

}  // namespace convert
