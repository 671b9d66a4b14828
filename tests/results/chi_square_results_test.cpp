// The chi-square picture: the marker placed by the probability's band, the
// shaded upper tail, the numbers written and the compact variant.
#include "results/chi_square_results.h"

#include <cstdio>

#include "results/curves.h"
#include "tests/results/picture_fixture.h"
#include "ui/messages.h"

namespace quarvel {

namespace {

class ChiSquareResults : public PictureTest {
  protected:
    // The fields as the chi-square step of a run sets them in the 640x480
    // layout.
    static void chi_fields(float chiprob, float chichi = 12.5f, int16_t chinu = 10) {
        fields().chistart = 331;
        fields().chixaxis = 410;
        fields().chiheight = 50;
        fields().chiprob = chiprob;
        fields().chichi = chichi;
        fields().chinu = chinu;
    }
    static int cs() { return fields().chistart; }

    // The first shaded column (-1: none) and whether every column after it
    // is shaded too, with the axis at y.
    static int first_shaded(int y, bool* to_the_end, int colour = LIGHTBLUE) {
        int first = -1;
        *to_the_end = true;
        for (int i = 0; i <= 250; ++i) {
            const bool shaded = getpixel(cs() + 10 + i, y - 1) == colour;
            if (shaded && first < 0) first = i;
            if (!shaded && first >= 0) *to_the_end = false;
        }
        return first;
    }
    // The marker's bar under the axis at column i, outlined in `colour`.
    static bool marker_at(int i, int y, int colour = LIGHTCYAN) {
        return getpixel(cs() + i + 9, y + 5) == colour &&
               getpixel(cs() + i + 11, y + 5) == colour &&
               getpixel(cs() + i + 8, y + 5) != colour && getpixel(cs() + i + 12, y + 5) != colour;
    }
};

// The marker stands where the sketch's tail (10 degrees of freedom, 10
// columns a unit) falls to the probability: the shaded area is the
// probability shown. Quantiles of 10 degrees: 9.342 (0.5), 18.307 (0.05),
// 3.940 (0.95); past 25 units the last column.
TEST_F(ChiSquareResults, MarkerColumnWhereTheSketchsTailIsTheProbability) {
    struct Case {
        float chiprob;
        int column;
    } cases[] = {
        {0.5f, 94}, {0.0004f, 250}, {0.9999f, 9},  {0.05f, 184},    {0.04999f, 184}, {1.5f, 0},
        {1.0f, 0},  {0.995f, 22},   {0.001f, 250}, {0.00099f, 250}, {0.95f, 40},     {0.0f, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chiprob);
        open(1, 1);
        chi_fields(c.chiprob);
        chisquarecurvewithresults(0);
        EXPECT_TRUE(marker_at(c.column, 410));
        bool to_the_end = false;
        EXPECT_EQ(first_shaded(410, &to_the_end), c.column);
        EXPECT_TRUE(to_the_end);
    }
}

TEST_F(ChiSquareResults, PokerRunShowsTheReportedNumbers) {
    // Hands of 8 bits on one byte: chi-square 255 with 255 degrees of
    // freedom, probability about 0.488 (column 95).
    data({0xA7});
    state().m = 8;
    Poker(0, name());
    ASSERT_EQ(reported("Chi-Squared Value for Poker Test"), "255");
    ASSERT_EQ(reported("Degrees of freedom"), "255");
    chisquarecurvewithresults(0);
    EXPECT_TRUE(marker_at(95, 410));
    EXPECT_TRUE(shows_text(cs() + 95 + 18, 425, "255", WHITE));        // the statistic
    EXPECT_TRUE(shows_text(cs() + 90, 410 - 91, "255", WHITE, 1, 1));  // degrees of freedom
    char probability[20];
    std::snprintf(probability, sizeof probability, "%.3g", static_cast<double>(fields().chiprob));
    EXPECT_TRUE(shows_text(cs() + 180, 410 - 60, probability, WHITE));
    EXPECT_NEAR(std::stod(probability), std::stod(reported("Significance probability")), 6e-4);
}

TEST_F(ChiSquareResults, LegendAndTitleTexts) {
    chi_fields(0.5f);
    chisquarecurvewithresults(0);
    read_message_file(35);
    EXPECT_TRUE(shows_text(cs() - 15, 410 - 140, message_line(1), LIGHTGREEN));
    EXPECT_TRUE(shows_text(cs() + 13, 410 - 118, message_line(3), YELLOW, 1, 1));
    EXPECT_TRUE(shows_text(cs() - 23, 410 - 105, message_line(4), YELLOW, 1, 1));
    EXPECT_TRUE(shows_text(cs() - 40, 410 - 91, message_line(0), YELLOW, 1, 1));
}

TEST_F(ChiSquareResults, StatisticNearTheEndStaysInsideTheFrame) {
    chi_fields(0.0001f, 12345.f);
    chisquarecurvewithresults(0);
    small_font(3, 2);
    const int right = cs() + 295;  // 5 pixels inside the frame
    EXPECT_TRUE(shows_text(right - textwidth("12345"), 425, "12345", WHITE));
}

TEST_F(ChiSquareResults, CompactPictureStands33PixelsLowerWithoutTitle) {
    open(0, 1);
    chi_fields(0.5f);
    fields().chixaxis = 280;
    fields().chistart = 326;
    chisquarecurvewithresults(1);
    EXPECT_EQ(fields().chixaxis, 280);
    EXPECT_EQ(fields().chistart, 326);
    const int y = 280 + 33;
    EXPECT_EQ(getpixel(cs() + 5, y), LIGHTBLUE);          // the axis
    EXPECT_EQ(getpixel(cs() - 50, y + 32), LIGHTGREEN);   // the frame's bottom
    EXPECT_EQ(getpixel(cs() - 50, y - 111), LIGHTGREEN);  // the legend box's top
    EXPECT_FALSE(any_pixel({cs() - 50, y - 143, cs() + 205, y - 112}, LIGHTGREEN));  // no title
    EXPECT_TRUE(marker_at(94, y));
    EXPECT_TRUE(shows_text(cs() + 90, y - 79, "10", WHITE, 1, 1));
}

TEST_F(ChiSquareResults, MonochromeDrawsInTheEntryColour) {
    open(1, 0);
    setcolor(LIGHTRED);
    chi_fields(0.5f);
    chisquarecurvewithresults(0);
    EXPECT_EQ(getpixel(cs() - 50, 410 + 50), LIGHTRED);  // the frame
    EXPECT_EQ(getpixel(cs() + 5, 410), LIGHTRED);        // the axis
    EXPECT_TRUE(marker_at(94, 410, LIGHTRED));
    EXPECT_EQ(getpixel(cs() + 90, 410 - chi_square_curve_height(80, 10, 50, 250)), WHITE);
    bool to_the_end = false;
    EXPECT_EQ(first_shaded(410, &to_the_end, LIGHTGRAY), 94);
    EXPECT_TRUE(to_the_end);
    EXPECT_EQ(getcolor(), WHITE);
}

}  // namespace

}  // namespace quarvel
