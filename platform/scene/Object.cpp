// Object: the handle table, where a destroyed object's slot moves to a new generation before it is reused.
#include "platform/scene/Object.h"

namespace plat {

Object::Object() {
    if (freeSlots_.empty()) {
        id_.slot = std::uint32_t(slots_.size());
        slots_.push_back({});
    } else {
        id_.slot = freeSlots_.back();
        freeSlots_.pop_back();
    }
    Slot& slot = slots_[id_.slot];
    slot.object = this;
    id_.generation = slot.generation;
}

Object::~Object() {
    retire();
}

void Object::retire() {
    if (retired())
        return;
    Slot& slot = slots_[id_.slot];
    slot.object = nullptr;
    ++slot.generation;
    freeSlots_.push_back(id_.slot);
}

} // namespace plat
