// The per-kind callback record of the apply walker and the element
// enumerator, and the walker's result codes.
#pragma once

#include <cstdint>

namespace engine {

// What the walker does with the element a callback has just seen.
enum class ApplyAction : int {
    Keep = 0,            // leave the element where it is
    Refile = 1,          // unlink the node and file it under the block for
                         // gCurrentElement's layer, kind and aperture in gInsertionBank
    DeleteWithUndo = 2,  // save it in the open undo step, then delete it
    Reject = 3,          // not accepted: the run is aborted with error 46
    Stop = 4,            // stop the run silently; the run returns false
    Delete = 5,          // delete it without an undo record
};

// A callback works on gCursor and gCurrentElement and takes no argument.
using ElementCallback = ApplyAction (*)();

// One callback per element kind (index 0 pad, 1 trace, 2 arc, 3 polygon);
// kinds with a null entry are skipped. Step-and-repeat blocks (kind 4) have
// no slot: the walk descends into them instead.
struct ElementCallbacks {
    ElementCallback byKind[4] = {nullptr, nullptr, nullptr, nullptr};

    // The callback of a kind; null for kinds outside 0..3.
    ElementCallback For(int kind) const { return kind >= 0 && kind < 4 ? byKind[kind] : nullptr; }
    // The same callback for all four kinds.
    static ElementCallbacks AllKinds(ElementCallback callback) {
        return ElementCallbacks{{callback, callback, callback, callback}};
    }
};

}  // namespace engine
