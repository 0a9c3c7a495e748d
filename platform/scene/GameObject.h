// GameObject: a scene object with a name, an active state, a parent, ordered children and components.
#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/ChildList.h"
#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Object.h"

namespace plat {

class Scene;

class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // A number the app groups objects by (object pools hand their layer on to what they take back); 0 by default.
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Children in sibling order, which is draw order and, back to front, hit order.
    GameObject* parent() const { return parent_; }
    // Moves the object under `parent` as its last child (nullptr: a root); refused for its own subtree.
    void setParent(GameObject* parent);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    int childCount() const { return int(children_.size()); }
    GameObject& child(int index) const { return children_[std::size_t(index)]; }
    // The child's own active flag, read without reading the child.
    bool childActiveSelf(int index) const { return children_.activeAt(std::size_t(index)); }
    // Moves on whenever a child comes, goes, moves or is activated or deactivated.
    std::uint64_t childrenVersion() const { return children_.version(); }

    // A descendant by its path of child names ("container/Text message"), inactive ones included.
    GameObject* find(std::string_view path) const;
    // Names from the root down, joined by '/' ("Canvas/Panel/Button").
    std::string path() const;

    // Adds a component; its awake runs at once on an active object, at the end of a scene build or template
    // instantiation while one runs, and at first activation on an inactive object.
    template <class T>
    requires std::derived_from<T, Component> T& add() {
        return add<T>([](T&) {});
    }
    // As add<T>(), with `configure` setting the component's fields before its awake.
    template <class T, class Configure>
    requires std::derived_from<T, Component> && std::invocable<Configure&, T&> T& add(Configure&& configure) {
        auto owned = std::make_unique<T>();
        T& component = *owned;
        attach(std::move(owned), methodTableOf<T>());
        configure(component);
        wake(component);
        return component;
    }

    // The first component of type T (subclasses included) on this object.
    template <class T> T* get() const {
        for (const auto& component : components_)
            if (!component->destroyed_)
                if (auto* found = dynamic_cast<T*>(component.get()))
                    return found;
        return nullptr;
    }
    // Calls `f` with each live component of this object, in the order they were added.
    template <class F> void forEachComponent(F&& f) const {
        for (const auto& component : components_)
            if (!component->destroyed_)
                f(static_cast<const Component&>(*component));
    }
    // On this object or the nearest ancestor that has one.
    template <class T> T* getInParent() const {
        for (const GameObject* object = this; object; object = object->parent_)
            if (T* found = object->get<T>())
                return found;
        return nullptr;
    }
    // On this object or its descendants, depth first in sibling order.
    template <class T> T* getInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return nullptr;
        if (T* found = get<T>())
            return found;
        for (const auto& child : children_)
            if (T* found = child->getInChildren<T>(includeInactive))
                return found;
        return nullptr;
    }

    // The component made with every object by the layout layer (its transform); nullptr when none is installed.
    Component* transform() const { return transform_; }
    using TransformFactory = std::function<Component&(GameObject&)>;
    // Installs what makes every new object's transform component (process-wide; empty: none).
    static void setTransformFactory(TransformFactory factory);

    // Removes a component now for queries and callbacks (onDisable, onDestroy); its memory goes at frame end.
    void remove(Component& component);
    // Destroys this object and its subtree now for queries and callbacks; memory goes at frame end.
    void destroy();
    bool destroyed() const { return destroyed_; }

    // Calls the named method on every component of this active object that lists it.
    void sendMessage(std::string_view method, const std::string& arg = {});
    // The same on this object whether it is active or not, for developer aids run from a scenario; false when no
    // component lists the method.
    bool callMethod(std::string_view method, const std::string& arg = {});

    std::string describe() const override { return path(); }

private:
    friend class Scene;
    friend class ChildList;
    static constexpr std::size_t notListed = std::size_t(-1);

    GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}
    void attach(std::unique_ptr<Component> component, const Methods* methods);
    void wake(Component& component);
    void makeTransform();
    ChildList& siblings() const;
    // Takes the object out of its parent's (or the scene's) list, handing over its ownership.
    std::unique_ptr<GameObject> detach();

    Scene* scene_;
    std::string name_;
    int layer_ = 0;
    GameObject* parent_ = nullptr;
    ChildList children_;
    std::size_t siblingIndex_ = notListed; // position in the parent's (or the scene's) list, kept by that list
    std::vector<std::unique_ptr<Component>> components_;
    Component* transform_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
};

} // namespace plat
