// The stamp: a complex pad rasterised once into the stamp mask, then ORed
// into the layer mask at every pad position.
#pragma once

#include <cstdint>

#include "engine/geometry/point.h"

namespace display {

// The stamp pixel that corresponds to the pad's centre.
extern thread_local engine::Point gStampOrigin;

// Starts a stamp centred on (x, y): a cleared 2x by 2y mask, or a client-sized
// one if that would not fit inside the client area. Returns whether the small
// stamp fitted.
bool PrepareStamp(std::int32_t x, std::int32_t y);
// Ends the stamp's preparation: ReleaseStampObjects, then the stamp's used
// rows found.
void FinishStamp();
// ORs the stamp into the layer mask with gStampOrigin on pixel p, clipped to
// the drawing area (never wrapped).
void StampAt(const engine::Point& p);
// FinishStamp, then StampAt (gStampOrigin): a full-size stamp at offset 0.
void BlitStampAtOrigin();
// Forgets the finished stamp (run when the drawing lock drops to zero).
void ReleaseStampObjects();
// A finished stamp is ready for StampAt.
bool IsStampReady();

}  // namespace display
