// A free-list allocator for the fixed-size element nodes of the database.
// Readers insert nodes by the million and the painter walks them in list
// order, so nodes come from large chunks (few allocations, neighbours close
// in memory) and freed nodes are reused before a new chunk is taken. Memory
// goes back to the system only when the pool is released as a whole.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace engine {

// Where the system offers it, the pages a little ahead of the moving pointer
// are made resident in one call per window, which costs far less than a
// fault on the first touch of each page; at most one window more than the
// nodes taken is resident. Returns false when the system cannot.
inline bool PopulateForWriting(void* start, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    return madvise(start, bytes, MADV_POPULATE_WRITE) == 0;
#else
    (void)start;
    (void)bytes;
    return false;
#endif
}

// ChunkBytes: the size of one chunk. Fresh nodes come from the newest chunk
// by a moving pointer, its pages made resident a window at a time ahead of it.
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
            if (fresh_ == windowEnd_) NextWindow();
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
        fresh_ = freshEnd_ = windowEnd_ = nullptr;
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

    static constexpr std::size_t kPageBytes = 4096;
    static constexpr std::size_t kWindowBytes = std::size_t{128} << 10;

    // The moving pointer reached the end of its window: the next window of
    // the chunk, or a new chunk when it is used up.
    void NextWindow() {
        if (fresh_ == freshEnd_) Grow();
        Slot* const low = static_cast<std::size_t>(fresh_ - freshEnd_) * sizeof(Slot) > kWindowBytes
                              ? fresh_ - kWindowBytes / sizeof(Slot)
                              : freshEnd_;
        windowEnd_ = low;
        if (!populate_) return;
        // Whole pages only: the partial ones at the ends are touched as usual.
        const auto first =
            (reinterpret_cast<std::uintptr_t>(low) + kPageBytes - 1) & ~(kPageBytes - 1);
        const auto last = reinterpret_cast<std::uintptr_t>(fresh_) & ~(kPageBytes - 1);
        if (last > first && !PopulateForWriting(reinterpret_cast<void*>(first), last - first))
            populate_ = false;
    }

    void Grow() {
        auto chunk = std::make_unique_for_overwrite<Slot[]>(kChunkNodes);
        freshEnd_ = chunk.get();
        fresh_ = chunk.get() + kChunkNodes;
        chunks_.push_back(std::move(chunk));
    }

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    Slot* free_ = nullptr;
    // The untouched nodes of the newest chunk: freshEnd_ up to fresh_; those
    // of the window made resident: windowEnd_ up to fresh_.
    Slot* fresh_ = nullptr;
    Slot* freshEnd_ = nullptr;
    Slot* windowEnd_ = nullptr;
    bool populate_ = true;
    std::size_t live_ = 0;
};

}  // namespace engine
