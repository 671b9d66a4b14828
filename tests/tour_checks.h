// Checks over the pictures a tour wrote.
#pragma once

#include <filesystem>
#include <string>

namespace quarvel {

// True when every PNG in a folder named "mono" under `dir` holds black, white
// and the two greys alone; else false with `failure` naming the first picture
// and colour that is not.
bool mono_pictures_are_two_level(const std::filesystem::path& dir, std::string* failure);

}  // namespace quarvel
