// WaveformDisplay: the buffer and texture are made once; a draw clears every pixel, paints the bars and uploads
// the buffer whole.
#include "editor/WaveformDisplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/media/PixelTexture.h"
#include "platform/scene/GameObject.h"
#include "ui/analytics/DebugLogs.h"

namespace vendrel {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

Rgba rgbaOf(plat::Color colour) {
    const auto byte = [](float value) { return std::uint8_t(std::lround(std::clamp(value, 0.f, 1.f) * 255.f)); };
    return {byte(colour.r), byte(colour.g), byte(colour.b), byte(colour.a)};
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
    textureWidth = width;
    textureHeight = height;
    waveformTexture.reset();
    pixelBuffer = plat::Pixels(width, height);
    barHalfHeights_.assign(std::size_t(std::max(0, width)), -1);
    columnReach_.assign(std::size_t(std::max(0, width)), -1);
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
    if (pixelBuffer.empty())
        return;
    const Rgba rgba = rgbaOf(colour);
    // One row pixel by pixel, then the others copied from it.
    const std::size_t row = std::size_t(pixelBuffer.width) * 4;
    for (std::size_t i = 0; i < row; i += 4)
        std::copy(rgba.begin(), rgba.end(), pixelBuffer.rgba.begin() + std::ptrdiff_t(i));
    for (std::size_t at = row; at < pixelBuffer.rgba.size(); at += row)
        std::memcpy(pixelBuffer.rgba.data() + at, pixelBuffer.rgba.data(), row);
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
    const int width = textureWidth, height = textureHeight;
    const std::size_t n = samples.size();
    const std::size_t per = std::max<std::size_t>(1, n / std::size_t(width));
    const float half = float(height) * 0.5f;
    // Every bar grows from the same middle row (halves to even, the default rounding mode), so overlapping bars
    // make one run per column: as far as the tallest bar that covers the column reaches.
    const int middle = int(std::nearbyint(half));
    for (int x = 0; x < width; ++x) {
        const std::size_t from = std::size_t(x) * per;
        if (from >= n) {
            barHalfHeights_[std::size_t(x)] = -1; // past the end of the block: no bar
            continue;
        }
        float peak = 0;
        for (std::size_t i = from, to = std::min(from + per, n); i < to; ++i)
            peak = std::max(peak, std::abs(samples[i]));
        barHalfHeights_[std::size_t(x)] = int(std::nearbyint(half * std::clamp(peak * verticalScale, 0.f, 1.f)));
    }
    const int w = int(waveformWidth * 0.5f);
    for (int x = 0; x < width; ++x) {
        int reach = -1;
        for (int k = std::max(0, x - w); k <= std::min(width - 1, x + w); ++k)
            reach = std::max(reach, barHalfHeights_[std::size_t(k)]);
        columnReach_[std::size_t(x)] = reach;
    }
    const Rgba wave = rgbaOf(waveformColor), back = rgbaOf(backgroundColor);
    for (int y = 0; y < height; ++y) {
        const int distance = std::abs(y - middle);
        std::uint8_t* pixel = pixelBuffer.at(0, height - 1 - y); // rows of the buffer run from the top
        for (int x = 0; x < width; ++x, pixel += 4)
            std::copy_n((distance <= columnReach_[std::size_t(x)] ? wave : back).data(), 4, pixel);
    }
    upload();
}

} // namespace vendrel
