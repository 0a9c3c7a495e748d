// ui/localisation/FontManager.h — gives labels the sans-serif or the serif font, as the user's serif-font switch chose.
#pragma once
#include <array>
#include <string>

#include "platform/gui/Label.h"
#include "platform/scene/Component.h"

namespace vendrel {

class FontManager : public plat::Component {
public:
    enum class FontType { SansSerif = 0, Serif = 1 };

    static inline FontManager* instance = nullptr;

    // Font ids by FontType (scene values). A font id serves plain and rich labels alike, so one id per face.
    std::array<std::string, 2> fonts{"sans", "serif"};

    // The chosen font, only if the label has another: serif when the preference "minchoFont" is 1, else
    // sans-serif. It is read at every call, so a change of the switch reaches each label at its next call.
    void setFont(plat::Label& label) const;

protected:
    void awake() override;
    void onDestroy() override;
};

} // namespace vendrel
