/*
 * Keeps one RunSettings per thread, built with its defaults on first use.
 */
#include "engine/run_settings.h"

namespace quarvel {

RunSettings& run_settings() {
    thread_local RunSettings settings;
    return settings;
}

}  // namespace quarvel
