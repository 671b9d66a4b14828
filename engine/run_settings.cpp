/*
 * Holds one shared settings object, built on the first call.
 */
#include "engine/run_settings.h"

namespace quarvel {

RunSettings& run_settings() {
    static RunSettings settings;
    return settings;
}

}  // namespace quarvel
