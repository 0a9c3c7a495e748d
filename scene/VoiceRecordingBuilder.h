// VoiceRecordingBuilder: the voice recorder and its manager, the recorder panel, and the editor's buttons that
// open it for a side.
#pragma once
#include <string>

#include "platform/gui/Color.h"

namespace plat {
class Button;
class GameObject;
class Scene;
} // namespace plat

namespace vendrel {

class VoiceRecordingManager;
class Widgets;

class VoiceRecordingBuilder {
public:
    // The recorder, its permission asker and the manager, bound to the editor's add buttons already built.
    static VoiceRecordingManager& build(plat::GameObject& canvas, const Widgets& widgets);
    // A play triangle drawn from rectangles in `ink`: bars that shorten towards the tip.
    static void drawPlayIcon(plat::GameObject& parent, plat::Color ink);
    // A side's microphone button in the editor, `top` below the top of its group, between the photo and the
    // locale buttons.
    // The developer aids for recordings: a player of data folder files under the (inactive) aids object, and on the
    // canvas, inactive, a loader by typed name and the translations check of the refused-microphone message.
    static void buildDeveloperAids(plat::GameObject& aids);
    static plat::Button& addRecordingButton(const Widgets& widgets, plat::GameObject& group, const std::string& side,
                                            float top);
};

} // namespace vendrel
