// GameObject: hierarchy, lookup by path, components and messages; lifecycle effects are the scene's.
#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/scene/Guard.h"
#include "platform/scene/Log.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"

namespace plat {
namespace {
// Keeps the object tree and each object's components, and leaves the effects of activation and
// destruction to the scene. An object is owned by one sibling list, its parent's children_ or the
// scene's roots_, and siblings() picks that list from parent_, so a move must keep the two in
// step. Adding a component runs attach, the caller's configure and then wake, in that order. A
// removed component passes to the scene instead of being freed here, and messages reach components
// by name through their method tables.
GameObject::TransformFactory& transformFactory() {
    static GameObject::TransformFactory factory;
    return factory;
}
} // namespace

GameObject::~GameObject() = default;

void GameObject::setTransformFactory(TransformFactory factory) {
    transformFactory() = std::move(factory);
}

ChildList& GameObject::siblings() const {
    return parent_ ? parent_->children_ : scene_->roots_;
}

void GameObject::setActive(bool active) {
    if (destroyed_ || activeSelf_ == active)
        return;
    activeSelf_ = active;
    // Changing the flag does not go through the list, so the list is told separately for
    // childrenVersion() to move on.
    siblings().touch();
    scene_->updateActivity(*this);
}

void GameObject::setParent(GameObject* parent) {
    if (destroyed_ || parent == parent_)
        return;
    // The walk starts at the new parent itself, so making an object its own parent is refused too.
    // A cycle would leave loops over parent_, such as path(), without an end.
    for (const GameObject* up = parent; up; up = up->parent_) {
        if (up == this) {
            Log::warning("cannot move " + path() + " under its own subtree");
            return;
        }
    }
    if (parent && parent->destroyed_)
        return;
    // Detaching must come before parent_ changes, since siblings() would otherwise look in the new
    // list.
    std::unique_ptr<GameObject> self = detach();
    parent_ = parent;
    siblings().push_back(std::move(self));
    scene_->updateActivity(*this);
}

int GameObject::siblingIndex() const {
    return siblings().indexOf(*this);
}

std::unique_ptr<GameObject> GameObject::detach() {
    return siblings().take(*this);
}

void GameObject::setSiblingIndex(int index) {
    ChildList& list = siblings();
    const int from = list.indexOf(*this);
    if (from < 0)
        return;
    // Out-of-range positions are clamped: among 4 siblings, 9 becomes 3 and -1 becomes 0.
    const int to = std::max(0, std::min(index, int(list.size()) - 1));
    list.move(std::size_t(from), std::size_t(to));
}

void GameObject::setAsLastSibling() {
    setSiblingIndex(int(siblings().size()) - 1);
}

GameObject* GameObject::find(std::string_view path) const {
    const GameObject* at = this;
    while (at && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        // The path is shortened before the empty-name check, so "/a" and "a//b" still advance and
        // resolve as "a" and "a/b". An empty path gives this object.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty())
            continue;
        const GameObject* next = nullptr;
        // The first live child with the name is taken without backtracking: if two children are
        // called "a" and only the second has a "b", "a/b" finds nothing.
        for (const auto& child : at->children_) {
            if (!child->destroyed_ && child->name_ == name) {
                next = child.get();
                break;
            }
        }
        at = next;
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::path() const {
    std::vector<const GameObject*> chain;
    for (const GameObject* object = this; object; object = object->parent_)
        chain.push_back(object);
    std::string result;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!result.empty())
            result += '/';
        result += (*it)->name_;
    }
    return result;
}

void GameObject::attach(std::unique_ptr<Component> owned, const Methods* methods) {
    Component& component = *owned;
    component.gameObject_ = this;
    component.methods_ = methods;
    // Set before the scene adopts the component, so that its callbacks wait until configure has
    // run and wake() clears the flag.
    component.held_ = true;
    components_.push_back(std::move(owned));
    scene_->adopt(component);
}

void GameObject::wake(Component& component) {
    component.held_ = false;
    scene_->reconcile(component);
}

void GameObject::remove(Component& component) {
    if (component.gameObject_ != this || component.destroyed_)
        return;
    if (&component == transform_) {
        Log::warning("the transform of " + path() + " cannot be removed");
        return;
    }
    scene_->destroyComponent(component);
    // Looked up only now, because callbacks run by the destruction may change components_ and
    // invalidate an earlier iterator.
    auto it =
        std::find_if(components_.begin(), components_.end(), [&](const auto& c) { return c.get() == &component; });
    // The scene takes ownership, so a component can remove itself from one of its own methods and
    // still return into live memory.
    scene_->removedComponents_.push_back(std::move(*it));
    components_.erase(it);
}

void GameObject::destroy() {
    scene_->destroy(*this);
}

void GameObject::sendMessage(std::string_view method, const std::string& arg) {
    if (destroyed_ || !activeInHierarchy_)
        return;
    if (!callMethod(method, arg))
        Log::warning(path() + " has no method '" + std::string(method) + "' for a message");
}

bool GameObject::callMethod(std::string_view method, const std::string& arg) {
    if (destroyed_)
        return false;
    // A call may add or remove components, so the receivers are chosen first.
    std::vector<std::pair<Ref<Component>, const Methods::Call*>> receivers;
    for (const auto& component : components_)
        if (const Methods::Call* call = component->methods_ ? component->methods_->find(method) : nullptr)
            if (!component->destroyed_)
                receivers.emplace_back(component.get(), call);
    // A receiver destroyed by an earlier call is skipped, and an exception in one does not keep
    // the rest from being called.
    for (const auto& receiver : receivers)
        if (Component* target = receiver.first.get())
            guarded(target, "the message '" + std::string(method) + "'", [&] { (*receiver.second)(*target, arg); });
    // Tells whether a live component listed the method, not whether the call succeeded: one that
    // threw still counts.
    return !receivers.empty();
}

void GameObject::makeTransform() {
    // Without a factory transform_ stays null, and remove() then refuses no component as the
    // transform.
    if (transformFactory())
        transform_ = &transformFactory()(*this);
}

} // namespace plat
