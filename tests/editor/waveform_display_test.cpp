// The waveform display: a bar per column as tall as the column's peak, silence as a one-pixel line, short blocks,
// and displays too small to draw in.
#include <gtest/gtest.h>

#include <vector>

#include "editor/WaveformDisplay.h"
#include "platform/gui/RawImage.h"
#include "platform/gui/RectTransform.h"
#include "platform/media/PixelTexture.h"
#include "platform/scene/Scene.h"
#include "testing/Harness.h"

namespace vendrel {
namespace {

class Waveform : public ::testing::Test {
protected:
    WaveformDisplay& make(float width, float height) {
        plat::GameObject& object = harness.scene().create("wave", &harness.find("Canvas"));
        plat::RectTransform::of(object).setSizeDelta({width, height});
        plat::RawImage& image = object.add<plat::RawImage>();
        return object.add<WaveformDisplay>([&](WaveformDisplay& d) { d.displayImage = &image; });
    }
    // Which pixels are green, per column: the rows (from the bottom) that are.
    static std::vector<std::vector<int>> greenRows(const WaveformDisplay& display) {
        const auto pixels = plat::PixelTexture::read(*display.waveformTexture);
        std::vector<std::vector<int>> columns(std::size_t(pixels->width));
        for (int x = 0; x < pixels->width; ++x)
            for (int y = 0; y < pixels->height; ++y)
                if (pixels->at(x, pixels->height - 1 - y)[1] == 255)
                    columns[std::size_t(x)].push_back(y);
        return columns;
    }

    testing::Harness harness;
};

TEST_F(Waveform, SilenceDrawsAOnePixelLineAlongTheMiddleRow) {
    WaveformDisplay& display = make(10, 9);
    ASSERT_EQ(display.textureWidth, 10);
    display.UpdateLiveWaveform(std::vector<float>(40, 0.f), 1);
    for (const std::vector<int>& rows : greenRows(display))
        EXPECT_EQ(rows, std::vector<int>{4}); // the middle row: 4.5 rounded to even
}

TEST_F(Waveform, EachColumnShowsItsPeakAndFewerSamplesThanColumnsLeaveTheRestBlack) {
    WaveformDisplay& display = make(10, 21);
    // Two samples a column; a peak of 1/1.5 or more fills the height.
    std::vector<float> samples(20, 0.f);
    samples[9] = -0.2f;   // column 4: amplitude 10.5 * 0.3 = 3.15 -> 3
    samples[19] = 0.9f;   // column 9: full height
    display.UpdateLiveWaveform(samples, 1);
    const auto columns = greenRows(display);
    EXPECT_EQ(columns[4], (std::vector<int>{7, 8, 9, 10, 11, 12, 13})); // a solid bar, 2e + 1 rows
    EXPECT_EQ(columns[1], std::vector<int>{10});
    EXPECT_EQ(columns[9].size(), 21u);
    EXPECT_EQ(columns[8].size(), 21u);

    display.UpdateLiveWaveform(std::vector<float>(3, 0.f), 1);
    const auto shortBlock = greenRows(display);
    EXPECT_EQ(shortBlock[3], std::vector<int>{10}); // column 2's bar reaches one column right
    EXPECT_TRUE(shortBlock[4].empty());
    EXPECT_TRUE(shortBlock[9].empty());
}

TEST_F(Waveform, ADisplayUnderAPixelOrWithoutAnImageDrawsNothing) {
    WaveformDisplay& thin = make(0.5f, 40);
    thin.UpdateLiveWaveform(std::vector<float>(8, 1.f), 1);
    thin.ClearWaveform();
    EXPECT_FALSE(thin.waveformTexture);

    WaveformDisplay& bare = harness.scene().create("bare", &harness.find("Canvas")).add<WaveformDisplay>();
    bare.UpdateLiveWaveform(std::vector<float>(8, 1.f), 1);
    EXPECT_FALSE(bare.enabled());
    EXPECT_FALSE(bare.waveformTexture);
}

} // namespace
} // namespace vendrel
