// The desktop speech plug-in: voice choice by locale, the rate, and espeak-ng itself speaking into a recording
// sound output, with its start, finish and error reports and the cuts of stop and a new speak.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend/headless/FakeAudioOutput.h"
#include "platform/device/DesktopSpeech.h"

namespace plat {
namespace {

using namespace std::chrono_literals;

TEST(DesktopSpeech, ChoosesTheLocalesVoiceThenItsLanguagesThenNone) {
    const std::vector<std::string> voices{"en-gb", "en-us", "en", "ja", "cmn", "zh", "vi"};
    const struct {
        const char* locale;
        const char* voice; // nullptr: none
    } cases[] = {
        {"en-GB", "en-gb"}, {"en-US", "en-us"}, {"en-AU", "en"}, {"ja-JP", "ja"},
        {"zh_TW", "zh"},    {"ko-KR", nullptr}, {"", nullptr},   {"-", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const auto voice = DesktopSpeech::voiceLanguage(c.locale, voices);
        if (c.voice)
            EXPECT_EQ(voice, c.voice);
        else
            EXPECT_FALSE(voice);
    }
}

TEST(DesktopSpeech, RateIsWordsAMinuteFrom175WithinItsBounds) {
    EXPECT_EQ(DesktopSpeech::wordsPerMinute(1.0f), 175);
    EXPECT_EQ(DesktopSpeech::wordsPerMinute(0.6f), 105);
    EXPECT_EQ(DesktopSpeech::wordsPerMinute(1.6f), 280);
    EXPECT_EQ(DesktopSpeech::wordsPerMinute(0.1f), 80);
    EXPECT_EQ(DesktopSpeech::wordsPerMinute(10.f), 450);
    EXPECT_EQ(DesktopSpeech::wordsPerMinute(std::numeric_limits<float>::quiet_NaN()), 175);
}

// The reports as they come from the worker thread.
class Reports {
public:
    DesktopSpeech::Answer sink() {
        return [this](std::string method, std::string) {
            std::lock_guard lock(mutex_);
            names_.push_back(std::move(method));
            changed_.notify_all();
        };
    }
    // Waits until `count` reports came, or the time ran out; the reports so far.
    std::vector<std::string> waitFor(std::size_t count, std::chrono::milliseconds limit = 5s) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, limit, [&] { return names_.size() >= count; });
        return names_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> names_;
};

const std::string start(DesktopSpeech::startReport), finish(DesktopSpeech::finishReport),
    error(DesktopSpeech::errorReport);

TEST(DesktopSpeech, EspeakSpeaksIntoTheOutputAndReportsStartAndFinish) {
    FakeAudioOutput audio;
    Reports reports;
    DesktopSpeech speech(audio, reports.sink());
    speech.call("setSpeechRate", {"1.2"}); // before init: applied once it started
    speech.call("init", {});
    speech.call("setLocale", {"en-GB"});
    speech.call("speak", {"Good morning, how are you?"});
    EXPECT_EQ(reports.waitFor(2), (std::vector{start, finish}));
    EXPECT_GT(audio.receivedCount(), 4000u); // a second of speech is 22,050 samples

    audio.forget();
    speech.call("setLocale", {"ja-JP"}); // no voice of its own: the Japanese voice
    speech.call("speak", {"おはようございます"});
    EXPECT_EQ(reports.waitFor(4), (std::vector{start, finish, start, finish}));
    EXPECT_GT(audio.receivedCount(), 0u);
}

TEST(DesktopSpeech, StopAndANewSpeakCutTheUtteranceWithoutItsFinish) {
    FakeAudioOutput audio;
    audio.holdPlayback = true; // nothing plays until the test lets it
    Reports reports;
    DesktopSpeech speech(audio, reports.sink());
    speech.call("init", {});
    speech.call("speak", {"This sentence is cut short before anyone hears its end."});
    ASSERT_EQ(reports.waitFor(1), std::vector{start});
    speech.call("speak", {"Second."});
    EXPECT_EQ(reports.waitFor(2), (std::vector{start, start}));
    speech.call("stop", {});
    EXPECT_EQ(reports.waitFor(3, 300ms), (std::vector{start, start})); // neither reports a finish
    EXPECT_GT(audio.clears(), 0);

    audio.holdPlayback = false;
    speech.call("speak", {"Third."});
    EXPECT_EQ(reports.waitFor(4), (std::vector{start, start, start, finish}));
}

TEST(DesktopSpeech, ReportsAnErrorWithoutADeviceOrAVoiceOrInit) {
    Reports reports;
    FakeAudioOutput silent(false);
    {
        DesktopSpeech speech(silent, reports.sink());
        speech.call("speak", {"Not started."});
        EXPECT_EQ(reports.waitFor(1), std::vector{error});
        speech.call("init", {});
        speech.call("speak", {"No device."});
        EXPECT_EQ(reports.waitFor(2), (std::vector{error, error}));
    }
    FakeAudioOutput audio;
    DesktopSpeech speech(audio, reports.sink());
    speech.call("init", {});
    speech.call("setLocale", {"xx-ZZ"});
    speech.call("speak", {"No voice."});
    EXPECT_EQ(reports.waitFor(3), (std::vector{error, error, error}));
    speech.call("setLocale", {"en-US"}); // a voice again
    speech.call("speak", {"Yes."});
    EXPECT_EQ(reports.waitFor(5), (std::vector{error, error, error, start, finish}));
}

} // namespace
} // namespace plat
