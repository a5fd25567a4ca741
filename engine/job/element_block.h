// The storage of the element database: element nodes grouped into blocks.
//
// A block holds the elements of one layer, one kind and one aperture as a
// singly linked list of nodes, newest first; the blocks of one layer of one
// bank form a singly linked list too, newest first. A step-and-repeat block
// (kind 4) holds, in place of nodes, a StepRepeatBlock: the grid and a nested
// block list of the repeated elements.
//
// Nodes of different kinds are linked through their own typed `next` fields;
// code that handles any kind goes through the kind-switched helpers below.
// Pad, trace and arc nodes come from node pools; polygon nodes are Polygon
// objects (engine/polygons/polygon.h) allocated with new.
#pragma once

#include <cstdint>

#include "engine/geometry/arc.h"
#include "engine/geometry/segment.h"
#include "engine/polygons/polygon.h"

namespace engine {

struct StepRepeatBlock;

enum ElementKind : uint8_t {
    kPadKind = 0,
    kTraceKind = 1,
    kArcKind = 2,
    kPolygonKind = 3,
    kStepRepeatKind = 4,  // blocks only
    kNoKind = 5,          // registers only
};

inline constexpr int kElementKindCount = 4;  // the kinds that have nodes

// The attribute word of a new element: index -1 (none), no flags.
inline constexpr int32_t kNewAttributeWord = -64;
// The aperture slot of polygon blocks (and of polygon registers).
inline constexpr uint16_t kPolygonApertureSlot = 2000;

struct PadNode {
    PadNode* next = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t attribute = kNewAttributeWord;
};

struct TraceNode {
    TraceNode* next = nullptr;
    Segment segment;
    int32_t attribute = kNewAttributeWord;
};

struct ArcNode {
    ArcNode* next = nullptr;
    ArcRecord arc;
    int32_t attribute = kNewAttributeWord;
};

struct ElementBlock {
    ElementBlock* next = nullptr;
    // Newest node of the block (kind 4: its StepRepeatBlock).
    void* first = nullptr;
    // Box of the elements' geometry, not grown by the aperture; not kept for kind 4.
    Segment box = EmptyBox();
    // Aperture slot; kPolygonApertureSlot in polygon blocks; 0 in kind 4.
    uint16_t aperture = 0;
    uint8_t layer = 0;
    uint8_t kind = 0;

    // A block with no nodes, not linked anywhere.
    ElementBlock(uint8_t blockKind, uint8_t blockLayer) : layer(blockLayer), kind(blockKind) {}
    // An empty block, pushed onto the front of *head.
    ElementBlock(ElementBlock** head, uint8_t blockKind, uint8_t blockLayer)
        : next(*head), layer(blockLayer), kind(blockKind) {
        *head = this;
    }
    ElementBlock(const ElementBlock&) = delete;
    ElementBlock& operator=(const ElementBlock&) = delete;

    template <typename Node>
    Node* First() const {
        return static_cast<Node*>(first);
    }
    StepRepeatBlock* Repeat() const { return static_cast<StepRepeatBlock*>(first); }
    bool IsStepRepeat() const { return kind == kStepRepeatKind; }

    // The kind is visible (gVisibilityMask) and the aperture is not blanked.
    bool IsShown() const;
};

// ---- Nodes of any kind -----------------------------------------------------

// The node after this one in its block.
void* NextNode(uint8_t kind, const void* node);
void SetNextNode(uint8_t kind, void* node, void* next);
// The element's attribute word.
int32_t* AttributeWordOf(uint8_t kind, void* node);
// Grows box by the node's extent: pad point, trace ends, corners of the arc's
// bounding box, corners of the polygon's bounds.
void IncludeNodeExtent(Segment& box, uint8_t kind, const void* node);

// New nodes with their fields value-initialised (attribute -64); they throw
// std::bad_alloc when memory runs out.
PadNode* NewPadNode();
TraceNode* NewTraceNode();
ArcNode* NewArcNode();
// A copy of a node of the kind (a polygon deep-copied), its next link null.
void* NewNodeCopy(uint8_t kind, const void* node);
// Frees one node (a polygon with its outlines); returns the node after it.
void* FreeElementNode(void* node, uint8_t kind);

// Nodes in the pools that are in use (pads, traces, arcs), for tests and the
// job's size figures.
std::size_t LivePoolNodes();

// ---- Links -------------------------------------------------------------------

// The place that points at a node: the block's first-node field when previous
// is null, else previous's next field.
struct ElementLink {
    ElementBlock* block = nullptr;  // null: no element
    void* previous = nullptr;

    explicit operator bool() const { return block != nullptr; }
    // The node the link points at.
    void* Node() const;
    // Points the link at node.
    void Set(void* node) const;
    // Takes the node out of its block (the link then points at its successor);
    // returns it.
    void* Unlink() const;
};

// The link that points at node in the block's list; an empty link when the
// node is not in it.
ElementLink FindLinkInBlock(ElementBlock* block, const void* node);

}  // namespace engine
