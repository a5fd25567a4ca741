// The conversion of the polygon outlines a Gerber file draws with outline
// apertures, installed into the load driver's capture at start-up.
#pragma once

namespace formats {

// Sets TracesToPolygonsHook: the captured traces and arcs of the current
// layer become polygons (engine::ConvertCapturedOutlines).
void InstallOutlinePolygonHook();

}  // namespace formats
