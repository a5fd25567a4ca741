#include "tools/cli/cli_file_kind.h"

#include <cstring>

#include "convert/kestrelite.h"
#include "formats/drill/drill_file_names.h"
#include "formats/drill/drill_frame.h"
#include "formats/load_driver.h"
#include "platform/core/paths.h"
#include "platform/core/shared_library.h"

namespace cli {

std::string gKestrelitePath;

namespace {

// FileType of the library, loaded on first use; null when it is not there.
FileTypeFunction LibraryFileType() {
    static platform::SharedLibrary library;
    static bool tried = false;
    static FileTypeFunction fileType = nullptr;
    if (tried) return fileType;
    tried = true;
    if (gKestrelitePath == "none") return nullptr;
    const std::string path = gKestrelitePath.empty()
                                 ? platform::ProgramLibraryPath(KESTRELITE_LIBRARY_NAME)
                                 : gKestrelitePath;
    if (path.empty() || !platform::FileExists(path) || !library.Open(path)) return nullptr;
    fileType = reinterpret_cast<FileTypeFunction>(library.Symbol("FileType"));
    return fileType;
}

}  // namespace

int ReaderByExtension(const std::string& path) {
    if (formats::HasUsualDrillExtension(path.c_str())) return formats::kDrillReader;
    for (const char* ext : {"plt", "hpgl", "hpg"}) {
        if (platform::HasExtension(path.c_str(), ext)) return formats::kHpglReader;
    }
    return formats::kGerberReader;
}

ReaderChoice ChooseReader(const std::string& path) {
    ReaderChoice choice;
    choice.reader = ReaderByExtension(path);
    const FileTypeFunction fileType = LibraryFileType();
    if (fileType == nullptr) return choice;
    const char* kind = fileType(path.c_str());
    choice.kindName = kind != nullptr ? kind : "";
    static const struct {
        const char* kind;
        int reader;
        int dialect;
    } kKinds[] = {
        {"GERBER", formats::kGerberReader, -1},
        {"MDA", formats::kGerberReader, -1},
        {"EXT. GERBER", formats::kGerberReader, -1},
        {"HPGL", formats::kHpglReader, -1},
        {"NC-Excellon", formats::kDrillReader, formats::kExcellonDialect},
        {"NC-Wessel", formats::kDrillReader, formats::kWesselDialect},
        {"NC-Sieb & Meyer", formats::kDrillReader, formats::kSiebMeyerDialect},
    };
    for (const auto& k : kKinds) {
        if (choice.kindName == k.kind) {
            choice.reader = k.reader;
            choice.drillDialect = k.dialect;
            break;
        }
    }
    return choice;
}

}  // namespace cli
