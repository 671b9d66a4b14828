/*
 * Walks a picture folder, decodes the PNGs kept for the monochrome variant to packed RGB bytes and
 * stops at the first one that cannot be read or has a pixel outside four grey levels.
 */
#include "tests/tour_checks.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace quarvel {

namespace {

bool two_level(unsigned char r, unsigned char g, unsigned char b) {
    return r == g && g == b && (r == 0 || r == 85 || r == 170 || r == 255);
}

}  // namespace

bool mono_pictures_are_two_level(const std::filesystem::path& dir, std::string* failure) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const fs::path& path = entry.path();
        // Only the immediate parent folder counts: mono/a.png is checked, mono/sub/a.png is
        // skipped.
        if (path.extension() != ".png" || path.parent_path().filename() != "mono") continue;
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        std::vector<unsigned char> rgb;
        bool read = png_image_begin_read_from_file(&image, path.c_str()) != 0;
        if (read) {
            // The format has to be set before PNG_IMAGE_SIZE, which works out the buffer from it
            // and from the width and height the begin call filled in.
            image.format = PNG_FORMAT_RGB;
            rgb.resize(PNG_IMAGE_SIZE(image));
            read = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
        }
        if (!read) {
            *failure = path.string() + ": cannot be read";
            return false;
        }
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
            if (two_level(rgb[i], rgb[i + 1], rgb[i + 2])) continue;
            // Rows are packed, so in a picture 640 wide byte 1923 is pixel 641, at (1, 1).
            const std::size_t pixel = i / 3;
            char where[96];
            std::snprintf(where, sizeof where, ": (%zu, %zu) is #%02x%02x%02x", pixel % image.width,
                          pixel / image.width, rgb[i], rgb[i + 1], rgb[i + 2]);
            *failure = path.string() + where;
            return false;
        }
    }
    return true;
}

}  // namespace quarvel
