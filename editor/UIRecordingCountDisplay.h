// UIRecordingCountDisplay: a label with the number of recordings, counted again after each save and every 10 s.
#pragma once
#include <string>

#include "platform/gui/Label.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace vendrel {

class UIRecordingCountDisplay : public plat::Component {
public:
    static constexpr float refreshSeconds = 10;

    plat::Ref<plat::Label> label; // scene value
    float time = 0;
    int currentAmount = 0;

    void updateLabel(const std::string& fileName);

protected:
    void start() override;
    void update() override;
    void onDestroy() override;
};

} // namespace vendrel
