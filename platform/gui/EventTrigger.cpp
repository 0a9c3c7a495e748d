// EventTrigger: entries and their dispatch.
#include "platform/gui/EventTrigger.h"

#include <algorithm>

namespace plat {

EventTrigger::Entry& EventTrigger::add(PointerEventType type) {
    return triggers.emplace_back(Entry{type, {}});
}

bool EventTrigger::has(PointerEventType type) const {
    return std::any_of(triggers.begin(), triggers.end(), [type](const Entry& e) { return e.eventID == type; });
}

void EventTrigger::onPointerEvent(PointerEventType type, PointerEventData& data) {
    // A callback may add entries; copies keep the running one alive however the list grows.
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i].eventID != type)
            continue;
        const Event<PointerEventData&> callback = triggers[i].callback;
        callback.raise(data);
    }
}

} // namespace plat
