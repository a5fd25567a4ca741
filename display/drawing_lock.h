// The drawing lock held for a scope: taken on construction, released on every
// way out, so that a painting run that ends through its abort guard or an
// exception never leaves the view locked.
#pragma once

#include "engine/core/view_state.h"

namespace display {

class DrawingLock {
  public:
    DrawingLock() { engine::SuspendDrawing(true); }
    ~DrawingLock() { engine::SuspendDrawing(false); }
    DrawingLock(const DrawingLock&) = delete;
    DrawingLock& operator=(const DrawingLock&) = delete;
};

}  // namespace display
