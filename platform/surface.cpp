/*
 * Keeps one surface, a byte for each pixel, and the one installed presenter, both as file-level
 * state. Code that writes through surface_pixels() has to call mark_surface_dirty() itself, since
 * nothing here notices the write. Resizing can move the pixels, so pointers and views taken
 * earlier must be fetched again. Writing a PNG reads the same pixels and leaves the dirty mark
 * alone.
 */
#include "platform/surface.h"

#include <png.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/owned_file.h"

namespace quarvel {

const Rgb kPalette[16] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

namespace {

struct Surface {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    bool dirty = false;
};

Surface surface;
std::unique_ptr<Presenter> presenter;

}  // namespace

void resize_surface(int width, int height, uint8_t colour) {
    // One side of zero or less closes the surface: both sides become 0, the vector ends empty, and
    // surface_pixels() then returns null.
    if (width <= 0 || height <= 0) width = height = 0;
    surface.width = width;
    surface.height = height;
    surface.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                          colour);
    if (width == 0) surface.pixels.shrink_to_fit();
    surface.dirty = true;
}

uint8_t* surface_pixels() {
    return surface.pixels.empty() ? nullptr : surface.pixels.data();
}

void mark_surface_dirty() {
    surface.dirty = true;
}

SurfaceView surface_view() {
    return SurfaceView{surface.width, surface.height, surface_pixels()};
}

bool surface_dirty() {
    return surface.dirty;
}

void clear_surface_dirty() {
    surface.dirty = false;
}

bool write_surface_png(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "cannot write " + path + ": " + why;
        return false;
    };
    if (surface.pixels.empty()) return fail("the graphics surface is not open");

    std::vector<uint8_t> rgb(surface.pixels.size() * 3);
    for (std::size_t i = 0; i < surface.pixels.size(); ++i) {
        // The mask keeps the index inside the 16 palette entries: a byte of 18 is shown as colour
        // 2.
        const Rgb& c = kPalette[surface.pixels[i] & 15];
        rgb[3 * i] = c.r;
        rgb[3 * i + 1] = c.g;
        rgb[3 * i + 2] = c.b;
    }

    // Written beside the target and renamed, so a failed write leaves no partial file.
    const std::string partial = path + ".partial";
    OwnedFile file(std::fopen(partial.c_str(), "wb"));
    if (!file) return fail(std::strerror(errno));

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.width);
    image.height = static_cast<png_uint_32>(surface.height);
    image.format = PNG_FORMAT_RGB;
    image.flags = PNG_IMAGE_FLAG_FAST;
    const bool written =
        png_image_write_to_stdio(&image, file.get(), 0, rgb.data(), 0, nullptr) != 0;
    std::string why = written ? "" : image.message;
    png_image_free(&image);
    // Bytes may still sit in the stdio buffer, so a full disk can show up only at the flush or the
    // close. Both are checked before the rename, and `why` keeps the reason of the first step that
    // failed.
    const bool flushed = std::fflush(file.get()) == 0 && !std::ferror(file.get());
    if (written && !flushed) why = std::strerror(errno);
    const bool closed = file.close();
    if (written && flushed && !closed) why = std::strerror(errno);
    if (!written || !flushed || !closed) {
        std::remove(partial.c_str());
        return fail(why);
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        why = std::strerror(errno);
        std::remove(partial.c_str());
        return fail(why);
    }
    return true;
}

void Presenter::wait_events(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    pump_events();
}

void install_presenter(std::unique_ptr<Presenter> p) {
    // The presenter held before is destroyed here, so pointers from current_presenter() end with
    // it; a null `p` leaves none installed.
    presenter = std::move(p);
}

Presenter* current_presenter() {
    return presenter.get();
}

}  // namespace quarvel
