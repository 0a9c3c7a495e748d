// RecordingPlayback: what the viewers and the quiz ask of voice recordings: play a card side's take, stop it, and
// whether one plays. The editor's recordings manager, which owns the recorder, serves it and sets `instance`.
#pragma once
#include <string>

namespace vendrel {

class RecordingPlayback {
public:
    // The side recording operations act on. Numbered the other way round from CardFlip::State.
    enum class Mode { Front = 0, Back = 1 };

    static inline RecordingPlayback* instance = nullptr;

    virtual void setMode(Mode side) = 0;
    // Plays a named file of the recordings folder (a running capture is stopped and saved first); every outcome is
    // told to the user.
    virtual void onPlayVoiceMemo(const std::string& fileName) = 0;
    // Stops a capture or a playback; says so when there is neither.
    virtual void onStopRecording() = 0;
    // A take plays, as of this frame.
    virtual bool isPlayingVoiceMemo() const = 0;

protected:
    ~RecordingPlayback() = default;
};

} // namespace vendrel
