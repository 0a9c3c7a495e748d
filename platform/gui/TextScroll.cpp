// TextScroll: wheel steps and drags turned into the label's vertical scroll, kept within its text.
#include "platform/gui/TextScroll.h"

#include <algorithm>

#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"

namespace plat {

void TextScroll::onPointerEvent(PointerEventType type, PointerEventData& data) {
    Label* label = gameObject().get<Label>();
    if (!label)
        return;
    const std::optional<Vec2> local = label->rectTransform().screenToLocal(data.position);
    switch (type) {
    case PointerEventType::BeginDrag:
        dragStart_ = local ? local->y : 0;
        offsetStart_ = label->scrollOffset.y;
        break;
    case PointerEventType::Drag:
        if (local)
            scrollTo(offsetStart_ + (local->y - dragStart_)); // the text follows the finger
        break;
    case PointerEventType::Scroll:
        scrollTo(label->scrollOffset.y - data.scrollDelta.y * wheelStep); // away from the user: back up the text
        break;
    default:
        break;
    }
}

void TextScroll::scrollTo(float offset) {
    Label* label = gameObject().get<Label>();
    const float extent = label->layout().preferredHeight - label->rectTransform().rect().height;
    label->scrollOffset.y = std::max(0.f, std::min(offset, extent));
}

} // namespace plat
