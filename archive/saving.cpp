#include "archive/saving.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive_files.h"
#include "archive/records.h"
#include "archive/save_windows.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/speaker.h"
#include "state/program_state.h"
#include "state/result_fields.h"
#include "ui/chooser.h"
#include "ui/keys.h"
#include "ui/messages.h"

namespace quarvel {

namespace {

constexpr const char* kNewCipher = "new cipher";
constexpr const char* kDefaultName = "default";
// The message file and line whose first 17 characters begin every heading.
constexpr int8_t kHeadingTexts = 42;
constexpr int kHeadingLine = 10;
// The most ciphers the 16-bit index counts.
constexpr std::size_t kMostCiphers = 32767;

// The cipher a result is filed under; `listed` is false for a name that
// cphnames.rst does not hold yet, `indexed` false when no index can be given
// to it (the list cannot be read, or the index would pass 16 bits).
struct Cipher {
    std::string name;
    bool listed = true;
    bool indexed = true;
};

void close_results_file() {
    if (state.resultsfile) std::fclose(state.resultsfile);
    state.resultsfile = nullptr;
}

// Leaves the save windows after Esc or Alt-X.
void leave_windows(bool new_cipher_window) {
    quarvel::paint_over_save_windows(new_cipher_window);
    quarvel::draw_menu_legend();
    setcolor(WHITE);
}

// Every name of cphnames.rst, a last line without its line end included; a
// missing list holds none, one that is there but cannot be read gives nullopt.
std::optional<std::vector<std::string>> listed_names() {
    open_read_ciphernamesfile();
    if (!state.fileexistence) {
        if (std::filesystem::exists(resolve_name(quarvel::kCipherNamesFile))) return std::nullopt;
        return std::vector<std::string>{};
    }
    std::vector<std::string> names = quarvel::read_cipher_names(state.resultsfile, true);
    close_results_file();
    return names;
}

// The typed name (an empty one as "default"): a name already listed files
// the result under that cipher, after a tone; a new one gets the next index.
Cipher name_new_cipher(const char* typed) {
    Cipher cipher{typed[0] ? typed : kDefaultName, false};
    const std::optional<std::vector<std::string>> listed = listed_names();
    if (!listed || listed->size() >= kMostCiphers) {
        cipher.indexed = false;
        return cipher;
    }
    const std::vector<std::string>& names = *listed;
    const auto found = std::find(names.begin(), names.end(), cipher.name);
    if (found != names.end()) {
        sound(440);
        delay(400);
        nosound();
        cipher.listed = true;
        state.current_ciphername_selection = static_cast<int16_t>(found - names.begin());
        std::snprintf(state.pastresultsfilename, sizeof state.pastresultsfilename, "%s",
                      cipher.name.c_str());
    } else {
        state.current_ciphername_selection = static_cast<int16_t>(names.size());
    }
    return cipher;
}

bool archive_file_exists(TestId test) {
    const int8_t chosen = state.current_testname_selection;
    state.current_testname_selection = static_cast<int8_t>(test);
    open_read_resultsfile();
    state.current_testname_selection = chosen;
    close_results_file();
    return state.fileexistence != 0;
}

// Reads the open archive file for a record of the result now in the fields;
// when there is one the user is asked whether to save it once more. False
// when the answer is no.
bool save_despite_record(TestId test) {
    std::rewind(state.resultsfile);
    quarvel::ArchiveLine line;
    while (quarvel::read_archive_line(state.resultsfile, line)) {
        if (line.too_long || line.text.empty() || line.text[0] == '#') continue;
        const std::optional<quarvel::ArchiveRecord> record = quarvel::read_record(line.text, test);
        if (!record || !quarvel::same_result(*record, test)) continue;
        openresultsalreadyrecordedwindow(record->date.c_str());
        const int8_t answer = getyesornokey();
        closeresultsalreadyrecordedwindo();
        return answer == 1;
    }
    return true;
}

// Appends the line of a new cipher to cphnames.rst; its length before, or -1.
int64_t record_cipher_name(const std::string& name) {
    open_append_ciphernamesfile();
    if (!state.fileexistence) return -1;
    char line[64];
    std::snprintf(line, sizeof line, "%s %d\n", name.c_str(), state.current_ciphername_selection);
    const int64_t before = quarvel::append_to_file(state.resultsfile, line);
    close_results_file();
    return before;
}

enum class Filed { Saved, Declined, Failed };

// Files the result of `test` under `cipher`, whose index is in
// current_ciphername_selection: the duplicate check, then the heading (for a
// new cipher and a file without lines) and the record in one write, and the
// name of a new cipher; nothing stays written when any of it fails.
Filed file_result(TestId test, const Cipher& cipher) {
    if (!cipher.indexed) return Filed::Failed;
    const std::string file_name =
        quarvel::results_file_name(test, state.current_ciphername_selection);
    const bool existed = archive_file_exists(test);
    int64_t names_before = -1;
    const auto failed = [&] {
        close_results_file();
        if (names_before >= 0) quarvel::cut_back_file(quarvel::kCipherNamesFile, names_before);
        if (!existed) std::remove(resolve_name(file_name).c_str());
        return Filed::Failed;
    };
    open_append_resultsfile(static_cast<int16_t>(test));
    if (!state.fileexistence) return failed();
    const bool heading = !cipher.listed || file_length(state.resultsfile) == 0;
    if (!save_despite_record(test)) {
        close_results_file();
        return Filed::Declined;
    }
    std::string text;
    if (heading) {
        quarvel::read_message_file(kHeadingTexts);
        text = quarvel::format_heading(state.message[kHeadingLine], cipher.name);
    }
    text += quarvel::format_record(test);

    if (!cipher.listed) {
        close_results_file();
        names_before = record_cipher_name(cipher.name);
        if (names_before < 0) return failed();
        open_append_resultsfile(static_cast<int16_t>(test));
        if (!state.fileexistence) return failed();
    }
    if (quarvel::append_to_file(state.resultsfile, text) < 0) return failed();
    close_results_file();
    return Filed::Saved;
}

}  // namespace

void saveresults(int16_t currenttest) {
    if (currenttest < 0 || currenttest >= kTestCount) return;
    const auto test = static_cast<TestId>(currenttest);

    openchooseciphernamewindow();
    if (state.returntomenu || state.finishedprogram) {
        leave_windows(false);
        return;
    }
    Cipher cipher{state.pastresultsfilename};
    if (cipher.name == kNewCipher) {
        char typed[26] = "";
        opennewciphernamewindow(typed);
        if (state.returntomenu || state.finishedprogram) {
            leave_windows(true);
            return;
        }
        cipher = name_new_cipher(typed);
    }
    quarvel::draw_menu_legend();

    const Filed filed = file_result(test, cipher);
    clear_screen();
    if (filed == Filed::Saved) print_saved_message();
    if (filed == Filed::Failed) quarvel::show_not_saved_window();
    setcolor(WHITE);
}

}  // namespace quarvel
