// AudioPlayback: a developer aid: plays a WAV file of the data folder on its own player, without the recorder.
#pragma once
#include <filesystem>
#include <string>

#include "platform/media/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class AudioPlayback : public plat::Component {
public:
    plat::Ref<plat::AudioSource> audioSource; // scene value; its own object's, or a new one there, when unset

    // A file directly in the data folder; a missing or unreadable one only logs. Works on an inactive object too,
    // as the aid lies under the inactive "Developer aids" and is run by name from a script.
    void playSavedAudio(const std::string& filename);

    static void methods(plat::MethodTable<AudioPlayback>& t) {
        t.add("playSavedAudio", &AudioPlayback::playSavedAudio);
    }

protected:
    void start() override { player(); }

private:
    plat::AudioSource& player();
};

} // namespace vendrel
