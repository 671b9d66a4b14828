// The report file of quarvel-batch, named exactly as given.
#pragma once

#include <string>

namespace quarvel {

// Appends one run's report block whole (or not at all) to the report file.
// Returns the system's reason when it could not, or an empty string.
std::string append_report_block(const std::string& report, const std::string& block);

}  // namespace quarvel
