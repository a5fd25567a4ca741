// Operations on whole block lists: copying nodes and lists, renumbering their
// layer, freeing blocks with their counts, and moving lists and layers by
// gTranslation.
#pragma once

#include <cstdint>

namespace engine {

struct ElementBlock;

// A copy of one node of the block's kind (a polygon deep-copied) linked at the
// head of the block's node list; the block's box grows by it. Running out of
// memory throws std::bad_alloc (the undo recorder catches it).
void CopyNodeIntoBlock(ElementBlock* block, const void* node);
// Prepends to *head a copy of every block in list, in list order. Element
// blocks keep box, aperture, layer and kind, with their nodes copied (which
// reverses node order); step-and-repeat blocks are cloned with their nested
// lists copied likewise. No counters change.
void CopyBlockList(ElementBlock** head, const ElementBlock* list);
// The layer of every block of the list and of the nested lists.
void SetBlockListLayer(ElementBlock* list, int layer);
// Subtracts the block's elements (weighted by step-and-repeat multiplicity)
// from the counters, adds their number to *count, frees the block with its
// nodes and nested blocks and returns the block that followed it. The block
// must already be out of any list the job uses.
ElementBlock* FreeBlockCounted(ElementBlock* block, uint32_t* count);

// Moves a node by gTranslation: pad point, both trace ends, arc centre, every
// polygon outline.
void TranslateNode(uint8_t kind, void* node);
// Moves every block of the list (box and nodes) and the nested lists of
// step-and-repeat blocks (whose steps stay) by gTranslation; returns the
// number of blocks moved.
uint32_t TranslateBlockList(ElementBlock* list);
// Shifts the layer's blocks in banks 0 and 1 (staging banks stay put) and
// returns how many moved; 0 for an empty layer or one outside 1..99.
uint32_t MoveLayerByTranslation(int layer);

}  // namespace engine
