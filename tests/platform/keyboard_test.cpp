#include "platform/keyboard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/key_script.h"
#include "platform/snapshots.h"
#include "platform/surface.h"
#include "tests/program_end_capture.h"

namespace quarvel {

namespace {

namespace fs = std::filesystem;

class Keyboard : public ::testing::Test {
  protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        reset_keyboard();
        install_presenter(nullptr);
        resize_surface(0, 0, 0);
    }
};

std::vector<int> read_codes(int count) {
    std::vector<int> codes;
    for (int i = 0; i < count; ++i) codes.push_back(getch());
    return codes;
}

TEST_F(Keyboard, QueueGivesCodesInOrder) {
    EXPECT_FALSE(kbhit());
    push_key('y');
    // An extended key is queued as 0 and then its code, so these two keys take three reads.
    push_extended_key(key::Up);
    EXPECT_TRUE(kbhit());
    EXPECT_EQ(read_codes(3), (std::vector<int>{'y', 0, key::Up}));
    EXPECT_FALSE(kbhit());
    push_key(key::Esc);
    clear_keys();
    EXPECT_FALSE(kbhit());
}

TEST_F(Keyboard, ScriptKeysArriveOnlyWhileWaiting) {
    set_key_script({{'a', false}, {key::F10, true}});
    // A reading loop's polls never take scripted keys.
    for (int i = 0; i < 1000; ++i) ASSERT_FALSE(kbhit());
    // A waiting poll moves the next scripted key into the queue, where kbhit() sees it. A getch()
    // that finds the queue empty is a wait itself, which is how F10 arrives below without another
    // poll.
    EXPECT_TRUE(wait_poll());
    EXPECT_TRUE(kbhit());
    EXPECT_EQ(getch(), 'a');
    EXPECT_EQ(read_codes(2), (std::vector<int>{0, key::F10}));
}

TEST_F(Keyboard, ScriptEndsWithAltXThenEscThenStatus3) {
    set_key_script({{'q', false}});
    // After its last key the script supplies Alt-X as two codes, then Esc. These four reads use
    // all of that up, so the single getch() below is the one that ends the run with status 3.
    EXPECT_EQ(read_codes(4), (std::vector<int>{'q', 0, key::AltX, key::Esc}));
    // The end unwinds to the main's run_program, which prints the line and
    // gives the status.
    EXPECT_EXIT(std::exit(quarvel::run_program([] {
                    KeyWait wait("getescapekey");
                    getch();
                    return 0;
                })),
                ::testing::ExitedWithCode(3),
                "^key script ended: the program still waits for a key in getescapekey\n$");
}

TEST_F(Keyboard, WaitingPollsEndTheScriptToo) {
    set_key_script({});
    ASSERT_TRUE(wait_poll());
    EXPECT_EQ(read_codes(2), (std::vector<int>{0, key::AltX}));
    ASSERT_TRUE(wait_poll());
    EXPECT_EQ(getch(), key::Esc);
    // Alt-X and Esc are spent, so a third waiting poll has nothing left to give and ends the run
    // instead of returning false.
    const auto end = program_end_of([] { wait_poll(); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->status(), 3);
    EXPECT_THAT(end->line(), ::testing::EndsWith("in an unnamed wait\n"));
}

TEST_F(Keyboard, HeadlessWithoutScriptActsAsEmptyScript) {
    EXPECT_EQ(read_codes(3), (std::vector<int>{0, key::AltX, key::Esc}));
    const auto end = program_end_of([] { getch(); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->status(), 3);
    EXPECT_THAT(end->line(), ::testing::StartsWith("key script ended"));
}

TEST_F(Keyboard, InnermostWaitNameCounts) {
    EXPECT_STREQ(current_wait_name(), "an unnamed wait");
    {
        KeyWait outer("getyesornokey");
        {
            KeyWait inner("makeachoice");
            EXPECT_STREQ(current_wait_name(), "makeachoice");
        }
        // Leaving the inner scope brings the outer name back, so a nested wait cannot leave its
        // own name in a later end message.
        EXPECT_STREQ(current_wait_name(), "getyesornokey");
    }
    EXPECT_STREQ(current_wait_name(), "an unnamed wait");
}

TEST_F(Keyboard, DetachedNeverWaits) {
    // Once detached, even a key pushed afterwards is not delivered: 'x' does not show up, and the
    // reads below give spaces instead.
    detach_keyboard();
    push_key('x');
    EXPECT_FALSE(kbhit());
    EXPECT_FALSE(wait_poll());
    // Far past where a script would have ended the run.
    for (int i = 0; i < 10; ++i) ASSERT_EQ(getch(), key::Space);
}

// A window stand-in: counts what the keyboard asks of it and types `keys`
// once it has been pumped `pumps_before_keys` times.
class FakeWindow : public Presenter {
  public:
    struct Counts {
        int pumps = 0;
        int refreshes = 0;
    };
    FakeWindow(Counts* counts, std::vector<int> keys, int pumps_before_keys)
        : counts_(counts), keys_(std::move(keys)), pumps_before_keys_(pumps_before_keys) {}
    bool open(int, int, std::string*) override { return true; }
    void close() override {}
    void refresh(const SurfaceView&) override {
        ++counts_->refreshes;
        // Marks the surface as shown; left dirty, it would be refreshed again by later polls.
        clear_surface_dirty();
    }
    void pump_events() override {
        // With a threshold of 3, pumps 1 and 2 return here and the third types the keys. Clearing
        // the list afterwards keeps a fourth pump from typing them again.
        if (++counts_->pumps < pumps_before_keys_) return;
        for (int code : keys_) push_key(code);
        keys_.clear();
    }

  private:
    Counts* counts_;
    std::vector<int> keys_;
    int pumps_before_keys_;
};

TEST_F(Keyboard, KbhitServesTheWindowEveryFewHundredCalls) {
    FakeWindow::Counts counts;
    install_presenter(std::make_unique<FakeWindow>(&counts, std::vector<int>{'k'}, 1));
    // The first 255 polls leave the window alone. The 256th pumps it, and the key pushed during
    // that pump is already seen by the same call.
    for (int i = 0; i < 255; ++i) ASSERT_FALSE(kbhit());
    EXPECT_EQ(counts.pumps, 0);
    EXPECT_TRUE(kbhit());
    EXPECT_EQ(counts.pumps, 1);
    EXPECT_EQ(getch(), 'k');
}

TEST_F(Keyboard, WindowRefreshesAtMost60TimesASecond) {
    FakeWindow::Counts counts;
    install_presenter(std::make_unique<FakeWindow>(&counts, std::vector<int>{}, 1));
    resize_surface(640, 480, 1);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 200000; ++i) {
        mark_surface_dirty();
        kbhit();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(counts.refreshes, 1);
    // The extra 1 is the first refresh, which needs no time to pass: half a second of polling
    // allows at most 31.
    EXPECT_LE(counts.refreshes, 1 + static_cast<int>(seconds * 60));
    // A clean surface is not shown again.
    clear_surface_dirty();
    const int shown = counts.refreshes;
    for (int i = 0; i < 200000; ++i) kbhit();
    EXPECT_EQ(counts.refreshes, shown);
}

TEST_F(Keyboard, BlockingReadRefreshesFirstAndWaitsForTheWindow) {
    FakeWindow::Counts counts;
    // The keys come with the third pump, so getch() has to keep pumping while it waits. The one
    // refresh clears the dirty flag, which is why the count stays at 1.
    install_presenter(std::make_unique<FakeWindow>(&counts, std::vector<int>{0, key::F1}, 3));
    resize_surface(640, 480, 1);
    mark_surface_dirty();
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(counts.refreshes, 1);
    EXPECT_GE(counts.pumps, 3);
    EXPECT_EQ(getch(), key::F1);
    // With a window and no script, waiting polls take no scripted keys.
    EXPECT_FALSE(wait_poll());
}

TEST_F(Keyboard, ScriptAlsoTypesIntoAWindowRun) {
    FakeWindow::Counts counts;
    install_presenter(std::make_unique<FakeWindow>(&counts, std::vector<int>{}, 1000000));
    set_key_script({{key::Enter, false}});
    EXPECT_TRUE(wait_poll());
    EXPECT_EQ(read_codes(3), (std::vector<int>{key::Enter, 0, key::AltX}));
}

class Snapshots : public Keyboard {
  protected:
    void SetUp() override {
        Keyboard::SetUp();
        dir_ = fs::path(::testing::TempDir()) /
               (std::string("snapshots_") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
    }
    void TearDown() override {
        Keyboard::TearDown();
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(Snapshots, OnePerBlockingReadNumberedFromOne) {
    std::string error;
    ASSERT_TRUE(set_snapshot_directory((dir_ / "new").string(), &error)) << error;
    resize_surface(640, 350, 4);
    set_key_script({{'a', false}, {key::Up, true}, {'b', false}});
    push_key('z');
    EXPECT_EQ(getch(), 'z');  // waiting already: no snapshot
    EXPECT_FALSE(fs::exists(dir_ / "new" / "snap0001.png"));
    EXPECT_EQ(getch(), 'a');
    EXPECT_EQ(read_codes(2), (std::vector<int>{0, key::Up}));  // one key, one snapshot
    // Here the waiting poll is the wait: it takes 'b' from the script, and the getch() after it
    // finds the key queued. Together they add one snapshot, the third.
    ASSERT_TRUE(wait_poll());
    EXPECT_EQ(getch(), 'b');
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_ / "new")) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"snap0001.png", "snap0002.png", "snap0003.png"}));
    EXPECT_GT(fs::file_size(dir_ / "new" / "snap0001.png"), 8u);
}

TEST_F(Snapshots, UnwritableSnapshotEndsTheRun) {
    std::string error;
    ASSERT_TRUE(set_snapshot_directory(dir_.string(), &error)) << error;
    fs::create_directories(dir_ / "snap0001.png");  // the PNG cannot take this name
    resize_surface(640, 480, 0);
    set_key_script({{'a', false}});
    const auto end = program_end_of([] { getch(); });
    ASSERT_TRUE(end);
    // Status 1 tells a failed snapshot apart from a script that ran out, which gives 3.
    EXPECT_EQ(end->status(), 1);
    EXPECT_THAT(end->line(),
                ::testing::MatchesRegex("snapshot failed: cannot write .*snap0001.png: .*\n"));
}

TEST_F(Snapshots, FolderMustBeUsable) {
    fs::create_directories(dir_);
    const fs::path file = dir_ / "plain";
    { std::ofstream(file) << "x"; }
    std::string error;
    EXPECT_FALSE(set_snapshot_directory(file.string(), &error));
    EXPECT_EQ(error.rfind("snapshot folder " + file.string() + ": ", 0), 0u) << error;
}

}  // namespace

}  // namespace quarvel

namespace quarvel {
namespace {

// A window whose event waits are counted; its `key_on_wait`-th wait brings a key.
class WaitingWindow : public Presenter {
  public:
    WaitingWindow(int* waits, int key_on_wait) : waits_(waits), key_on_wait_(key_on_wait) {}
    bool open(int, int, std::string*) override { return true; }
    void close() override {}
    void refresh(const SurfaceView&) override { clear_surface_dirty(); }
    void pump_events() override {}
    void wait_events(int ms) override {
        // The count goes up before the comparison, so a key_on_wait_ of 0 never matches and that
        // window brings no key. The matching wait returns without sleeping, the way an arriving
        // event cuts a wait short.
        if (++*waits_ == key_on_wait_) {
            push_key('k');
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }

  private:
    int* waits_;
    int key_on_wait_;
};

// A stretch of waiting polls is one sleep on the window's events, not a poll
// every 0.1 ms; a key cuts it short. Headless or scripted it is one poll.
TEST_F(Keyboard, WaitingPollsSleepOnTheWindowsEvents) {
    int waits = 0;
    install_presenter(std::make_unique<WaitingWindow>(&waits, 0));
    PollsWaited waited = wait_polls(500);
    EXPECT_EQ(waited.polls, 500);
    EXPECT_FALSE(waited.key);
    // 500 polls of 0.1 ms stand for 50 ms, which may take at most 3 waits on the window.
    EXPECT_LE(waits, 3);

    waits = 0;
    install_presenter(std::make_unique<WaitingWindow>(&waits, 1));
    // These polls stand for 6 seconds, but the first wait brings 'k', so the count comes back
    // short of 60000.
    waited = wait_polls(60000);
    EXPECT_TRUE(waited.key);
    EXPECT_LT(waited.polls, 60000);
    EXPECT_EQ(getch(), 'k');

    install_presenter(nullptr);
    set_key_script({{key::Enter, false}});
    waited = wait_polls(60000);
    EXPECT_EQ(waited.polls, 1);
    EXPECT_TRUE(waited.key);
    EXPECT_EQ(getch(), key::Enter);
}

}  // namespace
}  // namespace quarvel
