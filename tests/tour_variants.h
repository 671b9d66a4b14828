// The screen variants the tours draw in: the two layouts in colour and the
// 640x480 layout in monochrome.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/drawing_audit.h"
#include "platform/graphics.h"
#include "platform/program_end.h"
#include "platform/surface.h"
#include "state/program_state.h"
#include "tests/tour_checks.h"
#include "ui/window_audit.h"

namespace quarvel {

struct TourVariant {
    const char* name;  // the folder of its pictures
    int vga, pretty;
};
inline constexpr TourVariant kTourVariants[] = {
    {"640x480", 1, 1}, {"640x350", 0, 1}, {"mono", 1, 0}};

// A fresh program state in the variant's settings and a surface of its layout.
inline void open_tour_variant(const TourVariant& variant) {
    reset_state();
    state().vgascreen = static_cast<int8_t>(variant.vga);
    state().prettycolors = static_cast<int8_t>(variant.pretty);
    int driver = variant.vga ? VGA : EGA, mode = variant.vga ? VGAHI : EGAHI;
    initgraph(&driver, &mode, "");
    setmonochrome(variant.pretty == 0);
}

// The empty folder DIR/scratch as the working folder for the life of the
// object; the previous one comes back and the scratch folder goes at the end.
class TourScratch {
  public:
    explicit TourScratch(const std::filesystem::path& dir)
        : scratch_(dir / "scratch"), home_(std::filesystem::current_path()) {
        std::filesystem::remove_all(scratch_);
        std::filesystem::create_directories(scratch_);
        std::filesystem::current_path(scratch_);
    }
    ~TourScratch() {
        std::filesystem::current_path(home_);
        std::filesystem::remove_all(scratch_);
    }
    TourScratch(const TourScratch&) = delete;
    TourScratch& operator=(const TourScratch&) = delete;

  private:
    std::filesystem::path scratch_, home_;
};

// Writes the screen to `path` as a PNG; false, with the reason on standard
// error after the tour's `name`, when it cannot.
inline bool write_tour_picture(const char* name, const std::filesystem::path& path) {
    std::string error;
    if (write_surface_png(path.string(), &error)) return true;
    std::fprintf(stderr, "%s: %s\n", name, error.c_str());
    return false;
}

// A tour's main: `tour` draws into DIR (the first argument, else
// `default_dir`). Every file the windows read must be there: an end of the
// program fails the tour, and so do a text cut by its viewport or the screen,
// a drawing past the screen's edges, a window that does not give the screen
// back as it found it, and a monochrome picture in colour.
inline int run_tour(int argc, char** argv, const char* name, const char* default_dir,
                    const std::function<int(const std::filesystem::path&)>& tour) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : default_dir;
    audit_drawing(true);
    audit_windows(true);
    int status = run_program([&] {
        try {
            return tour(std::filesystem::absolute(dir));
        } catch (const ProgramEnd& end) {
            std::fprintf(stderr, "%s: the program ended: %s", name, end.line().c_str());
            return 1;
        }
    });
    audit_drawing(false);
    audit_windows(false);
    for (const CutText& cut : cut_texts()) {
        std::fprintf(stderr,
                     "%s: \"%s\" drawn at (%d, %d) of the viewport (%d, %d)-(%d, %d) lost %d "
                     "pixels outside it\n",
                     name, cut.text.c_str(), cut.x, cut.y, cut.viewport_left, cut.viewport_top,
                     cut.viewport_right, cut.viewport_bottom, cut.outside);
        status = 1;
    }
    if (const OffScreen& beyond = off_screen(); beyond.pixels) {
        std::fprintf(stderr,
                     "%s: %ld pixels drawn past the screen's edges, the first at (%d, %d)\n", name,
                     beyond.pixels, beyond.first_x, beyond.first_y);
        status = 1;
    }
    for (const UnrestoredWindow& w : unrestored_windows()) {
        std::fprintf(stderr,
                     "%s: the window (%d, %d)-(%d, %d) closed with %d pixels changed in "
                     "(%d, %d)-(%d, %d)\n",
                     name, w.area.left, w.area.top, w.area.right, w.area.bottom, w.pixels,
                     w.changed.left, w.changed.top, w.changed.right, w.changed.bottom);
        status = 1;
    }
    std::string failure;
    if (status == 0 && !mono_pictures_are_two_level(dir, &failure)) {
        std::fprintf(stderr, "%s: a monochrome picture in colour: %s\n", name, failure.c_str());
        return 1;
    }
    return status;
}

}  // namespace quarvel
