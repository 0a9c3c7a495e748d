// UIPlayStopIcon: a recordings row's play button, showing the stop icon while its recording plays.
#pragma once
#include "editor/IconPair.h"
#include "platform/scene/Component.h"

namespace vendrel {

class UIPlayStopIcon : public plat::Component {
public:
    // Scene values.
    plat::Ref<plat::GameObject> stopIcon, playIcon;
    plat::Ref<plat::Image> btnImage;
    plat::Color playColor, stopColor;

    // The icon while its recording plays, and the one to play it. (Not start and stop: start is the
    // component's own first-frame step.)
    void showPlaying() { showIconPair(stopIcon, playIcon, btnImage, stopColor); }
    void showStopped() { showIconPair(playIcon, stopIcon, btnImage, playColor); }

protected:
    void awake() override { showStopped(); }
};

} // namespace vendrel
