// ui/widgets/ButtonHighlight.h — moves a highlight image onto one button of a group.
#pragma once
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace plat {
class Button;
class GameObject;
class Image;
} // namespace plat

namespace vendrel {

// The highlight is the image on this component's own object.
class ButtonHighlight : public plat::Component {
public:
    std::vector<plat::Ref<plat::Button>> overseeing;

    // Moves the highlight onto the object; its visibility is unchanged.
    void updatePosition(plat::GameObject& go);
    // The first overseen button of that object name gets the highlight, shown; no match hides it.
    void updatePosition(std::string_view goName);
    void isEnabled(bool isShown);

protected:
    // Binds a click listener to every overseen button and hides the highlight.
    void awake() override;

private:
    plat::Image* image() const;
};

} // namespace vendrel
