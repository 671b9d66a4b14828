#include "archive/saving.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive_files.h"
#include "archive/records.h"
#include "archive/save_windows.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/owned_file.h"
#include "platform/speaker.h"
#include "platform/text_format.h"
#include "state/program_state.h"
#include "state/result_fields.h"
#include "ui/chooser.h"
#include "ui/cipher_names.h"
#include "ui/keys.h"
#include "ui/messages.h"

namespace quarvel {

namespace {

constexpr const char* kDefaultName = "default";
// The message file and line whose first 17 characters begin every heading.
constexpr int8_t kHeadingTexts = 42;
constexpr int kHeadingLine = 10;

// The cipher a result is filed under; `listed` is false for a name that
// cphnames.rst does not hold yet, `indexed` false when no index can be given
// to it (the list cannot be read, or the index would pass 16 bits).
struct Cipher {
    std::string name;
    bool listed = true;
    bool indexed = true;
};

// Leaves the save windows after Esc or Alt-X.
void leave_windows() {
    quarvel::draw_menu_legend();
    quarvel::close_save_windows();
    setcolor(WHITE);
}

// Every name of cphnames.rst, a last line without its line end included; a
// missing list holds none, one that is there but cannot be read gives nullopt.
std::optional<std::vector<std::string>> listed_names() {
    const ClosingScope closing(state().resultsfile);
    open_read_ciphernamesfile();
    if (!state().fileexistence) {
        if (errno != ENOENT) return std::nullopt;
        return std::vector<std::string>{};
    }
    return quarvel::read_cipher_names(state().resultsfile);
}

// Looks the name of a cipher not listed when it was typed up in cphnames.rst:
// a listed name files the result under that cipher (after a tone, with
// `tone`), a new one gets the next index.
void look_up_cipher(Cipher& cipher, bool tone) {
    const std::optional<std::vector<std::string>> listed = listed_names();
    if (!listed || listed->size() >= kMostCipherNames) {
        cipher.indexed = false;
        return;
    }
    const std::vector<std::string>& names = *listed;
    const auto found = std::find(names.begin(), names.end(), cipher.name);
    if (found == names.end()) {
        state().current_ciphername_selection = static_cast<int16_t>(names.size());
        return;
    }
    if (tone) {
        sound(440);
        delay(400);
        nosound();
    }
    cipher.listed = true;
    state().current_ciphername_selection = static_cast<int16_t>(found - names.begin());
    std::snprintf(state().pastresultsfilename, sizeof state().pastresultsfilename, "%s",
                  cipher.name.c_str());
}

// The typed name (an empty one as "default"), looked up in cphnames.rst.
Cipher name_new_cipher(const char* typed) {
    Cipher cipher{typed[0] ? typed : kDefaultName, false};
    look_up_cipher(cipher, true);
    return cipher;
}

// Opens the archive file of `test` and the chosen cipher for reading.
void open_archive_file(TestId test) {
    const int8_t chosen = state().current_testname_selection;
    state().current_testname_selection = static_cast<int8_t>(test);
    open_read_resultsfile();
    state().current_testname_selection = chosen;
}

// Reads the archive file for a record of the result now in the fields;
// when there is one the user is asked whether to save it once more. False
// when the answer is no.
bool save_despite_record(TestId test) {
    std::optional<quarvel::ArchiveRecord> same;
    {
        const ClosingScope closing(state().resultsfile);
        open_archive_file(test);
        if (!state().fileexistence) return true;
        quarvel::ArchiveLine line;
        while (!same && quarvel::read_archive_line(state().resultsfile, line)) {
            if (line.too_long || line.text.empty() || line.text[0] == '#') continue;
            same = quarvel::read_record(line.text, test);
            if (same && !quarvel::same_result(*same, test)) same.reset();
        }
    }
    if (!same) return true;
    openresultsalreadyrecordedwindow(same->date.c_str());
    const int8_t answer = getyesornokey();
    closeresultsalreadyrecordedwindo();
    return answer == 1;
}

// Appends the line of a new cipher to cphnames.rst; its length before, or -1.
int64_t record_cipher_name(const std::string& name) {
    const ClosingScope closing(state().resultsfile);
    open_append_ciphernamesfile();
    if (!state().fileexistence) return -1;
    return quarvel::append_to_file(
        state().resultsfile, format("%s %d\n", name.c_str(), state().current_ciphername_selection));
}

enum class Filed { Saved, Declined, Failed };

// Files the result of `test` under `cipher`, whose index is in
// current_ciphername_selection: the duplicate check of a listed cipher, then
// under the archive's lock the index of a new cipher (another program may
// have listed names meanwhile) and its name, and the heading (for a new
// cipher and a file without lines) and the record in one write; nothing
// stays written when any of it fails.
Filed file_result(TestId test, Cipher cipher) {
    if (!cipher.indexed) return Filed::Failed;
    // The user is not asked while the lock keeps other programs waiting.
    if (cipher.listed && !save_despite_record(test)) return Filed::Declined;
    const quarvel::ArchiveLock lock;
    if (!lock.held()) return Filed::Failed;
    if (!cipher.listed) look_up_cipher(cipher, false);
    if (!cipher.indexed) return Filed::Failed;
    const std::string file_name =
        quarvel::results_file_name(test, state().current_ciphername_selection);
    // Whatever the name is, a roll-back leaves it when it was there before.
    struct stat st;
    const bool existed = ::lstat(resolve_name(file_name).c_str(), &st) == 0;
    int64_t names_before = -1;
    const ClosingScope closing(state().resultsfile);
    const auto failed = [&] {
        close_handle(state().resultsfile);
        if (names_before >= 0) quarvel::cut_back_file(quarvel::kCipherNamesFile, names_before);
        if (!existed) std::remove(resolve_name(file_name).c_str());
        return Filed::Failed;
    };
    if (!cipher.listed) {
        names_before = record_cipher_name(cipher.name);
        if (names_before < 0) return failed();
    }
    open_append_resultsfile(static_cast<int16_t>(test));
    if (!state().fileexistence) return failed();
    std::string text;
    if (!cipher.listed || file_length(state().resultsfile) == 0) {
        quarvel::read_message_file(kHeadingTexts);
        text = quarvel::format_heading(state().message[kHeadingLine], cipher.name);
    }
    text += quarvel::format_record(test);
    if (quarvel::append_to_file(state().resultsfile, text) < 0) return failed();
    return Filed::Saved;
}

}  // namespace

void saveresults(int16_t currenttest) {
    if (currenttest < 0 || currenttest >= kTestCount) return;
    const auto test = static_cast<TestId>(currenttest);
    // A record's fields are separated by blanks: such a name would be saved
    // and never read back.
    if (quarvel::name_breaks_record(state().inputfilename)) {
        quarvel::show_not_saved_window(quarvel::NotSaved::BlankInName);
        setcolor(WHITE);
        return;
    }

    openchooseciphernamewindow();
    if (state().returntomenu || state().finishedprogram) {
        leave_windows();
        return;
    }
    Cipher cipher{state().pastresultsfilename};
    if (cipher.name == kNewCipher) {
        char typed[26] = "";
        opennewciphernamewindow(typed);
        if (state().returntomenu || state().finishedprogram) {
            leave_windows();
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
