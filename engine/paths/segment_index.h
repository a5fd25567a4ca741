// Quadtree over trace segments. It can add the current trace (lengthened at
// both ends by a reach), look up a stored segment equal to a given one, and
// gather the stored segments crossing a query segment or ending close to its
// far end. Before a segment is returned it is fused with its neighbours
// (collinear overlaps, and crossings that are nearly parallel), so a run of
// overlapping trace pieces is reported as one long segment.
//
// Quadrant numbering follows quad_cursor.h. An item sits at the first node
// whose centre lines its box meets (8 levels at most). Queries enter every
// node whose cell their box touches and recurse into the children it reaches.
//
// The index owns its items: those handed out by a query stay valid, and so do
// the ones absorbed into another item (they only leave the tree), until the
// next Reset.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/byte_buffer.h"
#include "engine/geometry/segment.h"
#include "engine/paths/quad_cursor.h"

namespace engine {

struct SegmentIndexNode;

struct SegmentIndexItem {
    static constexpr uint8_t kMerged = 0x01;    // merged; never absorbed into another item
    static constexpr uint8_t kAbsorbed = 0x02;  // fused into another item and out of the tree
    static constexpr uint8_t kLeftOut = 0x04;   // left out of the near and crossing tests

    SegmentIndexItem* next = nullptr;  // next item of its node's list
    Segment segment;                   // canonical: first point not greater than the second
    uint8_t flags = 0;                 // 0 whenever the item is (re)inserted
    SegmentIndexNode* node = nullptr;  // the node whose list holds it; null once absorbed
};

struct SegmentIndexNode {
    SegmentIndexNode* children[4] = {nullptr, nullptr, nullptr, nullptr};
    SegmentIndexItem* items = nullptr;  // newest first
};

// Two segments straddle each other: for each, PointSideOfSegment gives
// different values (-1, 0, 1) for its two ends against the other's line.
bool SegmentEndsStraddle(const Segment& a, const Segment& b);

class SegmentIndex {
  public:
    // Deepest level an item may be filed at.
    static constexpr int kMaxLevels = 8;
    // Crossing segments fuse only when their pseudo-angles differ by less than
    // 1/45 of a quarter turn.
    static constexpr uint32_t kFuseAngleLimit = 23860929;

    SegmentIndex() = default;
    ~SegmentIndex() { Reset(nullptr); }
    SegmentIndex(const SegmentIndex&) = delete;
    SegmentIndex& operator=(const SegmentIndex&) = delete;

    // box given: a new empty index over it (any old one freed first); null:
    // every node and item freed.
    void Reset(const Segment* box);
    // Indexes the trace at gCursor, extended by reach at both ends. Nothing
    // without an index or when gCursor is not at a trace.
    void InsertCurrentTrace(uint32_t reach);
    // The first indexed item equal to s extended by reach at both ends (made
    // canonical), merged before it is returned; null when there is none.
    SegmentIndexItem* FindAndMerge(const Segment& s, uint32_t reach);
    // Collects into out (one item pointer per result) the items that end near
    // q's far end (reach > 0) and those that cross q extended by the reach;
    // merges them and drops the absorbed ones and repeats. Returns the end of
    // the output. An output that cannot grow cancels the work.
    SegmentIndexItem** Query(ByteBuffer* out, const Segment& q, uint32_t reach);

    // Fuses every item it can reach into c, repeatedly; c is filed again when
    // it grew, and marked merged.
    void MergeItem(SegmentIndexItem* c);
    // Fuses s into the working segment when they are collinear and overlap, or
    // cross nearly parallel and give a longer segment; true when it did.
    bool TryMerge(const Segment& s);
    // The quadrants of box against the current centre: one bit, two
    // neighbouring bits and 16, or 31 (also when a coordinate equals the centre's).
    uint8_t BoxQuadrantMask(const Segment& box) const;

    bool IsOpen() const { return root_ != nullptr; }
    const SegmentIndexNode* Root() const { return root_; }
    const Segment& WorkingSegment() const { return working_; }
    void SetWorkingSegment(const Segment& s);

  private:
    SegmentIndexItem* NewItem(const Segment& segment);
    void File(SegmentIndexItem* item);
    void Unfile(SegmentIndexItem* item);
    // fn(node) on every node the query box reaches, a node before its
    // children 3..0; a true result stops the walk.
    template <typename Fn>
    bool VisitNodes(SegmentIndexNode* node, const Segment& cell, Fn& fn);
    template <typename Fn>
    bool VisitFromRoot(Fn&& fn);
    void Append(ByteBuffer* out, SegmentIndexItem* item);
    static void FreeNode(SegmentIndexNode* node);

    SegmentIndexNode* root_ = nullptr;
    Segment rootBox_;
    QuadCursor cursor_;  // current cell and centre
    Segment queryBox_;   // normalised
    Segment working_;    // the working segment
    uint32_t workingLength_ = 0;
    uint32_t workingAngle_ = 0;
    std::vector<std::unique_ptr<SegmentIndexItem>> items_;
};

// The index between its resets.
extern SegmentIndex gSegmentIndex;

// Back to the initial state: no index.
void ResetSegmentIndexState();

}  // namespace engine
