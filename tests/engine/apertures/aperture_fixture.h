// A clean aperture table (D10 only, tools reset), inch units, no element
// transform, and a recording shell, for every aperture test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/apertures/aperture_table.h"
#include "engine/apertures/primitive_builder.h"
#include "engine/apertures/shape_primitives.h"
#include "engine/apertures/thermal.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/geometry/transform.h"
#include "tests/support/recording_shell.h"

namespace testsupport {

class ApertureTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell = std::make_unique<RecordingShell>();
        ResetAll();
        engine::ResetApertureTable();
    }
    void TearDown() override {
        ResetAll();
        shell.reset();
    }
    static void ResetAll() {
        engine::ResetProgramOptionsState();
        engine::ResetUnitsState();
        engine::ResetMessagesState();
        engine::ResetGeometryState();
        engine::ResetApertureTableState();
        engine::ResetThermalState();
        engine::ResetShapePrimitivesState();
        engine::ResetPrimitiveBuilderState();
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

    std::unique_ptr<RecordingShell> shell;
};

}  // namespace testsupport
