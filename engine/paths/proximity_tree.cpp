/*
 * Orders points into a short path by going repeatedly to the nearest one left, using a quadtree
 * that shrinks as the path grows. Init sets the box and metric, inserting fills the tree, and Tour
 * consumes it. The cursor pair current_ and currentSlot_ links the steps: Locate sets it,
 * RemoveCurrent takes the item out and leaves the cursor on a remaining one, and the search
 * improves on that candidate. Items and nodes live in blocks owned by the tree, so the links
 * between them are plain pointers.
 */
#include "engine/paths/proximity_tree.h"

#include <algorithm>
#include <cstdlib>

#include "engine/job/element_block.h"
#include "engine/job/element_database.h"

namespace engine {

namespace {

// Numbers the quadrants 0 to 3, with x worth 2 and y worth 1: right of and above the centre is 3.
// A point exactly on a centre line goes to the lower side, and ChildCell must follow the same
// numbering.
int SlotOf(const Point& p, const Point& centre) { return 2 * (p.x > centre.x) + (p.y > centre.y); }

Segment ChildCell(const Segment& cell, const Point& c, int slot) {
    switch (slot) {
        case 0:
            return {cell.x1, cell.y1, c.x, c.y};
        case 1:
            return {cell.x1, c.y, c.x, cell.y2};
        case 2:
            return {c.x, cell.y1, cell.x2, c.y};
        default:
            return {c.x, c.y, cell.x2, cell.y2};
    }
}

// The casts are unchecked, so callers test kind first.
ProximityItem* AsItem(ProximityEntry* entry) { return static_cast<ProximityItem*>(entry); }
ProximityNode* AsNode(ProximityEntry* entry) { return static_cast<ProximityNode*>(entry); }

// The highest occupied slot of the node, -1 when none is.
int HighestOccupiedSlot(const ProximityNode* node) {
    for (int s = 3; s >= 0; --s) {
        if (node->slots[s] != nullptr) return s;
    }
    return -1;
}

// Computed in 64 bits because the extremes of int32_t lie 4294967295 apart, which would overflow a
// 32-bit subtraction.
uint32_t SaturatedDifference(int32_t a, int32_t b) {
    const int64_t d = std::llabs(int64_t{a} - b);
    return d > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(d);
}

constexpr std::size_t kItemChunk = 1024;

}  // namespace

uint32_t MaxAbsDistance(const Point& p, const Point& q) {
    return std::max(SaturatedDifference(p.x, q.x), SaturatedDifference(p.y, q.y));
}

uint32_t EuclideanDistance(const Point& p, const Point& q) {
    return static_cast<uint32_t>(Distance(p, q));
}

// Must run before anything is inserted, since it creates the root. It also drops all earlier items
// and nodes, so pointers to them become invalid.
void ProximityTree::Init(const Segment& box, bool maxXY) {
    distance_ = maxXY ? MaxAbsDistance : EuclideanDistance;
    rootBox_ = box;
    hasPrevious_ = false;
    previous_ = Point{0x7FFFFFFF, 0};
    count_ = 0;
    start_ = nullptr;
    current_ = nullptr;
    currentSlot_ = 0;
    oldLength_ = 0.0;
    newLength_ = 0.0;
    traces_ = false;
    order_.clear();
    itemBlocks_.clear();
    itemsLeftInBlock_ = 0;
    nodeBlocks_.clear();
    nodesLeftInBlock_ = 0;
    // Freed nodes lay in the blocks just released, so the list must be emptied before NewNode
    // looks at it.
    freeNodes_ = nullptr;
    root_ = NewNode(nullptr);
}

ProximityTree::~ProximityTree() = default;

// Reuses a deleted node if there is one, with the parent field serving as the link of the free
// list; otherwise it takes the next node of the newest block.
ProximityNode* ProximityTree::NewNode(ProximityNode* parent) {
    ProximityNode* node = freeNodes_;
    if (node != nullptr) {
        freeNodes_ = node->parent;
    } else {
        if (nodesLeftInBlock_ == 0) {
            nodeBlocks_.push_back(std::make_unique<ProximityNode[]>(kItemChunk));
            nodesLeftInBlock_ = kItemChunk;
        }
        // Counts up through the block: 1024 left gives index 0, 1023 left gives index 1.
        node = &nodeBlocks_.back()[kItemChunk - nodesLeftInBlock_--];
    }
    *node = ProximityNode{};
    node->parent = parent;
    return node;
}

// Overwrites parent, so callers must read it beforehand. The memory stays in its block.
void ProximityTree::DeleteNode(ProximityNode* node) {
    node->parent = freeNodes_;
    freeNodes_ = node;
}

void ProximityTree::Free(ProximityNode* node) {
    if (node == nullptr) return;
    for (ProximityEntry* entry : node->slots) {
        if (entry != nullptr && entry->kind == ProximityEntry::kNode) Free(AsNode(entry));
    }
    DeleteNode(node);
}

ProximityItem* ProximityTree::NewItem() {
    if (itemsLeftInBlock_ == 0) {
        itemBlocks_.push_back(std::make_unique<ProximityItem[]>(kItemChunk));
        itemsLeftInBlock_ = kItemChunk;
    }
    // Items do not move when another block is added, so partner, next and slot pointers stay
    // valid.
    return &itemBlocks_.back()[kItemChunk - itemsLeftInBlock_--];
}

void ProximityTree::AddBlock(const ElementBlock& block) {
    if (block.kind == kPadKind) {
        for (PadNode* pad = block.First<PadNode>(); pad != nullptr; pad = pad->next) {
            ProximityItem* item = NewItem();
            item->point = {pad->x, pad->y};
            item->element = pad;
            Insert(item);
        }
    } else if (block.kind == kTraceKind) {
        // Applies to the whole tree: Tour then takes a partner from each item, and pad items are
        // given none, so pads and traces must not share a tree.
        traces_ = true;
        for (TraceNode* trace = block.First<TraceNode>(); trace != nullptr; trace = trace->next) {
            InsertTracePair(trace);
        }
    }
}

void ProximityTree::InsertTracePair(TraceNode* node) {
    ProximityItem* first = NewItem();
    ProximityItem* second = NewItem();
    first->point = node->segment.Start();
    second->point = node->segment.End();
    first->element = second->element = node;
    first->endFlag = 0;
    second->endFlag = 1;
    // The link lets Tour enter a trace at either end and leave it at the other.
    first->partner = second;
    second->partner = first;
    traces_ = true;
    Insert(first);
    Insert(second);
}

// Returns the slot the item ended up in. Along the way it adds up the path length in insertion
// order, for comparison with the tour, and keeps the lowest point as the tour's start; on a tie
// the earlier item stays.
int ProximityTree::Insert(ProximityItem* item) {
    if (hasPrevious_) oldLength_ += distance_(previous_, item->point);
    previous_ = item->point;
    hasPrevious_ = true;
    ++count_;
    if (start_ == nullptr || ComparePoints(start_->point, item->point) > 0) start_ = item;
    item->next = nullptr;

    Segment cell = rootBox_;
    ProximityNode* node = root_;
    int slot = SlotOf(item->point, cell.Midpoint());
    while (node->slots[slot] != nullptr && node->slots[slot]->kind == ProximityEntry::kNode) {
        cell = ChildCell(cell, cell.Midpoint(), slot);
        node = AsNode(node->slots[slot]);
        slot = SlotOf(item->point, cell.Midpoint());
    }
    if (node->slots[slot] == nullptr) {
        node->slots[slot] = item;
        item->parent = node;
        return slot;
    }
    ProximityItem* const head = AsItem(node->slots[slot]);
    // Splits the cell until the two points fall into different quadrants. In a box 0..100, points
    // (10,10) and (20,20) share slot 0 of the root and of cell 0..50, and part in cell 0..25,
    // where the second goes to slot 3.
    for (;;) {
        const Segment child = ChildCell(cell, cell.Midpoint(), slot);
        // Equal points would otherwise be split forever. A cell shrunk to the single point (5,5)
        // has itself as its child, and that ends the loop.
        if (child == cell) {  // cannot be split: the item joins the chain at its head
            item->next = head;
            item->parent = node;
            node->slots[slot] = item;
            return slot;
        }
        ProximityNode* const split = NewNode(node);
        node->slots[slot] = split;
        cell = child;
        node = split;
        const Point centre = cell.Midpoint();
        const int headSlot = SlotOf(head->point, centre);
        slot = SlotOf(item->point, centre);
        // If both fall into the same slot again, the next round replaces this entry with a further
        // node.
        node->slots[headSlot] = head;
        for (ProximityItem* p = head; p != nullptr; p = p->next) p->parent = node;
        if (slot != headSlot) {
            node->slots[slot] = item;
            item->parent = node;
            return slot;
        }
    }
}

// An item knows its parent but not its slot, so the parent's chains are searched for it.
void ProximityTree::Locate(ProximityItem* item) {
    current_ = item;
    currentSlot_ = 0;
    const ProximityNode* parent = item->parent;
    if (parent == nullptr) return;
    for (int s = 0; s < 4; ++s) {
        ProximityEntry* entry = parent->slots[s];
        if (entry == nullptr || entry->kind != ProximityEntry::kItem) continue;
        for (ProximityItem* p = AsItem(entry); p != nullptr; p = p->next) {
            if (p == item) {
                currentSlot_ = s;
                return;
            }
        }
    }
}

// Needs the cursor on an item in the tree. The item it moves to is near in the structure, not
// necessarily the nearest by distance. Returns false once the tree is empty.
bool ProximityTree::RemoveCurrent() {
    ProximityItem* const removed = current_;
    ProximityNode* node = removed->parent;
    ProximityItem* const head = AsItem(node->slots[currentSlot_]);
    if (head != removed) {  // further down its chain: the predecessor becomes current
        ProximityItem* previous = head;
        while (previous->next != removed) previous = previous->next;
        previous->next = removed->next;
        current_ = previous;
        return true;
    }
    node->slots[currentSlot_] = removed->next;
    if (removed->next != nullptr) {
        current_ = removed->next;
        return true;
    }
    // The slot became empty: the nearest occupied slot in the tree structure,
    // deleting nodes that have emptied on the way up.
    for (;;) {
        int slot = HighestOccupiedSlot(node);
        if (slot >= 0) {
            ProximityEntry* entry = node->slots[slot];
            while (entry->kind == ProximityEntry::kNode) {
                node = AsNode(entry);
                slot = HighestOccupiedSlot(node);  // internal nodes are never empty
                entry = node->slots[slot];
            }
            current_ = AsItem(entry);
            currentSlot_ = slot;
            return true;
        }
        // The root is kept even when empty; reaching it with no occupied slot means no item is
        // left.
        if (node == root_) return false;
        // Read before DeleteNode reuses the field for the free list.
        ProximityNode* const up = node->parent;
        for (ProximityEntry*& entry : up->slots) {
            if (entry == node) entry = nullptr;
        }
        DeleteNode(node);
        node = up;
    }
}

// The least distance a point in the cell can have from the query, 0 when the query is inside. For
// cell (0,0)-(10,10) and query (15,4), only x lies outside, so the bound is 5; with both axes
// outside, the nearest corner decides.
uint32_t ProximityTree::CellBound(const Segment& cell) const {
    const unsigned code = Outcode(query_, cell);
    if (code == 0) return 0;
    const bool outX = (code & (kOutLeft | kOutRight)) != 0;
    const bool outY = (code & (kOutAbove | kOutBelow)) != 0;
    if (outX && outY) {
        const Point corner{(code & kOutLeft) ? cell.x1 : cell.x2,
                           (code & kOutBelow) ? cell.y1 : cell.y2};
        return distance_(query_, corner);
    }
    if (code & kOutRight) return SaturatedDifference(query_.x, cell.x2);
    if (code & kOutLeft) return SaturatedDifference(cell.x1, query_.x);
    if (code & kOutAbove) return SaturatedDifference(query_.y, cell.y2);
    return SaturatedDifference(cell.y1, query_.y);
}

void ProximityTree::Search(ProximityNode* node, const Segment& cell) {
    const Point centre = cell.Midpoint();
    const int own = SlotOf(query_, centre);
    for (int step = 0; step < 4; ++step) {
        // Starts with the query's own quadrant, where a close item is likeliest, so that best_
        // drops early and more cells are skipped. From quadrant 2 the order is 2, 3, 0, 1.
        const int slot = (own + step) & 3;
        ProximityEntry* const entry = node->slots[slot];
        if (entry == nullptr) continue;
        const Segment child = ChildCell(cell, centre, slot);
        if (CellBound(child) > best_) continue;
        if (entry->kind == ProximityEntry::kNode) {
            Search(AsNode(entry), child);
            continue;
        }
        for (ProximityItem* item = AsItem(entry); item != nullptr; item = item->next) {
            const uint32_t d = distance_(query_, item->point);
            // An equal distance also replaces the candidate, so the last one found wins a tie.
            if (d <= best_) {
                current_ = item;
                currentSlot_ = slot;
                best_ = d;
                if (d == 0) break;
            }
        }
    }
}

// If no item lies within bestDistance, the cursor stays where it was, so the caller must have set
// it to a usable item.
void ProximityTree::NearestFrom(const Point& query, uint32_t bestDistance) {
    query_ = query;
    best_ = bestDistance;
    Search(root_, rootBox_);
}

// Takes the items out of the tree as it goes, so the tree is used up afterwards. The result refers
// to a member that Init or another call clears.
const std::vector<ProximityItem*>& ProximityTree::Tour() {
    order_.clear();
    newLength_ = 0.0;
    if (start_ == nullptr) return order_;
    order_.reserve(count_);
    Locate(start_);
    for (;;) {
        order_.push_back(current_);
        if (traces_) {
            ProximityItem* const partner = current_->partner;
            order_.push_back(partner);
            RemoveCurrent();  // the partner is still in the tree, so this cannot empty it
            // The removal moved the cursor to some neighbour; the path must go on from the far end
            // of the trace.
            Locate(partner);
        }
        // Copied first, because the removal changes current_.
        const Point query = current_->point;
        if (!RemoveCurrent()) break;
        // The item the cursor fell back on gives the search its upper bound, so a result is
        // certain.
        NearestFrom(query, distance_(query, current_->point));
    }
    // Includes the traces' own lengths, as oldLength_ does, which keeps the two comparable.
    for (std::size_t i = 1; i < order_.size(); ++i)
        newLength_ += distance_(order_[i - 1]->point, order_[i]->point);
    return order_;
}

}  // namespace engine
