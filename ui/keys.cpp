#include "ui/keys.h"

#include <algorithm>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "state/program_state.h"
#include "ui/window.h"

namespace quarvel {

namespace {

// The blinking cursor's period in polls: drawn at half of it, cleared at its end.
constexpr int kBlinkPolls = 3000;
// The polls of one window frame (60 a second): the band sleeps this long at most.
constexpr int kBandFramePolls = 167;

// Reads keys until one of `accepted` arrives; its index plus 1.
template <std::size_t N>
int8_t wait_for(const Key (&accepted)[N], const char* name) {
    KeyWait wait(name);
    for (;;) {
        const Key k = read_key();
        for (std::size_t i = 0; i < N; ++i)
            if (accepted[i] == k) return static_cast<int8_t>(i + 1);
    }
}

// Answer of the blinking-cursor waits; `arrows` also takes F10 and the arrows.
int8_t blinking_wait(int16_t x1, int16_t y1, bool arrows, const char* name) {
    state().finishedprogram = 0;
    state().returntomenu = 0;
    if (arrows) state().up = state().down = state().right = state().left = state().F10 = 0;
    KeyWait wait(name);
    quarvel::BlinkingCursor cursor(x1, y1);
    for (;;) {
        cursor.wait_for_key();
        const Key k = read_key();
        if (k == Key::Enter) return 0;
        if (k == Key{'Y'} || k == Key{'y'}) return 1;
        if (k == Key{'N'} || k == Key{'n'}) return 2;
        if (k == Key::Esc) {
            state().returntomenu = 1;
            return 0;
        }
        if (k == Key::AltX) {
            state().finishedprogram = 1;
            return 0;
        }
        if (!arrows) continue;
        int8_t* flag = k == Key::F10     ? &state().F10
                       : k == Key::Up    ? &state().up
                       : k == Key::Down  ? &state().down
                       : k == Key::Left  ? &state().left
                       : k == Key::Right ? &state().right
                                         : nullptr;
        if (flag) {
            *flag = 1;
            return 0;
        }
    }
}

// The generator of the band: never seeded, values 0..32767.
unsigned long band_seed = 1;
// Takes bits 16 to 30 of the seed. Unsigned overflow just wraps, and these bits come out the same
// whether unsigned long has 32 or 64 bits. From seed 1 the next seed is 1103527590, which gives
// 16838.
int band_random() {
    band_seed = band_seed * 1103515245 + 12345;
    return static_cast<int>((band_seed / 65536) % 32768);
}

}  // namespace

Key read_key() {
    const int code = getch();
    return code == 0 ? static_cast<Key>(kExtendedKey + getch()) : static_cast<Key>(code);
}

Key read_upper_key() {
    const Key k = read_key();
    const int code = static_cast<int>(k);
    return code >= 'a' && code <= 'z' ? static_cast<Key>(code - 'a' + 'A') : k;
}

void getescapekey() {
    wait_for({Key::Esc}, "getescapekey");
}

void getspacebarkey() {
    wait_for({Key::Space}, "getspacebarkey");
}

int8_t getescapeorspacebarkey() {
    return wait_for({Key::Esc, Key::Space}, "getescapeorspacebarkey");
}

int8_t getescapeoraltxorspacebarkey() {
    return wait_for({Key::Esc, Key::Space, Key::AltX}, "getescapeoraltxorspacebarkey");
}

int8_t getescapeoraltxkey() {
    return wait_for({Key::Esc, Key::AltX}, "getescapeoraltxkey");
}

int8_t getyesornokey() {
    const int8_t answer = wait_for({Key{'Y'}, Key{'y'}, Key{'N'}, Key{'n'}}, "getyesornokey");
    return answer <= 2 ? 1 : 2;
}

int8_t getyesornoorenterorF10orarrowkey(int16_t x1, int16_t y1) {
    return blinking_wait(x1, y1, true, "getyesornoorenterorF10orarrowkey");
}

int8_t getyesornoorenterkeys(int16_t x1, int16_t y1) {
    return blinking_wait(x1, y1, false, "getyesornoorenterkeys");
}

// Doubling before the division splits the range in halves: 0 to 16383 gives 0 and black, 16384 to
// 32767 gives 1 and light grey.
void randomline(int8_t line) {
    for (int x = 0; x <= 608; ++x)
        putpixel(x, line, 2 * band_random() / 32768 == 1 ? LIGHTGRAY : BLACK);
}

void BlinkingCursor::poll() {
    if (++count_ == kBlinkPolls) {
        clear_area({x1_ - 4, y1_ + 14, x1_ + 13, y1_ + 21});
        count_ = 0;
    } else if (count_ == kBlinkPolls / 2) {
        bar3d(x1_ - 3, y1_ + 15, x1_ + 12, y1_ + 18, 0, 1);
    }
}

void BlinkingCursor::wait_for_key() {
    for (;;) {
        poll();
        // Sleeps through the polls up to the next one that draws or clears.
        const int due = (count_ < kBlinkPolls / 2 ? kBlinkPolls / 2 : kBlinkPolls) - count_;
        const PollsWaited waited = wait_polls(due);
        count_ += waited.polls - 1;
        if (waited.key) return;
    }
}

bool random_band_poll(int8_t& row) {
    randomline(row);
    row = static_cast<int8_t>((row + 1) % 20);
    const PollsWaited waited = wait_polls(kBandFramePolls);
    // The rows of the polls slept through; each is drawn anew by the 20th
    // poll after it, so no more than 20 show.
    for (int i = std::max(0, waited.polls - 1 - 20); i < waited.polls - 1; ++i) {
        randomline(static_cast<int8_t>((row + i) % 20));
    }
    row = static_cast<int8_t>((row + waited.polls - 1) % 20);
    return waited.key;
}

void beep(unsigned frequency) {
    sound(frequency);
    delay(500);
    nosound();
}

}  // namespace quarvel
