#pragma once
// A clean job for the database suites: the walker fixture's job (every module
// reset, two round apertures), plus helpers that build arcs, polygons and
// step-and-repeat groups and read the counters back.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/hook.h"
#include "engine/job/element_enumerator.h"
#include "engine/polygons/outline.h"
#include "engine/polygons/polygon.h"
#include "tests/engine/job/apply_fixture.h"

namespace dbtest {

using namespace engine;

class DatabaseTest : public applytest::JobTest {
  protected:
    // A square outline with its low corner at (x, y).
    static Polygon* SquarePolygon(int32_t x, int32_t y, int32_t side) {
        OutlineBuilder builder({x, y});
        builder.AddVertex({x + side, y});
        builder.AddVertex({x + side, y + side});
        builder.AddVertex({x, y + side});
        builder.AddVertex({x, y});
        auto* outline = new Outline;
        EXPECT_TRUE(builder.Finish(*outline));
        auto* polygon = new Polygon;
        polygon->AppendOutline(outline);
        return polygon;
    }

    // A quarter circle of radius r about (cx, cy), from (r, 0) clockwise to (0, -r).
    static ArcRecord QuarterArc(int32_t cx, int32_t cy, int32_t r) {
        ArcRecord arc;
        arc.centre = {cx, cy};
        arc.start = {r, 0};
        arc.end = {0, -r};
        EXPECT_TRUE(arc.Fit(false, false));
        return arc;
    }

    static uint32_t LayerCount(int layer) {
        uint32_t n = 0;
        for (int kind = 0; kind < kElementKindCount; ++kind) n += gElementCounts[layer][kind];
        return n;
    }

    static uint32_t PadUses(int slot) { return ApertureSlotOf(slot)->padUses; }

    static StepRepeatLevel Level(uint32_t countX, uint32_t countY, int32_t stepX, int32_t stepY,
                                 uint32_t id = 0) {
        StepRepeatLevel level;
        level.countX = countX;
        level.countY = countY;
        level.stepX = stepX;
        level.stepY = stepY;
        level.id = id;
        return level;
    }

    // The first top-level step-and-repeat block of a list.
    static ElementBlock* FirstGroup(int bank, int layer) {
        for (ElementBlock* b = gBanks[bank][layer]; b; b = b->next) {
            if (b->kind == kStepRepeatKind) return b;
        }
        return nullptr;
    }
};

}  // namespace dbtest
