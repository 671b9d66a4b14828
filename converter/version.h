// Korvane's version number.
#pragma once

#include <string>

namespace korvane {

inline constexpr int kVersionMajor = 0;
inline constexpr int kVersionMinor = 2;
inline constexpr int kVersionRevision = 5;

// "0.2.5 Beta": the numbers separated by dots, then the release stage.
inline std::string version_text() {
    return std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
           std::to_string(kVersionRevision) + " Beta";
}

}  // namespace korvane
