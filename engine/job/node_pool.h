// A free-list allocator for the fixed-size element nodes of the database.
// Readers insert nodes by the million and the painter walks them in list
// order, so nodes come from large chunks (few allocations, neighbours close
// in memory) and freed nodes are reused before a new chunk is taken. Memory
// goes back to the system only when the pool is released as a whole.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace engine {

template <typename Node, std::size_t ChunkNodes = 4096>
class NodePool {
    static_assert(std::is_trivially_destructible_v<Node>);

  public:
    NodePool() = default;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    // A node with its value-initialised fields; throws std::bad_alloc.
    Node* New() {
        if (free_ == nullptr) Grow();
        Slot* slot = free_;
        free_ = slot->nextFree;
        ++live_;
        return ::new (static_cast<void*>(slot->storage)) Node();
    }

    void Delete(Node* node) {
        if (node == nullptr) return;
        Slot* slot = reinterpret_cast<Slot*>(node);
        slot->nextFree = free_;
        free_ = slot;
        --live_;
    }

    // Nodes handed out and not deleted.
    std::size_t Live() const { return live_; }

    // Gives every chunk back. Only valid when no node is in use any more.
    void Release() {
        chunks_.clear();
        free_ = nullptr;
        live_ = 0;
    }

  private:
    union Slot {
        Slot* nextFree;
        alignas(Node) unsigned char storage[sizeof(Node)];
    };

    void Grow() {
        auto chunk = std::make_unique_for_overwrite<Slot[]>(ChunkNodes);
        // Handed out from the highest address down: lists are newest first, so
        // a list filled from one chunk is walked in ascending address order.
        for (std::size_t i = 0; i < ChunkNodes; ++i) {
            chunk[i].nextFree = free_;
            free_ = &chunk[i];
        }
        chunks_.push_back(std::move(chunk));
    }

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    Slot* free_ = nullptr;
    std::size_t live_ = 0;
};

}  // namespace engine
