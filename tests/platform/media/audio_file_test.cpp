// WAV files and the clip player: the header a take gets, the 16-bit conversion, files read back, and playback on
// a sound device that is there or missing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/headless/FakeAudioOutput.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/media/WavFile.h"
#include "platform/scene/Scene.h"

namespace plat {
namespace {

// Checks WAV encoding and decoding, the bounds of a clip's sample access, and playback through a
// fake sound device. The WAV tests encode clips in memory and read the header fields back at fixed
// offsets with two little-endian helpers, so the decoder is not used to confirm the encoder's
// header. The playback tests install the fake as the process-wide output and hold or release it to
// decide when the sound counts as played.
std::uint32_t u32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    // Starts at the highest byte: 80 3E 00 00 gives 0x3E80, which is 16000. The cast stops bytes
    // above 127 from being sign-extended.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | std::uint8_t(bytes[at + std::size_t(i)]);
    return value;
}

std::uint16_t u16(const std::string& bytes, std::size_t at) {
    return std::uint16_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8);
}

TEST(WavFile, ASecondOfMonoAt16kHzHasTheHeaderOfATake) {
    const auto clip = AudioClip::create("take", 16000, 1, 16000);
    const std::string file = WavFile::encode(*clip);
    // 16000 frames of one 2-byte sample make 32000 bytes after a 44-byte header.
    ASSERT_EQ(file.size(), 44u + 32000u);
    EXPECT_EQ(file.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own tag and the size field, 8 bytes together.
    EXPECT_EQ(u32(file, 4), file.size() - 8);
    EXPECT_EQ(file.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(file, 16), 16u);
    EXPECT_EQ(u16(file, 20), 1);     // PCM
    EXPECT_EQ(u16(file, 22), 1);     // channels
    EXPECT_EQ(u32(file, 24), 16000u);
    EXPECT_EQ(u32(file, 28), 32000u); // bytes a second
    EXPECT_EQ(u16(file, 32), 2);
    EXPECT_EQ(u16(file, 34), 16);
    EXPECT_EQ(file.substr(36, 4), "data");
    EXPECT_EQ(u32(file, 40), 32000u);

    const auto stereo = AudioClip::create("take", 10, 2, 44100);
    const std::string wide = WavFile::encode(*stereo);
    EXPECT_EQ(u16(wide, 22), 2);
    // A stereo frame takes 2 channels times 2 bytes, so ten frames give the 40 data bytes checked
    // below.
    EXPECT_EQ(u32(wide, 28), 44100u * 4);
    EXPECT_EQ(u16(wide, 32), 4);
    EXPECT_EQ(u32(wide, 40), 40u);
}

TEST(WavFile, SamplesAreLimitedScaledAndTruncatedTowardZero) {
    // The scale is 32767 both ways, so -1 gives -32767 and not -32768. For 0.5 the product is
    // 16383.5, cut to 16383; rounding would give 16384.
    const std::vector<std::pair<float, std::int16_t>> cases{
        {1.f, 32767}, {-1.f, -32767}, {0.5f, 16383}, {-0.5f, -16383}, {1.7f, 32767}, {-3.f, -32767}, {0.f, 0}};
    const auto clip = AudioClip::create("take", int(cases.size()), 1, 16000);
    for (std::size_t i = 0; i < cases.size(); ++i)
        clip->data()[i] = cases[i].first;
    const std::string file = WavFile::encode(*clip);
    // Samples follow the 44-byte header two bytes apart; the cast to a signed type brings negative
    // values back.
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(std::int16_t(u16(file, 44 + 2 * i)), cases[i].second) << cases[i].first;
}

TEST(WavFile, ATakeReadsBackAndWhatIsNoPcmWaveDoesNot) {
    const auto clip = AudioClip::create("take", 3, 2, 22050);
    const float samples[] = {0.5f, -0.5f, 0.25f, 0, 1, -1};
    clip->setData(samples, 0);
    const std::string file = WavFile::encode(*clip);
    const auto back = WavFile::decode(file, "back");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->frames(), 3);
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->frequency(), 22050);
    // Truncation to 16 bits loses less than 1/32767, about 0.00003, which fits within the
    // tolerance.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(back->data()[i], samples[i], 1e-4f);

    std::string floats = file;
    floats[20] = 3; // IEEE float samples, which no take has
    // The WAVX string needs its explicit length of 12, since it would otherwise end at its first
    // zero byte. The last entry is a full header with no samples behind it, which is refused as
    // well.
    for (const std::string& bad : {std::string(), std::string("RIFF"), file.substr(0, 30), floats,
                                   std::string("RIFF\x04\0\0\0WAVX", 12), file.substr(0, 44)})
        EXPECT_FALSE(WavFile::decode(bad)) << bad.size();
    // A data chunk cut short keeps the whole frames it has.
    const auto cut = WavFile::decode(file.substr(0, 44 + 6));
    ASSERT_TRUE(cut);
    // Six bytes hold one 4-byte stereo frame; the two left over are dropped.
    EXPECT_EQ(cut->frames(), 1);
}

TEST(AudioClip, ReadsAndWritesOnlyInsideTheClip) {
    const auto clip = AudioClip::create("c", 4, 1, 8000);
    std::vector<float> two(2, 0.5f), five(5);
    EXPECT_TRUE(clip->setData(two, 2));
    // Two samples from frame 3 would need a fifth frame. Access that does not fit is refused, not
    // shortened.
    EXPECT_FALSE(clip->setData(two, 3));
    EXPECT_FALSE(clip->getData(five, 0));
    EXPECT_FALSE(clip->getData(two, -1));
    EXPECT_TRUE(clip->getData(two, 2));
    EXPECT_EQ(two[1], 0.5f);
    EXPECT_FALSE(AudioClip::create("none", 0, 1, 8000));
}

class Player : public ::testing::Test {
protected:
    Player() { AudioOutput::install(&output); }
    // Runs before the members are destroyed, so the global output never points at a dead device.
    ~Player() override { AudioOutput::install(nullptr); }

    FakeAudioOutput output{true, 16000};
    Scene scene;
    AudioSource& source = scene.create("player").add<AudioSource>();
};

TEST_F(Player, PlaysTheClipUntilTheDeviceHasPlayedItAndShowsWhatWentOut) {
    const auto clip = AudioClip::create("c", 1600, 1, 8000); // resampled to the device's 16 kHz
    for (int i = 0; i < 1600; ++i)
        clip->data()[std::size_t(i)] = i < 800 ? 0.25f : -0.5f;
    source.clip = clip;
    // Set before play(), so that the clip is still pending on the device when the checks below
    // run.
    output.holdPlayback = true;
    ASSERT_TRUE(source.play());
    // 1600 frames at 8 kHz last 0.2 seconds, which is 3200 samples at 16 kHz.
    EXPECT_EQ(output.receivedCount(), 3200u);
    EXPECT_TRUE(source.isPlaying());
    std::vector<float> newest(4);
    ASSERT_TRUE(source.getOutputData(newest, 0));
    EXPECT_EQ(newest, std::vector<float>(4, 0.f)); // nothing has played yet

    output.holdPlayback = false; // the device played it all
    EXPECT_FALSE(source.isPlaying());
    ASSERT_TRUE(source.getOutputData(newest, 0));
    // The newest samples come from the clip's second half, which is filled with -0.5.
    EXPECT_NEAR(newest.back(), -0.5f, 1e-3f);
    EXPECT_FALSE(source.getOutputData(newest, 1)); // a mono clip has no second channel

    // Held again so that stop() meets a clip that is still waiting to be played.
    output.holdPlayback = true;
    source.play();
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_GE(output.clears(), 1);
}

TEST_F(Player, WithoutASoundDeviceOrAClipNothingPlays) {
    // The device works here but no clip is set; the calls below have a clip but no usable device.
    EXPECT_FALSE(source.play());
    source.clip = AudioClip::create("c", 10, 1, 16000);
    FakeAudioOutput silent(false);
    AudioOutput::install(&silent);
    EXPECT_FALSE(source.play());
    // The local device is destroyed when the test body ends, before the fixture's destructor, so
    // it has to be uninstalled here.
    AudioOutput::install(nullptr);
    EXPECT_FALSE(source.play());
    EXPECT_FALSE(source.isPlaying());
}

} // namespace
} // namespace plat
