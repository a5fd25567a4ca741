// Every drawable shape as a list of primitives: what the painter fills, what
// extents are computed from and what a converted custom aperture stores. The
// lists of standard shapes and target figures live in module state and are
// rewritten by the next call; a caller that keeps one copies it.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/apertures/aperture_shape.h"
#include "engine/apertures/primitives.h"
#include "engine/geometry/segment.h"

namespace engine {

inline constexpr int kTargetKindCount = 15;
inline constexpr int kDefaultTargetKind = 6;
inline constexpr int kArrowTargetKind = 11;

// The primitives of a shape, or a null list (types 7, 9, 10, 11, 12 and
// anything above 17; types 0 to 4 and 15 only when simpleToo). forDrawing: a
// custom aperture of scratch primitives only is drawn as target figure 11.
PrimitiveList GetShapePrimitives(const ApertureShape* shape, bool forDrawing, bool simpleToo);
// The target figure of the kind (outside 0..14: kind 6) at the size.
PrimitiveList TargetPrimitives(int kind, int32_t size);
// The placeholder figure of legacy named customs at the size.
PrimitiveList LegacyPlaceholderPrimitives(int32_t size);

// fn on each primitive of GetShapePrimitives(shape, false, false).
bool ForEachShapePrimitive(const ApertureShape* shape,
                           const std::function<bool(CustomPrimitive)>& fn);

// A square-ended line of the width along the centre of a shape.
struct CentreLine {
    int32_t width = 0;
    Segment line;
};

// width = min(w, h), the line of length |w - h| centred, horizontal when
// w >= h, else vertical. Overwritten by the next call.
const CentreLine* ObroundCentreLine(int32_t w, int32_t h);
// The square-ended line that covers exactly the rectangle of the size at the centre.
void RectangleCentreLine(CentreLine* out, const Point& size, const Point& centre);

void ResetShapePrimitivesState();

}  // namespace engine
