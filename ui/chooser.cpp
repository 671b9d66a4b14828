#include "ui/chooser.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "state/program_state.h"
#include "ui/keys.h"
#include "ui/messages.h"
#include "ui/text_lines.h"
#include "ui/window.h"

namespace quarvel {

namespace {

constexpr const char* kCipherNamesFile = "cphnames.rst";
constexpr const char* kNewCipher = "new cipher";
// Message file of the test names, line k for TestId k.
constexpr int8_t kTestNamesFile = 43;
// The longest list of cipher names: the selection is a 16-bit index.
constexpr std::size_t kMostCipherNames = 32767;
constexpr std::size_t kCipherLineLimit = 80;

// Field widths in letters.
constexpr int kNameLetters = 26;
constexpr int kBitSizeLetters = 12;
constexpr int kSizeLetters = 2;

// Poker hand sizes 2-8 and universal block sizes from 3, by index.
constexpr int kSmallestHand = 2;
constexpr int kLargestHandItem = 6;
constexpr int kSmallestBlock = 3;
// The smallest file that holds enough blocks of each length L from 4 on:
// 1010 * 2^L * L / 8 bytes.
constexpr int32_t kBlockLengthMinimum[] = {8080, 20200, 48480, 113120, 258560, 581760, 1292800};

struct ChooserList {
    std::vector<std::string> items;
    std::vector<int16_t> test_ids;  // code 10: the TestId of each item
    int letters = kNameLetters;
    int start = 0;
};

void copy_name(char (&to)[26], const std::string& from) {
    std::snprintf(to, sizeof to, "%s", from.c_str());
}

int start_at(int selection, int last_item, int otherwise) {
    return selection < 0 || selection > last_item ? otherwise : selection;
}

std::string test_name(int test) {
    return quarvel::message_line(test).substr(0, LENGTH_TESTNAME - 1);
}

// Items 0 ... last of a block built by the past-results retrieval, from the
// selection remembered.
void saved_sizes(ChooserList& list, const std::vector<std::string>& block, int16_t last,
                 int letters, int selection) {
    const std::size_t count = last < 0 ? 0 : std::min<std::size_t>(block.size(), last + 1u);
    list.items.assign(block.begin(), block.begin() + count);
    list.letters = letters;
    list.start = start_at(selection, static_cast<int>(count) - 1, 0);
}

// The sizes first ... first + last_item as decimal texts (lists 4 and 5).
void sizes_from(ChooserList& list, int first, int last_item) {
    state().left = state().right = 0;
    for (int i = 0; i <= last_item; ++i) list.items.push_back(std::to_string(first + i));
    list.letters = kSizeLetters;
}

int universal_last_item() {
    int last = 0;
    for (int32_t minimum : kBlockLengthMinimum)
        if (state().smallestfilesize >= minimum) ++last;
    return last;
}

// The item box left of the field: the end marker.
void draw_end_marker(int x1, int y1, int index, int last_item) {
    int colour = BLUE;
    char glyph = 0;
    if (index == 0 && last_item == 0) {
        colour = BROWN;
        glyph = 4;
    } else if (index == 0) {
        colour = LIGHTRED;
        glyph = 25;
    } else if (index == last_item) {
        colour = LIGHTMAGENTA;
        glyph = 24;
    }
    setfillstyle(SOLID_FILL, colour);
    bar(x1 - 14, y1 - 5, x1 - 5, y1 + 18);
    if (glyph) {
        quarvel::ScopedTextStyle style;
        const char text[] = {glyph, 0};
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        settextjustify(LEFT_TEXT, TOP_TEXT);
        setcolor(WHITE);
        outtextxy(x1 - 13, y1 + 4, text);
    }
    quarvel::small_font(3, 2);
    setfillstyle(SOLID_FILL, BLUE);
    setcolor(YELLOW);
}

void draw_item_field(int x1, int y1, int letters) {
    setfillstyle(SOLID_FILL, CYAN);
    bar(x1 - 5, y1 - 5, x1 + 9 * letters + 5, y1 + 18);
    setfillstyle(SOLID_FILL, BLUE);
}

// Steps through the list until a leaving key; the index shown then.
int choose(const ChooserList& list, int8_t code, int x1, int y1) {
    KeyWait wait("makeachoice");
    const int last_item = static_cast<int>(list.items.size()) - 1;
    const bool sizes = code == 4 || code == 5;
    int index = list.start;
    setbkcolor(BLUE);
    setcolor(YELLOW);
    draw_item_field(x1, y1, list.letters);
    quarvel::small_font(3, 2);
    for (;;) {
        draw_end_marker(x1, y1, index, last_item);
        outtextxy(x1, y1, list.items[index].c_str());
        bool leave = false;
        int8_t* flag = nullptr;  // set by the leaving key
        int step = 0;
        const int first = getch();
        if (first == key::Enter || first == key::Esc) {
            leave = true;
            if (first == key::Esc) flag = &state().returntomenu;
        } else if (first == 0) {
            const int scan = getch();
            if (scan == key::AltX) flag = &state().finishedprogram;
            if (scan == key::F10) flag = &state().F10;
            if (sizes && scan == key::Left) flag = &state().left;
            if (sizes && scan == key::Right) flag = &state().right;
            leave = flag != nullptr;
            if (scan == key::Up || scan == key::Left) step = -1;
            if (scan == key::Down || scan == key::Right) step = 1;
        }
        if (leave) {
            if (flag) *flag = 1;
            return index;
        }
        if (step < 0 && index == 0) {
            beep(225);
        } else if (step > 0 && index == last_item) {
            beep(220);
        } else {
            index += step;
        }
        draw_item_field(x1, y1, list.letters);
    }
}

// The commit of item k of list `code`; the result of the chooser.
int16_t commit(int8_t code, const ChooserList& list, int k) {
    const std::string& item = list.items[k];
    switch (code) {
        case 0:
            copy_name(state().resultstestname, item);
            state().current_testname_selection = static_cast<int8_t>(k);
            break;
        case 1:
            state().current_bitsize_selection = static_cast<int8_t>(k);
            state().current_bitsize = static_cast<int32_t>(std::strtol(item.c_str(), nullptr, 10));
            break;
        case 2:
        case 3:
            state().current_ciphername_selection = static_cast<int16_t>(k);
            copy_name(state().pastresultsfilename, item);
            break;
        case 4:
            state().current_poker_handsize_selection = static_cast<int8_t>(k);
            break;
        case 5:
            state().current_universal_blocksize_sele = static_cast<int8_t>(k);
            break;
        case 6:
            state().current_handorblocksize_selectio = static_cast<int8_t>(k);
            state().current_handorblocksize = static_cast<int16_t>(std::atoi(item.c_str()));
            break;
        case 10:
            copy_name(state().resultstestname, item);
            return list.test_ids[k];
    }
    return static_cast<int16_t>(k);
}

// Codes 2 and 3: false when the choice is made without offering a list.
bool cipher_list(int8_t code, ChooserList& list) {
    std::FILE* file = open_kept_file(kCipherNamesFile, "r");
    if (!file) {
        if (code == 3) {
            if (std::FILE* created = open_kept_file(kCipherNamesFile, "a")) std::fclose(created);
        }
        copy_name(state().pastresultsfilename, code == 3 ? kNewCipher : "default");
        state().current_ciphername_selection = 0;
        return false;
    }
    list.items = quarvel::read_cipher_names(file);
    std::fclose(file);
    if (code == 3) list.items.emplace_back(kNewCipher);
    if (list.items.size() <= 1) {
        // One item is committed at once; an empty list of names counts as none.
        copy_name(state().pastresultsfilename, list.items.empty() ? "default" : list.items[0]);
        state().current_ciphername_selection = 0;
        return false;
    }
    list.start =
        start_at(state().current_ciphername_selection, static_cast<int>(list.items.size()) - 1, 0);
    return true;
}

}  // namespace

std::vector<std::string> read_cipher_names(std::FILE* file) {
    std::vector<std::string> names;
    char piece[kCipherLineLimit];
    bool line_start = true;
    std::string word;
    std::size_t length = 0;
    while (names.size() < kMostCipherNames &&
           (length = read_text_line(file, piece, sizeof piece)) > 0) {
        if (line_start) {
            const char* p = piece;
            while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
            const char* end = p;
            while (*end && !std::isspace(static_cast<unsigned char>(*end))) ++end;
            word.assign(p, std::min<std::size_t>(end - p, LENGTH_CIPHERNAME - 1));
        }
        line_start = piece[length - 1] == '\n';
        if (line_start) names.push_back(word);
    }
    if (!line_start && names.size() < kMostCipherNames) names.push_back(word);
    return names;
}

int16_t makeachoice(int8_t code, int16_t x1, int16_t y1) {
    state().F10 = state().returntomenu = state().finishedprogram = 0;
    ChooserList list;
    switch (code) {
        case 0:
            quarvel::read_message_file(kTestNamesFile);
            for (int i = 0; i < MAX_TESTNAMES; ++i) list.items.push_back(test_name(i));
            list.start = start_at(state().current_testname_selection, MAX_TESTNAMES - 1, 0);
            break;
        case 1:
            saved_sizes(list, state().bitsize, state().last_item_bitsize, kBitSizeLetters,
                        state().current_bitsize_selection);
            break;
        case 2:
        case 3:
            if (!cipher_list(code, list)) return 0;
            break;
        case 4:
            sizes_from(list, kSmallestHand, kLargestHandItem);
            list.start = start_at(state().current_poker_handsize_selection, kLargestHandItem,
                                  kLargestHandItem);
            break;
        case 5: {
            const int last = universal_last_item();
            sizes_from(list, kSmallestBlock, last);
            list.start = start_at(state().current_universal_blocksize_sele, last, 0);
            break;
        }
        case 6:
            saved_sizes(list, state().handorblocksize, state().last_item_handorblocksize,
                        kSizeLetters, state().current_handorblocksize_selectio);
            break;
        case 10:
            quarvel::read_message_file(kTestNamesFile);
            for (int16_t i = 0; i < MAX_TESTNAMES; ++i) {
                if (!state().yesno[i]) continue;
                list.items.push_back(test_name(i));
                list.test_ids.push_back(i);
            }
            break;
        default:
            return 0;
    }
    // Nothing to choose from: nothing is drawn or committed.
    if (list.items.empty()) return 0;
    const int k = choose(list, code, x1, y1);
    return commit(code, list, k);
}

}  // namespace quarvel
