// WaveformDisplay: a live peak picture of one block of audio samples, drawn into a texture a raw image shows.
#pragma once
#include <memory>
#include <span>

#include "platform/gui/Color.h"
#include "platform/gui/RawImage.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Texture.h"
#include "platform/media/Pixels.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class WaveformDisplay : public plat::Component {
public:
    // Scene values; the rectangle is the image's own when unset.
    plat::Ref<plat::RawImage> displayImage;
    plat::Ref<plat::RectTransform> displayRectTransform;
    plat::Color waveformColor{0, 1, 0, 1};
    plat::Color backgroundColor{0, 0, 0, 1};
    float waveformWidth = 2; // each bar is 2 * trunc(waveformWidth / 2) + 1 pixels wide
    float verticalScale = 1.5f;

    std::shared_ptr<plat::Texture> waveformTexture;
    plat::Pixels pixelBuffer;
    int textureWidth = 0, textureHeight = 0;

    // Draws this block alone: one bar per column, as tall as the peak of the column's samples. Interleaved
    // channels are measured as one sequence.
    void UpdateLiveWaveform(std::span<const float> samples, int channels);
    void ClearWaveform();
    // A texture of the rectangle's present size, when that size changed.
    void RecreateTexture();

protected:
    void awake() override;

private:
    bool makeTexture(int width, int height);
    void fill(plat::Color colour);
    void upload();
};

} // namespace vendrel
