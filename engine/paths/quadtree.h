// The two temporary spatial indexes used while converting traces to polygons.
//
// EndPointTree indexes trace and arc ends as points; it lets a chain walk on
// from one end to the touching one, or jump a gap to the closest unused end.
// Only leaves carry items (a node has children or a list, never both), two
// per element.
//
// OutlineBoxTree indexes outline bounding boxes so that a boundary can look up
// the holes it contains. Each box is stored as high as it must be: at the
// first node where its corners land in different quadrants, at the deepest
// level, or where the cell is a single point. Nodes may have both items and
// children here.
//
// Both trees own their nodes, children arrays and lists; the items are copies
// and do not own what they point to. Allocation failures throw std::bad_alloc.
// Every operation that starts at the root sets the cell to the root box first;
// recursive operations take the node they start at and expect the cursor's
// cell to be that node's cell.
#pragma once

#include <cstdint>

#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"
#include "engine/paths/quad_cursor.h"
#include "engine/paths/quad_node.h"

namespace engine {

struct Outline;

// ---- Trace ends -----------------------------------------------------------------

struct TraceEndItem {
    void* element = nullptr;  // the TraceNode or ArcNode of the element database
    uint32_t arcFlag = 0;     // 0 a trace, 1 an arc
    Point end;                // one end of the element

    friend bool operator==(const TraceEndItem&, const TraceEndItem&) = default;
};

class EndPointTree {
  public:
    using Node = QuadNode<TraceEndItem>;
    using List = QuadItemList<TraceEndItem>;

    QuadCursor cursor;
    Point query;                // the point of the nearest-end search under way
    uint32_t bestDistance = 0;  // the largest distance the search still accepts
    Node* root = nullptr;       // null while the tree is empty and new

    EndPointTree() = default;
    // cursor.Init(rootBox, elementCount): one element (two ends) gives depth 0.
    EndPointTree(const Segment& rootBox, uint32_t elementCount) {
        cursor.Init(rootBox, elementCount);
    }
    EndPointTree(const EndPointTree&) = delete;
    EndPointTree& operator=(const EndPointTree&) = delete;
    ~EndPointTree() { DeleteNode(root, 1); }

    // Stores the item at the bottom node of the leaf whose cell holds its end.
    void Insert(const TraceEndItem& item);
    // Removes the first item equal to item below node (the cell must be the
    // node's cell) and deletes the nodes below node that became empty. An item
    // that is not there changes nothing. The root is never deleted.
    void Remove(Node* node, const TraceEndItem& item);
    // cell = root box, then Remove from the root.
    void RemoveAtRoot(const TraceEndItem& item);
    // The first item whose end equals inout.end, copied into inout.
    bool Find(Node* node, TraceEndItem& inout);
    // cell = root box; false when the tree is empty, else Find from the root.
    bool FindAtRoot(TraceEndItem& inout);
    // Nearest end to `query` at most bestDistance away below node; lowers
    // bestDistance to each better distance found. Of equal distances the last
    // in search order wins. True when any item was taken into out.
    bool Nearest(Node* node, TraceEndItem& out);
    // query = inout.end, bestDistance = maxDistance, cell = root box; then
    // Nearest from the root into inout. False when the tree is empty.
    bool NearestAtRoot(TraceEndItem& inout, uint32_t maxDistance);
    // Depth first (children 3, 2, 1, 0; items in list order): true at the
    // first item the test accepts.
    bool FindFirst(Node* node, bool (*test)(TraceEndItem*, void*), void* context);

    // True for null; for a node with a list when the list is empty; else when
    // all four children are empty.
    static bool IsEmptyNode(const Node* node);
    // Deletes the subtrees and the list; with flags bit 0 also the node.
    static void DeleteNode(Node* node, unsigned flags);
};

// The tree of the conversion pass under way, or null.
extern EndPointTree* gEndPointTree;

// Resets gApplyBlockFilter to accept every block, deletes gEndPointTree and
// sets it to null; nothing when it is already null.
void FreeEndPointTree();

// Holds gEndPointTree for one pass: installs the tree it is given (after
// freeing any other) and frees it when the pass ends or is left by an abort.
class EndPointTreePass {
  public:
    EndPointTreePass(const Segment& rootBox, uint32_t elementCount);
    ~EndPointTreePass() { FreeEndPointTree(); }
    EndPointTreePass(const EndPointTreePass&) = delete;
    EndPointTreePass& operator=(const EndPointTreePass&) = delete;
    EndPointTree& Tree() { return *gEndPointTree; }
};

// ---- Outline boxes ----------------------------------------------------------------

struct OutlineBoxItem {
    Outline* outline = nullptr;
    Segment box;  // the outline's bounding box

    friend bool operator==(const OutlineBoxItem&, const OutlineBoxItem&) = default;
};

class OutlineBoxTree {
  public:
    using Node = QuadNode<OutlineBoxItem>;
    using List = QuadItemList<OutlineBoxItem>;

    QuadCursor cursor;
    Node* root = nullptr;

    OutlineBoxTree() = default;
    OutlineBoxTree(const Segment& rootBox, uint32_t outlineCount) {
        cursor.Init(rootBox, outlineCount);
    }
    OutlineBoxTree(const OutlineBoxTree&) = delete;
    OutlineBoxTree& operator=(const OutlineBoxTree&) = delete;
    ~OutlineBoxTree() { DeleteNode(root, 1); }

    // Stores the item at the first node where its corners part, at the bottom
    // level, or where the cell is a point.
    void Insert(const OutlineBoxItem& item);
    // Removes the first item equal to item below node (the cell must be the
    // node's cell) and deletes the nodes below node that became empty.
    void Remove(Node* node, const OutlineBoxItem& item);
    // cell = root box, then Remove from the root.
    void RemoveAtRoot(const OutlineBoxItem& item);
    // Pre-order: the node's items in list order, then children 3, 2, 1, 0;
    // true at the first item the test accepts.
    bool FindFirst(Node* node, bool (*test)(OutlineBoxItem*, void*), void* context);
    // Pre-order over the nodes: fn on each node's list, then children 3..0;
    // true as soon as fn returns true.
    bool ForEachList(Node* node, bool (*fn)(List*, void*), void* context);

    // True for null; false when its list holds items; true without children;
    // else when all four children are empty.
    static bool IsEmptyNode(const Node* node);
    // Deletes the subtrees and the list; with flags bit 0 also the node.
    static void DeleteNode(Node* node, unsigned flags);

  private:
    // The child quadrant of the cursor's cell that holds the whole box; -1
    // when its corners fall into different quadrants.
    int32_t QuadrantOf(const OutlineBoxItem& item) const;
};

// Back to the initial state: no end-point tree.
void ResetQuadtreeState();

}  // namespace engine
