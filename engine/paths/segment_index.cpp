/*
 * Keeps segments in a quadtree and, on lookup, fuses those that overlap in line or cross at a
 * small angle. InsertCurrentTrace only files a segment; FindAndMerge and Query call MergeItem on
 * what they find. Searches and merges share the working segment, query box and cursor, so
 * MergeItem must not be called inside a visit. Items belong to items_ until Reset, so an absorbed
 * one leaves the tree but its pointer stays valid. Without a root the services file and find
 * nothing.
 */
#include "engine/paths/segment_index.h"

#include <algorithm>

#include "engine/core/abort.h"
#include "engine/geometry/arc.h"
#include "engine/geometry/line.h"
#include "engine/geometry/pseudo_angle.h"
#include "engine/job/element_register.h"

namespace engine {

SegmentIndex gSegmentIndex;

namespace {

Segment NormalisedBox(const Segment& s) {
    Segment box = s;
    box.Normalize();
    return box;
}

// s lengthened by reach at both ends, made canonical.
Segment Extended(const Segment& s, uint32_t reach) {
    Segment w = s;
    if (reach > 0) {
        // The length is passed as a signed value, so reach is capped at INT32_MAX. With reach 2,
        // (0,0)-(10,0) becomes (-2,0)-(12,0) before it is made canonical.
        const Point d =
            DirectionOfLength(s, static_cast<int32_t>(std::min<uint32_t>(reach, INT32_MAX)));
        w.SetStart(s.Start() - d);
        w.SetEnd(s.End() + d);
    }
    CanonicalizeSegment(w);
    return w;
}

bool Between(int32_t v, int32_t a, int32_t b) {
    return a <= b ? (a <= v && v <= b) : (b <= v && v <= a);
}

// p lies within s's span along its main axis (by x, by y for a vertical s), ends included.
bool WithinSpan(const Point& p, const Segment& s) {
    // One axis is enough only for points already known to lie on the line of s, which TryMerge
    // tests first.
    return s.x1 == s.x2 ? Between(p.y, s.y1, s.y2) : Between(p.x, s.x1, s.x2);
}

uint32_t Smaller(uint32_t a, uint32_t b) { return a < b ? a : b; }

uint32_t EndDistance(const Point& p, const Segment& s) {
    return Smaller(static_cast<uint32_t>(Distance(p, s.Start())),
                   static_cast<uint32_t>(Distance(p, s.End())));
}

}  // namespace

// Touching counts: an end on the other line has side 0, which differs from the side of an end off
// it. Segments on one line do not straddle, so TryMerge handles them separately.
bool SegmentEndsStraddle(const Segment& a, const Segment& b) {
    return PointSideOfSegment(a.Start(), b) != PointSideOfSegment(a.End(), b) &&
           PointSideOfSegment(b.Start(), a) != PointSideOfSegment(b.End(), a);
}

// ---- Nodes and items ------------------------------------------------------------------

void SegmentIndex::FreeNode(SegmentIndexNode* node) {
    if (node == nullptr) return;
    for (int q = 3; q >= 0; --q) FreeNode(node->children[q]);
    delete node;
}

void SegmentIndex::Reset(const Segment* box) {
    FreeNode(root_);
    root_ = nullptr;
    items_.clear();
    if (box == nullptr) return;
    rootBox_ = *box;
    root_ = new SegmentIndexNode;
}

SegmentIndexItem* SegmentIndex::NewItem(const Segment& segment) {
    items_.push_back(std::make_unique<SegmentIndexItem>());
    SegmentIndexItem* item = items_.back().get();
    item->segment = segment;
    return item;
}

// Length and pseudo-angle are cached because TryMerge compares against them, so working_ should
// change only through here.
void SegmentIndex::SetWorkingSegment(const Segment& s) {
    working_ = s;
    workingLength_ = static_cast<uint32_t>(s.Length());
    workingAngle_ = SegmentPseudoAngle(s);
}

uint8_t SegmentIndex::BoxQuadrantMask(const Segment& box) const {
    const Point c = cursor_.centre;
    if (box.x1 == c.x || box.x2 == c.x || box.y1 == c.y || box.y2 == c.y)
        return kQuadMaskOnCentreLine;
    const int low = StartQuadrant(Point{box.x1 > c.x ? 1 : -1, box.y1 > c.y ? 1 : -1});
    const int high = StartQuadrant(Point{box.x2 > c.x ? 1 : -1, box.y2 > c.y ? 1 : -1});
    if (low == high) return static_cast<uint8_t>(1u << low);
    // Neighbouring quadrants differ by an odd number. The 16 puts the mask past
    // QuadrantIndexTable, so File stops at this node, while VisitNodes reads just the low four
    // bits. Centre (4, 4) and box (1,1)-(6,2) give quadrants 2 and 1, mask 4 + 2 + 16 = 22.
    if (((low - high) & 1) != 0) return static_cast<uint8_t>((1u << low) | (1u << high) | 16u);
    return kQuadMaskOnCentreLine;
}

void SegmentIndex::File(SegmentIndexItem* item) {
    // Filing clears the flags and overwrites next, so an item already in a chain must go through
    // Unfile first, and flags are set afterwards.
    item->flags = 0;
    const Segment box = NormalisedBox(item->segment);
    cursor_.SetCell(rootBox_);
    SegmentIndexNode* node = root_;
    for (int level = 0; level < kMaxLevels; ++level) {
        const uint8_t mask = BoxQuadrantMask(box);
        if (mask >= sizeof QuadrantIndexTable || QuadrantIndexTable[mask] < 0) break;
        const int q = QuadrantIndexTable[mask];
        if (node->children[q] == nullptr) node->children[q] = new SegmentIndexNode;
        node = node->children[q];
        cursor_.Descend(q);
    }
    item->next = node->items;
    node->items = item;
    item->node = node;
}

void SegmentIndex::Unfile(SegmentIndexItem* item) {
    SegmentIndexNode* const node = item->node;
    if (node == nullptr) return;
    for (SegmentIndexItem** link = &node->items; *link != nullptr; link = &(*link)->next) {
        if (*link == item) {
            *link = item->next;
            break;
        }
    }
    item->next = nullptr;
    item->node = nullptr;
}

template <typename Fn>
bool SegmentIndex::VisitNodes(SegmentIndexNode* node, const Segment& cell, Fn& fn) {
    if (node == nullptr || !queryBox_.Overlaps(cell)) return false;
    // A true from fn ends the whole visit. An fn that unfiles an item must return true, because
    // Unfile clears the next pointer its loop would follow.
    if (fn(node)) return true;
    cursor_.SetCell(cell);
    const uint8_t mask = BoxQuadrantMask(queryBox_);
    for (int q = 3; q >= 0; --q) {
        if ((mask & (1u << q)) == 0 || node->children[q] == nullptr) continue;
        cursor_.SetCell(cell);
        cursor_.Descend(q);
        const Segment child = cursor_.cell;
        if (VisitNodes(node->children[q], child, fn)) return true;
    }
    return false;
}

template <typename Fn>
bool SegmentIndex::VisitFromRoot(Fn&& fn) {
    return VisitNodes(root_, rootBox_, fn);
}

// ---- Services -----------------------------------------------------------------------------

void SegmentIndex::InsertCurrentTrace(uint32_t reach) {
    if (root_ == nullptr || gCursor.node == nullptr || gCursor.block == nullptr ||
        gCursor.block->kind != kTraceKind)
        return;
    SetWorkingSegment(Extended(static_cast<const TraceNode*>(gCursor.node)->segment, reach));
    File(NewItem(working_));
}

SegmentIndexItem* SegmentIndex::FindAndMerge(const Segment& s, uint32_t reach) {
    if (root_ == nullptr) return nullptr;
    SetWorkingSegment(Extended(s, reach));
    queryBox_ = NormalisedBox(working_);
    SegmentIndexItem* found = nullptr;
    VisitFromRoot([&](SegmentIndexNode* node) {
        for (SegmentIndexItem* item = node->items; item != nullptr; item = item->next) {
            // The match is exact, so reach must be the one used at insertion. An item that has
            // grown since is found only by its new segment.
            if (item->segment == working_) {
                found = item;
                return true;
            }
        }
        return false;
    });
    if (found != nullptr) MergeItem(found);
    return found;
}

void SegmentIndex::Append(ByteBuffer* out, SegmentIndexItem* item) {
    if (out->Append(&item, sizeof item) == nullptr) CancelWork();
}

SegmentIndexItem** SegmentIndex::Query(ByteBuffer* out, const Segment& q, uint32_t reach) {
    out->used = 0;
    if (root_ == nullptr) return reinterpret_cast<SegmentIndexItem**>(out->data);

    if (reach > 0) {  // items that end near q's far end
        const Point far = q.End();
        const int32_t r = static_cast<int32_t>(std::min<uint32_t>(reach, INT32_MAX));
        queryBox_ = Segment{far.x, far.y, far.x, far.y};
        queryBox_.Grow(r, r);
        VisitFromRoot([&](SegmentIndexNode* node) {
            for (SegmentIndexItem* item = node->items; item != nullptr; item = item->next) {
                if ((item->flags & SegmentIndexItem::kLeftOut) != 0) continue;
                // With q (0,0)-(10,0) and reach 3, the item (12,0)-(12,5) is 2 from q's far end
                // and 12 from its start, so it is taken. An item ending exactly on the far end is
                // not.
                const uint32_t d2 = EndDistance(far, item->segment);
                if (d2 != 0 && d2 <= reach && d2 < EndDistance(q.Start(), item->segment))
                    Append(out, item);
            }
            return false;
        });
    }

    // Only the far end is lengthened and the direction is kept, because the start has its own test
    // below: items whose line runs through it are left out.
    Segment w = q;
    if (reach > 0)
        w.SetEnd(q.End() +
                 DirectionOfLength(q, static_cast<int32_t>(std::min<uint32_t>(reach, INT32_MAX))));
    SetWorkingSegment(w);
    queryBox_ = NormalisedBox(w);
    if (reach > 0) {
        const int32_t r = static_cast<int32_t>(std::min<uint32_t>(reach, INT32_MAX));
        queryBox_.Grow(r, r);
    }
    VisitFromRoot([&](SegmentIndexNode* node) {
        for (SegmentIndexItem* item = node->items; item != nullptr; item = item->next) {
            if (reach > 0 && (item->flags & SegmentIndexItem::kLeftOut) != 0) continue;
            if (SegmentEndsStraddle(item->segment, w) &&
                PointSideOfSegment(q.Start(), item->segment) != 0)
                Append(out, item);
        }
        return false;
    });

    auto* const first = reinterpret_cast<SegmentIndexItem**>(out->data);
    std::size_t count = out->used / sizeof(SegmentIndexItem*);
    if (count == 0) return first;
    // An item found by both visits is listed twice; sorting by address brings the copies together.
    std::sort(first, first + count, std::less<SegmentIndexItem*>());
    // Merging waits until the visits are over because it refiles items and reuses their search
    // state. An item absorbed here went into another one of this list, which kMerged keeps from
    // being absorbed in turn.
    for (std::size_t i = count; i-- > 0;) {
        if ((first[i]->flags & (SegmentIndexItem::kMerged | SegmentIndexItem::kAbsorbed)) == 0)
            MergeItem(first[i]);
    }
    for (std::size_t i = count; i-- > 0;) {
        if ((first[i]->flags & SegmentIndexItem::kAbsorbed) != 0 ||
            (i > 0 && first[i] == first[i - 1])) {
            // Going backwards, the entry moved here from the end has already been checked: A, A, B
            // becomes A, B. The address order may be lost.
            first[i] = first[--count];
        }
    }
    out->used = static_cast<uint32_t>(count * sizeof(SegmentIndexItem*));
    // The caller gets the end of the result; its first item is at out->data.
    return first + count;
}

void SegmentIndex::MergeItem(SegmentIndexItem* c) {
    const Segment original = c->segment;
    Segment w = original;
    // A fusion can change the segment's reach and direction, so the search restarts with a new
    // box. The loop ends because each fusion takes one unmerged item out of the tree.
    for (;;) {
        CanonicalizeSegment(w);
        SetWorkingSegment(w);
        queryBox_ = NormalisedBox(w);
        const bool fused = VisitFromRoot([&](SegmentIndexNode* node) {
            for (SegmentIndexItem* item = node->items; item != nullptr; item = item->next) {
                if (item == c || (item->flags & SegmentIndexItem::kMerged) != 0) continue;
                if (!TryMerge(item->segment)) continue;
                Unfile(item);
                item->flags |= SegmentIndexItem::kMerged | SegmentIndexItem::kAbsorbed;
                return true;
            }
            return false;
        });
        w = working_;
        if (!fused) break;
    }
    CanonicalizeSegment(w);
    // An item's node depends on its box, so a changed segment has to be refiled. kMerged is set
    // last because File clears the flags.
    if (w != original) {
        Unfile(c);
        c->segment = w;
        File(c);
    }
    c->flags |= SegmentIndexItem::kMerged;
}

bool SegmentIndex::TryMerge(const Segment& s) {
    const Segment w = working_;
    if (!s.HasLength()) {
        // A point is taken in when it lies on the working segment, which stays as it is.
        return PointSideOfSegment(s.Start(), w) == 0 && WithinSpan(s.Start(), w);
    }
    if (PointSideOfSegment(w.Start(), s) == 0 && PointSideOfSegment(w.End(), s) == 0) {
        Segment fused = w;
        bool moved = false;
        // Start replaces start and end replaces end, which needs both segments to run the same
        // way. With w (0,0)-(10,0) and s (10,0)-(15,0), w's end touches s, and the result is
        // (0,0)-(15,0).
        if (WithinSpan(w.Start(), s)) {
            fused.SetStart(s.Start());
            moved = true;
        }
        if (WithinSpan(w.End(), s)) {
            fused.SetEnd(s.End());
            moved = true;
        }
        if (moved) SetWorkingSegment(fused);
        return moved;
    }
    if (!SegmentEndsStraddle(w, s)) return false;
    const auto difference = static_cast<int32_t>(workingAngle_ - SegmentPseudoAngle(s));
    // The magnitude is formed in unsigned arithmetic because negating INT32_MIN would overflow.
    const uint32_t magnitude =
        difference < 0 ? 0u - static_cast<uint32_t>(difference) : static_cast<uint32_t>(difference);
    if (magnitude >= kFuseAngleLimit) return false;
    const Segment candidates[3] = {s, Segment{w.x1, w.y1, s.x2, s.y2},
                                   Segment{w.x2, w.y2, s.x1, s.y1}};
    const Segment* longest = &candidates[0];
    for (const Segment& candidate : candidates) {
        if (candidate.Length() > longest->Length()) longest = &candidate;
    }
    // A fusion must gain length. If the angle passes, w (0,0)-(100,0) and s (50,-1)-(150,3), which
    // cross at x = 75, give candidates of about 100, 150 and 50, so the working segment becomes
    // (0,0)-(150,3).
    if (static_cast<uint32_t>(longest->Length()) <= workingLength_) return false;
    SetWorkingSegment(*longest);
    return true;
}

void ResetSegmentIndexState() { gSegmentIndex.Reset(nullptr); }

}  // namespace engine
