// Pixels: the area-averaging resize as two separable passes over opacity-weighted colours.
#include "platform/media/Pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {
namespace {

// How the source pixels along one axis cover one target pixel: from `first`, one weight per source pixel.
struct Span {
    int first = 0;
    std::vector<float> weights; // fractions of the target pixel's extent, summing to 1
};

// Reducing 5 pixels to 2 gives a scale of 2.5. Target 0 covers 0 to 2.5 and takes pixels 0, 1, 2
// with weights 0.4, 0.4, 0.2; target 1 starts at pixel 2 with 0.2, 0.4, 0.4. Enlarging works too:
// from 2 to 4, each target lies within one source pixel and gets the single weight 1.
std::vector<Span> spans(int sourceSize, int targetSize) {
    std::vector<Span> result(static_cast<std::size_t>(targetSize));
    const double scale = double(sourceSize) / double(targetSize);
    for (int i = 0; i < targetSize; ++i) {
        const double from = i * scale, to = (i + 1) * scale;
        Span& span = result[static_cast<std::size_t>(i)];
        span.first = std::min(int(from), sourceSize - 1);
        // ceil minus 1 leaves out a pixel that the extent merely touches at its end. The clamps
        // keep rounding errors from indexing past the source, and last is never below first, so
        // each span has at least one weight.
        const int last = std::max(span.first, std::min(int(std::ceil(to)) - 1, sourceSize - 1));
        for (int j = span.first; j <= last; ++j) {
            const double covered = std::min(to, double(j + 1)) - std::max(from, double(j));
            span.weights.push_back(float(std::max(0.0, covered) / scale));
        }
    }
    return result;
}

std::uint8_t toByte(float value) {
    // Rounds to nearest, then clamps, as float weights may add up to slightly more than 1.
    return static_cast<std::uint8_t>(std::max(0L, std::min(std::lround(value), 255L)));
}

} // namespace

Pixels::Pixels(int width, int height) {
    // A refused size leaves the members at their defaults; otherwise the picture starts as
    // transparent black.
    if (width < 1 || height < 1)
        return;
    this->width = width;
    this->height = height;
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

Pixels Pixels::fromRows(const void* rows, int width, int height, int pitch) {
    Pixels pixels(width, height);
    // Source rows lie pitch bytes apart while the copy is packed. The offset is widened to
    // ptrdiff_t before multiplying, so large pictures do not overflow int.
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(pixels.at(0, y), static_cast<const std::uint8_t*>(rows) + std::ptrdiff_t(y) * pitch,
                    std::size_t(width) * 4);
    return pixels;
}

void Pixels::copyRowsTo(void* rows, int pitch) const {
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<std::uint8_t*>(rows) + std::ptrdiff_t(y) * pitch, at(0, y), std::size_t(width) * 4);
}

Pixels Pixels::resized(int newWidth, int newHeight) const {
    if (empty() || newWidth < 1 || newHeight < 1)
        return {};
    // The two axes are independent, so the weights are computed once per column and once per row
    // and reused for the whole picture.
    const std::vector<Span> across = spans(width, newWidth), down = spans(height, newHeight);
    const auto cols = static_cast<std::size_t>(newWidth);

    // First pass: each source row reduced to the new width, colours premultiplied by opacity.
    std::vector<float> rows(cols * static_cast<std::size_t>(height) * 4, 0.f);
    for (int y = 0; y < height; ++y) {
        float* out = rows.data() + static_cast<std::size_t>(y) * cols * 4;
        for (std::size_t x = 0; x < cols; ++x, out += 4) {
            const Span& span = across[x];
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const std::uint8_t* p = at(span.first + int(k), y);
                // Weighting by opacity keeps the hidden colour of transparent pixels from bleeding
                // in. Opaque red and fully transparent green at 0.5 each sum to red 127.5 and
                // opacity 127.5; the second pass divides by 0.5 and gets pure red at opacity 128.
                const float w = span.weights[k], alpha = p[3] / 255.f;
                out[0] += w * p[0] * alpha;
                out[1] += w * p[1] * alpha;
                out[2] += w * p[2] * alpha;
                // Opacity stays on the 0 to 255 scale here, unlike the 0 to 1 alpha used for the
                // colours.
                out[3] += w * p[3];
            }
        }
    }

    // Second pass: the reduced rows combined down to the new height, then the opacity weighting undone.
    Pixels result(newWidth, newHeight);
    for (int y = 0; y < newHeight; ++y) {
        const Span& span = down[static_cast<std::size_t>(y)];
        for (std::size_t x = 0; x < cols; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                // Reads the unrounded floats of the first pass, so values are rounded to bytes
                // just once, at the end.
                const float* in = rows.data() + (static_cast<std::size_t>(span.first) + k) * cols * 4 + x * 4;
                for (int c = 0; c < 4; ++c)
                    sum[c] += span.weights[k] * in[c];
            }
            std::uint8_t* out = result.at(int(x), y);
            const float alpha = sum[3] / 255.f;
            for (int c = 0; c < 3; ++c)
                out[c] = alpha > 0 ? toByte(sum[c] / alpha) : 0;
            out[3] = toByte(sum[3]);
        }
    }
    return result;
}

} // namespace plat
