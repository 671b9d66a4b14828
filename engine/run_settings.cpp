#include "engine/run_settings.h"

RunSettings& run_settings() {
    static RunSettings settings;
    return settings;
}
