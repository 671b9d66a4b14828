// The normal-curve picture: where its marker, shading and labels stand for
// the results of real runs and of fields set as the runs set them.
#include "results/normal_curve_results.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/number_text.h"
#include "results/curves.h"
#include "results/picture_drawing.h"
#include "tests/results/picture_fixture.h"
#include "ui/messages.h"

namespace quarvel {

namespace {

// The result menu's picture in the 640x480 layout.
constexpr int kMu = 430, kOmega = 50, kXaxis = 410, kHeight = 10000;

class NormalCurveResults : public PictureTest {
  protected:
    static void draw(int8_t code) { normalcurveresults(kMu, kOmega, kXaxis, kHeight, code); }

    // The columns filled below the curve, as offsets from the mean.
    static std::set<int> shaded(int colour = LIGHTBLUE) {
        std::set<int> columns;
        for (int i = -155; i <= 155; ++i)
            if (getpixel(kMu + i, kXaxis - 1) == colour) columns.insert(i);
        return columns;
    }
    static std::set<int> range(int from, int to) {
        std::set<int> columns;
        for (int i = from; i <= to; ++i) columns.insert(i);
        return columns;
    }
    static std::set<int> both_tails(int d) {
        std::set<int> columns = range(-155, -std::abs(d));
        for (int i : range(std::abs(d), 155)) columns.insert(i);
        return columns;
    }

    // The marker's outline: columns x - 1 and x + 1 from just below the axis
    // down 20 pixels, its inside left clear.
    static bool marker_at(int x, int colour = LIGHTGREEN) {
        return getpixel(x - 1, kXaxis + 1) == colour && getpixel(x + 1, kXaxis + 20) == colour &&
               getpixel(x - 1, kXaxis + 10) == colour && getpixel(x, kXaxis + 10) != colour;
    }
    // The alpha of the tail label on the left (x0 = mu - 3 omega) or on the
    // right (x0 = mu + 2 omega).
    static bool label_on(bool right) {
        const int x0 = right ? kMu + 2 * kOmega : kMu - 3 * kOmega;
        return any_pixel({x0 - 20, kXaxis - 80, x0 - 13, kXaxis - 73}, LIGHTBLUE);
    }

    // Fields as the Frequency test leaves them for n bits and `ones`.
    static void frequency_fields(int32_t n, int ones, const char* probability) {
        state().n = n;
        std::snprintf(fields().str4, sizeof fields().str4, "%d", ones);
        std::snprintf(fields().str6, sizeof fields().str6, "%s", probability);
    }
};

TEST_F(NormalCurveResults, FrequencyRunAtTheMeanShadesEverythingAndLabelsLeft) {
    // 1000 bytes of 0x0F: 4000 ones in 8000 bits, exactly n / 2.
    data(std::vector<uint8_t>(1000, 0x0F));
    Frequency(0, name());
    ASSERT_EQ(reported("Number of ones"), "4000");
    draw(0);
    EXPECT_TRUE(marker_at(kMu));
    EXPECT_EQ(shaded(), range(-155, 155));
    EXPECT_TRUE(label_on(false));
    EXPECT_FALSE(label_on(true));
    // The count and the mean as the report has them, the probability 1.
    EXPECT_TRUE(shows_text(kMu, kXaxis + 30, reported("Number of ones"), WHITE));
    EXPECT_TRUE(shows_text(kMu - 16, kXaxis - 115, "4000", WHITE));
    EXPECT_TRUE(shows_text(kMu - 150, kXaxis - 84, "1", WHITE));
}

TEST_F(NormalCurveResults, FrequencyRunOffTheMeanShadesBothTails) {
    // 4100 ones in 8000 bits: 100 / sqrt(2000) * 50 = 111.8 pixels right.
    std::vector<uint8_t> bytes(1000, 0x0F);
    for (int k = 0; k < 100; ++k) bytes[k] = 0x1F;
    data(bytes);
    Frequency(0, name());
    ASSERT_EQ(reported("Number of ones"), "4100");
    draw(0);
    EXPECT_TRUE(marker_at(kMu + 111));
    EXPECT_EQ(shaded(), both_tails(111));
    EXPECT_TRUE(label_on(true));
    EXPECT_TRUE(shows_text(kMu + 111, kXaxis + 30, "4100", WHITE));
    EXPECT_TRUE(shows_text(kMu + 100, kXaxis - 84, fields().str6, WHITE));
}

TEST_F(NormalCurveResults, CountMarkersTenSigmaOutStayAtTheAxisEnds) {
    // n = 80000, sigma = 141.4: 10 sigma is 1414 ones from 40000. Beyond the
    // axis nothing is shaded; the whole count is written, inside the frame.
    struct Case {
        int ones;
        int x;
        bool right;
    } cases[] = {{41414, kMu + 160, true}, {38586, kMu - 160, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ones);
        open(1, 1);
        frequency_fields(80000, c.ones, "0");
        draw(0);
        EXPECT_TRUE(marker_at(c.x));
        EXPECT_TRUE(shaded().empty());
        EXPECT_TRUE(label_on(c.right));
        const std::string count = std::to_string(c.ones);
        small_font(3, 2);
        const int inside = kMu + 4 * kOmega - 5 - textwidth(count.c_str());
        EXPECT_TRUE(shows_text(std::min(c.x, inside), kXaxis + 30, count, WHITE));
    }
}

TEST_F(NormalCurveResults, StatisticsBeyondTheAxisStandAtItsEndWithAnArrow) {
    // Universal 5 sigma below its mean (250 pixels, left of the frame), a
    // short register's 13 jumps where 80 000 are expected, and 6 sigma above:
    // the marker stands at the axis end (3.2 omega) with an arrow past it,
    // its label inside the frame, and nothing beyond the axis is shaded.
    struct Case {
        int8_t code;
        float mean, spread;
        const char* statistic;
        int end;  // -1 left, 1 right
    } cases[] = {
        {7, 7.18f, 0.005f, "7.155", -1}, {65, 80000, 283, "13", -1}, {65, 80000, 283, "81700", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statistic);
        open(1, 1);
        fields().muspecific = fields().muspecific1 = c.mean;
        fields().omegaspecific = fields().omegaspecific1 = c.spread;
        for (char* field : {fields().str6, fields().str9})
            std::snprintf(field, 20, "%s", c.statistic);
        std::snprintf(fields().str7, sizeof fields().str7, "-5");
        std::snprintf(fields().str8, sizeof fields().str8, "6.33e-05");
        std::snprintf(fields().str10, sizeof fields().str10, "0");
        draw(c.code);
        const int x = kMu + c.end * 160;
        EXPECT_TRUE(marker_at(x));
        EXPECT_TRUE(shaded().empty());
        const Rect arrow = c.end > 0 ? Rect{x + 4, kXaxis + 7, x + 11, kXaxis + 14}
                                     : Rect{x - 11, kXaxis + 7, x - 4, kXaxis + 14};
        EXPECT_TRUE(any_pixel(arrow, LIGHTGREEN));
        small_font(3, 2);
        const int inside = kMu + 4 * kOmega - 5 - textwidth(c.statistic);
        EXPECT_TRUE(shows_text(std::min(x, inside), kXaxis + 30, c.statistic, WHITE));
    }
    // A marker on the axis has no arrow.
    open(1, 1);
    fields().muspecific1 = 80000;
    fields().omegaspecific1 = 283;
    std::snprintf(fields().str9, sizeof fields().str9, "80283");
    draw(65);
    EXPECT_TRUE(marker_at(kMu + 50));
    EXPECT_FALSE(any_pixel({kMu + 54, kXaxis + 7, kMu + 61, kXaxis + 14}, LIGHTGREEN));
}

// On a long file the Universal statistic's four digits equal its mean's: the
// marker stands at the standardised value, on the side it gives.
TEST_F(NormalCurveResults, UniversalMarkerStandsAtItsStandardisedValue) {
    open(1, 1);
    fields().muspecific = 2.4016f;
    fields().omegaspecific = 0.00016f;
    std::snprintf(fields().str6, sizeof fields().str6, "2.401");
    std::snprintf(fields().str7, sizeof fields().str7, "-1.13");
    std::snprintf(fields().str8, sizeof fields().str8, "0.261");
    draw(7);
    EXPECT_TRUE(marker_at(kMu - 57));  // floor(-1.13 * 50)
    EXPECT_FALSE(any_pixel({kMu - 171, kXaxis + 7, kMu - 164, kXaxis + 14}, LIGHTGREEN));
    EXPECT_FALSE(shaded().empty());
}

TEST_F(NormalCurveResults, FisherStatisticStandsAtItsDeviateAndShadesTheUpperTail) {
    // 100 results: 2L has mean 400 and spread 40; 2L = 480 is two spreads
    // up, 2L = 380 half a spread down. The probability is the upper tail,
    // where its label stands.
    struct Case {
        const char* twice_l;
        int off;
        bool right;
    } cases[] = {{"480", 100, true}, {"380", -25, true}, {"400", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twice_l);
        open(1, 1);
        state().n = 100;
        std::snprintf(fields().str4, sizeof fields().str4, "%s", c.twice_l);
        std::snprintf(fields().str6, sizeof fields().str6, "0.0228");
        draw(11);
        EXPECT_TRUE(marker_at(kMu + c.off));
        EXPECT_EQ(shaded(), range(c.off, 155));
        EXPECT_TRUE(label_on(c.right));
        EXPECT_TRUE(shows_text(kMu - 12, kXaxis - 115, "400", WHITE));
    }
}

TEST_F(NormalCurveResults, LinearComplexityShadesTheLowerTailUpToTheMarker) {
    // omegaspecific sqrt(86 / 81): one unit off n / 2 is 48.5 pixels. The
    // probability is P(Z <= z), the area left of the marker on either side.
    struct Case {
        const char* complexity;
        std::set<int> columns;
        bool right;
    } cases[] = {
        {"499", range(-155, -49), false},
        {"500", range(-155, 0), false},   // equality counts as the left side
        {"501", range(-155, 48), false},  // the label over the lower tail
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complexity);
        open(1, 1);
        state().n = 1000;
        fields().omegaspecific = std::sqrt(86.0f / 81.0f);
        std::snprintf(fields().str3, sizeof fields().str3, "%s", c.complexity);
        std::snprintf(fields().str5, sizeof fields().str5, "0.3");
        draw(6);
        EXPECT_EQ(shaded(), c.columns);
        EXPECT_TRUE(label_on(c.right));
    }
}

TEST_F(NormalCurveResults, LinearComplexityRunOfAShortRegister) {
    // A stream of period 7 has complexity 3, far below n / 2: the marker is
    // clamped to the left end and no column is shaded.
    std::vector<uint8_t> bytes(500);
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        uint8_t b = 0;
        for (int bit = 0; bit < 8; ++bit)
            b = static_cast<uint8_t>(2 * b + ((0x74 >> (6 - (8 * k + bit) % 7)) & 1));
        bytes[k] = b;
    }
    data(bytes);
    Lincompx(0, name());
    ASSERT_EQ(reported("Linear Complexity of stream"), "3");
    draw(6);
    EXPECT_TRUE(marker_at(kMu - 160));
    EXPECT_TRUE(shaded().empty());
    EXPECT_TRUE(shows_text(kMu - 160, kXaxis + 30, "3", WHITE));
}

TEST_F(NormalCurveResults, ProbabilitiesAreWrittenInTheFormOfTheNumbersWindow) {
    // Three significant digits, exponent form below 0.0001, and a value that
    // underflowed said to be below what a float holds: "α < 1e-37".
    struct Case {
        const char* field;
        const char* shown;
        const char* sign = "=";
    } cases[] = {{"1.23e-04", "0.000123"}, {"1.52e-05", "1.52e-05"}, {"1e-12", "1e-12"},
                 {"0", "1e-37", "<"},      {"0.0423", "0.0423"},     {"0.001", "0.001"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        open(1, 1);
        frequency_fields(8000, 4100, c.field);
        draw(0);
        EXPECT_TRUE(shows_text(kMu + 100, kXaxis - 84, c.shown, WHITE));
        char field[20], text[20];
        std::snprintf(field, sizeof field, "%s", c.field);
        probability_text(text, field);
        EXPECT_STREQ(relation_of(text).sign, c.sign);
    }
}

TEST_F(NormalCurveResults, BinaryDerivativeTitleAndMeanAndTheOthersTitles) {
    const Rect box{kMu + 24, kXaxis - 168, kMu + 200, kXaxis - 119};
    frequency_fields(8000, 4000, "1");
    std::snprintf(fields().str11, sizeof fields().str11, "4000");
    for (const int8_t code : {1, 0}) {
        SCOPED_TRACE(code);
        open(1, 1);
        draw(code);
        read_message_file(25);
        if (code == 1) {
            EXPECT_TRUE(shows_text(box.left + 8, box.top + 8, message_line(0), LIGHTMAGENTA));
            EXPECT_TRUE(shows_text(box.left + 35, box.top + 27, message_line(1), WHITE));
            EXPECT_TRUE(shows_text(kMu - 24, kXaxis - 115, "3999.5", WHITE));  // (n - 1) / 2
        } else {
            EXPECT_TRUE(shows_text(box.left + 50, box.top + 10, message_line(8), LIGHTMAGENTA));
            EXPECT_TRUE(shows_text(box.left + 28, box.top + 25, message_line(2), LIGHTMAGENTA));
        }
    }
}

TEST_F(NormalCurveResults, LegendSaysWhatEachCodeShows) {
    struct Case {
        int8_t code;
        int line;
    } cases[] = {{0, 6}, {1, 6}, {6, 4}, {7, 9}, {11, 6}, {65, 10}};
    const int x = kMu - 3 * kOmega - 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        open(1, 1);
        state().n = 8000;
        draw(c.code);
        read_message_file(25);
        EXPECT_TRUE(shows_text(x, kXaxis - 165, message_line(c.line), YELLOW, 1, 1));
        EXPECT_TRUE(shows_text(x, kXaxis - 150, message_line(3), YELLOW, 1, 1));
        EXPECT_TRUE(shows_text(x, kXaxis - 135, message_line(7), YELLOW, 1, 1));
    }
}

TEST_F(NormalCurveResults, MonochromeDrawsInTheEntryColourAndLeavesTheRestingState) {
    open(1, 0);
    setcolor(LIGHTRED);
    frequency_fields(8000, 4100, "0.0253");
    draw(0);
    EXPECT_EQ(getpixel(kMu - 200, kXaxis + 50), LIGHTRED);  // the frame
    EXPECT_EQ(getpixel(kMu, kXaxis), LIGHTRED);             // the axis
    EXPECT_EQ(getpixel(kMu + 50, normal_curve_row(kMu + 50, kMu, kOmega, kXaxis, kHeight)), WHITE);
    EXPECT_TRUE(marker_at(kMu + 111, LIGHTRED));
    EXPECT_EQ(shaded(LIGHTGRAY), both_tails(111));
    EXPECT_EQ(getcolor(), WHITE);
    textsettingstype text;
    gettextsettings(&text);
    EXPECT_EQ(text.font, SMALL_FONT);
    int mx, dx, my, dy;
    getusercharsize(&mx, &dx, &my, &dy);
    EXPECT_EQ(mx * 2, dx * 3);
    EXPECT_EQ(my * 2, dy * 3);
}

TEST_F(NormalCurveResults, JumpCountInTheOtherLayout) {
    // The 640x350 frame and the jump count's fields.
    open(0, 1);
    fields().muspecific1 = 2000;
    fields().omegaspecific1 = 25;
    std::snprintf(fields().str9, sizeof fields().str9, "1950");
    std::snprintf(fields().str10, sizeof fields().str10, "0.0455");
    normalcurveresults(416, 50, 280, 10000, 65);
    EXPECT_EQ(getpixel(216, 160), LIGHTMAGENTA);
    EXPECT_EQ(getpixel(616, 330), LIGHTMAGENTA);
    EXPECT_EQ(getpixel(416 - 100 + 1, 279), BLACK);  // |i - mu| < 100: not shaded
    EXPECT_EQ(getpixel(416 - 100, 279), LIGHTBLUE);
    EXPECT_TRUE(shows_text(416 - 100, 310, "1950", WHITE));
}

}  // namespace

}  // namespace quarvel
