// Several programs saving into one archive folder at once: each files its
// result under a new cipher of its own, and every cipher keeps its own index,
// its own line in cphnames.rst and its own results.
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <sstream>

#include "archive/records.h"
#include "archive/saving.h"
#include "tests/archive/archive_fixture.h"

namespace quarvel {

namespace {

namespace fs = std::filesystem;

class ConcurrentSaving : public ArchiveTest {
  protected:
    // `savers` processes save a Frequency result of D<p>.BIN under the new
    // cipher P<p>, released together; the folder starts with one listed name.
    // Returns what is wrong with the folder afterwards, or "".
    std::string round(const fs::path& folder, int savers) {
        fs::create_directories(folder);
        write_file((folder / "cphnames.rst").string(), "BASE 0\n");
        int gate[2];
        if (::pipe(gate) != 0) return "no pipe";
        std::vector<pid_t> children;
        for (int p = 0; p < savers; ++p) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(gate[1]);
                char go;
                const bool released = ::read(gate[0], &go, 1) == 0;
                fs::current_path(folder);
                const std::string file = "D" + std::to_string(p) + ".BIN";
                result(file.c_str(), 8000 + 8 * p, 0.25f, "01/01/27");
                // To "new cipher", the last item however many are listed by then.
                type_keys(repeat_down(savers + 2) + "<ENTER>P" + std::to_string(p) + "<ENTER>");
                saveresults(static_cast<int16_t>(TestId::Frequency));
                ::_exit(released ? 0 : 1);
            }
            children.push_back(pid);
        }
        ::close(gate[0]);
        ::close(gate[1]);
        for (pid_t pid : children) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "a saver failed";
        }
        return check(folder, savers);
    }

    static std::string repeat_down(int times) {
        std::string keys;
        for (int i = 0; i < times; ++i) keys += "<DOWN>";
        return keys;
    }

    // Each P<p> listed once at the index of its line, and its archive file
    // holding its heading and D<p>.BIN's record alone.
    static std::string check(const fs::path& folder, int savers) {
        std::istringstream names(read((folder / "cphnames.rst").string()));
        std::map<std::string, int> index;
        int line_number = 0;
        for (std::string line; std::getline(names, line); ++line_number) {
            std::istringstream words(line);
            std::string name;
            int number = -1;
            words >> name >> number;
            if (number != line_number) return "line " + line + " at " + std::to_string(line_number);
            if (!index.emplace(name, line_number).second) return name + " listed twice";
        }
        if (line_number != savers + 1) return std::to_string(line_number) + " names listed";
        for (int p = 0; p < savers; ++p) {
            const std::string name = "P" + std::to_string(p);
            if (!index.count(name)) return name + " not listed";
            const std::string file =
                (folder / ("FREQ_" + std::to_string(index[name]) + ".RST")).string();
            std::istringstream lines(read(file));
            std::string heading, record, more;
            std::getline(lines, heading);
            std::getline(lines, record);
            if (heading != "#Quarvel archive: " + name) return file + " heads " + heading;
            const auto r = read_record(record, TestId::Frequency);
            if (!r || r->file != "D" + std::to_string(p) + ".BIN" || r->bits != 8000 + 8 * p)
                return file + " holds " + record;
            if (std::getline(lines, more)) return file + " holds more: " + more;
        }
        return {};
    }
};

TEST_F(ConcurrentSaving, EveryCipherKeepsItsOwnIndexAndResults) {
    for (int savers : {2, 8}) {
        for (int r = 0; r < 30; ++r) {
            const fs::path folder = "s" + std::to_string(savers) + "r" + std::to_string(r);
            const std::string wrong = round(folder, savers);
            ASSERT_EQ(wrong, "") << savers << " savers, round " << r;
        }
    }
}

}  // namespace

}  // namespace quarvel
