// EventTrigger: pointer events bound to callbacks at run time, one entry per binding.
#pragma once
#include <vector>

#include "platform/gui/PointerHandler.h"
#include "platform/scene/Event.h"

namespace plat {

// Like any handler of every type, it takes the press and the drag of its object even for types without an entry.
class EventTrigger : public PointerHandler {
public:
    struct Entry {
        PointerEventType eventID;
        Event<PointerEventData&> callback;
    };
    std::vector<Entry> triggers; // raised in order for each event of their type

    // Appends an entry of that type and returns it, for subscribing.
    Entry& add(PointerEventType type);
    bool has(PointerEventType type) const;

    unsigned pointerEvents() const override { return ~0u; }
    void onPointerEvent(PointerEventType type, PointerEventData& data) override;
};

} // namespace plat
