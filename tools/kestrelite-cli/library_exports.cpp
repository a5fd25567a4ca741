/*
 * Opens the conversion library and resolves its exports by name into typed function pointers,
 * leaving one error text for the first thing that went wrong.
 */
#include "tools/kestrelite-cli/library_exports.h"

namespace kcli {

namespace {

// A missing name leaves function null and returns false. The error is written only while it is
// empty, so the first miss is the one reported.
template <typename F>
bool Look(const platform::SharedLibrary& library, const char* name, F& function,
          std::string& error) {
    function = reinterpret_cast<F>(library.Symbol(name));
    if (function == nullptr && error.empty()) error = std::string("the library has no ") + name;
    return function != nullptr;
}

}  // namespace

bool LoadLibraryExports(platform::SharedLibrary& library, const std::string& path,
                        LibraryExports& exports, std::string& error) {
    // Look keeps any text already in error, so old text has to go first.
    error.clear();
    const std::string file =
        path.empty() ? platform::ProgramLibraryPath(KESTRELITE_LIBRARY_NAME) : path;
    if (!library.Open(file)) {
        error = library.Error();
        return false;
    }
    bool ok = Look(library, "Kestrelite", exports.kestrelite, error);
    // Look stands left of && so that it still runs, and fills its pointer, after an earlier miss.
    ok = Look(library, "AutoKestrelite", exports.autoKestrelite, error) && ok;
    ok = Look(library, "FileType", exports.fileType, error) && ok;
    ok = Look(library, "ExploreDirectory", exports.exploreDirectory, error) && ok;
    ok = Look(library, "GetImportDirectoryInformation", exports.getImportDirectoryInformation,
              error) &&
         ok;
    ok = Look(library, "UnzipFile", exports.unzipFile, error) && ok;
    ok = Look(library, "DeleteDirectory", exports.deleteDirectory, error) && ok;
    ok = Look(library, "FindExcellonDrillApertureList", exports.findExcellonDrillApertureList,
              error) &&
         ok;
    return ok;
}

}  // namespace kcli
