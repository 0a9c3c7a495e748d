// ScrollViewItemHighlight: one of the marker's three parts shows, or none.
#include "library/ScrollViewItemHighlight.h"

#include "platform/gui/RectTransform.h"

namespace vendrel {

// Shows at most one part of a drop marker and stretches the marker over the object it is put
// under. mode() keeps answering without a marker object, because setMode stores the value before
// looking for one.
void ScrollViewItemHighlight::start() {
    if (highlight)
        highlight->setActive(false);
}

void ScrollViewItemHighlight::setMode(Mode mode) {
    mode_ = mode;
    if (!highlight)
        return;
    highlight->setActive(mode != Mode::None);
    const std::pair<const char*, Mode> parts[] = {
        {"Image top", Mode::Above}, {"Image middle", Mode::In}, {"Image bottom", Mode::Below}};
    for (const auto& [name, shownIn] : parts)
        if (plat::GameObject* part = highlight->find(name))
            part->setActive(mode == shownIn);
}

void ScrollViewItemHighlight::setParent(plat::GameObject& parent) {
    if (!highlight)
        return;
    // Reparented first, since the anchors and offsets that follow are measured against the parent.
    highlight->setParent(&parent);
    plat::RectTransform& rect = plat::RectTransform::of(*highlight);
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({1, 1});
    rect.setLocalPosition({0, 0, 0});
    rect.setOffsetMin({0, 0});
    rect.setOffsetMax({0, 0});
}

} // namespace vendrel
