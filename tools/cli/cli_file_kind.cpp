/*
 * Picks a reader in two passes: the extension gives a first answer, and the kind named by the
 * library replaces it if that kind is read into a layer.
 */
#include "tools/cli/cli_file_kind.h"

#include "app/import/file_kinds.h"
#include "app/import/kestrelite_library.h"
#include "formats/load_driver.h"

namespace cli {

namespace {

// The reader of a kind that is read into a layer; false for any other kind.
bool ReaderOfKind(const std::string& kind, ReaderChoice& choice) {
    const app::FileKindEntry* entry = app::FindFileKind(kind);
    if (entry == nullptr || entry->action != app::FileKindAction::kReadIntoLayer) return false;
    choice.reader = entry->reader;
    choice.drillDialect = entry->drillDialect;
    return true;
}

}  // namespace

int ReaderByExtension(const std::string& path) {
    ReaderChoice choice;
    // An extension that leads to no layer reader falls back to Gerber.
    return ReaderOfKind(app::FileKindByExtension(path), choice) ? choice.reader
                                                                : formats::kGerberReader;
}

ReaderChoice ChooseReader(const std::string& path) {
    ReaderChoice choice;
    // Only the reader comes from the extension; the dialect stays -1 here.
    choice.reader = ReaderByExtension(path);
    app::LoadKestreliteLibrary();
    const app::KestreliteExports* library = app::KestreliteLibrary();
    if (library == nullptr) return choice;
    const char* kind = library->fileType(path.c_str());
    choice.kindName = kind != nullptr ? kind : "";
    // Starting from a copy carries kindName along, as ReaderOfKind fills in only the reader and
    // the dialect.
    ReaderChoice byKind = choice;
    if (ReaderOfKind(choice.kindName, byKind)) choice = byKind;
    return choice;
}

}  // namespace cli
