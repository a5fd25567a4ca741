// Rectangle fills: filled rectangles met while a file is read are queued and,
// once every file of the load has been read, painted with parallel traces of
// at most five square apertures chosen for the whole batch.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/apertures/aperture_shape.h"
#include "engine/geometry/point.h"

namespace engine {

struct FillRectangle {
    int32_t x = 0;  // corner
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t attribute = -64;
};

// One run of rectangles of the same layer, in the order they were queued.
struct FillRectangleBlock {
    uint8_t layer = 0;
    std::vector<FillRectangle> rectangles;
};

// The queue: a new block whenever the layer of the last block differs from
// gCurrentLayer.
extern std::vector<FillRectangleBlock> gRectangleQueue;

// The queue emptied.
void ResetRectangleFillState();

// Appends {corner, size} to the block of gCurrentLayer.
void QueueFillRectangle(const Point& corner, const Point& size);
// Paints the queue into bank 0 and frees it; after a failed load (gLastError
// not 0) only frees it. Rectangles with a side of 0 or less cover nothing and
// are dropped.
void PaintQueuedRectangles();
// Finds or creates an aperture of the shape, the search starting at the D code
// gFTraceDCode + offset; sets gTargetSlot and gTargetDCode. reportMiss: a miss
// reports error 94, otherwise it is silent. False when none can be had.
bool AcquireDCodeForShape(int offset, uint8_t matchMode, const ApertureShape& shape,
                          int reportMiss);
// Covers one rectangle with traces (or one pad) of gCurrentElement's aperture,
// whose width is given; traces of neighbouring passes overlap by one mil.
void PaintRectangleWithTraces(const FillRectangle& rectangle, int32_t width);
// min(width, height).
int32_t RectangleMinSide(const FillRectangle& rectangle);
// Truncates v to whole thousands once it reaches 1000.
void RoundDownToThousand(uint32_t& v);

}  // namespace engine
