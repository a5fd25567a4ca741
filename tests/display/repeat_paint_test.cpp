// Step-and-repeat blocks on a surface: copies that fall within one pixel are
// painted once, and the picture is the same, pixel for pixel, as that of the
// same elements written out copy by copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/display/paint_fixture.h"

namespace painttest {
namespace {

// One copy, in inch 2.4 coordinates: two tiny square pads, a round pad, a
// thermal, a trace and a triangular region, all within 0.006 inch.
std::string CopyBody(int dx, int dy) {
    auto at = [&](int x, int y) {
        return "X" + std::to_string(x + dx) + "Y" + std::to_string(y + dy);
    };
    return "D10*\n" + at(0, 0) + "D03*\n" + at(10, 20) + "D03*\n" + "D11*\n" + at(30, 0) +
           "D03*\n" + "D12*\n" + at(20, 50) + "D03*\n" + "D10*\n" + at(0, 0) + "D02*\n" +
           at(40, 10) + "D01*\n" + "G36*\n" + at(50, 50) + "D02*\n" + at(60, 50) + "D01*\n" +
           at(55, 60) + "D01*\n" + at(50, 50) + "D01*\n" + "G37*\n";
}

const char kHeader[] =
    "%FSLAX24Y24*%\n%MOIN*%\n%ADD10R,0.002X0.002*%\n%ADD11C,0.030*%\n"
    "%AMTH*7,0,0,0.040,0.030,0.008,45*%\n%ADD12TH*%\n";

constexpr int kCountX = 60;
constexpr int kCountY = 40;
constexpr int kStepX = 70;  // 0.007 inch
constexpr int kStepY = 90;

std::string RepeatedLayer() {
    return std::string(kHeader) + "%SRX" + std::to_string(kCountX) + "Y" + std::to_string(kCountY) +
           "I0.0070J0.0090*%\n" + CopyBody(0, 0) + "%SR*%\nM02*\n";
}

std::string FlatLayer() {
    std::string text = kHeader;
    for (int i = 0; i < kCountX; ++i) {
        for (int j = 0; j < kCountY; ++j) text += CopyBody(i * kStepX, j * kStepY);
    }
    return text + "M02*\n";
}

class RepeatPaintTest : public PaintTest {
  protected:
    // The layer's picture at each view: scales at which copies are far below,
    // about, and above one pixel, centred so that the window cuts the grid.
    std::vector<std::vector<platform::Colour>> Pictures(const std::string& text) {
        EXPECT_TRUE(Load(text)) << shell->Transcript();
        std::vector<std::vector<platform::Colour>> out;
        struct View {
            double pixelsPerInch;
            std::int32_t cx, cy;
        };
        for (const View& v : {View{30.0, 0, 0}, View{100.0, 2000, 1500}, View{180.0, 4000, 2000},
                              View{700.0, 1000, 500}, View{4000.0, 3000, 3000}}) {
            SetUpPicture(97, 61, v.pixelsPerInch, v.cx * 100, v.cy * 100);
            Paint();
            out.push_back(surface->Pixels());
            EXPECT_GT(InkCount(), 0) << v.pixelsPerInch;
        }
        return out;
    }
};

TEST_F(RepeatPaintTest, CopiesWithinAPixelPaintTheSamePictureAsTheFlatCopies) {
    const auto repeated = Pictures(RepeatedLayer());
    ResetModules();
    const auto flat = Pictures(FlatLayer());
    ASSERT_EQ(repeated.size(), flat.size());
    for (std::size_t k = 0; k < repeated.size(); ++k)
        EXPECT_EQ(repeated[k], flat[k]) << "view " << k;
}

}  // namespace
}  // namespace painttest
