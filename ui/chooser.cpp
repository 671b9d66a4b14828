/*
 * Offers a list one item at a time in a small field, lets the keys step through it and stores the
 * item shown in the program state. makeachoice builds the list for its code, choose runs the key
 * loop and returns an index, and commit writes the matching state fields. Leaving by Esc, Alt-X or
 * F10 commits the shown item just as Enter does; the difference is only in the flag that is set,
 * which callers must look at. A result of 0 can mean the first item, an empty list or an unknown
 * code.
 */
#include "ui/chooser.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/run_parameters.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/owned_file.h"
#include "platform/speaker.h"
#include "state/program_state.h"
#include "ui/keys.h"
#include "ui/messages.h"
#include "ui/window.h"

namespace quarvel {

namespace {

// Message file of the test names, line k for TestId k.
constexpr int8_t kTestNamesFile = 43;

// Field widths in letters.
constexpr int kNameLetters = 26;
constexpr int kBitSizeLetters = 12;
constexpr int kSizeLetters = 2;

// The list's marks: down and up arrows, in the colours of the list.
constexpr ChooserMarks kListMarks{25, 24, setcolor};

// What the builders hand to choose and commit. start must be a valid index whenever items is not
// empty, and test_ids, when filled, runs parallel to items.
struct ChooserList {
    std::vector<std::string> items;
    std::vector<int16_t> test_ids;  // code 10: the TestId of each item
    int letters = kNameLetters;
    int start = 0;
};

// Taking the array by reference ties the size to 26, so a longer name is cut to 25 letters and
// always ends in a zero.
void copy_name(char (&to)[26], const std::string& from) {
    std::snprintf(to, sizeof to, "%s", from.c_str());
}

// Guards a remembered index against a list that has since become shorter: selection 5 with
// last_item 2 gives otherwise. An empty list has last_item -1 and gives otherwise for every
// selection.
int start_at(int selection, int last_item, int otherwise) {
    return selection < 0 || selection > last_item ? otherwise : selection;
}

// Reads from the message file loaded last, so read_message_file(kTestNamesFile) has to come first.
std::string test_name(int test) {
    return quarvel::message_line(test).substr(0, LENGTH_TESTNAME - 1);
}

// Items 0 ... last of a block built by the past-results retrieval, from the
// selection remembered.
void saved_sizes(ChooserList& list, const std::vector<std::string>& block, int16_t last,
                 int letters, int selection) {
    // Both the block and last limit the count: last 2 takes three items, last 5 with three strings
    // also takes three. Negative values need their own test, since -2 + 1u would wrap to a huge
    // number and take the whole block.
    const std::size_t count = last < 0 ? 0 : std::min<std::size_t>(block.size(), last + 1u);
    list.items.assign(block.begin(), block.begin() + count);
    list.letters = letters;
    list.start = start_at(selection, static_cast<int>(count) - 1, 0);
}

// The sizes first ... first + last_item as decimal texts (lists 4 and 5).
void sizes_from(ChooserList& list, int first, int last_item) {
    // makeachoice does not clear these two flags; they are reset here because only the size lists
    // let Left and Right end the choice.
    state().left = state().right = 0;
    for (int i = 0; i <= last_item; ++i) list.items.push_back(std::to_string(first + i));
    list.letters = kSizeLetters;
}

// The last block length the fast track's smallest file allows, as an item.
int universal_last_item() {
    // Without the lower bound of 0, no allowed length would give -1 and an empty list; this way
    // the smallest length is still offered.
    return std::max(0,
                    static_cast<int>(allowed_block_lengths(state().smallestfilesize).size()) - 1);
}

// Steps through the list until a leaving key; the index shown then.
int choose(const ChooserList& list, int8_t code, int x1, int y1) {
    KeyWait wait("makeachoice");
    const int last_item = static_cast<int>(list.items.size()) - 1;
    const bool sizes = code == 4 || code == 5;
    int index = list.start;
    setbkcolor(BLUE);
    setcolor(YELLOW);
    draw_chooser_field(x1, y1, list.letters);
    quarvel::small_font(3, 2);
    for (;;) {
        // Must precede the text: the marker leaves the small font and yellow behind, which
        // outtextxy then uses.
        draw_chooser_marker(x1, y1, index, last_item, kListMarks);
        outtextxy(x1, y1, list.items[index].c_str());
        int8_t* flag = nullptr;  // set by the leaving key
        int step = 0;
        switch (read_key()) {
            case Key::Enter:
                return index;
            case Key::Esc:
                flag = &state().returntomenu;
                break;
            case Key::AltX:
                flag = &state().finishedprogram;
                break;
            case Key::F10:
                flag = &state().F10;
                break;
            case Key::Left:
                // In a size list the flag ends the choice with the index unchanged, so the step
                // below is never applied.
                if (sizes) flag = &state().left;
                step = -1;
                break;
            case Key::Right:
                if (sizes) flag = &state().right;
                step = 1;
                break;
            case Key::Up:
                step = -1;
                break;
            case Key::Down:
                step = 1;
                break;
            default:
                break;
        }
        if (flag) {
            *flag = 1;
            return index;
        }
        // Other keys arrive with step 0, which keeps the index without a beep.
        index = step_item(index, step, last_item);
        // Wipes the old text before the next one is drawn. It also covers column x1 - 5, which the
        // marker shares and paints again at the top of the loop.
        draw_chooser_field(x1, y1, list.letters);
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
            // Parsed to 32 bits because sizes such as 1000000 exceed 16 bits; the index stored
            // above it is what the next call starts from.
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
            // The list leaves out tests that were not selected, so the index is not the test: with
            // yesno set for 0, 3 and 6, item 2 returns 6.
            return list.test_ids[k];
    }
    return static_cast<int16_t>(k);
}

// Codes 2 and 3: false when the choice is made without offering a list.
bool cipher_list(int8_t code, ChooserList& list) {
    const OwnedFile file(open_kept_file(kCipherNamesFile, "r"));
    if (!file) {
        if (code == 3) OwnedFile{open_kept_file(kCipherNamesFile, "a")}.close();
        copy_name(state().pastresultsfilename, code == 3 ? kNewCipher : "default");
        state().current_ciphername_selection = 0;
        return false;
    }
    list.items = read_cipher_names(file.get());
    // The extra entry is always last and its index is remembered too: with three names it is 3,
    // which a later code 2 list of the same names rejects, starting at 0.
    if (code == 3) list.items.emplace_back(kNewCipher);
    // An empty file commits "default" for code 2 and kNewCipher for code 3. A single name is
    // committed at once for code 2, but code 3 then has two items and offers them.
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

// Allows 9 pixels per letter plus a margin of 5 on each side: x1 200 with 2 letters fills columns
// 195 to 223. The fill style is left at solid blue.
void draw_chooser_field(int x1, int y1, int letters) {
    setfillstyle(SOLID_FILL, CYAN);
    bar(x1 - 5, y1 - 5, x1 + 9 * letters + 5, y1 + 18);
    setfillstyle(SOLID_FILL, BLUE);
}

void draw_chooser_marker(int x1, int y1, int index, int last_item, const ChooserMarks& marks) {
    int colour = BLUE;
    char glyph = 0;
    // The single item is tested first, as it is both first and last. Items in between keep glyph 0
    // and get a plain blue bar that erases the previous mark.
    if (index == 0 && last_item == 0) {
        colour = BROWN;
        glyph = 4;
    } else if (index == 0) {
        colour = LIGHTRED;
        glyph = marks.first;
    } else if (index == last_item) {
        colour = LIGHTMAGENTA;
        glyph = marks.last;
    }
    setfillstyle(SOLID_FILL, colour);
    bar(x1 - 14, y1 - 5, x1 - 5, y1 + 18);
    if (glyph) {
        // Restores the text style at the end of this block, so the font and justification for the
        // glyph do not leak into the item text.
        quarvel::ScopedTextStyle style;
        const char text[] = {glyph, 0};
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        settextjustify(LEFT_TEXT, TOP_TEXT);
        marks.colour(WHITE);
        outtextxy(x1 - 13, y1 + 4, text);
    }
    quarvel::small_font(3, 2);
    setfillstyle(SOLID_FILL, BLUE);
    marks.colour(YELLOW);
}

// Stops at both ends instead of wrapping round, with a different tone for each end. index must lie
// in 0 ... last_item and step be -1, 0 or 1, since larger steps are not limited.
int step_item(int index, int step, int last_item) {
    if (step < 0 && index == 0) {
        beep(225);
        return index;
    }
    if (step > 0 && index == last_item) {
        beep(220);
        return index;
    }
    return index + step;
}

int16_t makeachoice(int8_t code, int16_t x1, int16_t y1) {
    // Cleared before any early return, so a flag from an earlier choice cannot be taken for the
    // way this one ended.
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
        case 4: {
            const TestParameter& hand = test_info(TestId::Poker).parameter;
            const int last = hand.largest - hand.smallest;
            sizes_from(list, hand.smallest, last);
            // Without a valid remembered index this list starts at the largest hand, unlike list
            // 5, which starts at its smallest size.
            list.start = start_at(state().current_poker_handsize_selection, last, last);
            break;
        }
        case 5: {
            const int last = universal_last_item();
            sizes_from(list, test_info(TestId::Universal).parameter.smallest, last);
            list.start = start_at(state().current_universal_blocksize_sele, last, 0);
            break;
        }
        case 6:
            saved_sizes(list, state().handorblocksize, state().last_item_handorblocksize,
                        kSizeLetters, state().current_handorblocksize_selectio);
            break;
        case 10:
            quarvel::read_message_file(kTestNamesFile);
            // Collects only the selected tests, keeping the TestId beside each name; start stays
            // 0, as no selection is remembered for this list.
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
