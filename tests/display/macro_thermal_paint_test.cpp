// Thermal primitives of aperture macros as they are painted: only the pieces
// of the ring are exposed, so the gaps and the centre keep what earlier
// primitives of the same macro exposed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/display/paint_fixture.h"

namespace {

using namespace painttest;

// One inch across at 200 pixels per inch, centred on the origin.
class MacroThermalPaintTest : public PaintTest {
  protected:
    std::vector<platform::Colour> PaintFlash(const std::string& macro) {
        ResetModules();
        EXPECT_TRUE(Load("%FSLAX24Y24*%%MOIN*%%AMM*" + macro + "*%%ADD10M*%D10*X0Y0D03*M02*"));
        SetUpPicture(200, 200, 200.0);
        Paint();
        return surface->Pixels();
    }
    // Ink at the world point (inches).
    bool InkAt(double x, double y) const {
        return At(100 + static_cast<int>(x * 200), 100 - static_cast<int>(y * 200)) != 0;
    }
};

// The picture is the disc's; where the thermal's rim meets the disc's the
// polygon and circle painters may differ by the edge pixel.
TEST_F(MacroThermalPaintTest, AThermalInsideADiscLeavesTheDiscWhole) {
    const std::vector<platform::Colour> disc = PaintFlash("1,1,0.5,0,0");
    ASSERT_TRUE(InkAt(0, 0));
    for (const char* thermal : {"7,0,0,0.5,0.4,0.1,0", "7,0,0,0.4,0.2,0.06,30",
                                "7,0.05,0,0.3,0.1,0.05,45", "7,0,0,0.45,0,0.1,0"}) {
        const std::vector<platform::Colour> both =
            PaintFlash(std::string("1,1,0.5,0,0*") + thermal);
        ASSERT_EQ(both.size(), disc.size());
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * 200 + x;
                if (both[i] == disc[i]) continue;
                const double r = std::hypot(x - 100.0, y - 100.0);
                EXPECT_NEAR(r, 50.0, 1.5) << thermal << " at " << x << "," << y;
            }
        }
        for (int d = -45; d <= 45; ++d) {
            EXPECT_TRUE(both[100 * 200 + 100 + d] != 0) << thermal << " x " << d;
            EXPECT_TRUE(both[(100 + d) * 200 + 100] != 0) << thermal << " y " << d;
        }
    }
}

TEST_F(MacroThermalPaintTest, TheGapsAndCentreOfAThermalExposeNothing) {
    // A disc beside the thermal makes the macro a custom aperture.
    PaintFlash("1,1,0.05,0.45,0.45*7,0,0,0.5,0.3,0.1,0");
    EXPECT_TRUE(InkAt(0.45, 0.45));
    EXPECT_FALSE(InkAt(0, 0));       // centre
    EXPECT_FALSE(InkAt(0.2, 0));     // gap along X
    EXPECT_FALSE(InkAt(0, -0.2));    // gap along Y
    EXPECT_TRUE(InkAt(0.14, 0.14));  // ring between the gaps
    EXPECT_TRUE(InkAt(-0.14, -0.14));
    // Turned by 45 degrees the gaps lie on the diagonals.
    PaintFlash("1,1,0.05,0.45,0.45*7,0,0,0.5,0.3,0.1,45");
    EXPECT_FALSE(InkAt(0.14, 0.14));
    EXPECT_TRUE(InkAt(0.2, 0));
    EXPECT_TRUE(InkAt(0, -0.2));
}

}  // namespace
