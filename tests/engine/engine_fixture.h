// A fresh program state in a scratch directory: a data file, the report file
// RESULT.DAT, a fixed clock (UTC) and an empty key queue.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/run_settings.h"
#include "engine/test_operations.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "state/program_state.h"
#include "state/result_fields.h"

namespace quarvel {

// Lets a test run one engine operation on bytes it chooses and compare the report text and the
// result fields with expected values. A test calls data(), which writes the input file and fills
// in the shared program state, then passes name() to the operation and reads the outcome through
// report() and fields(). The working directory of the process is shared too: SetUp moves into the
// scratch directory so that bare file names resolve there, and TearDown moves back. The free
// functions supply repeatable bytes, a reference tail probability, and marked records whose
// untouched fields can be told from written ones.
class EngineTest : public ::testing::Test {
  protected:
    // Wed Jun 30 21:49:08 1993 UTC.
    static constexpr std::time_t kClock = 741476948;
    // kClock written out in UTC, as head() expects it in a report; the two constants must change
    // together.
    static constexpr const char* kStamp = "Wed Jun 30 21:49:08 1993";

    void SetUp() override {
        setenv("TZ", "UTC", 1);
        // Makes the C library take up the new TZ; without it a zone read earlier in the process
        // could still shape the local time.
        tzset();
        reset_state();
        reset_keyboard();
        // The settings outlive a test, and callbacks left in them may capture locals of a test
        // that has ended, as those of EarlyEndTest do. Replacing the whole struct drops them.
        run_settings() = RunSettings{};
        set_clock_override(kClock);
        home_ = std::filesystem::current_path();
        dir_ = std::filesystem::temp_directory_path() /
               ("engine_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Tests of the same name in two suites share this path within one process, and a leftover
        // RESULT.DAT would be read by report() as this test's own.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
        std::snprintf(state().outbuffer, sizeof state().outbuffer, "RESULT.DAT");
        state().outputfilename = state().outbuffer;
    }

    void TearDown() override {
        // Must come before the removal: with its working directory deleted, the process could not
        // get a valid current_path() in the next SetUp.
        std::filesystem::current_path(home_);
        std::filesystem::remove_all(dir_);
        set_clock_override(std::nullopt);
        // SetUp sets no memory override, but a test may, and it must not reach the next one.
        set_memory_override(std::nullopt);
        clear_keys();
    }

    // Writes the data file DATA.BIN, names it as the data file and sets
    // filesize; `bits` (0: the whole file) sets N and n as the dialog does.
    void data(const std::vector<uint8_t>& bytes, int32_t bits = 0) {
        std::ofstream out(dir_ / "DATA.BIN", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        std::snprintf(state().inbuffer, sizeof state().inbuffer, "DATA.BIN");
        state().inputfilename = state().inbuffer;
        state().filesize = static_cast<int32_t>(bytes.size());
        if (bits == 0) bits = 8 * static_cast<int32_t>(bytes.size());
        // Rounds down to whole bytes: bits = 1003 gives N = 125 and n = 1000, while filesize keeps
        // the full length of the file.
        state().N = bits / 8;
        state().n = 8 * state().N;
    }

    std::string report() const {
        std::ifstream in(dir_ / "RESULT.DAT", std::ios::binary);
        // A file that does not exist reads as an empty string, so report().empty() also holds when
        // no report was written.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static std::string underline(int count) {
        std::string line;
        // Three bytes make one UTF-8 character, so count is in characters: 22 gives 66 bytes.
        for (int i = 0; i < count; ++i) line += "\xE2\x94\x80";
        return line;
    }
    static std::string closing() { return "\n\n\n" + std::string(80, '*') + "\n\n"; }
    // The frame's first lines for a title padded to 56 characters.
    static std::string head(const std::string& title, int rule, long bits,
                            const char* bits_label = "Number of bits tested") {
        char line[64];
        std::snprintf(line, sizeof line, "%s: %10ld", bits_label, bits);
        // The title may have at most 56 characters, since the subtraction is unsigned and would
        // wrap. A title of 22 gets 34 spaces, which puts the stamp at column 57.
        return "\n" + title + std::string(56 - title.size(), ' ') + kStamp + "\n" +
               underline(rule) + "\n\nDatafile tested: DATA.BIN\n" + line;
    }
    static std::string fmt(const char* format, double value) {
        char text[128];
        std::snprintf(text, sizeof text, format, value);
        return text;
    }
    // An int argument is ambiguous between the two overloads; pass a long with a format such as
    // %ld, or a double.
    static std::string fmt(const char* format, long value) {
        char text[128];
        std::snprintf(text, sizeof text, format, value);
        return text;
    }

    // Points into the state's own buffer, so data() has to run first.
    char* name() { return state().inputfilename; }
    // A key for a notice that waits for one.
    static void key_for_notice() { push_key(key::Space); }

    std::filesystem::path home_, dir_;
};

// Random bytes from a fixed seed (splitmix64: not linear over GF(2), so
// its linear complexity is that of random data).
inline std::vector<uint8_t> random_bytes(std::size_t count, unsigned seed) {
    std::vector<uint8_t> bytes(count);
    uint64_t x = seed;
    for (auto& b : bytes) {
        uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        // Keeps the top 8 bits of each mixed word. The same seed repeats the same bytes, and a
        // smaller count gives a prefix of a larger one.
        b = static_cast<uint8_t>((z ^ (z >> 31)) >> 56);
    }
    return bytes;
}

// The standard-normal upper tail, independent of the engine's approximation.
inline double upper_tail(double x) {
    // The sign of x is dropped, so the result is at most 0.5, reached at x = 0; x = 1.96 and x =
    // -1.96 both give about 0.025.
    return 0.5 * std::erfc(std::fabs(x) / std::sqrt(2.0));
}

// The names of the result fields whose values differ between two records.
inline std::vector<std::string> changed_fields(const ResultFields& a, const ResultFields& b) {
    std::vector<std::string> changed;
    using Text = char(ResultFields::*)[20];
    static const std::pair<const char*, Text> texts[] = {
        {"str0", &ResultFields::str0},   {"str00", &ResultFields::str00},
        {"str1", &ResultFields::str1},   {"str2", &ResultFields::str2},
        {"str3", &ResultFields::str3},   {"str4", &ResultFields::str4},
        {"str5", &ResultFields::str5},   {"str6", &ResultFields::str6},
        {"str7", &ResultFields::str7},   {"str8", &ResultFields::str8},
        {"str9", &ResultFields::str9},   {"str10", &ResultFields::str10},
        {"str11", &ResultFields::str11}, {"des0", &ResultFields::des0},
        {"des1", &ResultFields::des1},   {"des2", &ResultFields::des2},
        {"des3", &ResultFields::des3},   {"des4", &ResultFields::des4},
        {"des5", &ResultFields::des5},   {"des6", &ResultFields::des6},
        {"des7", &ResultFields::des7},   {"des8", &ResultFields::des8},
        {"des9", &ResultFields::des9},   {"des10", &ResultFields::des10},
        {"des11", &ResultFields::des11},
    };
    // Compares up to the terminator, so stale characters behind it do not count as a change.
    for (const auto& [label, member] : texts)
        if (std::string(a.*member) != std::string(b.*member)) changed.push_back(label);
    auto number = [&](const char* label, auto member) {
        // Exact comparison without a tolerance: a difference in the last bit is reported.
        if (a.*member != b.*member) changed.push_back(label);
    };
    number("ta_pr", &ResultFields::ta_pr);
    number("chiprob", &ResultFields::chiprob);
    number("chichi", &ResultFields::chichi);
    number("chinu", &ResultFields::chinu);
    number("chidiv2", &ResultFields::chidiv2);
    number("nudiv2", &ResultFields::nudiv2);
    number("chistart", &ResultFields::chistart);
    number("chiheight", &ResultFields::chiheight);
    number("chixaxis", &ResultFields::chixaxis);
    number("cx_count", &ResultFields::cx_count);
    number("avglc", &ResultFields::avglc);
    number("muspecific", &ResultFields::muspecific);
    number("omegaspecific", &ResultFields::omegaspecific);
    number("muspecific1", &ResultFields::muspecific1);
    number("omegaspecific1", &ResultFields::omegaspecific1);
    number("Fgt9", &ResultFields::Fgt9);
    if (std::string(a.timedate) != std::string(b.timedate)) changed.push_back("timedate");
    return changed;
}

// Result fields holding values no run writes.
inline ResultFields marked_fields() {
    ResultFields f;
    for (char* text : {f.str0, f.str00, f.str1,  f.str2,  f.str3, f.str4,  f.str5, f.str6, f.str7,
                       f.str8, f.str9,  f.str10, f.str11, f.des0, f.des1,  f.des2, f.des3, f.des4,
                       f.des5, f.des6,  f.des7,  f.des8,  f.des9, f.des10, f.des11})
        std::snprintf(text, 20, "old");
    // A probability cannot be negative, so -7 in ta_pr or chiprob shows that the run left the
    // field alone.
    f.ta_pr = f.chiprob = f.chichi = f.chidiv2 = f.nudiv2 = -7;
    f.chinu = f.chistart = f.chiheight = f.chixaxis = -7;
    f.cx_count = f.avglc = -7;
    f.muspecific = f.omegaspecific = f.muspecific1 = f.omegaspecific1 = -7;
    f.Fgt9 = 0;
    std::snprintf(f.timedate, sizeof f.timedate, "old");
    return f;
}

}  // namespace quarvel
