/*
 * Finds the library's folder and runs the folder choice, telling the user about failures through
 * MessageBoxF. A caller of either needs to test only the result, though a false from the choice
 * hook itself is passed on without a message.
 */
#include "convert/library_helpers.h"

#include <cerrno>
#include <cstring>

#include "convert/export_hooks.h"
#include "convert/library_messages.h"
#include "platform/core/paths.h"
#include "platform/core/shared_library.h"

namespace convert {

void ShowSystemError() {
    // Read first, because later calls may change errno.
    const int error = errno;
    MessageBoxF("%s", error != 0 ? std::strerror(error) : "Unknown Erorr");
}

bool GetLibraryFolder(std::string& folder) {
    // The function's own address identifies the library that holds this code, not the program that
    // loaded it.
    const std::string file =
        platform::FileHoldingAddress(reinterpret_cast<const void*>(&GetLibraryFolder));
    if (file.empty()) {
        ShowSystemError();
        return false;
    }
    const std::size_t slash = file.rfind('/');
    if (slash == std::string::npos) {
        MessageBoxF("%s", "Unable to get application path");
        return false;
    }
    folder = file.substr(0, slash);
    return true;
}

bool BrowseForFolder(std::string& path, const std::string& title) {
    // Working on a copy leaves path unchanged when the choice fails.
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
