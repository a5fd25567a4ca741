#include "engine/fill/polygon_grouping.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

#include "engine/fill/fill_state.h"
#include "engine/fill/outline_points.h"
#include "engine/geometry/line.h"

namespace engine {

namespace {

constexpr uint32_t kMinimumSplitVertices = 7;

// Every node of a list and its subtrees, links cleared.
void Flatten(PolygonNode* list, std::vector<PolygonNode*>& out) {
    while (list != nullptr) {
        PolygonNode* const next = list->next;
        PolygonNode* const child = list->firstChild;
        list->next = nullptr;
        list->firstChild = nullptr;
        out.push_back(list);
        Flatten(child, out);
        list = next;
    }
}

void FreeNode(PolygonNode* node) {
    node->next = nullptr;
    FreePolygonList(node);
}

void SetBoundaryFlags(PolygonNode* list, uint8_t boundary) {
    for (PolygonNode* n = list; n != nullptr; n = n->next) {
        n->boundary = boundary;
        SetBoundaryFlags(n->firstChild, boundary ? 0 : 1);
    }
}

void PushChild(PolygonNode* parent, PolygonNode* child) {
    child->next = parent->firstChild;
    parent->firstChild = child;
}

int64_t BoxSize(const PolygonNode& n) {
    return (int64_t{n.box.x2} - n.box.x1) + (int64_t{n.box.y2} - n.box.y1);
}

// A pair of ring positions that hold the same point at least 3 vertices apart
// both ways round; false when there is none.
bool FindTouchingPair(const PolygonNode& node, uint32_t& i, uint32_t& j, uint32_t after = 0) {
    const uint32_t n = node.vertexCount;
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const int c = ComparePoints(node.vertices[a], node.vertices[b]);
        return c != 0 ? c < 0 : a < b;
    });
    for (uint32_t k = 0; k + 1 < n; ++k) {
        for (uint32_t m = k + 1; m < n && node.vertices[order[m]] == node.vertices[order[k]]; ++m) {
            const uint32_t a = std::min(order[k], order[m]), b = std::max(order[k], order[m]);
            if (a < after) continue;
            if (b - a >= 3 && n - (b - a) >= 3) {
                i = a;
                j = b;
                return true;
            }
        }
    }
    return false;
}

// Exchanges the rings of two nodes (vertices and what is derived from them);
// ids, boundary flags and links stay.
void SwapRings(PolygonNode& a, PolygonNode& b) {
    std::swap(a.block, b.block);
    std::swap(a.vertices, b.vertices);
    std::swap(a.vertexCount, b.vertexCount);
    std::swap(a.box, b.box);
    std::swap(a.orientation, b.orientation);
    std::swap(a.convex, b.convex);
}

// Moves the node (with its subtree) under parent with its boundary flags toggled.
void NestPair(PolygonNode* parent, PolygonNode* child) {
    PushChild(parent, child);
    SetBoundaryFlags(child, parent->boundary ? 0 : 1);
}

// Splits a boundary at the two visits i < j: the loop i..j-1 becomes a new
// node, the rest stays. Returns the new node (null when it did not survive);
// the rest's survival is reported through keep.
PolygonNode* SplitNodeAt(PolygonNode* node, uint32_t i, uint32_t j, bool& keep) {
    const Point* v = node->vertices;
    const uint32_t n = node->vertexCount;
    std::vector<Point> loop(v + i, v + j);
    std::vector<Point> rest(v, v + i);
    rest.insert(rest.end(), v + j, v + n);

    auto part = std::make_unique<PolygonNode>();
    part->id = node->id;
    part->boundary = node->boundary;
    bool partOk =
        part->SetVertices(loop.data(), static_cast<uint32_t>(loop.size())) && part->Normalize(2);
    keep = node->SetVertices(rest.data(), static_cast<uint32_t>(rest.size())) && node->Normalize(2);
    if (!keep) {
        // The loop takes the place of the node that did not survive.
        if (!partOk) return nullptr;
        SwapRings(*node, *part);
        keep = true;
        partOk = false;
    }
    if (!partOk) return nullptr;

    // The outer of the two parts keeps the node's place.
    if (node->InPolygon(*part, true) == 1) SwapRings(*node, *part);
    // Children go to whichever part contains them; a child equal to a part is dropped.
    PolygonNode* children = node->firstChild;
    node->firstChild = nullptr;
    while (children != nullptr) {
        PolygonNode* const c = children;
        children = c->next;
        c->next = nullptr;
        const int inPart = c->InPolygon(*part, true);
        if (inPart == 2 || c->InPolygon(*node, true) == 2) {
            FreeNode(c);
        } else if (inPart == 1) {
            PushChild(part.get(), c);
        } else {
            PushChild(node, c);
        }
    }
    const int nesting = part->InPolygon(*node, true);
    if (nesting == 2) return nullptr;  // the ring ran round the same outline twice
    PolygonNode* const split = part.release();
    if (nesting == 1) {
        NestPair(node, split);
        return nullptr;  // already placed
    }
    split->next = node->next;
    node->next = split;
    return split;
}

// A hole that crosses itself at a twice-visited point is untwisted.
bool UntwistHole(PolygonNode* node) {
    bool changed = false;
    uint32_t i = 0, j = 0, after = 0;
    while (node->vertexCount >= kMinimumSplitVertices && FindTouchingPair(*node, i, j, after)) {
        // Signed positions: at the ring's first vertex the predecessor is the
        // guard before it.
        const int64_t a = i, b = j;
        const PolygonNode& n = *node;
        if (SegmentsCross(n.At(a - 1), n.At(a + 1), n.At(b - 1), n.At(b + 1)) &&
            SegmentsCross(n.At(b - 1), n.At(b + 1), n.At(a - 1), n.At(a + 1))) {
            std::reverse(node->vertices + i + 1, node->vertices + j);
            node->CloseRing();
            changed = true;
        }
        after = i + 1;
    }
    return !changed || node->Normalize(2);
}

// Splits or untwists every node of a list and of the subtrees; nodes that do
// not survive are removed.
void SplitTouchingList(PolygonNode** link) {
    while (*link != nullptr) {
        PolygonNode* const node = *link;
        if (!SplitTouchingOutline(node)) {
            *link = node->next;
            FreeNode(node);
            continue;
        }
        SplitTouchingList(&node->firstChild);
        link = &node->next;
    }
}

// Normalises every node with loop cutting; failures removed with their children.
void NormalizeList(PolygonNode** link) {
    while (*link != nullptr) {
        PolygonNode* const node = *link;
        ShowFillProgress("Normalizing", false);
        if (!node->Normalize(1)) {
            *link = node->next;
            FreeNode(node);
            continue;
        }
        NormalizeList(&node->firstChild);
        link = &node->next;
    }
}

}  // namespace

bool SplitTouchingOutline(PolygonNode* node) {
    if (node->vertexCount < kMinimumSplitVertices) return true;
    if (!node->boundary) return UntwistHole(node);
    uint32_t i = 0, j = 0;
    while (node->vertexCount >= kMinimumSplitVertices && FindTouchingPair(*node, i, j)) {
        bool keep = true;
        SplitNodeAt(node, i, j, keep);
        if (!keep) return false;
    }
    return true;
}

void GroupPolygons(int mode) {
    std::vector<PolygonNode*> nodes;
    Flatten(gPolygonList, nodes);
    gPolygonList = nullptr;
    std::vector<PolygonNode*> kept;
    kept.reserve(nodes.size());
    for (PolygonNode* n : nodes) {
        if (n->Normalize(2)) {
            kept.push_back(n);
        } else {
            FreeNode(n);
        }
    }
    if (mode == 0) {
        for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
            (*it)->next = gPolygonList;
            gPolygonList = *it;
        }
        return;
    }

    ShowFillProgress("Sorting", true);
    std::stable_sort(kept.begin(), kept.end(), [](const PolygonNode* a, const PolygonNode* b) {
        return BoxSize(*a) < BoxSize(*b);
    });

    const std::size_t n = kept.size();
    std::vector<std::size_t> parent(n, n);
    std::vector<int> polarity(n);
    for (std::size_t k = 0; k < n; ++k) polarity[k] = NodePolarity(*kept[k]);
    for (std::size_t a = 0; a < n; ++a) {
        ShowFillProgressCount("Grouping polygons", static_cast<uint32_t>(a + 1), a == 0);
        if (kept[a]->vertexCount == 0) continue;
        for (std::size_t b = a + 1; b < n; ++b) {
            if (kept[b]->vertexCount == 0) continue;
            if (polarity[a] != 0 && polarity[a] == polarity[b]) continue;
            const int r = kept[a]->InPolygon(*kept[b], mode == 2);
            if (r == 1) {
                parent[a] = b;
                break;
            }
            if (r == 2) {
                // A duplicate: it goes, and what was nested in it moves to a.
                kept[b]->vertexCount = 0;
                for (std::size_t c = 0; c < a; ++c) {
                    if (parent[c] == b) parent[c] = a;
                }
            }
        }
    }
    // Links from parent indexes; children pushed in processing order.
    for (std::size_t k = n; k-- > 0;) {
        PolygonNode* const node = kept[k];
        if (node->vertexCount == 0) continue;
        std::size_t p = parent[k];
        while (p < n && kept[p]->vertexCount == 0) p = parent[p];
        if (p < n) {
            PushChild(kept[p], node);
        } else {
            node->next = gPolygonList;
            gPolygonList = node;
        }
    }
    for (PolygonNode* node : kept) {
        if (node->vertexCount == 0) FreeNode(node);
    }
    SetBoundaryFlags(gPolygonList, 1);

    ShowFillProgress("Tracing polygons", true);
    SplitTouchingList(&gPolygonList);
    ShowFillProgress("Normalizing", true);
    NormalizeList(&gPolygonList);
}

}  // namespace engine
