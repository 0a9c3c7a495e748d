// ChildList: positions kept by the members, holes closed lazily.
#include "platform/scene/ChildList.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace plat {

void ChildList::push_back(std::unique_ptr<GameObject> object) {
    compacted();
    ++version_;
    object->siblingIndex_ = items_.size();
    active_.push_back(object->activeSelf_);
    items_.push_back(std::move(object));
}

std::unique_ptr<GameObject> ChildList::take(GameObject& object) {
    const std::size_t index = positionOf(object);
    if (index == GameObject::notListed)
        return nullptr;
    object.siblingIndex_ = GameObject::notListed;
    ++holes_;
    ++version_;
    return std::move(items_[index]);
}

int ChildList::indexOf(const GameObject& object) const {
    compacted();
    const std::size_t index = positionOf(object);
    return index == GameObject::notListed ? -1 : int(index);
}

std::size_t ChildList::positionOf(const GameObject& object) const {
    // A kept position is right whenever it holds the object, even inside the range a move left unnumbered.
    const auto holds = [&](std::size_t index) { return index < items_.size() && items_[index].get() == &object; };
    if (holds(object.siblingIndex_))
        return object.siblingIndex_;
    if (staleFrom_ < staleTo_) {
        renumber(staleFrom_, staleTo_);
        staleFrom_ = staleTo_ = 0;
        if (holds(object.siblingIndex_))
            return object.siblingIndex_;
    }
    return GameObject::notListed;
}

void ChildList::move(std::size_t from, std::size_t to) {
    Items& items = const_cast<Items&>(compacted());
    const auto shift = [&](auto& list) {
        if (to < from)
            std::rotate(list.begin() + std::ptrdiff_t(to), list.begin() + std::ptrdiff_t(from),
                        list.begin() + std::ptrdiff_t(from + 1));
        else if (to > from)
            std::rotate(list.begin() + std::ptrdiff_t(from), list.begin() + std::ptrdiff_t(from + 1),
                        list.begin() + std::ptrdiff_t(to + 1));
    };
    shift(items);
    shift(active_);
    // The members between are numbered when one of them is next looked for, so moving one row to the front of a
    // long list, again and again, does not renumber the list each time.
    const std::size_t low = std::min(from, to), high = std::max(from, to) + 1;
    staleFrom_ = staleFrom_ < staleTo_ ? std::min(staleFrom_, low) : low;
    staleTo_ = std::max(staleTo_, high);
    ++version_;
}

void ChildList::noteActive(const GameObject& member, bool active) {
    if (const std::size_t index = positionOf(member); index != GameObject::notListed)
        active_[index] = active;
    ++version_;
}

void ChildList::clear() {
    items_.clear();
    active_.clear();
    holes_ = 0;
    staleFrom_ = staleTo_ = 0;
    ++version_;
}

const ChildList::Items& ChildList::compacted() const {
    if (holes_ > 0) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i]) {
                items_[kept] = std::move(items_[i]);
                active_[kept++] = active_[i];
            }
        items_.resize(kept);
        active_.resize(kept);
        holes_ = 0;
        renumber(0, items_.size());
        staleFrom_ = staleTo_ = 0;
    }
    return items_;
}

void ChildList::renumber(std::size_t from, std::size_t to) const {
    for (std::size_t i = from; i < to; ++i)
        if (items_[i]) // a member taken out since leaves a hole until the list is compacted
            items_[i]->siblingIndex_ = i;
}

} // namespace plat
