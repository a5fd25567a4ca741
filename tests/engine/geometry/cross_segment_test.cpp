// The segment across a line of some width, centred on the origin.
#include "engine/geometry/cross_segment.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(CrossSegmentTest, PerpendicularOfEachDirection) {
    struct Case {
        Segment line;
        int32_t half;
        Segment expected;
    };
    const Case cases[] = {
        // Vertical, either way round: (-half, 0) to (half, 0).
        {{0, 0, 0, 100}, 10, {-10, 0, 10, 0}},
        {{5, 100, 5, 0}, 10, {-10, 0, 10, 0}},
        // Horizontal, either way round: (0, half) to (0, -half).
        {{0, 0, 100, 0}, 10, {0, 10, 0, -10}},
        {{100, 7, 0, 7}, 10, {0, 10, 0, -10}},
        // Rising to the right (also when given backwards): the left-hand normal.
        {{0, 0, 30, 40}, 50, {-40, 30, 40, -30}},
        {{30, 40, 0, 0}, 50, {-40, 30, 40, -30}},
        // Falling to the right.
        {{0, 40, 30, 0}, 50, {40, 30, -40, -30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.line.x1 << "," << c.line.y1 << " " << c.line.x2 << "," << c.line.y2);
        Segment out;
        PerpendicularSegment(&out, c.line, c.half);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(CrossSegmentTest, CrossOfALineHasItsWidthAsLength) {
    Segment out;
    // A short wide line along x: the cross runs along y over the width.
    EXPECT_EQ(CrossSegmentOfLine(&out, 200, {0, 0, 50, 0}), 100);
    EXPECT_EQ(out, (Segment{0, 100, 0, -100}));
    // An odd width loses its last unit to the halving.
    EXPECT_EQ(CrossSegmentOfLine(&out, 21, {0, 0, 0, 5}), 10);
    EXPECT_EQ(out, (Segment{-10, 0, 10, 0}));
    // A diagonal: each end at distance half from the origin.
    CrossSegmentOfLine(&out, 2000, {0, 0, 1000, 1000});
    EXPECT_EQ(out, (Segment{-707, 707, 707, -707}));
}

}  // namespace
