/*
 * Runs the operations on element nodes that code holds as bare pointers: the kind passed beside
 * the pointer selects the typed cast, so a wrong kind reads or frees the wrong layout. Pads,
 * traces and arcs come from three process-wide pools and polygons from new, and freeing follows
 * the same split. ElementLink and FindLinkInBlock build on NextNode and SetNextNode to edit a
 * block's list without knowing the node type. Counters and block boxes are left to the callers.
 */
#include "engine/job/element_block.h"

#include "engine/job/element_edits.h"
#include "engine/job/node_pool.h"

namespace engine {

namespace {

// The pools live as long as the process: the chunks are not handed back one
// by one at exit (they stay reachable through these references).
NodePool<PadNode>& PadPool() {
    static NodePool<PadNode>& pool = *new NodePool<PadNode>;
    return pool;
}
NodePool<TraceNode>& TracePool() {
    static NodePool<TraceNode>& pool = *new NodePool<TraceNode>;
    return pool;
}
NodePool<ArcNode>& ArcPool() {
    static NodePool<ArcNode>& pool = *new NodePool<ArcNode>;
    return pool;
}

// Two opposite corners are enough for an upright box; for a trace they are its end points. A trace
// from (5,1) to (2,7) widens an empty box to x 2..5, y 1..7.
void IncludeBox(Segment& box, const Segment& other) {
    box.Include(other.x1, other.y1);
    box.Include(other.x2, other.y2);
}

}  // namespace

// Kinds without nodes give null, so a loop over such a block ends after its first step.
void* NextNode(uint8_t kind, const void* node) {
    switch (kind) {
        case kPadKind:
            return static_cast<const PadNode*>(node)->next;
        case kTraceKind:
            return static_cast<const TraceNode*>(node)->next;
        case kArcKind:
            return static_cast<const ArcNode*>(node)->next;
        case kPolygonKind:
            return static_cast<const Polygon*>(node)->next;
        default:
            return nullptr;
    }
}

// Both pointers must be nodes of this kind; next may be null. The old successor is not freed, so
// the caller must still hold it or have relinked it.
void SetNextNode(uint8_t kind, void* node, void* next) {
    NoteElementEdit();
    switch (kind) {
        case kPadKind:
            static_cast<PadNode*>(node)->next = static_cast<PadNode*>(next);
            break;
        case kTraceKind:
            static_cast<TraceNode*>(node)->next = static_cast<TraceNode*>(next);
            break;
        case kArcKind:
            static_cast<ArcNode*>(node)->next = static_cast<ArcNode*>(next);
            break;
        case kPolygonKind:
            static_cast<Polygon*>(node)->next = static_cast<Polygon*>(next);
            break;
        default:
            break;
    }
}

// Points into the node itself, so it is valid only until the node is freed. A write through it is
// not reported by NoteElementEdit here.
int32_t* AttributeWordOf(uint8_t kind, void* node) {
    if (node == nullptr) return nullptr;
    switch (kind) {
        case kPadKind:
            return &static_cast<PadNode*>(node)->attribute;
        case kTraceKind:
            return &static_cast<TraceNode*>(node)->attribute;
        case kArcKind:
            return &static_cast<ArcNode*>(node)->attribute;
        case kPolygonKind:
            return &static_cast<Polygon*>(node)->attribute;
        default:
            return nullptr;
    }
}

void IncludeNodeExtent(Segment& box, uint8_t kind, const void* node) {
    switch (kind) {
        case kPadKind: {
            const auto* pad = static_cast<const PadNode*>(node);
            box.Include(pad->x, pad->y);
            break;
        }
        case kTraceKind:
            IncludeBox(box, static_cast<const TraceNode*>(node)->segment);
            break;
        case kArcKind:
            IncludeBox(box, static_cast<const ArcNode*>(node)->arc.BoundingBox());
            break;
        case kPolygonKind:
            // A polygon without bounds leaves the box unchanged.
            if (const Segment* bounds = static_cast<const Polygon*>(node)->Bounds()) {
                IncludeBox(box, *bounds);
            }
            break;
        default:
            break;
    }
}

PadNode* NewPadNode() {
    NoteElementEdit();
    return PadPool().New();
}
TraceNode* NewTraceNode() {
    NoteElementEdit();
    return TracePool().New();
}
ArcNode* NewArcNode() {
    NoteElementEdit();
    return ArcPool().New();
}

void* NewNodeCopy(uint8_t kind, const void* node) {
    switch (kind) {
        case kPadKind: {
            PadNode* copy = NewPadNode();
            *copy = *static_cast<const PadNode*>(node);
            // The assignment above also copied the link; without this reset the copy would lead
            // into the source's list.
            copy->next = nullptr;
            return copy;
        }
        case kTraceKind: {
            TraceNode* copy = NewTraceNode();
            *copy = *static_cast<const TraceNode*>(node);
            copy->next = nullptr;
            return copy;
        }
        case kArcKind: {
            ArcNode* copy = NewArcNode();
            *copy = *static_cast<const ArcNode*>(node);
            copy->next = nullptr;
            return copy;
        }
        case kPolygonKind:
            // The link is not reset here as for the other kinds; a null next depends on Polygon's
            // copy constructor.
            return new Polygon(*static_cast<const Polygon*>(node));
        default:
            return nullptr;
    }
}

void* FreeElementNode(void* node, uint8_t kind) {
    if (node == nullptr) return nullptr;
    NoteElementEdit();
    // Read before the node is released, which lets a caller free a whole list with node =
    // FreeElementNode(node, kind). The predecessor's link is not changed, so a single node must be
    // unlinked first.
    void* next = NextNode(kind, node);
    switch (kind) {
        case kPadKind:
            PadPool().Delete(static_cast<PadNode*>(node));
            break;
        case kTraceKind:
            TracePool().Delete(static_cast<TraceNode*>(node));
            break;
        case kArcKind:
            ArcPool().Delete(static_cast<ArcNode*>(node));
            break;
        case kPolygonKind:
            delete static_cast<Polygon*>(node);
            break;
        default:
            break;
    }
    return next;
}

std::size_t LivePoolNodes() { return PadPool().Live() + TracePool().Live() + ArcPool().Live(); }

void* ElementLink::Node() const {
    if (block == nullptr) return nullptr;
    return previous ? NextNode(block->kind, previous) : block->first;
}

void ElementLink::Set(void* node) const {
    if (block == nullptr) return;
    NoteElementEdit();
    if (previous) {
        SetNextNode(block->kind, previous, node);
    } else {
        block->first = node;
    }
}

// With nodes A, B, C and previous at A, this stores C in A's next and returns B; the same link
// then denotes C. The caller owns B, whose own next still points at C.
void* ElementLink::Unlink() const {
    void* node = Node();
    if (node) Set(NextNode(block->kind, node));
    return node;
}

ElementLink FindLinkInBlock(ElementBlock* block, const void* node) {
    // A step-and-repeat block is turned away because its first field does not point at a node.
    if (block == nullptr || block->kind >= kElementKindCount) return {};
    void* previous = nullptr;
    for (void* n = block->first; n; previous = n, n = NextNode(block->kind, n)) {
        if (n == node) return {block, previous};
    }
    return {};
}

}  // namespace engine
