// quarvel-results-tour DIR: runs the eight tests from the main page on each
// bundled sample (a good key stream, a biased stream, a short shift register)
// and opens every entry of each result menu: the graphical result, the
// numerical results, the interpretation, the jump screens of the Linear
// Complexity test and the comparison with the reference run. A snapshot at
// every key wait goes to DIR/<sample>/<variant>/snapNNNN.png. Beside the
// samples, a constant file (40 000 zero bytes), a short one (3 030 bytes, the
// least the Universal test takes, all of it tested) and a large one
// (13 000 000 bytes of a generator's output, of which the tests with a bit
// count take 320 000 and the Universal test all). The tour fails when a run
// ends anywhere but where its keys lead, or not with status 0.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/test_table.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/snapshots.h"
#include "shell/page_loop.h"
#include "state/program_state.h"
#include "tests/tour_variants.h"
#include "ui/run_screens.h"

namespace quarvel {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSamples[] = {"keystream", "biased", "lfsr", "zeros",
                                    "tiny",      "short",  "large"};

// Writes the data file of `sample` as DATA.BIN in the current folder.
void write_sample(const std::string& sample) {
    if (sample == "zeros" || sample == "tiny" || sample == "short" || sample == "large") {
        std::vector<char> bytes(sample == "zeros"   ? 40'000
                                : sample == "tiny"  ? 6
                                : sample == "short" ? 3'030
                                                    : 13'000'000,
                                0);
        uint64_t x = 0x9E3779B97F4A7C15ULL;  // xorshift64
        if (sample != "zeros")
            for (char& b : bytes) {
                x ^= x << 13;
                x ^= x >> 7;
                x ^= x << 17;
                b = static_cast<char>(x >> 56);
            }
        std::FILE* f = std::fopen("DATA.BIN", "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
            std::fclose(f) != 0)
            end_program(1, "quarvel-results-tour: cannot write DATA.BIN\n");
        return;
    }
    fs::copy_file(fs::path(QUARVEL_DATA_DIR) / "samples" / (sample + ".bin"), "DATA.BIN");
}

// The keys of a test's dialogs: the introduction, then `bits` bits (0: the
// whole file; Poker: hands of `hand` bits; Universal: its block-length choice).
std::string dialog_keys(int test, const std::string& bits, const std::string& hand) {
    return test == 3   ? "<SPACE>" + bits + "<ENTER>" + hand + "<ENTER>"
           : test == 7 ? "<SPACE>3<ENTER>"
                       : "<SPACE>" + bits + "<ENTER>";
}

// From the intro to the main page with the only file of the folder, then
// each test in turn with every entry of its result menu, top to bottom:
// the graphical result (it stays under the menu), the numerical results and
// the interpretation (each until Esc), the jump screens (Space to the jump
// sizes, Esc), the reference comparison (the reference run, then its
// numbers until Esc), and for the first test the saving under a new cipher;
// Esc leaves the menu and its closing prompt. The main
// page's closing prompt and M lead back to the data-file page at the end.
// A `tiny` file takes hands of 2 bits, and the main page's file-too-small
// window (until Esc) stands for the tests that need more.
std::string tour_keys(const std::string& bits, bool tiny) {
    std::string keys = "<SPACE> <SPACE> <SPACE> <ENTER> <ENTER> <SPACE>";
    for (int test = 0; test < kTestCount; ++test) {
        keys += (test ? "<DOWN>" : "") + std::string("<ENTER>");
        if (tiny && test >= static_cast<int>(TestId::SequenceComplexity)) {
            keys += "<ESC> ";
            continue;
        }
        keys += dialog_keys(test, bits, tiny ? "2" : "4");
        keys += "<ENTER> <DOWN><ENTER><ESC> <DOWN><ENTER><ESC>";
        if (test == static_cast<int>(TestId::LinearComplexity)) keys += "<DOWN><ENTER><SPACE><ESC>";
        keys += "<DOWN><ENTER><ESC>";
        // The first test's result is saved under a new cipher.
        if (test == 0) keys += " <DOWN><ENTER><ENTER>TOUR<ENTER>";
        keys += " <ESC> <ESC>";
    }
    return keys + "<ESC> m <ESC> <ESC>";
}

}  // namespace

}  // namespace quarvel

using namespace quarvel;

int main(int argc, char** argv) {
    return run_tour(argc, argv, "quarvel-results-tour", "results-tour", [](const fs::path& out) {
        const fs::path work = out / "work";
        fs::remove_all(out);
        std::string error;
        install_run_screens();
        for (const char* sample : kSamples) {
            std::vector<ScriptKey> keys;
            const std::string name = sample;
            const bool whole = name == "short" || name == "tiny";
            if (!parse_key_script(tour_keys(whole ? "0" : "320000", name == "tiny"), &keys,
                                  &error)) {
                std::fprintf(stderr, "quarvel-results-tour: %s\n", error.c_str());
                return 1;
            }
            for (const TourVariant& variant : kTourVariants) {
                fs::remove_all(work);
                fs::create_directories(work);
                fs::current_path(work);
                write_sample(sample);
                reset_state();
                state().prettycolors = static_cast<int8_t>(variant.pretty);
                state().vgascreen = static_cast<int8_t>(variant.vga);
                reset_keyboard();
                if (!set_snapshot_directory((out / sample / variant.name).string(), &error)) {
                    std::fprintf(stderr, "quarvel-results-tour: %s\n", error.c_str());
                    return 1;
                }
                set_key_script(keys);
                int page = -1;
                const int status = run_program([&] {
                    page = run_page_loop();
                    return 0;
                });
                fs::current_path(out);
                if (status != 0 || page != 1) {
                    std::fprintf(stderr, "quarvel-results-tour: %s, %s: status %d on page %d\n",
                                 sample, variant.name, status, page);
                    return 1;
                }
            }
        }
        fs::remove_all(work);
        return 0;
    });
}
