// A count of changes to the stored elements: every node made, freed or
// relinked and every geometry written in place adds one, so that anything
// derived from the nodes (the block indexes) can tell whether it is current.
#pragma once

#include <cstdint>

namespace engine {

extern uint64_t gElementEdits;

inline void NoteElementEdit() { ++gElementEdits; }

}  // namespace engine
