// The speaker and the delay: a square-wave tone through the window's audio,
// and a wait in milliseconds. Headless there is no sound and no waiting, and
// every tone is recorded with its length so tests can see it.
#pragma once

#include <vector>

namespace quarvel {

// Starts a tone of `frequency` hertz (0 is silence), ending the one sounding.
void sound(unsigned frequency);

// Ends the tone sounding.
void nosound();

// Waits `ms` milliseconds with a window; headless it only counts the time,
// which gives the recorded tones their lengths.
void delay(unsigned ms);

// A tone that was sounded: its frequency and how long it lasted, in the
// milliseconds of the delays made while it sounded.
struct Tone {
    unsigned frequency = 0;
    unsigned duration_ms = 0;
    bool operator==(const Tone&) const = default;
};

// The tones ended so far, in order.
const std::vector<Tone>& recorded_tones();
void clear_recorded_tones();

// Where tones sound: the window presenter installs its audio output while it is
// open; nullptr removes it.
class ToneOutput {
  public:
    virtual ~ToneOutput() = default;
    virtual void start_tone(unsigned frequency) = 0;
    virtual void stop_tone() = 0;
};

void set_tone_output(ToneOutput* output);

}  // namespace quarvel
