// The trace-end and outline-box quadtrees: depth from the count, child
// quadrants on and off the centre lines, insertion, removal with pruning,
// exact and nearest searches, and the box tree's placement and walks.
#include "engine/paths/quadtree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/job/apply_walker.h"

namespace {

using namespace engine;

// Levels below the root of the node that holds the item with that end, -1 when absent.
int LevelOfEnd(const EndPointTree& tree, const Point& end) {
    // Works on a copy of the tree's cursor, so this walk leaves the tree's own cell as it was.
    // SetCell starts the copy again at the root box.
    QuadCursor cursor = tree.cursor;
    cursor.SetCell(cursor.rootBox);
    const EndPointTree::Node* node = tree.root;
    int level = 0;
    // DescendToward narrows the copied cell and returns the quadrant to follow, so node and cell
    // stay in step. The walk ends at a node with an item list or at a missing child.
    while (node != nullptr && node->items == nullptr) {
        node = node->Child(cursor.DescendToward(end));
        ++level;
    }
    if (node == nullptr) return -1;
    // Reaching a list is not enough: other ends may share the cell, so the end itself has to be
    // there, otherwise the answer is -1 as for a missing branch.
    for (const TraceEndItem& item : *node->items)
        if (item.end == end) return level;
    return -1;
}

void* Element(int n) { return reinterpret_cast<void*>(static_cast<uintptr_t>(0x1000 + 16 * n)); }

// The expected depth is log4(2 * count) rounded to the nearest integer, with exact halves going to
// the even neighbour. One item gives log4(2) = 0.5, hence 0; four give 1.5, hence 2; 16 give 2.5,
// hence 2 again, while 17 give 2.54 and so 3.
TEST(QuadCursorTest, DepthFollowsLogFourOfTwiceTheCountWithHalvesToEven) {
    struct Case {
        uint32_t count;
        int32_t depth;
    };
    for (const Case& c :
         {Case{1, 0}, Case{2, 1}, Case{3, 1}, Case{4, 2}, Case{5, 2}, Case{16, 2}, Case{17, 3},
          Case{64, 4}, Case{256, 4}, Case{10000, 7}, Case{100000, 9}}) {
        QuadCursor cursor;
        cursor.Init(Segment{0, 0, 1000, 1000}, c.count);
        EXPECT_EQ(cursor.depth, c.depth) << c.count << " items";
    }
    // Zero has no finite logarithm, so an empty count is expected to yield the maximum depth.
    QuadCursor empty;
    empty.Init(Segment{0, 0, 10, 10}, 0);
    EXPECT_EQ(empty.depth, kQuadTreeMaxDepth);
    // Twice this count is 8000000000, more than 32 bits hold; the depth must still come out at the
    // cap.
    QuadCursor huge;
    huge.Init(Segment{0, 0, 10, 10}, 4000000000u);
    EXPECT_EQ(huge.depth, kQuadTreeMaxDepth);
}

// Off the centre lines the mask is the single bit 1 << quadrant, numbered clockwise from NE: 0 NE,
// 1 SE, 2 SW, 3 NW. A point on either line gets 31 instead. ChildQuadrant still has to pick one
// child there, and ties go to the larger coordinate: (50,40) goes east to 1, (40,50) goes north to
// 3.
TEST(QuadCursorTest, QuadrantsOffAndOnTheCentreLines) {
    QuadCursor cursor;
    cursor.SetCell(Segment{0, 0, 100, 100});
    ASSERT_EQ(cursor.centre, (Point{50, 50}));
    struct Case {
        Point p;
        uint8_t mask;
        int32_t quadrant;
    };
    for (const Case& c : {Case{{60, 60}, 1, 0}, Case{{60, 40}, 2, 1}, Case{{40, 40}, 4, 2},
                          Case{{40, 60}, 8, 3}, Case{{50, 60}, 31, 0}, Case{{50, 40}, 31, 1},
                          Case{{40, 50}, 31, 3}, Case{{60, 50}, 31, 0}, Case{{50, 50}, 31, 0}}) {
        EXPECT_EQ(cursor.QuadrantMask(c.p.x, c.p.y), c.mask) << c.p.x << "," << c.p.y;
        EXPECT_EQ(cursor.ChildQuadrant(c.p), c.quadrant) << c.p.x << "," << c.p.y;
    }
}

// If a cell lost a point it had been chosen for, later descents for that point would follow the
// wrong branch. The test therefore tries each integer point of three small boxes, borders
// included.
TEST(QuadCursorTest, EveryPointStaysInsideTheCellItDescendsInto) {
    // Odd and negative extents: midpoints truncate toward zero.
    for (const Segment& root :
         {Segment{-7, -5, 6, 9}, Segment{0, 0, 3, 3}, Segment{-3, -3, 0, 0}}) {
        for (int32_t x = root.x1; x <= root.x2; ++x) {
            for (int32_t y = root.y1; y <= root.y2; ++y) {
                QuadCursor cursor;
                cursor.SetCell(root);
                // Six halvings take even the 14-unit side below one unit, so the check also covers
                // cells too small to split further.
                for (int level = 0; level < 6; ++level) {
                    cursor.DescendToward(Point{x, y});
                    ASSERT_TRUE(cursor.cell.ContainsPoint(Point{x, y}))
                        << x << "," << y << " level " << level;
                }
            }
        }
    }
}

TEST(EndPointTreeTest, OneElementHasDepthZeroAndBothEndsInTheRootList) {
    // The count passed in is of elements, not ends: one trace brings two items, yet the depth is 0
    // and the root itself holds the list.
    EndPointTree tree(Segment{0, 0, 1000, 0}, 1);
    EXPECT_EQ(tree.cursor.depth, 0);
    tree.Insert({Element(1), 0, {0, 0}});
    tree.Insert({Element(1), 0, {1000, 0}});
    ASSERT_NE(tree.root, nullptr);
    EXPECT_EQ(tree.root->children, nullptr);
    ASSERT_NE(tree.root->items, nullptr);
    EXPECT_EQ(tree.root->items->Count(), 2u);
    // A probe needs just the end filled in. On success FindAtRoot writes the item found into it,
    // which is how the element comes back.
    TraceEndItem probe{nullptr, 0, {1000, 0}};
    ASSERT_TRUE(tree.FindAtRoot(probe));
    EXPECT_EQ(probe.element, Element(1));
}

TEST(EndPointTreeTest, ItemsLieAtTheBottomLevelAndFindTakesTheFirstStillPresent) {
    // Sixty-four elements give depth 4, so a bottom cell is 1600 / 16 = 100 units wide.
    EndPointTree tree(Segment{0, 0, 1600, 1600}, 64);
    ASSERT_EQ(tree.cursor.depth, 4);
    const TraceEndItem first{Element(1), 0, {800, 800}};  // on both centre lines of the root
    const TraceEndItem second{Element(2), 1, {800, 800}};
    tree.Insert(first);
    tree.Insert(second);
    tree.Insert({Element(3), 0, {0, 1600}});
    EXPECT_EQ(LevelOfEnd(tree, {800, 800}), 4);
    EXPECT_EQ(LevelOfEnd(tree, {0, 1600}), 4);

    TraceEndItem probe{nullptr, 0, {800, 800}};
    ASSERT_TRUE(tree.FindAtRoot(probe));
    EXPECT_EQ(probe, first);
    tree.RemoveAtRoot(first);
    // The earlier search overwrote the probe, so it is rebuilt. With the first item removed, the
    // second at the same end has to turn up.
    probe = {nullptr, 0, {800, 800}};
    ASSERT_TRUE(tree.FindAtRoot(probe));
    EXPECT_EQ(probe, second);
    // (801,800) falls in the same bottom cell as (800,800), so this shows that the search compares
    // exact ends and not merely cells.
    probe = {nullptr, 0, {801, 800}};
    EXPECT_FALSE(tree.FindAtRoot(probe));
}

TEST(EndPointTreeTest, RemovingEveryItemPrunesTheBranchButKeepsTheRoot) {
    // Sixteen elements give depth 2 and cells of 400 units: a and b share the lowest SW cell, and
    // far lies alone in the opposite corner.
    EndPointTree tree(Segment{0, 0, 1600, 1600}, 16);
    const TraceEndItem a{Element(1), 0, {10, 10}};
    const TraceEndItem b{Element(1), 0, {20, 10}};
    const TraceEndItem far{Element(2), 0, {1500, 1500}};
    for (const auto& item : {a, b, far}) tree.Insert(item);

    // The end matches a but the element does not. Removal compares more than the position, so a
    // stays.
    tree.RemoveAtRoot(TraceEndItem{Element(9), 0, {10, 10}});  // not in the tree
    EXPECT_EQ(LevelOfEnd(tree, {10, 10}), 2);
    // After a goes, b still holds the branch; removing b empties the leaf, and the pruning climbs
    // through its parent up to the root.
    tree.RemoveAtRoot(a);
    tree.RemoveAtRoot(b);
    ASSERT_NE(tree.root, nullptr);
    ASSERT_NE(tree.root->children, nullptr);
    EXPECT_EQ(tree.root->Child(2), nullptr);  // the SW branch is gone
    EXPECT_NE(tree.root->Child(0), nullptr);
    // With the last item gone the root node remains, without children, so a later insertion has
    // somewhere to start.
    tree.RemoveAtRoot(far);
    ASSERT_NE(tree.root, nullptr);
    for (int q = 0; q < 4; ++q) EXPECT_EQ(tree.root->Child(q), nullptr);
    EXPECT_TRUE(EndPointTree::IsEmptyNode(tree.root));

    tree.Insert(a);  // the branch comes back
    EXPECT_EQ(LevelOfEnd(tree, {10, 10}), 2);
}

TEST(EndPointTreeTest, NearestMatchesABruteForceSearch) {
    // The fixed seed repeats the same points from run to run, so a failing trial can be
    // reproduced.
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> coordinate(-5000, 5000);
    std::vector<TraceEndItem> items;
    for (int n = 0; n < 400; ++n)
        items.push_back({Element(n), 0, {coordinate(random), coordinate(random)}});
    // Some ends on the root's centre lines.
    items.push_back({Element(500), 0, {0, 123}});
    items.push_back({Element(501), 0, {-77, 0}});
    // Two ends count as one element, hence the halved size: 402 items give a count of 201 and a
    // depth of 4.
    EndPointTree tree(Segment{-5000, -5000, 5000, 5000}, static_cast<uint32_t>(items.size() / 2));
    for (const auto& item : items) tree.Insert(item);

    for (int trial = 0; trial < 300; ++trial) {
        const Point q{coordinate(random), coordinate(random)};
        // Every third trial uses a limit of 200, which lets searches fail as well as succeed; the
        // others are in effect unlimited.
        const uint32_t limit = trial % 3 == 0 ? 200u : 0xFFFFFFFFu;
        uint32_t best = limit;
        bool any = false;
        for (const auto& item : items) {
            const auto d = static_cast<uint32_t>(Distance(q, item.end));
            // The comparison accepts equality because the tree's limit is inclusive too; with a
            // plain less-than the two would disagree for an end exactly at the limit.
            if (d <= best) {
                best = d;
                any = true;
            }
        }
        TraceEndItem found{nullptr, 0, q};
        ASSERT_EQ(tree.NearestAtRoot(found, limit), any) << q.x << "," << q.y;
        if (any) {
            // Distances are compared instead of items, since several ends may lie equally far from
            // q and either is a correct answer.
            EXPECT_EQ(static_cast<uint32_t>(Distance(q, found.end)), best);
            EXPECT_EQ(tree.bestDistance, best);
        }
    }
}

TEST(EndPointTreeTest, NearestLimitIsInclusiveAndTheLastOfEqualsWins) {
    EndPointTree tree(Segment{0, 0, 100, 100}, 1);  // depth 0: one list in insertion order
    tree.Insert({Element(1), 0, {10, 0}});
    tree.Insert({Element(2), 0, {0, 10}});
    // Both ends are 10 units from the origin. The first is accepted at the limit, then the second
    // replaces it because an equal distance still counts as an improvement.
    TraceEndItem found{nullptr, 0, {0, 0}};
    ASSERT_TRUE(tree.NearestAtRoot(found, 10));
    EXPECT_EQ(found.element, Element(2));
    found = {nullptr, 0, {0, 0}};
    EXPECT_FALSE(tree.NearestAtRoot(found, 9));
    found = {nullptr, 0, {10, 0}};
    ASSERT_TRUE(tree.NearestAtRoot(found, 0));  // a limit of 0 accepts a coinciding end only
    EXPECT_EQ(found.element, Element(1));
    found = {nullptr, 0, {11, 0}};
    EXPECT_FALSE(tree.NearestAtRoot(found, 0));
}

TEST(EndPointTreeTest, FindFirstVisitsChildrenFromQuadrantThreeDown) {
    // Visiting runs from child 3 down to 0, so the NW item comes first although it was inserted
    // last. Quadrant 1 stays empty and is skipped.
    EndPointTree tree(Segment{0, 0, 100, 100}, 2);  // depth 1
    tree.Insert({Element(0), 0, {90, 90}});         // NE
    tree.Insert({Element(2), 0, {10, 10}});         // SW
    tree.Insert({Element(3), 0, {10, 90}});         // NW
    std::vector<void*> seen;
    // A callback that returns false asks for the next item, so this call sees the whole tree and
    // itself returns false.
    const bool found = tree.FindFirst(
        tree.root,
        [](TraceEndItem* item, void* context) {
            static_cast<std::vector<void*>*>(context)->push_back(item->element);
            return false;
        },
        &seen);
    EXPECT_FALSE(found);
    EXPECT_EQ(seen, (std::vector<void*>{Element(3), Element(2), Element(0)}));
    TraceEndItem* first = nullptr;
    ASSERT_TRUE(tree.FindFirst(
        tree.root,
        [](TraceEndItem* item, void* context) {
            *static_cast<TraceEndItem**>(context) = item;
            // Returning true ends the walk at once; otherwise the later items would overwrite the
            // pointer and Element(0) would be left in it.
            return true;
        },
        &first));
    EXPECT_EQ(first->element, Element(3));
}

TEST(EndPointTreeTest, TheGlobalTreeIsFreedWithItsPassAndTheBlockFilterReset) {
    // Installs a filter that refuses each block, so the later check can tell that the pass has put
    // back one that accepts.
    gApplyBlockFilter = [](ElementBlock*) { return false; };
    {
        EndPointTreePass pass(Segment{0, 0, 10, 10}, 4);
        ASSERT_EQ(gEndPointTree, &pass.Tree());
        pass.Tree().Insert({Element(1), 0, {1, 1}});
    }
    EXPECT_EQ(gEndPointTree, nullptr);
    EXPECT_TRUE(gApplyBlockFilter(nullptr));
    FreeEndPointTree();  // already null: nothing
    EXPECT_EQ(gEndPointTree, nullptr);
    ResetApplyWalkerState();
}

// A box descends while both its corners fall in the same quadrant and is filed where they part, or
// at the bottom level. The big box spans 790 to 810 across the centre at 800, so it stays in the
// root.
TEST(OutlineBoxTreeTest, BoxesStopWhereTheirCornersPart) {
    OutlineBoxTree tree(Segment{0, 0, 1600, 1600}, 64);  // depth 4
    auto* const big = reinterpret_cast<Outline*>(Element(1));
    auto* const dot = reinterpret_cast<Outline*>(Element(2));
    auto* const small = reinterpret_cast<Outline*>(Element(3));
    tree.Insert({big, Segment{790, 790, 810, 810}});      // straddles the root's centre lines
    tree.Insert({dot, Segment{1500, 1500, 1500, 1500}});  // a single point
    tree.Insert({small, Segment{100, 100, 300, 300}});    // parts at level 2 (centre 200, 200)
    ASSERT_NE(tree.root->items, nullptr);
    ASSERT_EQ(tree.root->items->Count(), 1u);
    EXPECT_EQ((*tree.root->items)[0].outline, big);

    // The dot goes down NE four times.
    const OutlineBoxTree::Node* node = tree.root;
    // The centres met on the way are 800, 1200, 1400 and 1500. The last equals the dot's
    // coordinate, and the tie again goes to NE.
    for (int level = 0; level < 4; ++level) {
        node = node->Child(0);
        ASSERT_NE(node, nullptr) << level;
    }
    ASSERT_NE(node->items, nullptr);
    EXPECT_EQ((*node->items)[0].outline, dot);
    EXPECT_EQ(node->children, nullptr);

    // A node's own items come before those of its children, and children run from 3 to 0: big in
    // the root, small under SW, dot under NE.
    std::vector<Outline*> order;
    tree.FindFirst(
        tree.root,
        [](OutlineBoxItem* item, void* context) {
            static_cast<std::vector<Outline*>*>(context)->push_back(item->outline);
            return false;
        },
        &order);
    EXPECT_EQ(order, (std::vector<Outline*>{big, small, dot}));

    // Counts lists instead of items: one each for the root, the small box's node and the dot's
    // leaf. Nodes merely passed through add none.
    int lists = 0;
    EXPECT_FALSE(tree.ForEachList(
        tree.root,
        [](OutlineBoxTree::List*, void* context) {
            ++*static_cast<int*>(context);
            return false;
        },
        &lists));
    EXPECT_EQ(lists, 3);

    tree.RemoveAtRoot({dot, Segment{1500, 1500, 1500, 1500}});
    EXPECT_EQ(tree.root->Child(0), nullptr);
    // The changed box still parts at the root, so removal reaches the right list; the one-unit
    // difference in y2 must keep it from matching.
    tree.RemoveAtRoot({big, Segment{790, 790, 810, 811}});  // a different box: nothing removed
    EXPECT_EQ(tree.root->items->Count(), 1u);
    tree.RemoveAtRoot({big, Segment{790, 790, 810, 810}});
    // The root keeps its list object even when the last item has left it, so the count can still
    // be read here.
    EXPECT_EQ(tree.root->items->Count(), 0u);
    tree.RemoveAtRoot({small, Segment{100, 100, 300, 300}});
    EXPECT_TRUE(OutlineBoxTree::IsEmptyNode(tree.root));
}

}  // namespace
