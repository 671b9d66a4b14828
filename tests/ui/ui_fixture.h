// A fresh program state, an empty key queue and a headless surface in the
// layout of `vgascreen`, in a scratch folder that alone holds the message and
// help files a test writes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/speaker.h"
#include "platform/surface.h"
#include "state/program_state.h"
#include "tests/program_end_capture.h"
#include "ui/window.h"

namespace quarvel {

class UiTest : public ::testing::Test {
  protected:
    // The flags with which a key ends a wait, an editor or the chooser.
    static constexpr int8_t ProgramState::*kKeyFlags[] = {&ProgramState::up,
                                                          &ProgramState::down,
                                                          &ProgramState::left,
                                                          &ProgramState::right,
                                                          &ProgramState::F10,
                                                          &ProgramState::returntomenu,
                                                          &ProgramState::finishedprogram};

    // The layout and colours of the start setting (QUARVEL_LAYOUT, QUARVEL_MONO).
    void SetUp() override {
        reset_state();
        reset_keyboard();
        clear_recorded_tones();
        quarvel::limit_slot_memory(std::nullopt);
        home_ = std::filesystem::current_path();
        dir_ = std::filesystem::temp_directory_path() /
               ("ui_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
        quarvel::find_data_files_here_only(true);
        open_screen(display_start().vgascreen);
    }

    void TearDown() override {
        closegraph();
        std::filesystem::current_path(home_);
        std::filesystem::remove_all(dir_);
        quarvel::find_data_files_here_only(false);
        quarvel::limit_slot_memory(std::nullopt);
        reset_keyboard();
    }

    // The setting of whole test runs: the program's own message, help and
    // reference files, UTC, a fixed clock (Wed Jun 30 21:49:08 1993) and 1 GiB
    // of memory; end_run_setting lifts the overrides.
    static void use_run_setting() {
        quarvel::find_data_files_here_only(false);
        setenv("TZ", "UTC", 1);
        tzset();
        set_clock_override(741476948);
        set_memory_override(int64_t{1} << 30);
    }
    static void end_run_setting() {
        set_clock_override(std::nullopt);
        set_memory_override(std::nullopt);
    }

    // The 640x480 layout in colour, for a test whose positions and colours are
    // those of that setting.
    static void use_vga_colour() {
        state().prettycolors = 1;
        open_screen(1);
    }

    // Opens the surface of layout `vga` (1: 640x480, 0: 640x350) and sets
    // vgascreen to match, with the text setting every screen leaves behind.
    static void open_screen(int vga) {
        state().vgascreen = static_cast<int8_t>(vga);
        setenv("QUARVEL_MODE", vga ? "480" : "350", 1);
        int driver = DETECT, mode = 0;
        initgraph(&driver, &mode, "");
        unsetenv("QUARVEL_MODE");
        quarvel::small_font(3, 2);
    }

    // Queues the keys of a key script (<ENTER>, <F1>, ... and plain text).
    static void type_keys(const std::string& script) {
        std::vector<ScriptKey> keys;
        std::string error;
        ASSERT_TRUE(parse_key_script(script, &keys, &error)) << error;
        for (const ScriptKey& k : keys) k.extended ? push_extended_key(k.code) : push_key(k.code);
    }

    static void write_file(const std::string& name, const std::string& text) {
        std::ofstream out(name, std::ios::binary);
        out << text;
    }

    static std::string read_file(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The report blocks of RESULT.DAT, each ending with its closing line.
    static std::vector<std::string> reports() {
        const std::string text = read_file("RESULT.DAT");
        const std::string closing = "\n\n\n" + std::string(80, '*') + "\n\n";
        std::vector<std::string> blocks;
        for (std::size_t from = 0, at; (at = text.find(closing, from)) != std::string::npos;
             from = at + closing.size())
            blocks.push_back(text.substr(from, at + closing.size() - from));
        return blocks;
    }

    static int at(int x, int y) {
        const SurfaceView v = surface_view();
        return v.pixels[y * v.width + x];
    }

    static std::vector<uint8_t> screen() {
        const SurfaceView v = surface_view();
        return std::vector<uint8_t>(v.pixels, v.pixels + v.width * v.height);
    }

    // A screen full of a pattern, so that a restored area shows.
    static void patterned_screen() {
        setfillstyle(XHATCH_FILL, MAGENTA);
        bar(0, 0, getmaxx(), getmaxy());
        setfillstyle(SOLID_FILL, WHITE);
    }

    // The number of pixels in the rectangle that are not `colour`.
    static int not_colour(int left, int top, int right, int bottom, int colour) {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) n += at(x, y) != colour;
        return n;
    }

    // Pixels that differ between two screens (the second the screen now),
    // with their bounding box.
    struct Change {
        int count = 0, left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    };
    static Change changed(const std::vector<uint8_t>& before,
                          const std::vector<uint8_t>& after = screen()) {
        const SurfaceView v = surface_view();
        Change c;
        for (int y = 0; y < v.height; ++y)
            for (int x = 0; x < v.width; ++x) {
                if (after[y * v.width + x] == before[y * v.width + x]) continue;
                ++c.count;
                c.left = std::min(c.left, x);
                c.top = std::min(c.top, y);
                c.right = std::max(c.right, x);
                c.bottom = std::max(c.bottom, y);
            }
        return c;
    }

    std::filesystem::path home_, dir_;
};

}  // namespace quarvel
