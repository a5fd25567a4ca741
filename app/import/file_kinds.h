// The kinds of file the program reads, by the names the conversion library's
// FileType gives them, and what the program does with each: read it into a
// layer with one of the readers, merge it as a job, or convert it as an
// aperture list. Dropped files and the batch driver's automatic choice of
// reader both go through this one table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace app {

enum class FileKindAction : std::uint8_t {
    kReadIntoLayer,     // the reader (and drill dialect) of the entry
    kMergeJob,          // a job file merged from the current layer on
    kConvertApertures,  // an aperture list converted by the library
    kNotRead,           // a kind the program knows but does not read
};

struct FileKindEntry {
    const char* name;
    FileKindAction action;
    std::uint8_t reader;  // formats::ReaderKind, for kReadIntoLayer
    int drillDialect;     // for the drill reader: 0 Excellon, 1 Wessel, 2 Sieb & Meyer; else -1
};

// The kind names in the order they are looked up, null-terminated.
extern const char* const DroppedFileKinds[];

// The entry whose name begins with kind, ignoring case (so "NC" finds
// "NC-Excellon"); null for an empty kind or one that begins none.
const FileKindEntry* FindFileKind(std::string_view kind);

// A kind name guessed from the file's extension alone ("" when the
// extension names none), for when the library cannot be asked.
std::string FileKindByExtension(const std::string& path);

}  // namespace app
