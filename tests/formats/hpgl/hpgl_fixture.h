// A load fixture for the HPGL reader: plotter files are loaded through the
// import driver with the HPGL reader kind into a metric job (or an inch job),
// and the elements of a layer are read back.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/fill/fill_engine.h"
#include "formats/fonts/text_render.h"
#include "formats/hpgl/hpgl_polygons.h"
#include "formats/hpgl/hpgl_reader.h"
#include "formats/hpgl/hpgl_state.h"
#include "tests/formats/load_fixture.h"

namespace hpgltest {

using namespace loadtest;

class HpglTest : public LoadTest {
  protected:
    void SetUp() override {
        LoadTest::SetUp();
        UseMetricJob();
    }

    static void UseMetricJob() {
        gOptions.gUnitIndex() = 3;
        ApplyUnitSystem();
    }
    static void UseInchJob() {
        gOptions.gUnitIndex() = 0;
        ApplyUnitSystem();
    }
    static void SetOption(uint8_t bit, bool on) {
        const uint8_t options = gOptions.gHpglOptions();
        gOptions.gHpglOptions() =
            on ? static_cast<uint8_t>(options | bit) : static_cast<uint8_t>(options & ~bit);
    }

    // Loads the text as an HPGL file through the import driver.
    bool LoadHpgl(const std::string& text, const std::string& name = "plot.plt") {
        gReaderKind = kHpglReader;
        return Load(text, name);
    }

    static int32_t DiameterOf(int dcode) {
        const int slot = DCodeSlotIndex(dcode);
        return IsApertureSlot(slot) ? gApertureSlots[static_cast<std::size_t>(slot)].shape.sizeX
                                    : -1;
    }
    static int DCodeOfSlot(int slot) {
        return gApertureSlots[static_cast<std::size_t>(slot)].dcode;
    }

    // Every box and question shown, as "kind: text" lines.
    std::string Transcript() const { return shell->Transcript(); }
};

inline bool IsHorizontal(const Segment& s) { return s.y1 == s.y2 && s.x1 != s.x2; }
inline bool IsVertical(const Segment& s) { return s.x1 == s.x2 && s.y1 != s.y2; }
// The direction of a segment in degrees, 0..180.
inline double SegmentAngle(const Segment& s) {
    double a = std::atan2(double(s.y2) - s.y1, double(s.x2) - s.x1) * 180.0 / 3.141592653589793;
    if (a < 0) a += 180.0;
    if (a >= 180.0) a -= 180.0;
    return a;
}

}  // namespace hpgltest
