// AudioPlayback: the name is resolved inside the data folder, so a typed name never reaches a file elsewhere.
#include "editor/AudioPlayback.h"

#include "platform/media/WavFile.h"
#include "platform/scene/GameObject.h"
#include "platform/store/DataFolder.h"
#include "ui/analytics/DebugLogs.h"

namespace vendrel {

// Plays a WAV file from the data folder through an audio source that is taken from the component's
// object, or added there, on first need. playSavedAudio resolves, reads and decodes the file
// before it asks for the source, so a failed request leaves the earlier clip in place.
plat::AudioSource& AudioPlayback::player() {
    if (!audioSource) {
        plat::AudioSource* own = gameObject().get<plat::AudioSource>();
        audioSource = own ? own : &gameObject().add<plat::AudioSource>();
    }
    return *audioSource;
}

void AudioPlayback::playSavedAudio(const std::string& filename) {
    const auto file = plat::DataFolder::resolveIn(plat::DataFolder::path(), filename);
    if (!file || !plat::DataFolder::isRegularFile(*file)) {
        DebugLogs::LogWarning("AudioPlayback: no file " + filename);
        return;
    }
    const auto bytes = plat::DataFolder::readFile(*file, plat::WavFile::LARGEST_FILE);
    // A failed read also ends as a null clip, so one branch reports both failures.
    auto clip = bytes ? plat::WavFile::decode(*bytes, file->stem().string()) : nullptr;
    if (!clip) {
        DebugLogs::LogError("AudioPlayback: cannot play " + file->string());
        return;
    }
    plat::AudioSource& source = player();
    source.clip = std::move(clip);
    source.play();
}

} // namespace vendrel
