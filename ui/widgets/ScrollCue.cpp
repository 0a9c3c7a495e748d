// ScrollCue: the handle's length is the share of the text in view, its place the share scrolled past.
#include "ui/widgets/ScrollCue.h"

#include <algorithm>

#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"

namespace vendrel {

void ScrollCue::update() {
    if (!label || !handle)
        return;
    const float box = label->rectTransform().rect().height;
    const float text = label->layout().preferredHeight;
    const bool scrolls = box > 0 && text > box + 1;
    if (handle->activeSelf() != scrolls)
        handle->setActive(scrolls);
    if (!scrolls)
        return;
    const float track = plat::RectTransform::of(gameObject()).rect().height;
    const float length = std::min(track, std::max(minHandle, track * box / text));
    const float scrolled = std::max(0.f, std::min(label->scrollOffset.y / (text - box), 1.f));
    plat::RectTransform& rect = plat::RectTransform::of(*handle);
    rect.setSizeDelta({rect.sizeDelta().x, length});
    rect.setAnchoredPosition({0, -(track - length) * scrolled});
}

} // namespace vendrel
