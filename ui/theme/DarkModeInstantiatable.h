// ui/theme/DarkModeInstantiatable.h — lets an object made at run time (a list row) take the current look and follow
// later changes of it.
#pragma once
#include <vector>

#include "platform/gui/Color.h"
#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace vendrel {

// Without a DarkMode in the scene it shows the light colours and follows nothing.
class DarkModeInstantiatable : public plat::Component {
public:
    std::vector<plat::Ref<plat::Image>> images;
    plat::Color colorLightModeImage{0, 0, 0, 1};
    plat::Color colorDarkModeImage{1, 1, 1, 1};
    std::vector<plat::Ref<plat::Label>> labels;
    std::vector<plat::Ref<plat::Label>> labelsTMP;
    plat::Color colorLightModeLabel{0, 0, 0, 1};
    plat::Color colorDarkModeLabel{1, 1, 1, 1};

protected:
    void start() override;
    void onDestroy() override;

private:
    void recolour();
};

} // namespace vendrel
