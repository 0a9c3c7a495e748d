// VoiceRecordingBuilder: the voice recorder and its manager, the recorder panel, and the editor's buttons that
// open it for a side.
#pragma once
#include <string>

namespace plat {
class Button;
class GameObject;
class Scene;
} // namespace plat

namespace vendrel {

class Widgets;

class VoiceRecordingBuilder {
public:
    // The recorder, its permission asker and the manager, bound to the editor's add buttons already built.
    static void build(plat::GameObject& canvas, const Widgets& widgets);
    // A side's microphone button in the editor, `top` below the top of its group, between the photo and the
    // locale buttons.
    static plat::Button& addRecordingButton(const Widgets& widgets, plat::GameObject& group, const std::string& side,
                                            float top);
};

} // namespace vendrel
