// Vertex rings: building, edge walkers, the convex fill and the clip to the view.
#include "display/scan/vertex_ring.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "display/scan/polygon_fill.h"
#include "tests/display/scan_fixture.h"

namespace display::testing {
namespace {

class VertexRingTest : public ScanTest {
  protected:
    // Nodes from (x, y) pairs.
    std::vector<PolygonVertex> Nodes(std::initializer_list<std::int32_t> xy) {
        std::vector<PolygonVertex> nodes;
        for (auto it = xy.begin(); it != xy.end(); it += 2) nodes.push_back({it[0], it[1]});
        return nodes;
    }
    PolygonVertex* Build(std::vector<PolygonVertex>& nodes, bool flag) {
        return BuildVertexRing(nodes.data(), nodes.data() + nodes.size(), flag);
    }
};

// The ring's points in next order, from the given vertex.
std::vector<std::pair<std::int32_t, std::int32_t>> RingPoints(const PolygonVertex* ring) {
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    const PolygonVertex* v = ring;
    do {
        EXPECT_EQ(v->next->prev, v);
        out.push_back({v->x, v->y});
        v = v->next;
    } while (v != ring && out.size() < 1000);
    return out;
}

using Points = std::vector<std::pair<std::int32_t, std::int32_t>>;

TEST_F(VertexRingTest, BuildSkipsRepeatsAndCleansHorizontalRuns) {
    const struct {
        std::vector<std::int32_t> xy;
        bool flag;
        Points ring;  // from the returned vertex; empty: no ring
    } cases[] = {
        {{0, 0}, false, {}},
        {{5, 5, 5, 5, 5, 5}, false, {}},
        {{0, 0, 10, 0, 10, 10, 0, 0},
         false,
         {{0, 0}, {10, 0}, {10, 10}}},  // closing repeat dropped
        {{0, 0, 0, 0, 10, 0, 10, 10}, false, {{0, 0}, {10, 0}, {10, 10}}},
        {{0, 0, 5, 0, 10, 0, 10, 10, 0, 10},
         false,
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},  // middle of the top run
        // A step in the right side (10,5)-(14,5): kept without the flag, removed with it.
        {{0, 0, 10, 0, 10, 5, 14, 5, 14, 10, 0, 10},
         false,
         {{0, 0}, {10, 0}, {10, 5}, {14, 5}, {14, 10}, {0, 10}}},
        {{0, 0, 10, 0, 10, 5, 14, 5, 14, 10, 0, 10},
         true,
         {{0, 0}, {10, 0}, {14, 5}, {14, 10}, {0, 10}}},
        {{0, 0, 10, 0}, false, {}},  // a horizontal line has no inside
    };
    for (const auto& c : cases) {
        std::vector<PolygonVertex> nodes;
        for (std::size_t i = 0; i + 1 < c.xy.size(); i += 2)
            nodes.push_back({c.xy[i], c.xy[i + 1]});
        PolygonVertex* ring = Build(nodes, c.flag);
        if (c.ring.empty()) {
            EXPECT_EQ(ring, nullptr) << c.xy.size();
            continue;
        }
        ASSERT_NE(ring, nullptr);
        Points got = RingPoints(ring);
        // Compare from the first expected point.
        while (got.front() != c.ring.front()) std::rotate(got.begin(), got.begin() + 1, got.end());
        EXPECT_EQ(got, c.ring);
    }
}

TEST_F(VertexRingTest, RectangleFillsEveryRowOfItsBox) {
    auto nodes = Nodes({3, 2, 12, 2, 12, 6, 3, 6});
    FillConvexRing(Build(nodes, true));
    EXPECT_EQ(gSpans,
              (std::vector<Span>{{2, 3, 12}, {3, 3, 12}, {4, 3, 12}, {5, 3, 12}, {6, 3, 12}}));
}

TEST_F(VertexRingTest, TriangleWalksBothSides) {
    auto nodes = Nodes({10, 2, 14, 6, 6, 6});
    FillConvexRing(Build(nodes, true));
    EXPECT_EQ(Window(5, 2, 15, 6),
              Rows({".....#.....", "....###....", "...#####...", "..#######..", ".#########."}));
}

TEST_F(VertexRingTest, ShallowEdgesTakeTheOuterEndOfEachRun) {
    // The right side runs 10 pixels over 2 rows: its first row ends where the
    // line leaves the row.
    auto nodes = Nodes({0, 0, 10, 2, 0, 2});
    FillConvexRing(Build(nodes, true));
    EXPECT_EQ(gSpans, (std::vector<Span>{{0, 0, 2}, {1, 0, 7}, {2, 0, 10}}));
}

TEST_F(VertexRingTest, EdgeWalkerKinds) {
    EdgeWalker w;
    const PolygonVertex top{0, 0}, shallow{10, 2}, steep{2, 10}, below{0, 5};
    EXPECT_EQ(EdgeWalkerStart(w, top, shallow, +1), 2);  // outwards: end of the first run
    EXPECT_EQ(w.kind, EdgeWalker::kXMajor);
    EXPECT_EQ(EdgeWalkerStep(w), 7);
    EXPECT_EQ(EdgeWalkerStart(w, top, shallow, -1), 0);  // inwards: its start
    EXPECT_EQ(EdgeWalkerStart(w, top, steep, +1), 0);
    EXPECT_EQ(w.kind, EdgeWalker::kYMajor);
    std::vector<std::int64_t> xs;
    for (int i = 0; i < 10; ++i) xs.push_back(EdgeWalkerStep(w));
    EXPECT_EQ(xs, (std::vector<std::int64_t>{0, 0, 1, 1, 1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(EdgeWalkerStart(w, top, below, +1), 0);
    EXPECT_EQ(w.kind, EdgeWalker::kVertical);
    EXPECT_EQ(w.rows, 5);
}

TEST_F(VertexRingTest, EitherSenseFillsTheSame) {
    auto clockwise = Nodes({10, 1, 16, 5, 12, 12, 4, 9});
    FillConvexRing(Build(clockwise, true));
    const std::vector<std::string> picture = Picture();
    ASSERT_GT(PixelCount(), 40);
    Clear();
    auto counter = Nodes({4, 9, 12, 12, 16, 5, 10, 1});
    FillConvexRing(Build(counter, true));
    EXPECT_EQ(Picture(), picture);
}

TEST_F(VertexRingTest, DegenerateSteepRingIsAOnePixelLine) {
    std::vector<PolygonVertex> ring = Nodes({4, 2, 4, 2, 7, 11, 7, 11});
    for (int i = 0; i < 4; ++i) {
        ring[i].next = &ring[(i + 1) % 4];
        ring[i].prev = &ring[(i + 3) % 4];
    }
    FillConvexRing(&ring[0]);
    ASSERT_EQ(gSpans.size(), 10u);
    for (std::size_t i = 0; i < gSpans.size(); ++i) {
        EXPECT_EQ(gSpans[i].y, std::int32_t(2 + i));
        EXPECT_LE(gSpans[i].x2 - gSpans[i].x1, 1);
    }
    EXPECT_EQ(gSpans.front().x1, 4);
    EXPECT_EQ(gSpans.back().x2, 7);
}

TEST_F(VertexRingTest, RingNotMonotoneInYIsScanFilled) {
    // A U shape and a bow tie: the walkers cannot fill them; the fill ends and
    // matches the even-odd scan of the same ring.
    const std::vector<std::vector<std::int32_t>> shapes = {
        {2, 2, 6, 2, 6, 10, 10, 10, 10, 2, 14, 2, 14, 14, 2, 14},
        {2, 2, 14, 14, 14, 2, 2, 14},
    };
    for (const auto& xy : shapes) {
        std::vector<PolygonVertex> a, b;
        for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
            a.push_back({xy[i], xy[i + 1]});
            b.push_back({xy[i], xy[i + 1]});
        }
        Clear();
        PolygonVertex* ring = BuildVertexRing(a.data(), a.data() + a.size(), false);
        ASSERT_NE(ring, nullptr);
        EXPECT_FALSE(IsRowMonotoneRing(ring));
        FillConvexRing(ring);
        const std::vector<std::string> filled = Picture();
        Clear();
        FillRingEvenOdd(BuildVertexRing(b.data(), b.data() + b.size(), false));
        EXPECT_EQ(filled, Picture());
        EXPECT_GT(PixelCount(), 20);
    }
    // The U keeps its notch open.
    EXPECT_TRUE(IsSet(3, 8));
    EXPECT_FALSE(IsSet(8, 6));
}

TEST_F(VertexRingTest, ClipAddsCrossingsOnlyWhereEdgesCrossTheBorder) {
    // Crossing the left edge: two new vertices on x = 0.
    auto nodes = Nodes({-6, 4, 10, 4, 10, 12});
    PolygonVertex* clipped = ClipRingToView(Build(nodes, true));
    ASSERT_NE(clipped, nullptr);
    Points got = RingPoints(clipped);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Points{{0, 4}, {0, 7}, {10, 4}, {10, 12}}));

    // A vertex exactly on x = 0 adds nothing.
    nodes = Nodes({0, 4, 10, 4, 10, 12});
    clipped = ClipRingToView(Build(nodes, true));
    ASSERT_NE(clipped, nullptr);
    EXPECT_EQ(RingPoints(clipped).size(), 3u);

    // Wholly outside: no ring.
    nodes = Nodes({-20, 4, -10, 4, -10, 12});
    EXPECT_EQ(ClipRingToView(Build(nodes, true)), nullptr);
}

TEST_F(VertexRingTest, ClippedFillIsTheVisiblePartOfTheWhole) {
    auto whole = Nodes({-10, -5, 30, -5, 30, 8, -10, 8});
    ClipAndFillRing(Build(whole, true));
    std::vector<Span> expected;
    for (std::int32_t y = 0; y <= 8; ++y) expected.push_back({y, 0, 30});
    EXPECT_EQ(gSpans, expected);

    // A large convex ring (a 1000-gon round the view) needs more room than
    // any fixed work area; the clip keeps the view's corners inside it.
    std::vector<PolygonVertex> big;
    for (int i = 0; i < 1000; ++i) {
        const double a = -6.283185307179586 * i / 1000;
        big.push_back({static_cast<std::int32_t>(std::lround(20 + 60 * std::cos(a))),
                       static_cast<std::int32_t>(std::lround(10 + 60 * std::sin(a)))});
    }
    Clear();
    ClipAndFillRing(Build(big, true));
    EXPECT_EQ(PixelCount(), 40 * 20);
}

}  // namespace
}  // namespace display::testing
