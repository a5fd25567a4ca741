/*
 * Maps the name of a file kind to what is done with such a file, and guesses that name from an
 * extension when nothing better is known. FindFileKind searches the public name list and uses the
 * position it finds in the private table, so the two must keep the same order.
 */
#include "app/import/file_kinds.h"

#include "formats/drill/drill_file_names.h"
#include "formats/drill/drill_frame.h"
#include "formats/gerber/keywords.h"
#include "formats/load_driver.h"
#include "platform/core/paths.h"

namespace app {

namespace {

using formats::kDrillReader;
using formats::kGerberReader;
using formats::kHpglReader;

// In the order of DroppedFileKinds.
constexpr FileKindEntry kKinds[] = {
    {"GERBER", FileKindAction::kReadIntoLayer, kGerberReader, -1},
    {"MDA", FileKindAction::kReadIntoLayer, kGerberReader, -1},
    {"EXT. GERBER", FileKindAction::kReadIntoLayer, kGerberReader, -1},
    {"HPGL", FileKindAction::kReadIntoLayer, kHpglReader, -1},
    {"BIN", FileKindAction::kMergeJob, kGerberReader, -1},
    {"IPC-D-356", FileKindAction::kNotRead, kGerberReader, -1},
    {"F04", FileKindAction::kNotRead, kGerberReader, -1},
    {"APERTURE", FileKindAction::kConvertApertures, kGerberReader, -1},
    {"NC-Excellon", FileKindAction::kReadIntoLayer, kDrillReader, formats::kExcellonDialect},
    {"NC-Wessel", FileKindAction::kReadIntoLayer, kDrillReader, formats::kWesselDialect},
    {"NC-Sieb & Meyer", FileKindAction::kReadIntoLayer, kDrillReader, formats::kSiebMeyerDialect},
};
constexpr int kKindCount = static_cast<int>(sizeof kKinds / sizeof kKinds[0]);

}  // namespace

// Written out by index, so a new row in kKinds needs its entry here as well.
const char* const DroppedFileKinds[] = {
    kKinds[0].name, kKinds[1].name, kKinds[2].name, kKinds[3].name, kKinds[4].name,  kKinds[5].name,
    kKinds[6].name, kKinds[7].name, kKinds[8].name, kKinds[9].name, kKinds[10].name, nullptr,
};
// Eleven kinds and the closing null make twelve. This catches a missing entry but not two entries
// in the wrong order.
static_assert(sizeof DroppedFileKinds / sizeof DroppedFileKinds[0] == kKindCount + 1);

// The range check turns a failed search, or an index beyond the table, into null.
const FileKindEntry* FindFileKind(std::string_view kind) {
    const int index = formats::FindKeywordByPrefix(kind, DroppedFileKinds);
    return index >= 0 && index < kKindCount ? &kKinds[index] : nullptr;
}

// The first match wins, so an extension that the drill test accepts never reaches the Gerber list.
// The names returned are spelled as in kKinds, so FindFileKind finds them: "plot.hpg" gives
// "HPGL". Aperture lists and the other drill dialects cannot be told by extension here.
std::string FileKindByExtension(const std::string& path) {
    const char* name = path.c_str();
    if (platform::HasExtension(name, "bin")) return "BIN";
    for (const char* ext : {"plt", "hpgl", "hpg"}) {
        if (platform::HasExtension(name, ext)) return "HPGL";
    }
    if (formats::HasUsualDrillExtension(name)) return "NC-Excellon";
    for (const char* ext : {"gbr", "ger", "gtl", "gbl", "gto", "gbo", "gts", "gbs", "gko", "gm1",
                            "pho", "art", "grb", "274"}) {
        if (platform::HasExtension(name, ext)) return "GERBER";
    }
    return "";
}

}  // namespace app
