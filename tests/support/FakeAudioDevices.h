// FakeAudioDevices: a microphone, a sound device and the permission to record, installed for one test's life.
#pragma once
#include "platform/backend/headless/FakeAudioOutput.h"
#include "platform/backend/headless/FakeMicrophone.h"
#include "platform/backend/headless/FakePermissions.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/Microphone.h"

namespace plat::testing {

struct FakeAudioDevices {
    FakeMicrophone microphone;
    FakeAudioOutput output{true, 16000};
    FakePermissions permissions;

    FakeAudioDevices() {
        permissions.granted = true;
        output.holdPlayback = true; // plays until the test lets it finish
        Microphone::install(&microphone);
        AudioOutput::install(&output);
        RuntimePermissions::install(&permissions);
    }
    ~FakeAudioDevices() {
        Microphone::install(nullptr);
        AudioOutput::install(nullptr);
        RuntimePermissions::install(nullptr);
    }
    FakeAudioDevices(const FakeAudioDevices&) = delete;
    FakeAudioDevices& operator=(const FakeAudioDevices&) = delete;
};

} // namespace plat::testing
