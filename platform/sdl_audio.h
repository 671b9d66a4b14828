// The speaker's tones as a square wave through SDL audio.
#pragma once

#include <memory>

#include "platform/speaker.h"

namespace quarvel {

// Opens the default audio device for tones; nullptr when there is none.
std::unique_ptr<ToneOutput> open_sdl_tone_output();

}  // namespace quarvel
