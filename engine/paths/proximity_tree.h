// The point quadtree of the proximity sort: the pad points or trace ends of
// one block, a greedy nearest-neighbour tour over them, and the old and new
// path lengths. One tree serves one block and is freed with it.
//
// Slots of a cell with centre (cx, cy): slot = 2 x (x > cx) + (y > cy), so 0
// low x low y, 1 low x high y, 2 high x low y, 3 high x high y; a coordinate
// equal to the centre counts as low. A slot is empty, holds an internal node,
// or holds a chain of items that could not be separated (their cell cannot be
// split any further).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"

namespace engine {

struct ElementBlock;
struct TraceNode;
struct ProximityNode;

// What a slot points at: an internal node (kind 0) or the head of an item chain (kind 1).
struct ProximityEntry {
    static constexpr uint8_t kNode = 0;
    static constexpr uint8_t kItem = 1;

    uint8_t kind = kNode;
    ProximityNode* parent = nullptr;  // null for the root
};

struct ProximityNode : ProximityEntry {
    ProximityEntry* slots[4] = {nullptr, nullptr, nullptr, nullptr};
};

// One per pad, two per trace.
struct ProximityItem : ProximityEntry {
    ProximityItem* next = nullptr;     // next item of the same slot chain
    ProximityItem* partner = nullptr;  // a trace's item of its other end
    Point point;                       // the pad's point or the trace end
    void* element = nullptr;           // the PadNode or TraceNode
    uint8_t endFlag = 0;               // traces: 0 first end (x1, y1), 1 second end (x2, y2)

    ProximityItem() { kind = kItem; }
};

// max(|dx|, |dy|), saturating.
uint32_t MaxAbsDistance(const Point& p, const Point& q);
// Rounded Euclidean Distance as an unsigned value.
uint32_t EuclideanDistance(const Point& p, const Point& q);

using ProximityDistanceFn = uint32_t (*)(const Point& p, const Point& q);

class ProximityTree {
  public:
    // Init(box, maxXY).
    ProximityTree(const Segment& box, bool maxXY) { Init(box, maxXY); }
    ~ProximityTree();
    ProximityTree(const ProximityTree&) = delete;
    ProximityTree& operator=(const ProximityTree&) = delete;

    // Root box = box, empty root, no previous point, count and old length 0,
    // no start item; the items and nodes of an earlier use are given back.
    // maxXY chooses MaxAbsDistance, otherwise EuclideanDistance.
    void Init(const Segment& box, bool maxXY);
    // One item per pad, or the two end items of each trace, in the block's list
    // order. Blocks of other kinds add nothing.
    void AddBlock(const ElementBlock& block);
    // Adds the item's step from the previous point to the old length, keeps the
    // smallest point as the start, and files the item; returns its slot.
    int Insert(ProximityItem* item);
    // The first-end and second-end items of the trace, partnered, in that order.
    void InsertTracePair(TraceNode* node);
    // current = item, with the slot its chain hangs in.
    void Locate(ProximityItem* item);
    // Takes current out of the tree and makes a neighbour current; false when
    // the tree is empty.
    bool RemoveCurrent();
    // current = the nearest item to query within bestDistance (inclusive; of
    // equal distances the last found).
    void NearestFrom(const Point& query, uint32_t bestDistance);
    // Releases the node with every internal node below it (items are not
    // touched); the storage goes back with the tree.
    void Free(ProximityNode* node);

    // The greedy tour from the start item; traces keep their ends together.
    // Returns the items in tour order and sets the new length.
    const std::vector<ProximityItem*>& Tour();

    bool IsTraceTree() const { return traces_; }
    double OldLength() const { return oldLength_; }
    double NewLength() const { return newLength_; }
    uint32_t Count() const { return count_; }
    ProximityItem* StartItem() const { return start_; }
    ProximityItem* Current() const { return current_; }
    ProximityDistanceFn DistanceFn() const { return distance_; }

  private:
    ProximityItem* NewItem();
    ProximityNode* NewNode(ProximityNode* parent);
    void DeleteNode(ProximityNode* node);
    void Search(ProximityNode* node, const Segment& cell);
    uint32_t CellBound(const Segment& cell) const;

    ProximityDistanceFn distance_ = EuclideanDistance;
    ProximityNode* root_ = nullptr;
    Segment rootBox_;
    Point previous_{0x7FFFFFFF, 0};
    bool hasPrevious_ = false;
    uint32_t count_ = 0;
    ProximityItem* start_ = nullptr;
    double oldLength_ = 0.0;
    double newLength_ = 0.0;
    bool traces_ = false;

    ProximityItem* current_ = nullptr;
    int currentSlot_ = 0;
    Point query_;
    uint32_t best_ = 0;

    // Items stay allocated until the tree is destroyed (the order array holds
    // them); internal nodes come from chunks too, and emptied nodes are reused.
    std::vector<std::unique_ptr<ProximityItem[]>> itemBlocks_;
    std::size_t itemsLeftInBlock_ = 0;
    std::vector<std::unique_ptr<ProximityNode[]>> nodeBlocks_;
    std::size_t nodesLeftInBlock_ = 0;
    ProximityNode* freeNodes_ = nullptr;  // linked through parent
    std::vector<ProximityItem*> order_;
};

}  // namespace engine
