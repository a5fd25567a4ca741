#pragma once
// A clean job for the fill, polygon search and F-trace suites: every engine
// module reset, the recording shell installed, the job builder's helpers, and
// helpers that define outline apertures, draw rings and read polygons back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/apertures/aperture_service.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/fill/f_traces.h"
#include "engine/fill/fill_engine.h"
#include "engine/fill/fill_state.h"
#include "engine/fill/outline_area.h"
#include "engine/fill/outline_points.h"
#include "engine/fill/traces_to_polygons.h"
#include "engine/geometry/transform.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_operations.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/staging_banks.h"
#include "engine/job/step_repeat.h"
#include "engine/job/undo.h"
#include "engine/paths/quadtree.h"
#include "engine/startup.h"
#include "tests/support/job_builder.h"
#include "tests/support/recording_shell.h"

namespace filltest {

using namespace engine;

class FillTest : public ::testing::Test, protected testsupport::JobBuilder {
  protected:
    void SetUp() override {
        ASSERT_TRUE(engine::StartEngine());
        engine::ResetEngineModules();
    }
    void TearDown() override { engine::ResetEngineModules(); }

    // A polygon-outline aperture: size X the polygon ID, size Y the polarity.
    static int DefineOutline(int dcode, int32_t id, int32_t polarity) {
        return DefineShape(dcode, kPolygonOutlineShape, id, polarity);
    }

    // A closed ring of traces through the points.
    static void AddRing(int bank, int layer, int slot, const std::vector<Point>& points) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            AddTrace(bank, layer, slot, Segment{a.x, a.y, b.x, b.y});
        }
    }
    static std::vector<Point> Square(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    }

    // The traces of one list, bottom row first.
    static std::vector<Segment> Traces(int bank, int layer) {
        std::vector<Segment> out = TraceSegments(bank, layer);
        std::sort(out.begin(), out.end(), [](const Segment& p, const Segment& q) {
            return std::tie(p.y1, p.x1, p.y2, p.x2) < std::tie(q.y1, q.x1, q.y2, q.x2);
        });
        return out;
    }
    static std::vector<const Polygon*> Polygons(int bank, int layer) {
        std::vector<const Polygon*> out;
        for (const ElementBlock* b = gBanks[bank][layer]; b != nullptr; b = b->next) {
            if (b->kind != kPolygonKind) continue;
            for (const Polygon* p = b->First<Polygon>(); p != nullptr; p = p->next)
                out.push_back(p);
        }
        return out;
    }
    static double TotalPolygonArea(int bank, int layer) {
        double area = 0;
        for (const Polygon* p : Polygons(bank, layer)) area += PolygonArea(*p);
        return area;
    }
    static uint32_t NodeCount(const PolygonNode* list) {
        uint32_t n = 0;
        for (; list != nullptr; list = list->next) n += 1 + NodeCount(list->firstChild);
        return n;
    }

    testsupport::RecordingShell shell;
};

}  // namespace filltest
