/*
 * Plays tones and records them, timed by the milliseconds given to delay, not by a clock:
 * sound(440), delay(100), nosound() records 440 for 100 ms, with or without an output.
 */
#include "platform/speaker.h"

#include "platform/pacing.h"

namespace quarvel {

namespace {

// Not owned; it must be replaced or set to nullptr before it is destroyed.
ToneOutput* output = nullptr;
std::vector<Tone> tones;
// Milliseconds counted by delay; a tone lasts from its sound to its nosound.
unsigned long long elapsed_ms = 0;
unsigned sounding = 0;
unsigned long long started_ms = 0;

}  // namespace

void sound(unsigned frequency) {
    nosound();
    if (frequency == 0) return;
    sounding = frequency;
    started_ms = elapsed_ms;
    if (output) output->start_tone(frequency);
}

void nosound() {
    if (sounding == 0) return;
    tones.push_back(Tone{sounding, static_cast<unsigned>(elapsed_ms - started_ms)});
    sounding = 0;
    if (output) output->stop_tone();
}

void delay(unsigned ms) {
    elapsed_ms += ms;
    pause_for(ms);
}

const std::vector<Tone>& recorded_tones() {
    return tones;
}

void clear_recorded_tones() {
    tones.clear();
}

void set_tone_output(ToneOutput* new_output) {
    // A tone in progress moves from the old output to the new one, and its record goes on
    // unbroken.
    if (output && sounding) output->stop_tone();
    output = new_output;
    if (output && sounding) output->start_tone(sounding);
}

}  // namespace quarvel
