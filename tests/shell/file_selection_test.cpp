// The data file chosen by name or by wildcard, the report file, and what the
// page does with names and files that cannot be used.
#include "shell/file_selection.h"

#include <sys/stat.h>

#include <cstring>

#include "platform/speaker.h"
#include "tests/shell/shell_fixture.h"

namespace quarvel {

namespace {

void pattern(const char* text) {
    std::snprintf(state().input_selection_criteria, sizeof state().input_selection_criteria, "%s",
                  text);
}

TEST_F(ShellTest, WildcardListsTheFirst200MatchesInNameOrder) {
    const struct {
        int files, last_index;
        bool cut;
    } cases[] = {{0, 0, false}, {1, 0, false}, {3, 2, false}, {201, 199, true}, {2500, 199, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files);
        std::filesystem::remove_all("SUB");
        std::filesystem::create_directory("SUB");
        for (int i = 0; i < c.files; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "SUB/F%04d.BIN", c.files - i);
            write_file(name, "x");
        }
        write_file("SUB/OTHER.TXT", "x");
        pattern("sub\\*.bin");
        initse();
        getfilelist();
        EXPECT_EQ(state().nnumber_of_files, c.last_index);
        EXPECT_EQ(quarvel::file_list_cut(), c.cut);
        EXPECT_EQ(state().llisting[0], c.files ? "F0001.BIN" : "");
        finlse();
    }
}

TEST_F(ShellTest, ChooserStepsThroughTheMatchesWithMarkersAndTones) {
    std::filesystem::create_directory("DATA");
    for (const char* name : {"DATA/A.BIN", "DATA/B.BIN", "DATA/C.BIN"}) write_file(name, "x");
    const struct {
        const char* pattern;
        std::string keys;
        bool chosen;
        const char* inbuffer;
        std::vector<Tone> tones;
    } cases[] = {
        {"C:DATA\\*.BIN", "<RIGHT><RIGHT><RIGHT><ENTER>", true, "C:DATA\\C.BIN", {{220, 500}}},
        {"C:DATA\\*.BIN", "<LEFT><RIGHT><ENTER>", true, "C:DATA\\B.BIN", {{225, 500}}},
        {"\\*.NONE", "", true, "\\", {}},  // no match: one empty name, taken
        {"C:DATA\\*.BIN", "<RIGHT><ESC>", false, "C:DATA\\*.BIN", {}},  // back to the field
        {"C:DATA\\A.*", "", true, "C:DATA\\A.BIN", {}},                 // one match, taken at once
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern + (" " + c.keys));
        clear_recorded_tones();
        pattern(c.pattern);
        std::snprintf(state().inbuffer, sizeof state().inbuffer, "%s", c.pattern);
        play(c.keys);
        EXPECT_EQ(fileinp(305, 344), c.chosen);
        EXPECT_STREQ(state().inbuffer, c.inbuffer);
        EXPECT_EQ(recorded_tones(), c.tones);
        EXPECT_TRUE(state().llisting.empty());
    }
}

TEST_F(ShellTest, ChosenFileMarkersShowWhereTheListGoesOn) {
    for (const char* name : {"A.BIN", "B.BIN", "C.BIN"}) write_file(name, "x");
    pattern("*.BIN");
    initse();
    getfilelist();
    // First name: light red box; middle: none (blue); last: light magenta.
    // Seen while the chooser waits: the script's closing Alt-X and Esc go to
    // a help window, and its end comes in the chooser.
    for (const auto& [keys, colour] : {std::pair<std::string, int>{"", LIGHTRED},
                                       {"<RIGHT>", BLUE},
                                       {"<RIGHT><RIGHT>", LIGHTMAGENTA}}) {
        play(keys + "<F1>");
        EXPECT_TRUE(program_end_of([] { choose_inputfile(305, 344); }).has_value()) << keys;
        EXPECT_EQ(at(305 - 12, 344 - 3), colour) << keys;
        reset_keyboard();
    }
    finlse();
}

// Leaving the chooser takes its marker away: after Esc the pattern is offered
// again in a field with nothing beside it.
TEST_F(ShellTest, ChooserLeftWithEscTakesItsMarkerAway) {
    for (const char* name : {"A.BIN", "B.BIN"}) write_file(name, "x");
    for (int vga : {1, 0}) {
        SCOPED_TRACE(vga ? "640x480" : "640x350");
        closegraph();
        for (const char* keys : {"<ESC>", "<RIGHT><ESC>"}) {
            SCOPED_TRACE(keys);
            reset_state();
            reset_keyboard();
            open_screen(vga);
            play(std::string("<BKSP><BKSP><BKSP>*.BIN<ENTER>") + keys);
            getfilesinfo();
            clear_key_script();
            const int y = vga ? 344 : 256;
            int marker = 0;
            for (int yy = y - 5; yy <= y + 18; ++yy)
                for (int x = 305 - 14; x <= 305 - 5; ++x)
                    marker += at(x, yy) == LIGHTRED || at(x, yy) == LIGHTMAGENTA;
            EXPECT_EQ(marker, 0);
            closegraph();
        }
        open_screen(1);
    }
}

TEST_F(ShellTest, DirectoryAndNameLongerThanTheFieldAreNeverCut) {
    const std::string folder = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // 26 letters and "\" leave 6
    std::filesystem::create_directory(folder);
    write_file(folder + "/LONGNAME.BIN", "x");
    write_file(folder + "/OK.BIN", "x");
    pattern((folder + "\\*.BIN").c_str());
    std::snprintf(state().inbuffer, sizeof state().inbuffer, "%s",
                  state().input_selection_criteria);
    play("<ENTER>");
    EXPECT_TRUE(fileinp(305, 344));
    EXPECT_EQ(std::string(state().inbuffer), folder + "\\OK.BIN");
}

TEST_F(ShellTest, DataFilePageOffersTheNameAgainAfterAFileThatCannotBeOpened) {
    data_file("DATA.BIN", 300);
    const char* wrong[] = {"NOPE?.X", "Q:\\NONE\\*.*", "A:B:C\\D"};
    for (const char* name : wrong) {
        SCOPED_TRACE(name);
        reset_state();
        // The error window, Esc, the pattern offered again, then a good name.
        EXPECT_EQ(run(kToNames + "<BKSP><BKSP><BKSP>" + name + "<ENTER> <ESC>" +
                      repeat("<BKSP>", 12) + "*.BIN<ENTER> <ENTER> <SPACE>"),
                  2);
        EXPECT_STREQ(state().inbuffer, "DATA.BIN");
        EXPECT_EQ(state().filesize, 300);
    }
}

TEST_F(ShellTest, ReportFileIsCreatedForAppendingAndNeverEmptied) {
    data_file("DATA.BIN", 300);
    write_file("OLD.TXT", "earlier reports\n");
    std::filesystem::create_directory("FOLDER");
    ASSERT_EQ(::mkfifo("PIPE", 0600), 0);
    // A report name that is a folder, the data file or a pipe: the error
    // window, Esc, another name.
    for (const char* refused : {"FOLDER", "DATA.BIN", "data.bin", "PIPE"}) {
        SCOPED_TRACE(refused);
        reset_state();
        run(kToNames + "<BKSP><BKSP><BKSP>*.BIN<ENTER>" + repeat("<BKSP>", 10) + refused +
            "<ENTER> <ESC>" + repeat("<BKSP>", 8) + "OLD.TXT<ENTER> <SPACE>");
        EXPECT_STREQ(state().outbuffer, "OLD.TXT");
        std::ifstream in("OLD.TXT");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier reports\n");
        EXPECT_EQ(state().outfile, nullptr);
        EXPECT_EQ(state().infile, nullptr);
        EXPECT_EQ(std::filesystem::file_size("DATA.BIN"), 300u);
    }
}

}  // namespace

}  // namespace quarvel
