/*
 * Exercises a pool that hands out initialised nodes from large chunks, takes deleted nodes again
 * before fresh ones, and can release everything at once and then be used again.
 */
#include "engine/job/node_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace {

using engine::NodePool;

struct Node {
    Node* next = nullptr;
    // A default other than zero tells a constructed node from memory that merely happens to be
    // zeroed.
    int32_t value = 7;
};

// Small chunks, so that a few thousand nodes cross many windows and chunks.
using SmallPool = NodePool<Node, std::size_t{48} << 10>;

TEST(NodePoolTest, FreshNodesAreDistinctInitialisedAndKeepTheirValues) {
    SmallPool pool;
    std::vector<Node*> nodes;
    // With 16-byte nodes this takes 320000 bytes, and a chunk is 49152, so at least seven chunks
    // are needed.
    for (int i = 0; i < 20000; ++i) {
        Node* n = pool.New();
        ASSERT_EQ(n->value, 7);
        ASSERT_EQ(n->next, nullptr);
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(n) % alignof(Node), 0u);
        n->value = i;
        nodes.push_back(n);
    }
    EXPECT_EQ(pool.Live(), 20000u);
    // No two nodes share memory, and every value written stayed.
    for (int i = 0; i < 20000; ++i) ASSERT_EQ(nodes[i]->value, i);
    std::vector<std::uintptr_t> addresses;
    for (const Node* n : nodes) addresses.push_back(reinterpret_cast<std::uintptr_t>(n));
    std::sort(addresses.begin(), addresses.end());
    // In sorted order it is enough to compare neighbours to show that no two nodes overlap.
    for (std::size_t i = 1; i < addresses.size(); ++i)
        ASSERT_GE(addresses[i] - addresses[i - 1], sizeof(Node)) << i;
}

TEST(NodePoolTest, DeletedNodesAreTakenAgainFirst) {
    SmallPool pool;
    std::vector<Node*> nodes;
    for (int i = 0; i < 5000; ++i) nodes.push_back(pool.New());
    pool.Delete(nodes[10]);
    // The node deleted last comes back first: 4000, then 10.
    pool.Delete(nodes[4000]);
    pool.Delete(nullptr);
    EXPECT_EQ(pool.Live(), 4998u);
    Node* again = pool.New();
    EXPECT_EQ(again, nodes[4000]);
    EXPECT_EQ(again->value, 7);
    EXPECT_EQ(pool.New(), nodes[10]);
    Node* fresh = pool.New();
    EXPECT_EQ(std::set<Node*>(nodes.begin(), nodes.end()).count(fresh), 0u);
    // Frees all 5001 live nodes without a Delete for each; pointers to them must not be used
    // afterwards.
    pool.Release();
    EXPECT_EQ(pool.Live(), 0u);
    // After the release the pool starts over from a new chunk.
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(pool.New()->value, 7);
    EXPECT_EQ(pool.Live(), 3000u);
}

}  // namespace
