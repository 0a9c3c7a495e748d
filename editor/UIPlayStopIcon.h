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

    void start() override { showIconPair(stopIcon, playIcon, btnImage, stopColor); }
    void stop() { showIconPair(playIcon, stopIcon, btnImage, playColor); }

protected:
    void awake() override { stop(); }
};

} // namespace vendrel
