/*
 * Fills, searches and prunes two quadtrees, one over trace and arc ends, one over outline boxes.
 * Both insert through DescendMakingNodes and drop emptied branches through RemoveBelowChild; they
 * differ in how a quadrant is chosen and in whether inner nodes may hold items. The cursor knows
 * no node, so functions that choose quadrants must keep it on the cell of the node they work on.
 * The end-point tree of a pass hangs in a global that EndPointTreePass installs and frees.
 */
#include "engine/paths/quadtree.h"

#include "engine/job/apply_walker.h"

namespace engine {

namespace {

bool AcceptEveryBlock(ElementBlock*) { return true; }

template <typename Node>
bool AllChildrenEmpty(const Node* node, bool (*isEmpty)(const Node*)) {
    if (node->children == nullptr) return true;
    for (const Node* child : *node->children) {
        if (!isEmpty(child)) return false;
    }
    return true;
}

template <typename Node>
void DeleteQuadNode(Node* node, unsigned flags) {
    if (node == nullptr) return;
    node->FreeSubtree();
    if ((flags & 1u) != 0) delete node;
}

// Goes down from the root to the node that is to hold an item, making the
// nodes on the way: down while the depth allows, the cell is wider than a
// point and quadrant() names a child (-1 stops there). The cursor is left on
// the cell of the node returned.
template <typename Node, typename ChooseQuadrant>
Node& DescendMakingNodes(Node*& root, QuadCursor& cursor, ChooseQuadrant quadrant) {
    cursor.SetCell(cursor.rootBox);
    Node** link = &root;
    for (int32_t level = 0;; ++level) {
        if (*link == nullptr) *link = new Node;
        if (level >= cursor.depth || cursor.CellIsPoint()) return **link;
        const int32_t q = quadrant();
        if (q < 0) return **link;
        link = &(*link)->EnsureChildren()[q];
        cursor.Descend(q);
    }
}

// Removes item below child (the cursor on the child's cell) and deletes the
// child once nothing is left in its subtree.
template <typename Tree, typename Item>
void RemoveBelowChild(Tree& tree, typename Tree::Node*& child, const Item& item) {
    if (child == nullptr) return;
    tree.Remove(child, item);
    // The emptiness test follows the recursion, so emptied branches vanish from the bottom up.
    // child refers to the link in the parent's array, so clearing it leaves no dangling pointer
    // there.
    if (Tree::IsEmptyNode(child)) {
        Tree::DeleteNode(child, 1);
        child = nullptr;
    }
}

}  // namespace

EndPointTree* gEndPointTree = nullptr;

// ---- EndPointTree -----------------------------------------------------------------

void EndPointTree::Insert(const TraceEndItem& item) {
    Node& node = DescendMakingNodes(root, cursor, [&] { return cursor.ChildQuadrant(item.end); });
    node.EnsureList().Append(item);
}

void EndPointTree::Remove(Node* node, const TraceEndItem& item) {
    if (node == nullptr) return;
    // A list marks a leaf even when it is empty, so the search ends here whether or not the item
    // is found.
    if (node->items != nullptr) {
        node->items->RemoveFirst(item);
        return;
    }
    if (node->children == nullptr) return;
    RemoveBelowChild(*this, (*node->children)[cursor.DescendToward(item.end)], item);
}

void EndPointTree::RemoveAtRoot(const TraceEndItem& item) {
    cursor.SetCell(cursor.rootBox);
    Remove(root, item);
}

bool EndPointTree::Find(Node* node, TraceEndItem& inout) {
    while (node != nullptr && node->items == nullptr) {
        if (node->children == nullptr) return false;
        node = (*node->children)[cursor.DescendToward(inout.end)];
    }
    if (node == nullptr) return false;
    // Only the end is compared, so the caller need not set element or arcFlag. Equal points take
    // the same path down, so one leaf is enough.
    for (const TraceEndItem& candidate : *node->items) {
        if (candidate.end == inout.end) {
            inout = candidate;
            return true;
        }
    }
    return false;
}

bool EndPointTree::FindAtRoot(TraceEndItem& inout) {
    cursor.SetCell(cursor.rootBox);
    if (root == nullptr) return false;
    return Find(root, inout);
}

bool EndPointTree::Nearest(Node* node, TraceEndItem& out) {
    if (node == nullptr) return false;
    if (node->items == nullptr) {
        if (node->children == nullptr) return false;
        const Segment cell = cursor.cell;
        // The query's own quadrant comes first, since a close hit there lowers bestDistance and
        // lets the bound below skip other children. With own = 2 the order is 2, 3, 0, 1.
        const int32_t own = cursor.ChildQuadrant(query);
        cursor.Descend(own);
        bool found = Nearest(node->Child(own), out);
        for (int step = 1; step < 4; ++step) {
            const int32_t q = (own + step) & 3;
            Node* const child = node->Child(q);
            if (child == nullptr) continue;
            // The previous child's search moved the cursor, so the parent's cell is put back
            // before the next step down.
            cursor.SetCell(cell);
            cursor.Descend(q);
            // The bound is inclusive like the leaf test, so a child that can only tie is still
            // searched and a later tie replaces the earlier one.
            const auto bound = static_cast<uint32_t>(DistanceToBox(query.x, query.y, cursor.cell));
            if (bound <= bestDistance && Nearest(child, out)) found = true;
        }
        cursor.SetCell(cell);
        return found;
    }
    bool taken = false;
    for (const TraceEndItem& candidate : *node->items) {
        const auto d = static_cast<uint32_t>(Distance(query, candidate.end));
        if (d <= bestDistance) {
            bestDistance = d;
            out = candidate;
            taken = true;
        }
    }
    return taken;
}

bool EndPointTree::NearestAtRoot(TraceEndItem& inout, uint32_t maxDistance) {
    // The query is kept as a copy because the search overwrites inout with each better candidate.
    query = inout.end;
    bestDistance = maxDistance;
    cursor.SetCell(cursor.rootBox);
    if (root == nullptr) return false;
    return Nearest(root, inout);
}

bool EndPointTree::FindFirst(Node* node, bool (*test)(TraceEndItem*, void*), void* context) {
    if (node == nullptr) return false;
    if (node->items == nullptr) {
        for (int q = 3; q >= 0; --q) {
            if (FindFirst(node->Child(q), test, context)) return true;
        }
        return false;
    }
    for (std::size_t i = 0; i < node->items->Count(); ++i) {
        if (test(&(*node->items)[i], context)) return true;
    }
    return false;
}

bool EndPointTree::IsEmptyNode(const Node* node) {
    if (node == nullptr) return true;
    if (node->items != nullptr) return node->items->IsEmpty();
    return AllChildrenEmpty(node, &EndPointTree::IsEmptyNode);
}

void EndPointTree::DeleteNode(Node* node, unsigned flags) { DeleteQuadNode(node, flags); }

void FreeEndPointTree() {
    // The filter is reset before the null check, so this happens even when there is no tree.
    gApplyBlockFilter = AcceptEveryBlock;
    if (gEndPointTree == nullptr) return;
    delete gEndPointTree;
    gEndPointTree = nullptr;
}

EndPointTreePass::EndPointTreePass(const Segment& rootBox, uint32_t elementCount) {
    // This also resets the block filter, so a filter meant for the pass has to be set after
    // construction. The global is null while the new tree is built, so a failed allocation leaves
    // no stale pointer.
    FreeEndPointTree();
    gEndPointTree = new EndPointTree(rootBox, elementCount);
}

// ---- OutlineBoxTree -------------------------------------------------------------------

int32_t OutlineBoxTree::QuadrantOf(const OutlineBoxItem& item) const {
    const int32_t q = cursor.ChildQuadrant(Point{item.box.x1, item.box.y1});
    // Two opposite corners in one quadrant mean that the whole box fits there. With centre (4, 4),
    // the box (1,1)-(4,2) has its corners in 2 and 1, since x = 4 counts as east, and gives -1.
    return q == cursor.ChildQuadrant(Point{item.box.x2, item.box.y2}) ? q : -1;
}

void OutlineBoxTree::Insert(const OutlineBoxItem& item) {
    DescendMakingNodes(root, cursor, [&] { return QuadrantOf(item); }).EnsureList().Append(item);
}

void OutlineBoxTree::Remove(Node* node, const OutlineBoxItem& item) {
    if (node == nullptr) return;
    // Insert passed through any node that has children, so an item that fits one quadrant was
    // filed below it. The node's own list matters only for -1 or at a childless node.
    if (node->children != nullptr) {
        const int32_t q = QuadrantOf(item);
        if (q >= 0) {
            cursor.Descend(q);
            RemoveBelowChild(*this, (*node->children)[q], item);
            return;
        }
    }
    if (node->items != nullptr) node->items->RemoveFirst(item);
}

void OutlineBoxTree::RemoveAtRoot(const OutlineBoxItem& item) {
    cursor.SetCell(cursor.rootBox);
    Remove(root, item);
}

bool OutlineBoxTree::FindFirst(Node* node, bool (*test)(OutlineBoxItem*, void*), void* context) {
    if (node == nullptr) return false;
    if (node->items != nullptr) {
        for (std::size_t i = 0; i < node->items->Count(); ++i) {
            if (test(&(*node->items)[i], context)) return true;
        }
    }
    for (int q = 3; q >= 0; --q) {
        if (FindFirst(node->Child(q), test, context)) return true;
    }
    return false;
}

bool OutlineBoxTree::ForEachList(Node* node, bool (*fn)(List*, void*), void* context) {
    if (node == nullptr) return false;
    if (node->items != nullptr && fn(node->items, context)) return true;
    for (int q = 3; q >= 0; --q) {
        if (ForEachList(node->Child(q), fn, context)) return true;
    }
    return false;
}

bool OutlineBoxTree::IsEmptyNode(const Node* node) {
    if (node == nullptr) return true;
    // An emptied list may remain on a node whose children still hold items, so both have to be
    // checked.
    if (node->HasItems()) return false;
    return AllChildrenEmpty(node, &OutlineBoxTree::IsEmptyNode);
}

void OutlineBoxTree::DeleteNode(Node* node, unsigned flags) { DeleteQuadNode(node, flags); }

// Unlike FreeEndPointTree, this leaves the block filter as it is.
void ResetQuadtreeState() {
    delete gEndPointTree;
    gEndPointTree = nullptr;
}

}  // namespace engine
