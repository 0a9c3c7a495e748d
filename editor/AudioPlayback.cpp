// AudioPlayback: the name is resolved inside the data folder, so a typed name never reaches a file elsewhere.
#include "editor/AudioPlayback.h"

#include "platform/media/WavFile.h"
#include "platform/scene/GameObject.h"
#include "platform/store/DataFolder.h"
#include "ui/analytics/DebugLogs.h"

namespace vendrel {

void AudioPlayback::start() {
    if (audioSource)
        return;
    plat::AudioSource* own = gameObject().get<plat::AudioSource>();
    audioSource = own ? own : &gameObject().add<plat::AudioSource>();
}

void AudioPlayback::playSavedAudio(const std::string& filename) {
    const auto file = plat::DataFolder::resolveIn(plat::DataFolder::path(), filename);
    if (!file || !plat::DataFolder::isRegularFile(*file)) {
        DebugLogs::LogWarning("AudioPlayback: no file " + filename);
        return;
    }
    startRoutine(play(*file));
}

plat::Routine AudioPlayback::play(std::filesystem::path file) {
    co_await plat::nextFrame();
    const auto bytes = plat::DataFolder::readFile(file, plat::WavFile::LARGEST_FILE);
    auto clip = bytes ? plat::WavFile::decode(*bytes, file.stem().string()) : nullptr;
    if (!clip || !audioSource) {
        DebugLogs::LogError("AudioPlayback: cannot play " + file.string());
        co_return;
    }
    audioSource->clip = std::move(clip);
    audioSource->play();
}

} // namespace vendrel
