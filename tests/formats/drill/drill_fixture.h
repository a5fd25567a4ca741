// A load fixture for the NC drill reader: drill files are loaded through the
// import driver with the drill reader kind, and the holes, slots and circles
// of a layer are read back with their drill tools.
#pragma once

#include <string>
#include <vector>

#include "engine/apertures/tool_table.h"
#include "formats/drill/drill_frame.h"
#include "tests/formats/load_fixture.h"

namespace drilltest {

using namespace loadtest;

class DrillTest : public LoadTest {
  protected:
    void SetUp() override {
        LoadTest::SetUp();
        // Trailing zeros omitted, absolute, inch, 2.4: the setting's initial value.
        UseDrillFormat(kAbsoluteFormat, 2, 4);
    }

    static void UseDrillFormat(uint8_t flags, uint8_t integerDigits, uint8_t decimalDigits) {
        gOptions.DrillFormat() = std::array<uint8_t, 3>{flags, integerDigits, decimalDigits};
    }
    static void UseDialect(uint8_t dialect) { gOptions.gDrillDialect() = dialect; }
    static void UseMetricJob() {
        gOptions.gUnitIndex() = 3;
        ApplyUnitSystem();
    }

    // Loads the text as a drill file through the import driver.
    bool LoadDrill(const std::string& text, const std::string& name = "board.drl") {
        gReaderKind = kDrillReader;
        return Load(text, name);
    }

    // The drill tool of a slot's NC-tool aperture and its diameter.
    static int ToolOf(int slot) {
        return gApertureSlots[static_cast<std::size_t>(slot)].shape.sizeY;
    }
    static int32_t DiameterOf(int slot) {
        return gApertureSlots[static_cast<std::size_t>(slot)].shape.sizeX;
    }
    // The tools of the pads of a layer, in order.
    static std::vector<int> PadTools(int layer = 1) {
        std::vector<int> tools;
        for (int slot : Contents(layer).padSlots) tools.push_back(ToolOf(slot));
        return tools;
    }
};

}  // namespace drilltest
