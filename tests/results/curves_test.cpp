// The plain normal and chi-square curves: their shape, their axes and the
// colours of their pixels.
#include "results/curves.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/graphics.h"
#include "state/program_state.h"

namespace quarvel {

namespace {

class Curves : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_state();
        int driver = VGA, mode = VGAHI;
        initgraph(&driver, &mode, "");
    }
    void TearDown() override { closegraph(); }
};

TEST_F(Curves, ChiSquareSketchPeaksAbout58PixelsHighAtEight) {
    // The factor 2 stands for Gamma(5) = 24: the sketch is twelve times the density.
    int peak = 0;
    for (int i = 0; i < 250; ++i)
        peak = std::max(peak, quarvel::chi_square_curve_height(i, 10, 50, 250));
    EXPECT_EQ(peak, 58);
    EXPECT_EQ(quarvel::chi_square_curve_height(80, 10, 50, 250), 58);
    EXPECT_EQ(quarvel::chi_square_curve_height(249, 10, 50, 250), 1);  // the tail at x = 24.9
    EXPECT_EQ(quarvel::chi_square_curve_height(0, 10, 50, 250), 0);
}

TEST_F(Curves, NormalCurveStandsAboveItsAxisAtTheMean) {
    // 5000 / (sqrt(6.28) * 35) = 57.07 pixels at the mean.
    EXPECT_EQ(quarvel::normal_curve_row(180, 180, 35, 440, 5000), 382);
    EXPECT_EQ(quarvel::normal_curve_row(145, 180, 35, 440, 5000),
              quarvel::normal_curve_row(215, 180, 35, 440, 5000));
}

TEST_F(Curves, PlainCurvesDrawAxisAndPixelsInTheirColours) {
    for (const int pretty : {1, 0}) {
        SCOPED_TRACE(pretty);
        state().prettycolors = static_cast<int8_t>(pretty);
        cleardevice();
        setcolor(LIGHTBLUE);
        normalcurve(180, 35, 440, 5000);
        chisquarecurve(10, 400, 50, 330, 250);
        // Axes in the drawing colour: normal from 180 - 112 to 180 + 112.
        EXPECT_EQ(getpixel(68, 440), LIGHTBLUE);
        EXPECT_EQ(getpixel(292, 440), LIGHTBLUE);
        EXPECT_EQ(getpixel(67, 440), BLACK);
        EXPECT_EQ(getpixel(330, 400), LIGHTBLUE);
        EXPECT_EQ(getpixel(590, 400), LIGHTBLUE);
        EXPECT_EQ(getpixel(180, 382), pretty ? LIGHTMAGENTA : WHITE);
        EXPECT_EQ(getpixel(340 + 80, 400 - 58), pretty ? LIGHTGREEN : WHITE);
    }
}

}  // namespace

}  // namespace quarvel
