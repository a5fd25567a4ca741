/*
 * Opens the conversion library on first need and hands its three exports to the program. One
 * static state holds the handle, the exports, the outcome and the reason for a failure: loading
 * fills it, unloading resets it, and the query functions just read it. Commands go through the
 * reporting function, which loads and then either returns the exports or shows the reason.
 */
#include "app/import/kestrelite_library.h"

#include <filesystem>
#include <system_error>

#include "engine/core/messages.h"
#include "platform/core/shared_library.h"

namespace app {

std::string gKestreliteLibraryPath;

namespace {

// loaded is true only when tried is too. The exports point into the opened library, so they can be
// called only until it is closed.
struct LoadedLibrary {
    platform::SharedLibrary library;
    KestreliteExports exports;
    bool tried = false;
    bool loaded = false;
    std::string error;
    std::string file;
};

LoadedLibrary& Loaded() {
    static LoadedLibrary loaded;
    return loaded;
}

// Following links can turn a plain .so link into the versioned file name that
// LibraryVersionFromFileName reads. A path that cannot be resolved is kept as given.
std::string ResolvedPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(path, error);
    return error ? path : resolved.string();
}

}  // namespace

bool LoadKestreliteLibrary() {
    LoadedLibrary& state = Loaded();
    if (state.tried) return state.loaded;
    // Set before the outcome is known, so a failure sticks as well: later calls return false with
    // the same error until UnloadKestreliteLibrary clears it.
    state.tried = true;
    if (gKestreliteLibraryPath == "none") {
        state.error = "no library is to be used";
        return false;
    }
    const std::string path = gKestreliteLibraryPath.empty()
                                 ? platform::ProgramLibraryPath(KESTRELITE_LIBRARY_NAME)
                                 : gKestreliteLibraryPath;
    if (path.empty()) {
        state.error = "the program's folder is not known";
        return false;
    }
    if (!state.library.Open(path)) {
        state.error = state.library.Error();
        return false;
    }
    // Collected in a local first, so that a library with an export missing leaves only the error
    // in the shared state.
    KestreliteExports exports;
    exports.kestrelite = reinterpret_cast<KestreliteFunction>(state.library.Symbol("Kestrelite"));
    exports.autoKestrelite =
        reinterpret_cast<KestreliteFunction>(state.library.Symbol("AutoKestrelite"));
    exports.fileType = reinterpret_cast<FileTypeFunction>(state.library.Symbol("FileType"));
    if (exports.kestrelite == nullptr || exports.autoKestrelite == nullptr ||
        exports.fileType == nullptr) {
        state.error = path + ": not the conversion library (an export is missing)";
        state.library.Close();
        return false;
    }
    state.exports = exports;
    state.loaded = true;
    state.error.clear();
    state.file = ResolvedPath(path);
    return true;
}

void UnloadKestreliteLibrary() {
    LoadedLibrary& state = Loaded();
    state.library.Close();
    // Pointers handed out by KestreliteLibrary still point at this member, so their functions are
    // null from here on.
    state.exports = KestreliteExports{};
    state.tried = false;
    state.loaded = false;
    state.error.clear();
    state.file.clear();
}

void UseKestreliteExports(const KestreliteExports& exports) {
    UnloadKestreliteLibrary();
    LoadedLibrary& state = Loaded();
    state.exports = exports;
    state.tried = true;
    state.loaded = true;
}

const KestreliteExports* KestreliteLibrary() {
    const LoadedLibrary& state = Loaded();
    return state.loaded ? &state.exports : nullptr;
}

const std::string& KestreliteLoadError() { return Loaded().error; }

const std::string& KestreliteLibraryFile() { return Loaded().file; }

std::string LibraryVersionFromFileName(std::string_view fileName) {
    const std::string_view stem = ".so.";
    const std::size_t at = fileName.rfind(stem);
    if (at == std::string_view::npos) return std::string();
    const std::string_view version = fileName.substr(at + stem.size());
    const std::size_t dot = version.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == version.size())
        return std::string();
    for (std::size_t i = 0; i < version.size(); ++i) {
        const char c = version[i];
        if (i != dot && (c < '0' || c > '9')) return std::string();
    }
    return std::string(version);
}

const KestreliteExports* KestreliteOrReport() {
    LoadKestreliteLibrary();
    if (const KestreliteExports* exports = KestreliteLibrary()) return exports;
    engine::ShowMessagePrintf(true, "The aperture conversion library could not be loaded: %s",
                              KestreliteLoadError().c_str());
    return nullptr;
}

}  // namespace app
