// The numeric results windows: each test's numbers where its report's values
// belong, beside the data window or the reference run's numbers, the
// reference window's notices, the bottom line, and the screen given back.
#include "results/numeric_windows.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/test_table.h"
#include "platform/surface.h"
#include "state/result_fields.h"
#include "tests/ui/ui_fixture.h"
#include "ui/help_files.h"
#include "ui/messages.h"
#include "ui/run_screens.h"

namespace quarvel {

namespace {

using Screen = std::vector<uint8_t>;

// A presenter that keeps the screen each time the program shows it: the
// first is the screen as the windows wait for Esc.
class Capture : public Presenter {
  public:
    // The vector is borrowed, so it must outlive the presenter; shown removes the presenter before
    // its local vector goes away.
    explicit Capture(std::vector<Screen>* shots) : shots_(shots) {}
    bool open(int, int, std::string*) override { return true; }
    void close() override {}
    // Copies the whole surface, one byte a pixel and rows v.width apart, so a kept Screen is
    // indexed as y * width + x and stays as it was when the live surface is drawn on later.
    void refresh(const SurfaceView& v) override {
        shots_->emplace_back(v.pixels, v.pixels + v.width * v.height);
    }
    void pump_events() override {}

  private:
    std::vector<Screen>* shots_;
};

// A text drawn in a window's text area whose origin is (left, top).
struct Drawn {
    std::string text;
    int x, y;
    int colour = WHITE;
};

class NumericWindows : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        use_run_setting();
        std::snprintf(state().outbuffer, sizeof state().outbuffer, "RESULT.DAT");
        state().outputfilename = state().outbuffer;
        quarvel::install_test_screens(&screens_);
    }
    void TearDown() override {
        install_presenter(nullptr);
        quarvel::install_test_screens(nullptr);
        end_run_setting();
        UiTest::TearDown();
    }

    // The screen while `results` waits; `keys` are typed before the Esc that
    // ends it, and none may be left over.
    static Screen shown(TestId test, int8_t includedatawindow, const std::string& keys = "") {
        // Declared before the presenter that writes into it. Esc comes last in the typed keys, so
        // if results ended on one of the earlier keys the rest would still be waiting and the
        // kbhit check would fail.
        std::vector<Screen> shots;
        install_presenter(std::make_unique<Capture>(&shots));
        type_keys(keys + "<ESC>");
        results(static_cast<int16_t>(test), includedatawindow);
        install_presenter(nullptr);
        EXPECT_FALSE(kbhit()) << "results returned before the Esc";
        EXPECT_FALSE(shots.empty());
        // The live screen stands in when nothing was captured, so callers that index the pixels
        // still get a full-sized buffer after the failure is recorded.
        return shots.empty() ? screen() : shots.front();
    }

    // The interactive run of `test` on the sample, 80 000 bits (hands of 4
    // bits; Universal L = 5).
    void run_on_sample(TestId test, const char* sample) {
        const std::string from = std::string(QUARVEL_SAMPLES) + "/" + sample;
        write_file("SAMPLE.BIN", [&] {
            std::ifstream in(from, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }());
        std::snprintf(state().inbuffer, sizeof state().inbuffer, "SAMPLE.BIN");
        state().inputfilename = state().inbuffer;
        state().filesize = static_cast<int32_t>(std::filesystem::file_size("SAMPLE.BIN"));
        type_keys(test == TestId::Poker       ? "<SPACE>80000<ENTER>4<ENTER>"
                  : test == TestId::Universal ? "<SPACE>5<ENTER>"
                                              : "<SPACE>80000<ENTER>");
        test_info(test).operation(0, state().inputfilename);
        ASSERT_FALSE(state().finishedprogram || state().returntomenu);
    }

    // Where `texts` differ from what `screen` shows in `area`: the pixels of
    // `area` on a cleared screen with only `texts` drawn (small font at
    // mx/dx, justified `vertical`) against the screen's. Counts differing pixels.
    static int differs(const Screen& shown_screen, const Rect& area,
                       const std::vector<Drawn>& texts, int mx, int dx, int vertical = TOP_TEXT) {
        // The area is in screen coordinates, so any viewport still in force is lifted before
        // clearing. This wipes that part of the live screen, which is why shown_screen has to be a
        // copy.
        full_screen_viewport();
        clear_area(area);
        {
            // The viewport puts the origin at the area's corner, so the texts use the same
            // coordinates as in the window. It and the text style end with this block, before the
            // pixels are read.
            ScopedViewport inside(area);
            ScopedTextStyle style;
            small_font(mx, dx);
            settextjustify(LEFT_TEXT, vertical);
            for (const Drawn& d : texts) {
                setcolor(d.colour);
                outtextxy(d.x, d.y, d.text.c_str());
            }
        }
        // Both buffers are read with the live surface's width, so the copy must come from the same
        // layout. The area's right and bottom edges are included.
        const SurfaceView v = surface_view();
        int count = 0;
        for (int y = area.top; y <= area.bottom; ++y)
            for (int x = area.left; x <= area.right; ++x)
                count += shown_screen[y * v.width + x] != v.pixels[y * v.width + x];
        // Zero means that the area holds exactly these texts: a missing text, a shifted one, a
        // wrong colour and an extra pixel all count.
        return count;
    }

    // The pixels of a number's row in `area`, from x to `right`, compared with
    // the number alone: nothing else may stand on its row there.
    static int number_differs(const Screen& s, const Rect& area, const Drawn& d, int right,
                              int vertical) {
        // The font must be set before textheight is asked, as the strip's height follows from it.
        // With TOP_TEXT d.y is the top of the digits; otherwise it is their bottom, and the strip
        // starts h higher.
        ScopedTextStyle style;
        small_font(3, 2);
        const int h = textheight("0");
        const int top = vertical == TOP_TEXT ? d.y : d.y - h;
        // The strip starts 2 pixels left of the number and is cut off at the area's edge. For
        // Frequency's str3 at x 280, in an area from column 263 to 627, it runs from 541 to 627,
        // because 263 + 380 = 643 lies outside.
        const Rect row{area.left + d.x - 2, area.top + top, std::min(area.left + right, area.right),
                       area.top + top + h};
        // Within the strip the number stands at x 2, which makes up for the margin on the left,
        // and at y 0 or h according to its justification.
        return differs(s, row, {{d.text, 2, vertical == TOP_TEXT ? 0 : h}}, 3, 2, vertical);
    }

    // SetUp installs its address and TearDown takes it out again, so it has to live as long as the
    // fixture.
    quarvel::RunScreens screens_;
};

// The k-th number after `label` on the first report line that holds it.
double reported(const std::string& report, const std::string& label, int k) {
    // The search stops at the first match, so a label must not occur earlier in the report inside
    // another line.
    const std::size_t at = report.find(label);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no report line " << label;
        // NAN lies within no tolerance, so the caller's EXPECT_NEAR fails as well.
        return NAN;
    }
    const std::size_t end = report.find('\n', at);
    std::string rest = report.substr(at + label.size(), end - at - label.size());
    // Text between the label and an equals sign is dropped, so that digits in it are not taken for
    // the value.
    if (const std::size_t eq = rest.find('='); eq != std::string::npos) rest = rest.substr(eq + 1);
    const char* p = rest.c_str();
    double value = NAN;
    // Each pass goes on where the last number ended. For the derivative's lines k = 0 gives the
    // first column and k = 1 the second.
    for (int i = 0; i <= k; ++i) {
        char* next;
        value = std::strtod(p, &next);
        p = next;
    }
    return value;
}

// The size of the last digit written in a number's text (0.0123: 0.0001).
double last_digit(const std::string& text) {
    // "6.33e-05" has the mantissa 6.33 with 2 decimals and the exponent -5, so its last digit is
    // worth 10^-7. Without a point or an exponent, as in "4100", the result is 1.
    const std::size_t e = text.find_first_of("eE");
    const std::string mantissa = text.substr(0, e);
    const std::size_t point = mantissa.find('.');
    const int decimals = point == std::string::npos ? 0 : int(mantissa.size() - point - 1);
    const int exponent = e == std::string::npos ? 0 : std::atoi(text.c_str() + e + 1);
    return std::pow(10.0, exponent - decimals);
}

// A number of the results window: the field drawn at (x, y), and the report
// line and position of its value there; `decimals` in the report.
struct Row {
    const char* field;  // "str3", ..., "chinu", "chiprob"
    int x, y;
    const char* label;
    // k counts the numbers on the report line from 0; decimals sets how much rounding in the
    // report is allowed for when the two values are compared.
    int k, decimals;
};
struct TestRows {
    TestId test;
    std::vector<Row> rows;
};
// The x and y are offsets in the results text area. Rows are 15 pixels apart, and a gap such as
// Frequency's step from 65 to 95 is a row without a number. The derivative has two numbers on each
// row, told apart by k.
const TestRows kRows[] = {
    {TestId::Frequency,
     {{"str3", 280, 35, "Number of zeros", 0, 0},
      {"str4", 280, 50, "Number of ones", 0, 0},
      {"str5", 280, 65, "Proportion of ones in stream", 0, 3},
      {"str6", 280, 95, "Tail area probability", 0, 3}}},
    {TestId::BinaryDerivative,
     {{"str3", 190, 65, "String:", 0, 3},
      {"str4", 340, 65, "String:", 1, 3},
      {"str5", 190, 80, "Derivative 1:", 0, 3},
      {"str6", 340, 80, "Derivative 1:", 1, 3},
      {"str7", 190, 95, "Derivative 2:", 0, 3},
      {"str8", 340, 95, "Derivative 2:", 1, 3}}},
    {TestId::ChangePoint,
     {{"str3", 325, 35, "Total ones", 0, 0},
      {"str4", 325, 50, "Position of CHANGE", 0, 0},
      {"str5", 325, 65, "Number of ONES to Change", 0, 0},
      {"str8", 325, 80, "Proportion of ONES before", 0, 3},
      {"str9", 325, 95, "Proportion of ONES after", 0, 3},
      {"str7", 325, 125, "Significance Probability", 0, 3}}},
    {TestId::Poker,
     {{"str3", 300, 35, "Chi-Squared Value", 0, 0},
      {"chinu", 300, 65, "Degrees of freedom", 0, 0},
      {"chiprob", 300, 80, "Significance probability", 0, 3}}},
    {TestId::Runs,
     {{"str3", 220, 35, "Number of runs", 0, 0},
      {"str4", 220, 50, "Runs of Ones", 0, 0},
      {"str6", 220, 65, "Chi-Squared statistic", 0, 3},
      {"chinu", 220, 95, "Degrees of Freedom", 0, 0},
      {"chiprob", 220, 110, "Significance probability", 0, 3}}},
    {TestId::SequenceComplexity,
     {{"str3", 370, 35, "Sequence Complexity for stream", 0, 0},
      {"str4", 370, 65, "Threshold value", 0, 1},
      {"str6", 370, 80, "Expected value", 0, 0}}},
    {TestId::LinearComplexity,
     {{"str3", 375, 35, "Linear Complexity of stream", 0, 0},
      {"str4", 375, 65, "Standardised value of linear complexity", 0, 3},
      {"str5", 375, 80, "Significance probability of Linear Complexity", 0, 3}}},
    {TestId::Universal,
     {{"str3", 280, 35, "Block Length", 0, 0},
      {"str4", 280, 50, "Initialization Blocks", 0, 0},
      {"str5", 280, 65, "Testing Blocks", 0, 0},
      {"str6", 280, 80, "Universal Test Statistic", 0, 3},
      {"str8", 280, 110, "Tail area probability", 0, 3}}},
};

// The rows of probabilities: their labels say so, and the derivative's right
// column.
bool is_probability(TestId test, const Row& row) {
    return std::strstr(row.label, "robabilit") || (test == TestId::BinaryDerivative && row.k == 1);
}

// Three significant digits, in exponent form below 0.0001.
std::string probability_form(double p) {
    if (p < 1e-37) return "< 1e-37";
    char text[20];
    std::snprintf(text, sizeof text, "%.3g", p);
    return text;
}

// The text a row shows, as results writes it.
std::string field_text(const std::string& name, bool reference = false, bool probability = false) {
    if (name == "chinu") return std::to_string(fields().chinu);
    if (name == "chiprob") return probability_form(fields().chiprob);
    const char* const strs[] = {fields().str0, fields().str1, fields().str2,  fields().str3,
                                fields().str4, fields().str5, fields().str6,  fields().str7,
                                fields().str8, fields().str9, fields().str10, fields().str11};
    const char* const dess[] = {fields().des0, fields().des1, fields().des2,  fields().des3,
                                fields().des4, fields().des5, fields().des6,  fields().des7,
                                fields().des8, fields().des9, fields().des10, fields().des11};
    const int k = std::atoi(name.c_str() + 3);
    const char* text = reference ? dess[k] : strs[k];
    return probability ? probability_form(std::atof(text)) : text;
}

// The reference run's field on the row of a results-window field.
std::string reference_of(TestId test, const std::string& name) {
    // Poker and Runs show these two from numeric fields, which have no counterpart under the same
    // index; the reference run's texts for them are des8 and des7.
    if (test == TestId::Poker || test == TestId::Runs) {
        if (name == "chinu") return "des8";
        if (name == "chiprob") return "des7";
    }
    // This row shows the same field, str6, in both windows. All other rows pair strN with desN.
    if (test == TestId::SequenceComplexity && name == "str6") return "str6";
    return "des" + name.substr(3);
}

Rect results_text_area(TestId test, int8_t includedatawindow) {
    const struct {
        int left, bottom480, bottom350;
    } areas[] = {{260, 230, 190}, {180, 230, 190}, {230, 260, 220}, {240, 215, 175},
                 {300, 245, 205}, {170, 215, 175}, {170, 215, 175}, {270, 240, 200}};
    const auto& a = areas[static_cast<int>(test)];
    const int shift = includedatawindow ? 0 : 160, top = state().vgascreen ? 90 : 50;
    return {a.left - shift + 3, top + 3, 630 - shift - 3,
            (state().vgascreen ? a.bottom480 : a.bottom350) - 18};
}

Rect reference_text_area(TestId test) {
    const int heights[] = {125, 125, 155, 110, 140, 110, 110, 135};
    const int top = state().vgascreen ? 90 : 50;
    return {498, top + 3, 627, top + heights[static_cast<int>(test)] - 3};
}

TEST_F(NumericWindows, EachTestShowsItsReportsValuesBesideTheReferenceRunsOwn) {
    for (const TestRows& t : kRows) {
        SCOPED_TRACE(test_info(t.test).name);
        std::filesystem::remove("RESULT.DAT");
        run_on_sample(t.test, "keystream.bin");
        const std::string report = read_file("RESULT.DAT");

        const Screen with_data = shown(t.test, 1);
        const Rect area = results_text_area(t.test, 1);
        for (const Row& row : t.rows) {
            SCOPED_TRACE(row.field);
            const std::string text = field_text(row.field, false, is_probability(t.test, row));
            ASSERT_FALSE(text.empty());
            const double value = reported(report, row.label, row.k);
            // A threshold that a count is compared with is taken down to a
            // whole number, never written in exponent form.
            if (std::strcmp(row.label, "Threshold value") == 0)
                EXPECT_EQ(text, std::to_string(static_cast<long>(std::floor(value))));
            else
                EXPECT_NEAR(std::atof(text.c_str()), value,
                            last_digit(text) / 2 + std::pow(10.0, -row.decimals) / 2 + 1e-9)
                    << text << " beside the report's " << value;
            EXPECT_EQ(number_differs(with_data, area, {text, row.x, row.y}, row.x + 100, TOP_TEXT),
                      0)
                << text << " is not alone at (" << row.x << ", " << row.y << ")";
        }

        state().destest = 1;
        test_info(t.test).reference();
        ASSERT_EQ(state().desmissing, 0);
        const Screen with_reference = shown(t.test, 0);
        EXPECT_EQ(state().destest, 0);
        const Rect moved = results_text_area(t.test, 0);
        const Rect side = reference_text_area(t.test);
        for (const Row& row : t.rows) {
            SCOPED_TRACE(row.field);
            const bool probability = is_probability(t.test, row);
            const std::string text = field_text(row.field, false, probability);
            EXPECT_EQ(
                number_differs(with_reference, moved, {text, row.x, row.y}, row.x + 100, TOP_TEXT),
                0);
            // The reference number stands on the same row, bottom-aligned,
            // in the reference window's column (x 10, or 5 and 70 for the
            // derivative's two columns).
            const std::string des = field_text(reference_of(t.test, row.field), true, probability);
            const std::string own = reference_of(t.test, row.field);
            const std::string shown_des = own == "str6" ? field_text("str6") : des;
            const int x = t.test == TestId::BinaryDerivative ? (row.x == 190 ? 5 : 70) : 10;
            ASSERT_FALSE(shown_des.empty());
            EXPECT_EQ(
                number_differs(with_reference, side, {shown_des, x, row.y + 12},
                               x + (t.test == TestId::BinaryDerivative ? 60 : 115), BOTTOM_TEXT),
                0)
                << shown_des << " not on the row of " << text;
        }
    }
}

TEST_F(NumericWindows, EveryNumberHasTheLabelOfItsRowAndEveryLabelANumber) {
    // A label ends with ':'; a heading, a note in brackets or the first half
    // of a two-line label does not. The rows of the labels are the rows of
    // the numbers.
    for (const TestRows& t : kRows) {
        SCOPED_TRACE(test_info(t.test).name);
        openfile(1);
        const std::vector<std::string> lines =
            read_help_block(state().infile, std::string{'#', char('0' + int(t.test))});
        std::fclose(state().infile);
        state().infile = nullptr;
        std::set<int> label_rows, number_rows;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (!lines[i].empty() && lines[i].back() == ':') label_rows.insert(35 + 15 * int(i));
        for (const Row& row : t.rows) number_rows.insert(row.y);
        EXPECT_EQ(label_rows, number_rows);
    }
}

TEST_F(NumericWindows, WindowsStandAtTheirPlacesAndGiveTheScreenBack) {
    // Every test, both layouts, in colour and monochrome: the frames at their
    // corners, other keys ignored, the screen under both windows restored.
    for (const int vga : {1, 0})
        for (const int pretty : {1, 0})
            for (int t = 0; t < kTestCount; ++t) {
                SCOPED_TRACE("vga " + std::to_string(vga) + " pretty " + std::to_string(pretty) +
                             " test " + std::to_string(t));
                open_screen(vga);
                state().prettycolors = static_cast<int8_t>(pretty);
                const TestId test = static_cast<TestId>(t);
                for (const int8_t data : {int8_t{1}, int8_t{0}}) {
                    patterned_screen();
                    setcolor(LIGHTGREEN);
                    const Screen before = screen();
                    const Screen s = shown(test, data, "x<SPACE><ENTER><F1><ALT-X>q");
                    EXPECT_EQ(changed(before).count, 0) << "screen not restored";
                    EXPECT_TRUE(state().firstimage.empty() && state().secondimage.empty());
                    const Rect r = results_text_area(test, data);
                    const Rect frame{r.left - 3, r.top - 3, r.right + 3, r.bottom + 18};
                    const int outline = pretty ? LIGHTCYAN : LIGHTGREEN;
                    const SurfaceView v = surface_view();
                    auto px = [&](int x, int y) { return s[y * v.width + x]; };
                    EXPECT_EQ(px(frame.left, frame.top), outline);
                    EXPECT_EQ(px(frame.right, frame.bottom), outline);
                    EXPECT_EQ(px(frame.left + 2, frame.bottom - 2), outline);
                    EXPECT_NE(px(frame.left - 1, frame.top), outline);
                    const int top = vga ? 90 : 50;
                    if (data) {
                        const int bottom = test == TestId::Poker ? 160 : top + 55;
                        EXPECT_EQ(px(10, top), outline);
                        EXPECT_EQ(px(160, bottom), outline);
                        EXPECT_NE(px(160, bottom + 1), outline);
                    } else {
                        const Rect side = reference_text_area(test);
                        const int edge = pretty ? YELLOW : LIGHTGREEN;
                        EXPECT_EQ(px(495, top), edge);
                        EXPECT_EQ(px(630, side.bottom + 3), edge);
                        EXPECT_EQ(px(497, side.bottom + 1), edge);
                    }
                    if (!pretty) {
                        // Monochrome: the windows hold the colour in force only.
                        for (int y = top; y < top + 100; ++y)
                            for (int x = 10; x < 630; ++x) {
                                const int p = s[y * v.width + x];
                                if (p == before[y * v.width + x]) continue;
                                ASSERT_TRUE(p == BLACK || p == LIGHTGREEN) << x << "," << y;
                            }
                    }
                }
            }
}

TEST_F(NumericWindows, ReferenceWindowShowsNumbersOnlyForARunItCouldMake) {
    std::snprintf(fields().des3, sizeof fields().des3, "4711");
    std::snprintf(fields().des4, sizeof fields().des4, "4712");
    std::snprintf(fields().des5, sizeof fields().des5, "0.5");
    std::snprintf(fields().des6, sizeof fields().des6, "0.25");
    read_message_file(8);
    const auto line = [](int i) { return message_line(i); };
    const struct {
        int32_t n;
        int8_t desmissing;
        std::vector<Drawn> texts;
    } cases[] = {
        {2000000,
         0,
         {{line(0), 10, 17},
          {line(1), 10, 32},
          {line(2), 10, 47},
          {line(3), 10, 72},
          {line(4), 10, 87}}},
        {1000001,
         1,
         {{line(0), 10, 17},
          {line(1), 10, 32},
          {line(2), 10, 47},
          {line(3), 10, 72},
          {line(4), 10, 87}}},
        {80000, 1, {{line(0), 10, 17}, {line(5), 10, 32}, {line(6), 10, 62}}},
        {1000000,
         0,
         {{line(0), 10, 17},
          {"4711", 10, 47},
          {"4712", 10, 62},
          {"0.5", 10, 77},
          {"0.25", 10, 107}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        state().n = c.n;
        state().desmissing = c.desmissing;
        const Screen s = shown(TestId::Frequency, 0);
        EXPECT_EQ(differs(s, reference_text_area(TestId::Frequency), c.texts, 3, 2, BOTTOM_TEXT),
                  0);
    }
}

// The x at which a number of the data window starts: its numbers end 4
// pixels inside the text area's right edge (13..157), small font at 1.
int data_number_x(const std::string& text) {
    ScopedTextStyle style;
    small_font(1, 1);
    return 144 - 4 - textwidth(text.c_str());
}

TEST_F(NumericWindows, DataWindowShowsMinutesOnlyWhenThereAreAny) {
    use_vga_colour();
    std::snprintf(fields().str0, sizeof fields().str0, "125");
    state().m = 4;
    read_message_file(5);
    const std::string minutes = message_line(0), hand = message_line(1);
    const struct {
        TestId test;
        const char* str00;
        std::vector<Drawn> row20, row50;
        const char* bits;
    } cases[] = {
        {TestId::Frequency, "", {}, {}, "80000"},
        {TestId::Frequency,
         "2",
         {{minutes, 32, 0, YELLOW}, {"2", data_number_x("2"), 0}},
         {},
         "80000"},
        {TestId::Poker, "", {}, {{hand, 5, 0, YELLOW}, {"4", data_number_x("4"), 0}}, "80000"},
        // A 13 000 000-byte file, and the most bits a run takes: every digit
        // inside the window.
        {TestId::Frequency, "", {}, {}, "104000000"},
        {TestId::Frequency, "", {}, {}, "2147483640"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(test_info(c.test).name) + " '" + c.str00 + "' " + c.bits);
        std::snprintf(fields().str00, sizeof fields().str00, "%s", c.str00);
        std::snprintf(fields().str2, sizeof fields().str2, "%s", c.bits);
        const Screen s = shown(c.test, 1);
        // The text area's rows of the minutes and of the hand size, each 15
        // pixels high.
        const Rect minutes_row{13, 90 + 3 + 20, 157, 90 + 3 + 33};
        const Rect hand_row{13, 90 + 3 + 50, 157, 90 + 3 + 63};
        EXPECT_EQ(differs(s, minutes_row, c.row20, 1, 1), 0);
        if (c.test == TestId::Poker) {
            EXPECT_EQ(differs(s, hand_row, c.row50, 1, 1), 0);
        }
        EXPECT_EQ(differs(s, {13 + 60, 93 + 35, 157, 93 + 49},
                          {{c.bits, data_number_x(c.bits) - 60, 0}}, 1, 1),
                  0)
            << "the bits tested";
    }
}

TEST_F(NumericWindows, BottomLineSendsToTheJumpScreensOnlyForTheUsersOwnRun) {
    read_message_file(4);
    const std::string jumps = message_line(0), close = message_line(1);
    const struct {
        TestId test;
        int8_t Fgt9, data;
        const std::string& line;
    } cases[] = {
        {TestId::LinearComplexity, 1, 1, jumps},
        {TestId::LinearComplexity, 1, 0, close},  // after the reference run (destest set)
        {TestId::LinearComplexity, 0, 1, close},
        {TestId::Poker, 1, 1, close},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.test)) + " " + std::to_string(c.data));
        fields().Fgt9 = c.Fgt9;
        state().destest = c.data ? 0 : 1;
        const Screen s = shown(c.test, c.data);
        EXPECT_EQ(state().destest, 0);
        const Rect r = results_text_area(c.test, c.data);
        const Rect strip{r.left, r.bottom + 2, r.right, r.bottom + 14};
        // The line centred on the window's middle at y2 - 10.
        full_screen_viewport();
        clear_area(strip);
        {
            ScopedTextStyle style;
            small_font(1, 1);
            settextjustify(CENTER_TEXT, CENTER_TEXT);
            setcolor(WHITE);
            outtextxy(r.left - 3 + (r.width() + 6) / 2, r.bottom + 8, c.line.c_str());
        }
        const SurfaceView v = surface_view();
        int differing = 0;
        for (int y = strip.top; y <= strip.bottom; ++y)
            for (int x = strip.left; x <= strip.right; ++x)
                differing += s[y * v.width + x] != v.pixels[y * v.width + x];
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(NumericWindows, ASlotThatCannotBeHadEndsTheProgramNamingIt) {
    const struct {
        int8_t data;
        std::size_t limit;
        const char* line;
    } cases[] = {
        {1, 0, "Not enough memory for secondimage(resultsdata) storage\n"},
        {0, 0, "Not enough memory for secondimage(help) storage\n"},
        // Enough for the data window only.
        {1, imagesize(10, 90, 160, 145), "Not enough memory for firstimage(results) storage\n"},
    };
    for (const auto& c : cases) {
        limit_slot_memory(c.limit);
        // If the slots were granted after all, Esc would let results return, and the test would
        // fail on has_value instead of waiting for a key.
        type_keys("<ESC>");
        const auto end = program_end_of([&] { results(0, c.data); });
        // The limit is lifted and the unread Esc dropped before the assertions, since a failing
        // ASSERT leaves the test at once and neither may reach the next case or test.
        limit_slot_memory(std::nullopt);
        clear_keys();
        ASSERT_TRUE(end.has_value());
        EXPECT_EQ(end->status(), 0);
        EXPECT_EQ(end->line(), c.line);
    }
}

}  // namespace

}  // namespace quarvel
