#include "results/interpretation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/number_text.h"
#include "engine/test_table.h"
#include "platform/graphics.h"
#include "state/program_state.h"
#include "state/result_fields.h"
#include "ui/keys.h"
#include "ui/layout.h"
#include "ui/line_gaps.h"
#include "ui/messages.h"

namespace quarvel {

namespace {

constexpr int8_t kPromptFile = 0;
constexpr const char* kSlotFailure = "Not enough memory for firstimage(results) storage\n";

// From this many bits (the Binary Derivative: derivative bits) the 5 % level
// is not used.
constexpr int32_t kLargeSample = 1000000;

// The window by TestId: 640x480 first, 640x350 second.
constexpr ByLayout<Rect> kWindows[kTestCount] = {
    {{10, 90, 630, 240}, {10, 50, 435, 200}}, {{10, 90, 630, 260}, {10, 50, 455, 220}},
    {{10, 90, 630, 230}, {10, 50, 400, 170}}, {{10, 90, 630, 240}, {10, 50, 455, 200}},
    {{10, 90, 630, 225}, {10, 50, 395, 200}}, {{100, 110, 540, 200}, {10, 50, 405, 140}},
    {{10, 90, 630, 225}, {10, 50, 435, 185}}, {{10, 90, 630, 240}, {10, 50, 395, 200}},
};
// The text area: 3 pixels inside the frame, above the prompt's band.
Rect text_area_of(const Rect& window) {
    return {window.left + 3, window.top + 3, window.right - 3, window.bottom - 18};
}

// The text is drawn at 3/2 on the 640x480 screen. The 640x350 windows are
// about two thirds as wide, so there it is drawn at 1, centred in its own
// text area; the numbers stand in the gaps of their lines in either size.
constexpr ByLayout<TextSize> kTextSize{{3, 2}, {1, 1}};
// The first lines of the Binary Derivative's header start at this x.
constexpr int kLeftAnchor = 5;

// The column the centred lines of `currenttest` are centred on.
int centre_of(int16_t currenttest) {
    const ByLayout<Rect>& window = kWindows[currenttest];
    return state().vgascreen ? window.vga.width() / 2 : text_area_of(window.ega).width() / 2;
}

// The probability a verdict is chosen by: a result field's text, or chiprob.
enum class Source : int8_t { Str5, Str6, Str7, Str8, Chiprob, None };

// The text field of a source; none for chiprob.
const char (*field_of(Source source))[20] {
    switch (source) {
        case Source::Str5:
            return &fields().str5;
        case Source::Str6:
            return &fields().str6;
        case Source::Str7:
            return &fields().str7;
        case Source::Str8:
            return &fields().str8;
        case Source::Chiprob:
        case Source::None:
            break;
    }
    return nullptr;
}

float probability(Source source) {
    if (source == Source::None) return 0;
    const auto field = field_of(source);
    return field ? static_cast<float>(std::atof(*field)) : fields().chiprob;
}

enum class Value : int8_t {
    Probability,
    Bits,
    HalfBits,
    DerivedBits,
    HalfDerivedBits,
    HandSize,
    BlockSize
};

// The probability in the form every screen writes it.
std::string probability_shown(Source source) {
    char text[20];
    if (const auto field = field_of(source))
        probability_text(text, *field);
    else
        probability_text(text, fields().chiprob);
    return text;
}

std::string value_text(Value value, Source source) {
    if (value == Value::Probability) return probability_shown(source);
    char text[24];
    const long n = state().n;
    long shown = 0;  // twice the value for the halves
    bool half = false;
    switch (value) {
        case Value::Bits:
            shown = n;
            break;
        case Value::HalfBits:
            shown = n;
            half = true;
            break;
        case Value::DerivedBits:
            shown = n - 1;
            break;
        case Value::HalfDerivedBits:
            shown = n - 1;
            half = true;
            break;
        case Value::HandSize:
            shown = state().m;
            break;
        case Value::BlockSize:
            shown = state().blocksize;
            break;
        case Value::Probability:
            break;
    }
    // The expected count of an odd number of bits is a half, as the picture shows it.
    if (half)
        std::snprintf(text, sizeof text, shown % 2 ? "%ld.5" : "%ld", shown / 2);
    else
        std::snprintf(text, sizeof text, "%ld", shown);
    return text;
}

// A message line at y, centred on s unless `left`.
struct At {
    int8_t line;
    int16_t y;
    bool left = false;
};
// A number centred in gap `gap` (a run of two or more blanks, counted from 0)
// of the line at y.
struct NumberAt {
    Value value;
    int8_t gap;
    int16_t y;
};
// The closing sentences of one band, with a number repeated at the end of one.
struct Verdict {
    std::vector<At> lines;
    std::optional<NumberAt> number = std::nullopt;
};

enum Band : int8_t {
    AtLeast5,        // p >= 0.05
    From1To5,        // 0.01 <= p < 0.05
    From1To5Large,   // the same in a large sample
    From01To1,       // 0.001 <= p < 0.01
    From01To1Large,  // the same in a large sample
    Below01,         // p < 0.001
    kBands
};

Band band_of(float p, bool large) {
    // p is compared in double precision: single-precision 0.05 and 0.001 lie
    // just above the bounds, 0.01 just below.
    if (p >= 0.05) return AtLeast5;
    if (p >= 0.01) return large ? From1To5Large : From1To5;
    if (p >= 0.001) return large ? From01To1Large : From01To1;
    return Below01;
}

struct Interpretation {
    int8_t file;
    int8_t verdict_file;  // read before the verdict when it differs
    Source source;
    std::vector<At> header;
    std::vector<NumberAt> numbers;
    std::array<Verdict, kBands> verdicts;
};

// The verdict lines for p >= 0.05 and, in a large sample, for 0.01 <= p < 0.05.
Verdict no_evidence(int8_t line, int16_t y, std::optional<NumberAt> number = std::nullopt) {
    return {{{line, y}}, number};
}

// Each test's verdicts in the order of Band: p >= 0.05; 0.01 <= p < 0.05,
// then the same in a large sample; 0.001 <= p < 0.01, then large; p < 0.001.
// clang-format off
const Interpretation kTexts[kTestCount] = {
    {27, 27, Source::Str6,  // Frequency
     {{0, 5}, {1, 20}, {2, 35}},
     {{Value::Probability, 0, 5}, {Value::Bits, 1, 5}, {Value::HalfBits, 0, 20}},
     {no_evidence(3, 75),
      Verdict{{{4, 60}, {5, 75}, {6, 90}}}, no_evidence(3, 75),
      Verdict{{{7, 65}, {8, 80}, {6, 105}}}, Verdict{{{9, 75}, {6, 95}}},
      Verdict{{{7, 65}, {8, 80}, {6, 105}}}}},
    {28, 37, Source::Str6,  // Binary Derivative: the verdict from file 37
     {{0, 5, true}, {1, 25, true}, {2, 40}, {3, 55}, {4, 70}},
     {{Value::Probability, 0, 25}, {Value::DerivedBits, 1, 25},
      {Value::HalfDerivedBits, 0, 40}},
     {no_evidence(0, 95),
      Verdict{{{1, 80}, {2, 95}, {3, 110}}}, no_evidence(0, 95),
      Verdict{{{4, 95}, {3, 120}}}, Verdict{{{5, 95}, {3, 115}}},
      Verdict{{{4, 95}, {3, 120}}}}},
    {29, 29, Source::Str7,  // Change Point
     {{0, 5}, {1, 20}},
     {{Value::Probability, 0, 20}},
     {Verdict{{{2, 45}, {3, 60}}},
      Verdict{{{6, 45}, {7, 60}, {8, 75}}}, Verdict{{{4, 45}, {5, 60}}},
      Verdict{{{9, 45}, {10, 60}, {8, 85}}}, Verdict{{{6, 45}, {7, 60}, {8, 85}}},
      Verdict{{{11, 45}, {8, 70}}}}},
    {30, 30, Source::Chiprob,  // Poker: m repeated where the stream passes
     {{0, 5}, {1, 20}, {2, 35}},
     {{Value::Probability, 0, 5}, {Value::Bits, 1, 5}, {Value::HandSize, 0, 20}},
     {no_evidence(3, 75, NumberAt{Value::HandSize, 0, 75}),
      Verdict{{{4, 60}, {5, 75}, {6, 90}}}, no_evidence(3, 75, NumberAt{Value::HandSize, 0, 75}),
      Verdict{{{7, 65}, {8, 80}, {6, 100}}}, Verdict{{{9, 75}, {6, 95}}},
      Verdict{{{7, 65}, {8, 80}, {6, 100}}}}},
    {31, 31, Source::Chiprob,  // Runs
     {{0, 5}, {1, 20}, {2, 35}},
     {{Value::Probability, 0, 5}, {Value::Bits, 1, 5}},
     {no_evidence(3, 75),
      Verdict{{{4, 60}, {5, 75}, {6, 90}}}, no_evidence(3, 75),
      Verdict{{{7, 60}, {6, 85}}}, Verdict{{{8, 60}, {6, 85}}},
      Verdict{{{7, 60}, {6, 85}}}}},
    {32, 32, Source::None, {}, {}, {}},  // Sequence Complexity: see complexity_verdict
    {33, 33, Source::Str5,  // Linear Complexity
     {{0, 5}, {1, 20}},
     {{Value::Probability, 0, 5}, {Value::Bits, 1, 5}},
     {no_evidence(2, 60),
      Verdict{{{3, 60}, {4, 75}, {5, 100}}}, no_evidence(2, 60),
      Verdict{{{6, 60}, {5, 85}}}, Verdict{{{7, 60}, {5, 85}}},
      Verdict{{{6, 60}, {5, 85}}}}},
    {34, 34, Source::Str8,  // Universal: the block length repeated where the stream passes
     {{0, 5}, {1, 20}, {2, 35}},
     {{Value::Probability, 0, 5}, {Value::Bits, 1, 5}},
     {no_evidence(3, 75, NumberAt{Value::BlockSize, 0, 75}),
      Verdict{{{4, 65}, {5, 80}, {6, 105}}},
      no_evidence(3, 75, NumberAt{Value::BlockSize, 0, 75}),
      Verdict{{{7, 65}, {6, 90}}}, Verdict{{{8, 75}, {6, 100}}},
      Verdict{{{7, 65}, {6, 90}}}}},
};
// clang-format on

// The Sequence Complexity verdict: the count c against the threshold t taken
// down to a whole number.
const Verdict kComplexityAbove{{{0, 5}, {1, 20}, {4, 45}}};
const Verdict kComplexityAtOrBelow{{{2, 5}, {1, 20}, {3, 45}}};

// The Change Point test on a stream of zeros or of ones only.
const Verdict kConstantStream{{{12, 45}}};

bool constant_stream() {
    const long ones = std::atol(fields().str3), bits = std::atol(fields().str2);
    return bits > 0 && (ones == 0 || ones == bits);
}

const Verdict& complexity_verdict() {
    const long c = std::atol(fields().str3);
    const double t = std::floor(std::atof(fields().str4));
    return c > t ? kComplexityAbove : kComplexityAtOrBelow;
}

// The small font at the layout's size.
void text_size() {
    const TextSize size = kTextSize.get();
    small_font(size.mx, size.dx);
}

// The centre of gap `at.gap` of the line at `at.y` in the current layout's
// font.
int number_centre(const std::vector<InterpretationText>& texts, const NumberAt& at) {
    ScopedTextStyle style;
    text_size();
    for (const InterpretationText& line : texts) {
        if (line.file < 0 || line.y != at.y) continue;
        const int left = line.centred ? line.x - textwidth(line.text.c_str()) / 2 : line.x;
        return gap_centre(line.text, left, at.gap);
    }
    return 0;
}

// Keeps each row (a line and the numbers over it) inside the text area of
// width `width`: a row that would cross an edge moves along as a whole, in the
// 640x350 layout also clear of the frame by a few pixels.
constexpr ByLayout<int> kRowMargin{0, 3};
void keep_rows_inside(std::vector<InterpretationText>& texts, int width) {
    ScopedTextStyle style;
    text_size();
    std::vector<std::pair<int, int>> extents(texts.size());
    for (size_t k = 0; k < texts.size(); ++k) {
        const std::string& text = texts[k].text;
        const int start = texts[k].centred ? texts[k].x - textwidth(text.c_str()) / 2 : texts[k].x;
        const std::string shown = text.substr(0, text.find_last_not_of(' ') + 1);
        extents[k] = {start, start + textwidth(shown.c_str())};
    }
    for (const InterpretationText& row : texts) {
        int low = width, high = 0;
        for (size_t k = 0; k < texts.size(); ++k) {
            if (texts[k].y != row.y) continue;
            low = std::min(low, extents[k].first);
            high = std::max(high, extents[k].second);
        }
        const int margin = kRowMargin.get();
        const int shift = low < margin            ? margin - low
                          : high > width - margin ? width - margin - high
                                                  : 0;
        if (shift == 0) continue;
        for (size_t k = 0; k < texts.size(); ++k) {
            if (texts[k].y != row.y) continue;
            texts[k].x += shift;
            extents[k].first += shift;
            extents[k].second += shift;
        }
    }
}

bool valid(int16_t currenttest) {
    return currenttest >= 0 && currenttest < kTestCount;
}

void colour(int c) {
    if (state().prettycolors) setcolor(c);
}

}  // namespace

Rect interpretation_window(int16_t currenttest) {
    return kWindows[currenttest].get();
}

Rect interpretation_text_area(int16_t currenttest) {
    return text_area_of(interpretation_window(currenttest));
}

TextSize interpretation_text_size() {
    return kTextSize.get();
}

std::vector<InterpretationText> interpretation_texts(int16_t currenttest) {
    std::vector<InterpretationText> texts;
    if (!valid(currenttest)) return texts;
    const Interpretation& entry = kTexts[currenttest];
    const int centre = centre_of(currenttest);
    const float p = probability(entry.source);

    auto line = [&](int8_t file, const At& at) {
        texts.push_back(
            {file, at.line, message_line(at.line), at.left ? kLeftAnchor : centre, at.y, !at.left});
    };
    auto number = [&](const NumberAt& at) {
        texts.push_back(
            {-1, -1, value_text(at.value, entry.source), number_centre(texts, at), at.y, true});
    };
    auto verdict = [&](int8_t file, const Verdict& chosen) {
        for (const At& at : chosen.lines) line(file, at);
        if (chosen.number) number(*chosen.number);
    };

    read_message_file(entry.file);
    if (currenttest == static_cast<int16_t>(TestId::ChangePoint) && constant_stream()) {
        // No proportion changes along a stream of one bit value: the test's
        // first line, and no chance of a change.
        line(entry.file, entry.header.front());
        verdict(entry.file, kConstantStream);
    } else if (entry.source == Source::None) {
        verdict(entry.file, complexity_verdict());
    } else {
        for (const At& at : entry.header) line(entry.file, at);
        for (const NumberAt& at : entry.numbers) number(at);
        if (entry.verdict_file != entry.file) read_message_file(entry.verdict_file);
        const bool derived = currenttest == static_cast<int16_t>(TestId::BinaryDerivative);
        const bool large = (derived ? state().n - 1 : state().n) >= kLargeSample;
        verdict(entry.verdict_file, entry.verdicts[band_of(p, large)]);
    }
    keep_rows_inside(texts, interpretation_text_area(currenttest).width());
    return texts;
}

void interwords(int16_t currenttest) {
    for (const InterpretationText& text : interpretation_texts(currenttest)) {
        settextjustify(text.centred ? int{CENTER_TEXT} : int{LEFT_TEXT}, TOP_TEXT);
        outtextxy(text.x, text.y, text.text.c_str());
    }
    settextjustify(LEFT_TEXT, TOP_TEXT);
}

void openinterwindow(int16_t currenttest) {
    if (!valid(currenttest)) return;
    const Rect window = interpretation_window(currenttest);
    const Rect text = text_area_of(window);
    colour(LIGHTRED);
    open_framed_window(state().firstimage, window, kSlotFailure);
    colour(LIGHTGRAY);
    {
        ScopedViewport inside(text);
        clearviewport();
        text_size();
        colour(WHITE);
        interwords(currenttest);
    }
    full_screen_viewport();
    read_message_file(kPromptFile);
    small_font(1, 1);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    draw_message_line(0, window.middle_x(), window.bottom - 10);

    settextjustify(LEFT_TEXT, TOP_TEXT);
    setviewport(text.left, text.top, text.right, text.bottom, 1);
    text_size();
    colour(WHITE);
}

void closeinterwindow(int16_t currenttest) {
    if (!valid(currenttest)) return;
    const Rect window = interpretation_window(currenttest);
    restore_area(state().firstimage, window.left, window.top);
}

void interpretation(int16_t currenttest) {
    if (!valid(currenttest)) return;
    const Rect screen{0, 0, getmaxx(), getmaxy()};
    ScopedViewport viewport(screen);
    ScopedTextStyle style;
    const int caller_colour = getcolor();
    openinterwindow(currenttest);
    getescapekey();
    closeinterwindow(currenttest);
    setcolor(caller_colour);
}

}  // namespace quarvel
