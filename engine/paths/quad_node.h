// The node record of the trace-end and outline-box quadtrees: four child
// links created on the first descent through the node, and a list of items in
// insertion order created when the first item is stored there.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace engine {

// Items kept by value in insertion order; storage grows 10 items at a time.
template <typename Item>
class QuadItemList {
  public:
    static constexpr std::size_t kGrowStep = 10;

    void Append(const Item& item) {
        if (items_.size() == items_.capacity()) items_.reserve(items_.capacity() + kGrowStep);
        items_.push_back(item);
    }
    // Removes the first item equal to item; false when there is none.
    bool RemoveFirst(const Item& item) {
        for (auto it = items_.begin(); it != items_.end(); ++it) {
            if (*it == item) {
                items_.erase(it);
                return true;
            }
        }
        return false;
    }

    std::size_t Count() const { return items_.size(); }
    bool IsEmpty() const { return items_.empty(); }
    Item& operator[](std::size_t i) { return items_[i]; }
    const Item& operator[](std::size_t i) const { return items_[i]; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::vector<Item> items_;
};

// A node owns its children (with their subtrees) and its list.
template <typename Item>
struct QuadNode {
    using List = QuadItemList<Item>;
    using Children = std::array<QuadNode*, 4>;

    Children* children = nullptr;  // indexed by quadrant; null until a descent passes
    List* items = nullptr;         // null until an item is stored here

    QuadNode() = default;
    QuadNode(const QuadNode&) = delete;
    QuadNode& operator=(const QuadNode&) = delete;
    ~QuadNode() { FreeSubtree(); }

    // The children array, created with four null links when missing.
    Children& EnsureChildren() {
        if (children == nullptr) children = new Children{};
        return *children;
    }
    // The list, created empty when missing.
    List& EnsureList() {
        if (items == nullptr) items = new List;
        return *items;
    }
    QuadNode* Child(int quadrant) const {
        return children != nullptr ? (*children)[quadrant & 3] : nullptr;
    }
    bool HasItems() const { return items != nullptr && !items->IsEmpty(); }

    // Deletes each child with its subtree, the children array, then the list;
    // the node itself stays.
    void FreeSubtree() {
        if (children != nullptr) {
            for (QuadNode*& child : *children) {
                delete child;
                child = nullptr;
            }
            delete children;
            children = nullptr;
        }
        delete items;
        items = nullptr;
    }
};

}  // namespace engine
