/*
 * Defines the hooks through which a load reaches other readers, each with a fallback for when no
 * function has been set. The file fallbacks show an error and return false, the outline fallback
 * leaves the traces as they are, and the zoom fallback does nothing.
 */
#include "formats/reader_hooks.h"

#include "engine/core/messages.h"
#include "formats/load_driver.h"

namespace formats {

namespace {

bool gWarnedOutlines = false;

}  // namespace

engine::Hook<bool(const char*)> ReadEnvironmentFileHook(
    "ReadEnvironmentFile", [](const char* path) {
        engine::ShowFormattedError("Environment files cannot be read by this program yet: '%s'",
                                   path ? path : "");
        return false;
    });

engine::Hook<bool(const char*)> ReadDrillFileHook("ReadDrillFile", [](const char* path) {
    engine::ShowFormattedError("NC drill files cannot be read by this program yet: '%s'",
                               path ? path : "");
    return false;
});

engine::Hook<bool(bool)> ReadHpglFileHook("ReadHpglFile", [](bool) {
    // This hook gets no path, so the name comes from the load driver.
    engine::ShowFormattedError("HPGL files cannot be read by this program yet: '%s'",
                               gInputFileName.c_str());
    return false;
});

engine::Hook<bool(PolygonSink)> TracesToPolygonsHook("TracesToPolygons", [](PolygonSink) {
    if (!gWarnedOutlines) {
        // Several layers can ask for the conversion, so the flag limits them to one warning.
        gWarnedOutlines = true;
        engine::ShowWarning(
            "Polygon outlines are kept as traces: they cannot be turned into polygons yet");
    }
    return false;
});

engine::Hook<void()> ZoomToShowAllHook("ZoomToShowAll", [] {});

void ResetReaderHookWarnings() { gWarnedOutlines = false; }

}  // namespace formats
