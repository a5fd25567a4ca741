/*
 * Routes the load driver's polygon conversion hook to the engine, passing the sink straight
 * through.
 */
#include "formats/outline_polygons.h"

#include "engine/fill/traces_to_polygons.h"
#include "formats/reader_hooks.h"

namespace formats {

void InstallOutlinePolygonHook() {
    TracesToPolygonsHook.Set(
        [](PolygonSink sink) { return engine::ConvertCapturedOutlines(sink); });
}

}  // namespace formats
