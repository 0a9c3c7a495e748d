// UICardVoiceRecording: the card viewer's play button for the shown side's voice recording, shown only while that
// side names a recording whose file exists.
#pragma once
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "study/CardFlip.h"

namespace vendrel {

class UICardVoiceRecording : public plat::Component {
public:
    plat::Ref<plat::GameObject> buttonObject; // scene value

    // Plays the shown side's recording, or stops the one that plays.
    void onPlayPress();
    void onFlip(CardFlip::State state);
    void onSwipEnd(std::string_view direction);
    void updateLoad();

protected:
    void start() override;
    void onDestroy() override;
};

} // namespace vendrel
