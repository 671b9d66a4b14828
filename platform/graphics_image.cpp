// Saving and restoring screen rectangles. A saved block is a header of the
// width and height (16 bits each, little-endian) and one byte a pixel, by rows.
#include <algorithm>
#include <cstring>

#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/graphics_context.h"

namespace quarvel {

namespace {

constexpr std::size_t kHeaderSize = 4;
// The largest side that the header's 16-bit fields can hold.
constexpr int kLargestSide = 0xFFFF;

// May reach beyond the screen; getimage() does the clipping.
struct Extent {
    int left, top, width, height;
};

// The rectangle in screen coordinates; width 0 when it cannot be saved.
Extent extent_of(int left, int top, int right, int bottom) {
    const viewporttype& v = graphics_settings().viewport;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // Widened before subtracting, because corners far apart could overflow an int. After the swaps
    // each side is at least 1.
    const long long width = static_cast<long long>(right) - left + 1;
    const long long height = static_cast<long long>(bottom) - top + 1;
    if (width > kLargestSide || height > kLargestSide) return Extent{0, 0, 0, 0};
    return Extent{left + v.left, top + v.top, static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace

// For (0, 0, 9, 4) this is 4 + 10 * 5 = 54 bytes. The largest block, 65535 pixels each way, still
// fits in 32 bits. A result of 0 means the rectangle cannot be saved.
unsigned imagesize(int left, int top, int right, int bottom) {
    const Extent e = extent_of(left, top, right, bottom);
    if (e.width == 0) return 0;
    return static_cast<unsigned>(kHeaderSize + static_cast<std::size_t>(e.width) * e.height);
}

void getimage(int left, int top, int right, int bottom, std::span<unsigned char> image) {
    const Extent e = extent_of(left, top, right, bottom);
    // A buffer that is too small is left untouched, header included.
    if (e.width == 0 || image.size() < imagesize(left, top, right, bottom)) return;
    image[0] = static_cast<unsigned char>(e.width & 0xFF);
    image[1] = static_cast<unsigned char>(e.width >> 8);
    image[2] = static_cast<unsigned char>(e.height & 0xFF);
    image[3] = static_cast<unsigned char>(e.height >> 8);
    const GraphicsSettings& s = graphics_settings();
    const uint8_t* pixels = surface_pixels();
    unsigned char* out = image.data() + kHeaderSize;
    for (int row = 0; row < e.height; ++row, out += e.width) {
        // Pixels off the screen are saved as 0, the value getpixel() gives for them.
        std::memset(out, 0, static_cast<std::size_t>(e.width));
        const int y = e.top + row;
        // Here the end is exclusive. A block 10 wide at left -3 copies screen columns 0 to 6 to
        // offset 3 of the saved row.
        const int from = std::max(e.left, 0), to = std::min(e.left + e.width, s.width);
        if (y < 0 || y >= s.height || from >= to) continue;
        std::memcpy(out + (from - e.left), pixels + static_cast<std::size_t>(y) * s.width + from,
                    static_cast<std::size_t>(to - from));
    }
}

void putimage(int left, int top, std::span<const unsigned char> image, int op) {
    if (op != COPY_PUT || image.size() < kHeaderSize || !surface_pixels()) return;
    const int width = image[0] | image[1] << 8;
    const int height = image[2] | image[3] << 8;
    // The header may come from any buffer, so its size is checked against the data before a row is
    // read.
    if (image.size() < kHeaderSize + static_cast<std::size_t>(width) * height) return;
    const GraphicsSettings& s = graphics_settings();
    const ClipRect clip = drawing_clip();
    const int x0 = left + s.viewport.left, y0 = top + s.viewport.top;
    // Here the end is inclusive. A block 10 wide at -3, clipped at 0, skips 3 source bytes in each
    // row and copies 7. A width of 0 puts the end before the start and returns below.
    const int from = std::max(x0, clip.left), to = std::min(x0 + width - 1, clip.right);
    if (from > to) return;
    uint8_t* pixels = surface_pixels();
    for (int row = 0; row < height; ++row) {
        const int y = y0 + row;
        if (y < clip.top || y > clip.bottom) continue;
        std::memcpy(
            pixels + static_cast<std::size_t>(y) * s.width + from,
            image.data() + kHeaderSize + static_cast<std::size_t>(row) * width + (from - x0),
            static_cast<std::size_t>(to - from + 1));
    }
    mark_surface_dirty();
}

}  // namespace quarvel
