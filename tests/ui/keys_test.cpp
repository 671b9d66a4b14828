#include "ui/keys.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/ui/ui_fixture.h"

namespace quarvel {

namespace {

class Keys : public UiTest {
  protected:
    // Types `script` and runs `wait`; the answer and the key codes left over.
    static int run(const std::string& script, const std::function<int()>& wait) {
        type_keys(script);
        return wait();
    }
    static std::vector<int> left_over() {
        // Empties the queue, so it also keeps unread keys from reaching a later wait.
        std::vector<int> codes;
        while (kbhit()) codes.push_back(getch());
        return codes;
    }
};

TEST_F(Keys, ReadKeyTakesAnExtendedKeyAsOneValue) {
    type_keys("y<F1>Y<ALT-X><ESC><UP>;");
    EXPECT_EQ(read_key(), Key{'y'});
    EXPECT_EQ(read_key(), Key::F1);
    EXPECT_EQ(read_upper_key(), Key{'Y'});
    EXPECT_EQ(read_key(), Key::AltX);
    EXPECT_EQ(first_code(Key::AltX), 0);
    EXPECT_EQ(first_code(read_key()), 27);
    // Scan code 72 and the letter 'H' (72) are different keys.
    EXPECT_EQ(read_upper_key(), Key::Up);
    EXPECT_NE(Key::Up, Key{'H'});
    EXPECT_EQ(read_key(), Key{';'});
    EXPECT_TRUE(left_over().empty());
}

TEST_F(Keys, SimpleWaitsAcceptOnlyTheirKeys) {
    struct Case {
        const char* name;
        std::function<int()> wait;
        std::string script;
        int answer;
    };
    const Case cases[] = {
        {"getescapekey",
         [] {
             getescapekey();
             return 0;
         },
         "<SPACE><ENTER>y<F1><ALT-X><ESC>", 0},
        {"getspacebarkey",
         [] {
             getspacebarkey();
             return 0;
         },
         "<ESC><ENTER><SPACE>", 0},
        {"getescapeorspacebarkey Esc", getescapeorspacebarkey, "a<ENTER><ESC>", 1},
        {"getescapeorspacebarkey Space", getescapeorspacebarkey, "<ALT-X><SPACE>", 2},
        {"getescapeoraltxorspacebarkey F1 then Alt-X", getescapeoraltxorspacebarkey,
         "<F1><UP><ALT-X>", 3},
        {"getescapeoraltxorspacebarkey Space", getescapeoraltxorspacebarkey, "<F10><SPACE>", 2},
        {"getescapeoraltxkey Space ignored", getescapeoraltxkey, "<SPACE><ESC>", 1},
        {"getescapeoraltxkey Alt-X", getescapeoraltxkey, "-<ALT-X>", 2},
        {"getyesornokey y", getyesornokey, "<ESC><ENTER>y", 1},
        {"getyesornokey N", getyesornokey, "xN", 2},
        {"getyesornokey n", getyesornokey, "n", 2},
        {"getyesornokey Y", getyesornokey, "Y", 1},
    };
    for (const Case& c : cases) {
        clear_keys();
        // The z after the script is read only by a wait that takes a key too many.
        EXPECT_EQ(run(c.script + "z", c.wait), c.answer) << c.name;
        EXPECT_EQ(left_over(), std::vector<int>{'z'}) << c.name;
        EXPECT_EQ(state().finishedprogram, 0) << c.name;  // no simple wait sets it
    }
}

TEST_F(Keys, BlinkingWaitsAnswerAndSetFlags) {
    struct Case {
        std::string script;
        bool arrows;  // getyesornoorenterorF10orarrowkey, else getyesornoorenterkeys
        int answer;
        int8_t ProgramState::*flag;  // the one flag set, or null
    };
    const Case cases[] = {
        {"<ENTER>", true, 0, nullptr},
        {"y", true, 1, nullptr},
        {"N", true, 2, nullptr},
        {"<UP>", true, 0, &ProgramState::up},
        {"<DOWN>", true, 0, &ProgramState::down},
        {"<LEFT>", true, 0, &ProgramState::left},
        {"<RIGHT>", true, 0, &ProgramState::right},
        {"<F10>", true, 0, &ProgramState::F10},
        {"<ESC>", true, 0, &ProgramState::returntomenu},
        {"<ALT-X>", true, 0, &ProgramState::finishedprogram},
        {"<F1>q<SPACE>n", true, 2, nullptr},
        {"<F10><UP><LEFT>y", false, 1, nullptr},
        {"<ESC>", false, 0, &ProgramState::returntomenu},
        {"<ALT-X>", false, 0, &ProgramState::finishedprogram},
        {"<ENTER>", false, 0, nullptr},
    };
    for (const Case& c : cases) {
        for (auto f : kKeyFlags) state().*f = 1;  // the wait clears them when it starts
        if (!c.arrows) state().up = state().F10 = 0;
        const int answer = run(c.script, [&] {
            return c.arrows ? getyesornoorenterorF10orarrowkey(100, 100)
                            : getyesornoorenterkeys(100, 100);
        });
        EXPECT_EQ(answer, c.answer) << c.script;
        for (auto f : kKeyFlags) {
            // getyesornoorenterkeys leaves the arrow and F10 flags alone.
            const bool cleared =
                c.arrows || f == &ProgramState::returntomenu || f == &ProgramState::finishedprogram;
            const bool preset = c.arrows || (f != &ProgramState::up && f != &ProgramState::F10);
            const int expected = f == c.flag ? 1 : cleared ? 0 : preset;
            EXPECT_EQ(state().*f, expected) << c.script;
        }
        EXPECT_FALSE(kbhit()) << c.script;
    }
}

TEST_F(Keys, CursorBlinksOnTheSecondHalfOfEvery3000Polls) {
    setfillstyle(SOLID_FILL, YELLOW);
    setcolor(YELLOW);
    quarvel::BlinkingCursor cursor(100, 100);
    // The 1499 polls stop one short of the half period. The next one draws the cursor, poll 3000
    // clears it and poll 4500 draws it again.
    for (int i = 0; i < 1499; ++i) cursor.poll();
    EXPECT_EQ(not_colour(96, 114, 113, 121, BLACK), 0);
    cursor.poll();
    EXPECT_EQ(not_colour(97, 115, 112, 118, YELLOW), 0);  // (x1-3, y1+15)-(x1+12, y1+18)
    // The rows just below the cursor stay black, so the bar ends at y1+18.
    EXPECT_EQ(not_colour(96, 119, 113, 121, BLACK), 0);
    for (int i = 0; i < 1500; ++i) cursor.poll();
    EXPECT_EQ(not_colour(96, 114, 113, 121, BLACK), 0);  // cleared at 3000
    for (int i = 0; i < 1500; ++i) cursor.poll();
    EXPECT_EQ(not_colour(97, 115, 112, 118, YELLOW), 0);  // and drawn again
}

// A window that records how long each event wait may last (a key arrives on
// the `key_on_wait`-th) and the pixel at (`x`, `y`) at each refresh.
class RecordingWindow : public Presenter {
  public:
    RecordingWindow(std::vector<int>* waits, std::vector<int>* shown, int key_on_wait, int x, int y)
        : waits_(waits), shown_(shown), key_on_wait_(key_on_wait), x_(x), y_(y) {}
    bool open(int, int, std::string*) override { return true; }
    void close() override {}
    void refresh(const SurfaceView& view) override {
        shown_->push_back(view.pixels[y_ * view.width + x_]);
        clear_surface_dirty();
    }
    void pump_events() override {}
    void wait_events(int ms) override {
        waits_->push_back(ms);
        if (static_cast<int>(waits_->size()) == key_on_wait_) {
            push_key(key::Space);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }

  private:
    std::vector<int>*waits_, *shown_;
    int key_on_wait_, x_, y_;
};

// In a window the cursor sleeps from one change to the next (1500 polls, 150
// ms), shown drawn and then cleared, instead of waking for every poll.
TEST_F(Keys, CursorInAWindowSleepsFromOneBlinkToTheNext) {
    setfillstyle(SOLID_FILL, YELLOW);
    setcolor(YELLOW);
    std::vector<int> waits, shown;
    install_presenter(std::make_unique<RecordingWindow>(&waits, &shown, 3, 100, 116));
    quarvel::BlinkingCursor(100, 100).wait_for_key();
    install_presenter(nullptr);
    EXPECT_EQ(waits, (std::vector<int>{150, 150, 150}));
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2], YELLOW);
    EXPECT_EQ(shown.back(), BLACK);
    EXPECT_EQ(getch(), key::Space);
}

// In a window the band sleeps a frame (167 polls) at a time and then draws the
// rows those polls would have drawn: the row moves on by 167.
TEST_F(Keys, BandInAWindowSleepsAFrameAtATime) {
    setviewport(10, 50, 619, 70, 1);
    std::vector<int> waits, shown;
    install_presenter(std::make_unique<RecordingWindow>(&waits, &shown, 0, 0, 0));
    int8_t row = 0;
    EXPECT_FALSE(quarvel::random_band_poll(row));
    install_presenter(nullptr);
    EXPECT_EQ(waits, (std::vector<int>{17}));
    EXPECT_EQ(row, 167 % 20);
}

TEST_F(Keys, RandomLineFillsOneRowOf609PixelsInTheViewport) {
    use_vga_colour();
    setviewport(10, 50, 619, 70, 1);
    int8_t row = 19;
    push_key('k');
    EXPECT_TRUE(quarvel::random_band_poll(row));
    EXPECT_EQ(row, 0);  // the rows run 0..19 and start again
    int grey = 0;
    for (int x = 10; x <= 618; ++x) {
        const int c = at(x, 69);
        ASSERT_TRUE(c == LIGHTGRAY || c == BLACK);
        grey += c == LIGHTGRAY;
    }
    EXPECT_GT(grey, 200);  // about half of them
    EXPECT_LT(grey, 409);
    EXPECT_EQ(not_colour(0, 0, 639, 68, BLACK) + not_colour(0, 70, 639, 479, BLACK), 0);
    EXPECT_EQ(at(619, 69), BLACK);
}

}  // namespace

}  // namespace quarvel
