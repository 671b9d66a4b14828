#include "platform/sdl_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/keyboard.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_keys.h"
#include "platform/speaker.h"
#include "platform/surface.h"

namespace quarvel {

namespace {

// The window shows every surface as 4:3, at the largest whole multiple of
// this size that fits on the display.
constexpr int kShownWidth = 640;
constexpr int kShownHeight = 480;

class SdlPresenter : public Presenter {
  public:
    // Made by install_presenter_from_environment, whose start of the video
    // subsystem it takes over.
    SdlPresenter() = default;
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    ~SdlPresenter() override {
        close();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // The last user of SDL also ends what SDL keeps beside its subsystems.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }

    bool open(int width, int height, std::string* error) override {
        close();
        auto fail = [&](const char* what) {
            if (error) *error = std::string(what) + ": " + SDL_GetError();
            close();
            return false;
        };
        if (width <= 0 || height <= 0) {
            if (error) *error = "the window needs a surface of positive size";
            return false;
        }
        const int scale = window_scale();
        window_ = SDL_CreateWindow("Quarvel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   kShownWidth * scale, kShownHeight * scale, SDL_WINDOW_RESIZABLE);
        if (!window_) return fail("cannot open the window");
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) return fail("cannot draw in the window");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        if (SDL_RenderSetLogicalSize(renderer_, kShownWidth, kShownHeight) != 0) {
            return fail("cannot scale the window");
        }
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!texture_) return fail("cannot hold the surface in the window");
        width_ = width;
        height_ = height;
        frame_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        for (int i = 0; i < 16; ++i) {
            colours_[i] = 0xff000000u | (uint32_t{kPalette[i].r} << 16) |
                          (uint32_t{kPalette[i].g} << 8) | kPalette[i].b;
        }
        SDL_StartTextInput();
        tones_ = open_sdl_tone_output();
        set_tone_output(tones_.get());
        show();
        return true;
    }

    void close() override {
        if (tones_) {
            set_tone_output(nullptr);
            tones_.reset();
        }
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        texture_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
    }

    void refresh(const SurfaceView& view) override {
        if (!texture_) return;
        if (view.pixels && view.width == width_ && view.height == height_) {
            for (std::size_t i = 0; i < frame_.size(); ++i)
                frame_[i] = colours_[view.pixels[i] & 15];
            SDL_UpdateTexture(texture_, nullptr, frame_.data(), width_ * 4);
        }
        clear_surface_dirty();
        show();
    }

    void pump_events() override {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
    }

    void wait_events(int ms) override {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, ms)) {
            handle(event);
            pump_events();
        }
    }

  private:
    void handle(const SDL_Event& event) {
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                              event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
            show();
        }
        const KeyCodes codes = keys_.translate(event);
        for (int i = 0; i < codes.count; ++i) push_key(codes.codes[i]);
    }

    static int window_scale() {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
        const int across = usable.w * 9 / 10 / kShownWidth;
        const int down = usable.h * 9 / 10 / kShownHeight;
        return std::max(1, std::min(across, down));
    }

    // Puts the last frame on the window again.
    void show() {
        if (!renderer_) return;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> frame_;
    uint32_t colours_[16] = {};
    SdlKeyTranslator keys_;
    std::unique_ptr<ToneOutput> tones_;
};

// The SDL video drivers worth trying: X11 and Wayland where their display is
// named, and the console.
std::string display_drivers() {
    std::string drivers;
    if (std::getenv("DISPLAY")) drivers += "x11,";
    if (std::getenv("WAYLAND_DISPLAY")) drivers += "wayland,";
    return drivers + "KMSDRM";
}

}  // namespace

bool install_presenter_from_environment(std::string* error) {
    const char* value = std::getenv("QUARVEL_VIDEO");
    const std::string video = value ? value : "";
    if (video == "headless") {
        install_presenter(nullptr);
        return true;
    }
    if (!video.empty() && video != "sdl") {
        if (error) {
            *error = "QUARVEL_VIDEO=" + video +
                     " is not known: use QUARVEL_VIDEO=sdl (a window) or QUARVEL_VIDEO=headless "
                     "(no window)";
        }
        return false;
    }
    // Ctrl-C and kill end the program as usual instead of arriving as window events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Only drivers that show a window, unless the user names one: with no
    // display SDL would fall back to drivers that show nothing, and a window
    // nobody can see would wait for keys forever.
    if (!std::getenv("SDL_VIDEODRIVER")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, display_drivers().c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) {
            *error = std::string("no display is available (SDL: ") + SDL_GetError() +
                     "); set QUARVEL_VIDEO=headless to run without a window";
        }
        return false;
    }
    install_presenter(std::make_unique<SdlPresenter>());
    return true;
}

}  // namespace quarvel
