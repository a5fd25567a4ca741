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

// ChunkBytes: the size of one chunk. Fresh nodes come from the newest chunk
// by a moving pointer, so its pages are first touched when a node is taken.
template <typename Node, std::size_t ChunkBytes = std::size_t{1} << 20>
class NodePool {
    static_assert(std::is_trivially_destructible_v<Node>);

  public:
    NodePool() = default;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    // A node with its value-initialised fields; throws std::bad_alloc.
    Node* New() {
        Slot* slot = free_;
        if (slot != nullptr) {
            free_ = slot->nextFree;
        } else {
            if (fresh_ == freshEnd_) Grow();
            // From the highest address down: lists are newest first, so a list
            // filled from one chunk is walked in ascending address order.
            slot = --fresh_;
        }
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
        fresh_ = freshEnd_ = nullptr;
        live_ = 0;
    }

  private:
    union Slot {
        Slot* nextFree;
        alignas(Node) unsigned char storage[sizeof(Node)];
    };
    static constexpr std::size_t kChunkNodes = ChunkBytes / sizeof(Slot) > 0
                                                   ? ChunkBytes / sizeof(Slot)
                                                   : 1;

    void Grow() {
        auto chunk = std::make_unique_for_overwrite<Slot[]>(kChunkNodes);
        freshEnd_ = chunk.get();
        fresh_ = chunk.get() + kChunkNodes;
        chunks_.push_back(std::move(chunk));
    }

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    Slot* free_ = nullptr;
    // The untouched nodes of the newest chunk: freshEnd_ up to fresh_.
    Slot* fresh_ = nullptr;
    Slot* freshEnd_ = nullptr;
    std::size_t live_ = 0;
};

}  // namespace engine
