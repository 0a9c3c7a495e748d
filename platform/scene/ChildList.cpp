// ChildList: positions kept by the members, holes closed lazily.
#include "platform/scene/ChildList.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace plat {

void ChildList::push_back(std::unique_ptr<GameObject> object) {
    compacted();
    touch();
    object->siblingIndex_ = items_.size();
    items_.push_back(std::move(object));
}

// The slot stays behind as a null pointer, so the other members' positions remain right until
// compacted() closes the holes.
std::unique_ptr<GameObject> ChildList::take(GameObject& object) {
    const std::size_t index = object.siblingIndex_;
    // The stored position may refer to another list, so the slot itself must hold this very
    // object.
    if (index >= items_.size() || items_[index].get() != &object)
        return nullptr;
    object.siblingIndex_ = GameObject::notListed;
    ++holes_;
    touch();
    return std::move(items_[index]);
}

int ChildList::indexOf(const GameObject& object) const {
    // This must come before siblingIndex_ is read, as closing holes renumbers the members.
    const Items& items = compacted();
    const std::size_t index = object.siblingIndex_;
    return index < items.size() && items[index].get() == &object ? int(index) : -1;
}

// With a, b, c, d, move(0, 2) gives b, c, a, d, and only positions 0 to 2 are renumbered.
void ChildList::move(std::size_t from, std::size_t to) {
    Items& items = const_cast<Items&>(compacted());
    if (to < from)
        std::rotate(items.begin() + std::ptrdiff_t(to), items.begin() + std::ptrdiff_t(from),
                    items.begin() + std::ptrdiff_t(from + 1));
    else if (to > from)
        std::rotate(items.begin() + std::ptrdiff_t(from), items.begin() + std::ptrdiff_t(from + 1),
                    items.begin() + std::ptrdiff_t(to + 1));
    renumber(std::min(from, to), std::max(from, to) + 1);
    touch();
}

void ChildList::clear() {
    items_.clear();
    holes_ = 0;
    touch();
}

// The version stays as it is, because take() has already counted the change and the members' order
// is the same.
const ChildList::Items& ChildList::compacted() const {
    if (holes_ > 0) {
        std::erase(items_, nullptr);
        holes_ = 0;
        renumber(0, items_.size());
    }
    return items_;
}

void ChildList::renumber(std::size_t from, std::size_t to) const {
    for (std::size_t i = from; i < to; ++i)
        items_[i]->siblingIndex_ = i;
}

} // namespace plat
