/*
 * Opens the print module's shared library and asks its exported function for the drawing table of
 * the version this program expects. The table comes from the library, so the library has to stay
 * open for as long as the table is used.
 */
#include "platform/core/page_drawing_module.h"

#include "platform/core/paths.h"

namespace platform {

const PageDrawing* LoadPageDrawing(const std::string& folder, SharedLibrary& library,
                                   std::string& why) {
    if (folder.empty()) {
        why = "the program's library folder is not known";
        return nullptr;
    }
    const std::string path = JoinPath(folder, kPageDrawingModuleFile);
    if (!library.Open(path)) {
        why = library.Error();
        return nullptr;
    }
    const auto entry = reinterpret_cast<PageDrawingExport>(library.Symbol(kPageDrawingExport));
    // A missing export and a refused version both end as a null table.
    const PageDrawing* table = entry != nullptr ? entry(kPageDrawingVersion) : nullptr;
    if (table == nullptr) {
        why = path + ": not this program's print module";
        library.Close();
    }
    return table;
}

const PageDrawing* PageDrawingModule() {
    // Never unloaded: the library outlives every static object.
    static SharedLibrary* const library = new SharedLibrary;
    // Initialised once even when threads race, and a failure is kept as well; the reason is
    // dropped here, so call LoadPageDrawing to get it.
    static const PageDrawing* const table = [] {
        std::string why;
        return LoadPageDrawing(ProgramLibraryFolder(), *library, why);
    }();
    return table;
}

}  // namespace platform
