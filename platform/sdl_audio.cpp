/*
 * Generates a square wave inside SDL's audio callback. The program's thread only stores a
 * frequency, and the audio thread picks it up at its next buffer, so the atomic is all that the
 * two share while a tone plays.
 */
#include "platform/sdl_audio.h"

#include <SDL.h>

#include <atomic>
#include <cstdint>

namespace quarvel {

namespace {

constexpr int kSampleRate = 44100;
constexpr int16_t kAmplitude = 4000;

class SdlToneOutput : public ToneOutput {
  public:
    bool open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        SDL_AudioSpec want{};
        want.freq = kSampleRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = &SdlToneOutput::fill;
        want.userdata = this;
        SDL_AudioSpec have{};
        // Allowing no changes makes SDL convert to the device's format, so fill can count on
        // 16-bit mono at the rate asked for.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // SDL opens devices paused; without this fill would never be called.
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    ~SdlToneOutput() override {
        // Zero means open failed and has already given back the audio subsystem.
        if (device_ == 0) return;
        // Closing stops the callback, which still uses this object, before its members go.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void start_tone(unsigned frequency) override { frequency_.store(frequency); }
    void stop_tone() override { frequency_.store(0); }

  private:
    static void fill(void* userdata, Uint8* stream, int len) {
        auto* self = static_cast<SdlToneOutput*>(userdata);
        auto* samples = reinterpret_cast<int16_t*>(stream);
        const int count = len / static_cast<int>(sizeof(int16_t));
        // Loaded once per buffer: 512 samples at 44100 a second hold one pitch for about 12 ms.
        const unsigned frequency = self->frequency_.load();
        const double step = static_cast<double>(frequency) / kSampleRate;
        for (int i = 0; i < count; ++i) {
            if (frequency == 0) {
                samples[i] = 0;
                continue;
            }
            // The first half of each period is high, the second low. At 441 Hz the step is 0.01, a
            // period of about 100 samples. phase_ carries over between buffers, so the wave has no
            // jump at their border.
            samples[i] = self->phase_ < 0.5 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
            self->phase_ += step;
            while (self->phase_ >= 1.0) self->phase_ -= 1.0;
        }
    }

    SDL_AudioDeviceID device_ = 0;
    std::atomic<unsigned> frequency_{0};
    double phase_ = 0.0;  // used by the audio thread only
};

}  // namespace

std::unique_ptr<ToneOutput> open_sdl_tone_output() {
    auto output = std::make_unique<SdlToneOutput>();
    if (!output->open()) return nullptr;
    return output;
}

}  // namespace quarvel
