// A clean aperture table (D10 only, tools reset), inch units, no element
// transform, every other engine module reset, and a recording shell, for every
// aperture test; with builders of thermal and custom shapes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/apertures/aperture_table.h"
#include "engine/apertures/primitive_builder.h"
#include "engine/apertures/shape_primitives.h"
#include "engine/apertures/thermal.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/geometry/transform.h"
#include "engine/startup.h"
#include "tests/support/recording_shell.h"

namespace testsupport {

class ApertureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        shell = std::make_unique<RecordingShell>();
        ASSERT_TRUE(engine::StartEngine());
        engine::ResetEngineModules();
    }
    void TearDown() override {
        engine::ResetEngineModules();
        shell.reset();
    }
    static void UseUnit(int unit) {
        engine::gOptions.gUnitIndex() = static_cast<std::int8_t>(unit);
        engine::ApplyUnitSystem();
    }
    // A shape of the type and sizes that owns nothing.
    static engine::ApertureShape Shape(uint8_t type, int32_t x, int32_t y = 0, int32_t extra = 0) {
        engine::ApertureShape s;
        s.type = type;
        s.sizeX = x;
        s.sizeY = y;
        s.extra = extra;
        return s;
    }
    // A thermal of the sizes, as its parameters make it.
    static engine::ApertureShape ThermalShape(int32_t outer, int32_t gap, int32_t inner, int cuts,
                                              double angle) {
        engine::ThermalParams p{outer, inner, gap, angle, cuts};
        engine::ApertureShape s;
        EXPECT_TRUE(p.ToShape(s));
        return s;
    }
    // A custom shape of the records, built as the readers build one from a macro.
    static engine::ApertureShape Custom(std::vector<engine::PrimitiveRecord> records) {
        engine::PrimitiveBuilder builder;
        EXPECT_TRUE(builder.Init());
        builder.Header().InitHeader(engine::kCreatorMacro, 0, "MACRO");
        for (engine::PrimitiveRecord& r : records) builder.Add(r, r.View().Polarity());
        engine::ApertureShape shape;
        EXPECT_TRUE(engine::SetCustomShape(&shape, builder.Finish()));
        builder.Free();
        return shape;
    }

    std::unique_ptr<RecordingShell> shell;
};

}  // namespace testsupport
