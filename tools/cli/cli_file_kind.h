// The load step's choice of reader for --kind auto: by the file's content,
// as the conversion library's FileType names it, when the library can be
// loaded; by the file's extension when it cannot, or when it names no kind
// that a reader of the load step reads.
#pragma once

#include <cstdint>
#include <string>

namespace cli {

struct ReaderChoice {
    int reader = 0;         // formats::kGerberReader, kDrillReader or kHpglReader
    int drillDialect = -1;  // the dialect the content shows; -1 when not known
    std::string kindName;   // FileType's answer; empty when not asked or not known
};

ReaderChoice ChooseReader(const std::string& path);
// The reader by extension alone.
int ReaderByExtension(const std::string& path);

}  // namespace cli
