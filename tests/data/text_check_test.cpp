// Checks the message and help files of data/ as text: that each is one a
// screen reads, line counts and lengths, the sections their readers look for,
// that every drawn line fits the room its screen gives it (measured in the
// screen's font and size), and that numbers drawn over a sentence land on
// blank stretches of it. The tables live beside
// this file: message_lines.txt, help_sections.txt, rooms.txt and gaps.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace quarvel {

namespace {

using Lines = std::vector<std::string>;

constexpr size_t kMessageLineLimit = 109;  // characters, line end included
constexpr size_t kHelpLineLimit = 79;
constexpr size_t kMaxMessageLines = 16;

std::string text_path(const std::string& file) {
    return std::string(QUARVEL_TEXT_DIR) + "/" + file;
}

// The lines of a file without their line ends; `ok` tells whether it opened.
Lines read_lines(const std::string& path, bool* ok = nullptr) {
    std::ifstream in(path, std::ios::binary);
    if (ok) *ok = static_cast<bool>(in);
    Lines lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The rows of a table beside this file, split into words; lines starting with
// '#' and empty lines are comments.
std::vector<std::vector<std::string>> read_table(const std::string& name) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : read_lines(std::string(QUARVEL_TABLE_DIR) + "/" + name)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string w; words >> w;) row.push_back(w);
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

// The lines of a section: after the first line that starts with `marker`, up
// to the next line starting with the marker's first character.
bool find_section(const Lines& lines, const std::string& marker, Lines* section) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].compare(0, marker.size(), marker) != 0) continue;
        section->clear();
        for (size_t j = i + 1; j < lines.size() && lines[j].rfind(marker.substr(0, 1), 0) != 0;
             ++j) {
            section->push_back(lines[j]);
        }
        return true;
    }
    return false;
}

// "0-2,5" as line numbers.
std::vector<int> line_numbers(const std::string& spec) {
    std::vector<int> numbers;
    std::istringstream parts(spec);
    for (std::string part; std::getline(parts, part, ',');) {
        const size_t dash = part.find('-');
        const int first = std::stoi(part.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(part.substr(dash + 1));
        for (int k = first; k <= last; ++k) numbers.push_back(k);
    }
    return numbers;
}

using Labelled = std::vector<std::pair<std::string, std::string>>;

// The lines a row names, each with a label: message line numbers ("0-2,5"),
// a help section by its marker ("#f1"), some lines of a section ("#1:2-4"),
// or "*" for a whole file.
bool drawn_lines(const std::string& file, const std::string& spec, Labelled* out) {
    bool ok = false;
    Lines lines = read_lines(text_path(file), &ok);
    if (!ok) return false;
    out->clear();
    std::string numbers = spec, prefix;
    if (spec == "*") {
        numbers = lines.empty() ? "" : "0-" + std::to_string(lines.size() - 1);
    } else if (spec[0] == '#' || spec[0] == '@') {
        const size_t colon = spec.find(':');
        prefix = spec.substr(0, colon);
        Lines section;
        if (!find_section(lines, prefix, &section)) return false;
        lines = section;
        numbers = colon != std::string::npos ? spec.substr(colon + 1)
                  : lines.empty()            ? ""
                                             : "0-" + std::to_string(lines.size() - 1);
        prefix += ":";
    }
    for (int k : line_numbers(numbers)) {
        if (k >= static_cast<int>(lines.size())) return false;
        out->emplace_back(prefix + std::to_string(k), lines[k]);
    }
    return true;
}

// Selects a font ("small", "triplex", "bitmap") and a size ("3/2", "1").
void select_font(const std::string& font, const std::string& size) {
    const int f = font == "small" ? SMALL_FONT : font == "triplex" ? TRIPLEX_FONT : DEFAULT_FONT;
    const size_t slash = size.find('/');
    const int mx = std::stoi(size.substr(0, slash));
    const int dx = slash == std::string::npos ? 1 : std::stoi(size.substr(slash + 1));
    settextstyle(f, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(mx, dx, mx, dx);
}

class TextCheck : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        int driver = DETECT, mode = 0;
        initgraph(&driver, &mode, "");
    }
    static void TearDownTestSuite() { closegraph(); }
};

// The lines of a text file named in a table, each checked against the line
// limit of its reader (line end included).
Lines checked_lines(const std::string& file, size_t limit) {
    bool ok = false;
    const Lines lines = read_lines(text_path(file), &ok);
    EXPECT_TRUE(ok) << file << " is missing";
    for (size_t k = 0; k < lines.size(); ++k)
        EXPECT_LE(lines[k].size() + 1, limit) << file << " line " << k;
    return lines;
}

TEST_F(TextCheck, EveryTextFileIsInTheTables) {
    std::set<std::string> listed;
    for (const char* table : {"message_lines.txt", "help_sections.txt"})
        for (const auto& row : read_table(table)) listed.insert(row[0]);
    for (const auto& entry : std::filesystem::directory_iterator(QUARVEL_TEXT_DIR)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".msg" && ext != ".hlp") continue;
        EXPECT_TRUE(listed.count(entry.path().filename().string()))
            << entry.path().filename() << " is read by no screen";
    }
}

TEST_F(TextCheck, MessageFilesHaveTheirLinesWithinTheBuffer) {
    const auto rows = read_table("message_lines.txt");
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) {
        const Lines lines = checked_lines(row[0], kMessageLineLimit);
        EXPECT_GE(lines.size(), std::stoul(row[1])) << row[0];
        EXPECT_LE(lines.size(), kMaxMessageLines) << row[0];
        for (size_t k = 0; k < lines.size(); ++k) {
            EXPECT_NE(lines[k].find_first_not_of(' '), std::string::npos)
                << row[0] << " line " << k << " is blank";
        }
    }
}

TEST_F(TextCheck, HelpFilesHaveTheirSectionsAndShortLines) {
    const auto rows = read_table("help_sections.txt");
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) {
        const Lines lines = checked_lines(row[0], kHelpLineLimit);
        for (size_t c = 1; c < row.size(); ++c) {
            Lines section;
            EXPECT_TRUE(find_section(lines, row[c], &section)) << row[0] << " lacks " << row[c];
            // A later marker of the same section would add its lines to the window.
            int markers = 0;
            for (const std::string& line : lines) markers += line.rfind(row[c], 0) == 0;
            EXPECT_LE(markers, 1) << row[0] << " repeats " << row[c];
        }
    }
}

// A row of rooms.txt or gaps.txt with the lines it names, in the font and
// size it names (columns 3 and 4).
struct DrawnRow {
    std::vector<std::string> row;
    Labelled lines;
};

// The rows of a table of drawn lines; a row with other than `columns` words or
// naming lines that are missing fails and is left out.
std::vector<DrawnRow> drawn_rows(const std::string& table, size_t columns) {
    std::vector<DrawnRow> rows;
    for (const auto& row : read_table(table)) {
        DrawnRow drawn{row, {}};
        if (row.size() != columns) {
            ADD_FAILURE() << table << " row for " << row[0] << " has " << row.size() << " words";
        } else if (!drawn_lines(row[0], row[1], &drawn.lines)) {
            ADD_FAILURE() << table << ": " << row[0] << " has no lines " << row[1];
        } else {
            rows.push_back(drawn);
        }
    }
    EXPECT_FALSE(rows.empty()) << table;
    return rows;
}

TEST_F(TextCheck, DrawnLinesFitTheirRooms) {
    for (const auto& [row, lines] : drawn_rows("rooms.txt", 6)) {
        if (row[5] != "-") {
            EXPECT_LE(lines.size(), std::stoul(row[5])) << row[0] << " " << row[1];
        }
        select_font(row[2], row[3]);
        const int room = std::stoi(row[4]);
        for (const auto& [label, text] : lines) {
            // Trailing blanks only move a centred line; its gaps are checked below.
            const std::string shown = text.substr(0, text.find_last_not_of(' ') + 1);
            EXPECT_LE(textwidth(shown.c_str()), room)
                << row[0] << " line " << label << " \"" << text << "\"";
        }
    }
}

// The widest text of a kind of number drawn in a gap.
int widest(const std::string& kind) {
    std::vector<const char*> texts;
    if (kind == "probability") texts = {"8.88e-08", "< 1e-37", "0.000888"};
    if (kind == "count") texts = {"2147483647"};
    if (kind == "size") texts = {"16"};
    EXPECT_FALSE(texts.empty()) << "no numbers of the kind " << kind;
    int width = 0;
    for (const char* text : texts) width = std::max(width, textwidth(text));
    return width;
}

// The width of gap k of `text`, 0 when it has fewer.
int gap_width(const std::string& text, size_t k) {
    size_t found = 0;
    for (size_t from = text.find("  "); from != std::string::npos; from = text.find("  ", from)) {
        size_t to = text.find_first_not_of(' ', from);
        if (to == std::string::npos) to = text.size();
        if (found++ == k)
            return textwidth(text.substr(0, to).c_str()) - textwidth(text.substr(0, from).c_str());
        from = to;
    }
    return 0;
}

TEST_F(TextCheck, NumbersDrawnOverSentencesLandOnBlanks) {
    for (const auto& [row, lines] : drawn_rows("gaps.txt", 8)) {
        ASSERT_EQ(lines.size(), 1u) << row[0] << " " << row[1] << " names one line";
        const std::string& text = lines[0].second;
        select_font(row[2], row[3]);
        if (row[4] == "gap") {
            EXPECT_GT(gap_width(text, std::stoul(row[5])), widest(row[6]))
                << row[0] << " line " << row[1] << " gap " << row[5] << " of \"" << text << "\"";
            continue;
        }
        const int anchor = std::stoi(row[5]), from = std::stoi(row[6]), to = std::stoi(row[7]);
        const int start = row[4] == "centre" ? anchor - textwidth(text.c_str()) / 2 : anchor;
        for (size_t k = 0; k < text.size(); ++k) {
            if (text[k] == ' ') continue;
            const int left = start + textwidth(text.substr(0, k).c_str());
            const int right = start + textwidth(text.substr(0, k + 1).c_str());
            if (right > from && left < to) {
                ADD_FAILURE() << row[0] << " line " << row[1] << ": '" << text[k] << "' at " << left
                              << ".." << right << " is in the gap " << from << ".." << to
                              << " of \"" << text << "\"";
                break;
            }
        }
    }
}

}  // namespace

}  // namespace quarvel
