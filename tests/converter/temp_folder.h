// A scratch folder for one test, and whole-file helpers.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace korvane::testing {

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvane-XXXXXX").string();
        // mkdtemp writes the unique name over the X characters, so it needs a buffer it may
        // change.
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    // A copy would remove the same folder a second time, perhaps while the other object still uses
    // it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Only joins the names; nothing is created, so the path may lead to a missing folder.
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

    // Names of the entries in the folder, sorted.
    std::string listing() const {
        std::string names;
        std::vector<std::string> entries;
        for (const auto& e : std::filesystem::directory_iterator(path_)) {
            entries.push_back(e.path().filename().string());
        }
        std::sort(entries.begin(), entries.end());
        // A space follows the last name too: "a b ". An empty folder gives "".
        for (const auto& e : entries) names += e + " ";
        return names;
    }

  private:
    std::filesystem::path path_;
};

inline void write_file(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file reads as "", just like an empty one.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string random_bytes(std::size_t count, unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(byte(engine));
    return bytes;
}

}  // namespace korvane::testing
