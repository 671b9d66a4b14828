#include "platform/sdl_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/keyboard.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_keys.h"
#include "platform/speaker.h"
#include "platform/surface.h"

namespace quarvel {

namespace {

// The window shows every surface as 4:3, at the largest whole multiple of
// this size that fits on the display, and letterboxed when resized.
constexpr int kShownWidth = 640;
constexpr int kShownHeight = 480;

// The surface scaled into the window's own pixels (nearest pixel), row by row:
// a refresh converts and sends only the rows that changed since the last one,
// so a small animation costs little.
class SdlPresenter : public Presenter {
  public:
    // Made by install_presenter_from_environment, whose start of the video
    // subsystem it takes over.
    explicit SdlPresenter(const WindowSettings& settings) : settings_(settings) {}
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
        // X11's own shared-memory framebuffer takes the changed rows alone; the
        // OpenGL one SDL prefers draws the whole window again for each update.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && std::strcmp(driver, "x11") == 0)
            SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        const int scale = settings_.scale > 0 ? settings_.scale : window_scale();
        int window_width = kShownWidth * scale, window_height = kShownHeight * scale;
        SDL_DisplayMode desktop;
        // The display's own size too, for displays without a window manager to
        // make the window full screen.
        if (settings_.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            window_width = desktop.w;
            window_height = desktop.h;
        }
        const Uint32 flags =
            settings_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE;
        window_ = SDL_CreateWindow("Quarvel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   window_width, window_height, flags);
        if (!window_) return fail("cannot open the window");
        if (!SDL_GetWindowSurface(window_)) return fail("cannot draw in the window");
        width_ = width;
        height_ = height;
        shown_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        for (int i = 0; i < 16; ++i) {
            colours_[i] = 0xff000000u | (uint32_t{kPalette[i].r} << 16) |
                          (uint32_t{kPalette[i].g} << 8) | kPalette[i].b;
        }
        SDL_StartTextInput();
        tones_ = open_sdl_tone_output();
        set_tone_output(tones_.get());
        show_all();
        return true;
    }

    void close() override {
        if (tones_) {
            set_tone_output(nullptr);
            tones_.reset();
        }
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
    }

    void refresh(const SurfaceView& view) override {
        if (!window_) return;
        clear_surface_dirty();
        if (!view.pixels || view.width != width_ || view.height != height_) return;
        const std::size_t row = static_cast<std::size_t>(width_);
        int first = height_, last = -1;
        for (int y = 0; y < height_; ++y) {
            const uint8_t* from = view.pixels + y * row;
            uint8_t* to = shown_.data() + y * row;
            if (std::memcmp(from, to, row) == 0) continue;
            std::memcpy(to, from, row);
            first = std::min(first, y);
            last = y;
        }
        if (last >= 0) show_rows(first, last);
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
    // Where the picture lies in the window: 4:3, as large as fits, centred.
    struct Picture {
        SDL_Surface* window;
        int x, y, width, height;
    };

    void handle(const SDL_Event& event) {
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                              event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
            show_all();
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

    std::optional<Picture> picture() const {
        SDL_Surface* window = SDL_GetWindowSurface(window_);
        if (!window) return std::nullopt;
        const int width = std::min(window->w, window->h * kShownWidth / kShownHeight);
        const int height = width * kShownHeight / kShownWidth;
        if (width <= 0 || height <= 0) return std::nullopt;
        return Picture{window, (window->w - width) / 2, (window->h - height) / 2, width, height};
    }

    // Puts the whole window up again: black borders and every row.
    void show_all() {
        const std::optional<Picture> p = picture();
        if (!p) return;
        SDL_FillRect(p->window, nullptr, SDL_MapRGB(p->window->format, 0, 0, 0));
        draw_rows(*p, 0, height_ - 1);
        SDL_UpdateWindowSurface(window_);
    }

    // Puts rows first ... last of the surface up.
    void show_rows(int first, int last) {
        const std::optional<Picture> p = picture();
        if (!p) return;
        SDL_Rect changed = draw_rows(*p, first, last);
        if (changed.h > 0) SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
    }

    // Scales rows first ... last of what is shown into the window's pixels;
    // the window's rectangle they cover.
    SDL_Rect draw_rows(const Picture& p, int first, int last) {
        // Window row y shows surface row y * height_ / p.height.
        const int top = (first * p.height + height_ - 1) / height_;
        const int bottom = ((last + 1) * p.height + height_ - 1) / height_;
        if (bottom <= top) return SDL_Rect{p.x, p.y + top, p.width, 0};
        columns_.resize(static_cast<std::size_t>(p.width));
        for (int x = 0; x < p.width; ++x) columns_[x] = x * width_ / p.width;
        scaled_.resize(static_cast<std::size_t>(p.width) * (bottom - top));
        for (int y = top; y < bottom; ++y) {
            const uint8_t* from =
                shown_.data() + static_cast<std::size_t>(y * height_ / p.height) * width_;
            uint32_t* to = scaled_.data() + static_cast<std::size_t>(y - top) * p.width;
            for (int x = 0; x < p.width; ++x) to[x] = colours_[from[columns_[x]] & 15];
        }
        const SDL_Rect rect{p.x, p.y + top, p.width, bottom - top};
        if (SDL_MUSTLOCK(p.window)) SDL_LockSurface(p.window);
        auto* target = static_cast<uint8_t*>(p.window->pixels) + rect.y * p.window->pitch +
                       rect.x * p.window->format->BytesPerPixel;
        SDL_ConvertPixels(rect.w, rect.h, SDL_PIXELFORMAT_ARGB8888, scaled_.data(), rect.w * 4,
                          p.window->format->format, target, p.window->pitch);
        if (SDL_MUSTLOCK(p.window)) SDL_UnlockSurface(p.window);
        return rect;
    }

    WindowSettings settings_;
    SDL_Window* window_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    // The surface as the window last showed it.
    std::vector<uint8_t> shown_;
    std::vector<int> columns_;
    std::vector<uint32_t> scaled_;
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

bool install_presenter_from_environment(std::string* error, const WindowSettings& settings) {
    const char* value = std::getenv("QUARVEL_VIDEO");
    const std::string video = value ? value : "";
    if (settings.headless || video == "headless") {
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
                     "); run quarvel --headless (or QUARVEL_VIDEO=headless) with a key script, "
                     "or quarvel-batch for the tests without a window";
        }
        return false;
    }
    install_presenter(std::make_unique<SdlPresenter>(settings));
    return true;
}

}  // namespace quarvel
