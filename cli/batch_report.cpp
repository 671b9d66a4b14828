/*
 * Appends one finished report block to the report file, opening and closing it on each call, and
 * turns any failure into a reason as text.
 */
#include "cli/batch_report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/report.h"
#include "platform/files.h"

namespace quarvel {

std::string append_report_block(const std::string& report, const std::string& block) {
    std::FILE* out = open_kept_path(report, "a", KeptFile::RegularOrDevice);
    if (!out) return errno == EINVAL ? "not a regular file" : std::strerror(errno);
    // Cleared so that a failure that sets no errno gets the general message.
    errno = 0;
    bool written = append_report(out, block);
    int reason = errno;
    // Buffered data may fail only at closing; an earlier failure keeps its own reason.
    if (std::fclose(out) != 0 && written) {
        written = false;
        reason = errno;
    }
    if (written) return {};
    return reason ? std::strerror(reason) : "the block could not be written";
}

}  // namespace quarvel
