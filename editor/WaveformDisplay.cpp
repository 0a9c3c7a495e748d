// WaveformDisplay: the buffer and texture are made once; a draw clears every pixel, paints the bars and uploads
// the buffer whole.
#include "editor/WaveformDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/media/PixelTexture.h"
#include "platform/scene/GameObject.h"
#include "ui/DebugLogs.h"

namespace vendrel {
namespace {

// Draws the peaks of one block of audio samples as vertical bars in a pixel buffer and copies that
// buffer to the texture the image shows. awake sizes both from the display rectangle through
// makeTexture, and RecreateTexture does so again when the rectangle's whole-pixel size has
// changed. A draw fills, paints and then uploads, since nothing shows until the buffer reaches the
// texture. A null waveformTexture means there is nothing to draw on, and UpdateLiveWaveform and
// ClearWaveform return early on it.
std::uint8_t channelByte(float value) {
    return std::uint8_t(std::lround(std::clamp(value, 0.f, 1.f) * 255.f));
}

} // namespace

void WaveformDisplay::awake() {
    if (!displayImage) {
        DebugLogs::LogError("WaveformDisplay: no image to draw into");
        setEnabled(false);
        return;
    }
    if (!displayRectTransform)
        displayRectTransform = &displayImage->rectTransform();
    const plat::Rect rect = displayRectTransform->rect();
    makeTexture(int(rect.width), int(rect.height));
}

bool WaveformDisplay::makeTexture(int width, int height) {
    // The size is stored before the buffer is checked, so RecreateTexture does not keep retrying
    // for a rectangle that stays under one pixel.
    textureWidth = width;
    textureHeight = height;
    waveformTexture.reset();
    pixelBuffer = plat::Pixels(width, height);
    if (pixelBuffer.empty())
        return false; // less than a pixel: nothing is ever drawn
    fill(backgroundColor);
    waveformTexture = plat::PixelTexture::make(pixelBuffer, "Waveform");
    if (displayImage)
        displayImage->texture = waveformTexture;
    return waveformTexture != nullptr;
}

void WaveformDisplay::RecreateTexture() {
    if (!displayImage || !displayRectTransform)
        return;
    const plat::Rect rect = displayRectTransform->rect();
    if (int(rect.width) == textureWidth && int(rect.height) == textureHeight)
        return;
    makeTexture(int(rect.width), int(rect.height));
}

void WaveformDisplay::fill(plat::Color colour) {
    const std::uint8_t rgba[4] = {channelByte(colour.r), channelByte(colour.g), channelByte(colour.b),
                                  channelByte(colour.a)};
    for (std::size_t i = 0; i < pixelBuffer.rgba.size(); i += 4)
        std::copy_n(rgba, 4, pixelBuffer.rgba.begin() + std::ptrdiff_t(i));
}

void WaveformDisplay::upload() {
    if (waveformTexture)
        plat::PixelTexture::write(*waveformTexture, pixelBuffer);
}

void WaveformDisplay::ClearWaveform() {
    if (!waveformTexture)
        return;
    fill(backgroundColor);
    upload();
}

void WaveformDisplay::UpdateLiveWaveform(std::span<const float> samples, int /*channels*/) {
    if (!waveformTexture || samples.empty())
        return;
    fill(backgroundColor);
    const int width = textureWidth, height = textureHeight;
    const std::size_t n = samples.size();
    // Whole-number division: 1024 samples on 256 columns give 4 per bar. A block shorter than the
    // width gives 0, raised to 1, so 100 samples fill just the first 100 columns.
    const std::size_t per = std::max<std::size_t>(1, n / std::size_t(width));
    const int w = int(waveformWidth * 0.5f);
    const std::uint8_t rgba[4] = {channelByte(waveformColor.r), channelByte(waveformColor.g),
                                  channelByte(waveformColor.b), channelByte(waveformColor.a)};
    const float half = float(height) * 0.5f;
    // Each bar grows from one middle row, so a display of odd height gets solid bars as an even one does.
    const int middle = int(std::nearbyint(half)); // halves to even, the default rounding mode
    for (int x = 0; x < width && std::size_t(x) * per < n; ++x) {
        const std::size_t from = std::size_t(x) * per, to = std::min(from + per, n);
        float peak = 0;
        for (std::size_t i = from; i < to; ++i)
            peak = std::max(peak, std::abs(samples[i]));
        // With height 100 and verticalScale 1.5 a peak of 0.4 becomes 0.6, so the bar reaches 30
        // rows each way from row 50. The clamp stops loud samples at half the height, and a silent
        // column still gets its middle row.
        const float amplitude = half * std::clamp(peak * verticalScale, 0.f, 1.f);
        const int e = int(std::nearbyint(amplitude));
        const int left = std::max(0, x - w), right = std::min(width - 1, x + w);
        for (int j = -e; j <= e; ++j) {
            const int y = middle + j;
            // A full bar can run one row past the edge: with height 100, middle 50 and e 50 reach
            // row 100, while the last row is 99.
            if (y < 0 || y >= height)
                continue;
            for (int px = left; px <= right; ++px)
                std::copy_n(rgba, 4, pixelBuffer.at(px, height - 1 - y)); // rows of the buffer run from the top
        }
    }
    upload();
}

} // namespace vendrel
