// Scene: the lifecycle rules, destroying with freeing at frame end, and the order of the frame phases.
#include "platform/scene/Scene.h"

#include <algorithm>
#include <typeindex>
#include <unordered_set>

#include "platform/scene/Guard.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"

namespace plat {
namespace {

// Depth first in sibling order, through active objects only.
GameObject* findActive(GameObject& object, std::string_view name) {
    if (!object.activeInHierarchy())
        return nullptr;
    if (object.name() == name)
        return &object;
    for (int i = 0; i < object.childCount(); ++i)
        if (GameObject* found = findActive(object.child(i), name))
            return found;
    return nullptr;
}

// Classes found to have no update of their own. Their components stay out of the frame's update pass from the
// start, so hidden rows that never ran cost the pass nothing.
std::unordered_set<std::type_index>& classesWithoutUpdate() {
    static std::unordered_set<std::type_index> classes;
    return classes;
}

template <class F> void forEachInSubtree(GameObject& object, const F& f) {
    f(object);
    for (int i = 0; i < object.childCount(); ++i)
        forEachInSubtree(object.child(i), f);
}

void collectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (int i = 0; i < object.childCount(); ++i)
        if (!object.child(i).destroyed())
            collectSubtree(object.child(i), out);
}

} // namespace

// Holds awakes back while a builder runs; nested builds join the outermost one.
class Scene::BuildScope {
public:
    explicit BuildScope(Scene& scene) : scene_(scene) { ++scene_.buildDepth_; }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
    ~BuildScope() {
        if (--scene_.buildDepth_ > 0)
            return;
        // An awake that builds again starts a queue of its own, run at the end of that build.
        std::vector<Component*> queue = std::move(scene_.awakeQueue_);
        scene_.awakeQueue_.clear();
        for (Component* component : queue) {
            component->held_ = false;
            scene_.reconcile(*component);
        }
    }

private:
    Scene& scene_;
};

Scene::Scene() {
    current_ = this;
    Time::deltaTime = 0;
    Time::time = 0;
    Time::frameCount = 0;
    Time::realtimeSinceStartup = 0;
}

Scene::~Scene() {
    destroyEverything();
    removedComponents_.clear();
    destroyedObjects_.clear();
    roots_.clear();
}

void Scene::endWithoutFreeing(std::unique_ptr<Scene> scene) {
    if (!scene)
        return;
    scene->destroyEverything();
    leftForExit_ = scene.release();
}

void Scene::destroyEverything() {
    // onDestroy of a dying component may make objects; those are destroyed in a further round, within reason.
    for (int round = 0; round < 10 && !roots_.empty(); ++round)
        for (std::size_t n = roots_.size(); n > 0 && !roots_.empty(); --n)
            destroy(roots_.front());
    if (!roots_.empty())
        Log::error("objects kept being made while the scene was destroyed");
    routines_.clear();
    delayed_.clear();
    if (current_ == this)
        current_ = nullptr;
}

void Scene::load(const std::function<void(Scene&)>& build) {
    BuildScope scope(*this);
    guarded(nullptr, "the scene builder", [&] { build(*this); });
}

GameObject& Scene::create(std::string name, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& object = *owned;
    object.parent_ = parent;
    object.activeInHierarchy_ = !parent || parent->activeInHierarchy_;
    (parent ? parent->children_ : roots_).push_back(std::move(owned));
    if (parent && parent->destroyed_) {
        destroy(object); // made by a callback of a dying parent: it goes with it
        return object;
    }
    object.makeTransform();
    return object;
}

GameObject& Scene::instantiate(const Template& tpl, GameObject* parent) {
    BuildScope scope(*this);
    GameObject& object = create(tpl.name, parent);
    if (tpl.build)
        guarded(nullptr, "the template '" + tpl.name + "'", [&] { tpl.build(object); });
    return object;
}

GameObject* Scene::find(std::string_view nameOrPath) const {
    if (!nameOrPath.empty() && nameOrPath.front() == '/')
        nameOrPath.remove_prefix(1);
    const std::size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (const auto& root : roots_)
            if (GameObject* found = findActive(*root, nameOrPath))
                return found;
        return nullptr;
    }
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->activeInHierarchy_ && root->name_ == rootName) {
            GameObject* found = root->find(nameOrPath.substr(slash + 1));
            return found && found->activeInHierarchy_ ? found : nullptr;
        }
    }
    return nullptr;
}

void Scene::adopt(Component& component) {
    component.sceneSlot_ = std::uint32_t(components_.size());
    components_.push_back(&component);
    if (!classesWithoutUpdate().contains(typeid(component))) {
        component.updateSlot_ = std::uint32_t(updating_.size());
        updating_.push_back(&component);
    }
    if (component.gameObject_->destroyed_) {
        component.destroyed_ = true; // added by a callback of a dying object: it never runs
        component.retire();
    }
}

// Brings a component's callbacks in line with its state: awake when its object is first active (held back while
// building), then onEnable or onDisable as enabled-and-active changes, and a start queued for the next start phase.
void Scene::reconcile(Component& component) {
    if (component.destroyed_ || component.held_)
        return;
    const GameObject& object = *component.gameObject_;
    if (object.activeInHierarchy_ && !component.awoken_) {
        if (building()) {
            component.held_ = true;
            awakeQueue_.push_back(&component);
            return;
        }
        component.awoken_ = true;
        guarded(&component, "awake", [&] { component.awake(); });
    }
    const bool live =
        !component.destroyed_ && component.awoken_ && component.enabled_ && component.gameObject_->activeInHierarchy_;
    if (live == component.live_)
        return;
    component.live_ = live;
    if (!live) {
        guarded(&component, "onDisable", [&] { component.onDisable(); });
        return;
    }
    guarded(&component, "onEnable", [&] { component.onEnable(); });
    if (!component.started_ && !component.startQueued_ && !component.destroyed_) {
        component.startQueued_ = true;
        startQueue_.emplace_back(&component);
    }
}

void Scene::updateActivity(GameObject& top) {
    std::vector<Component*> affected;
    auto refresh = [&](auto& self, GameObject& object) -> void {
        const bool active =
            !object.destroyed_ && object.activeSelf_ && (!object.parent_ || object.parent_->activeInHierarchy_);
        if (active == object.activeInHierarchy_)
            return; // nothing below changes either
        object.activeInHierarchy_ = active;
        for (const auto& component : object.components_)
            affected.push_back(component.get());
        for (const auto& child : object.children_)
            self(self, *child);
    };
    refresh(refresh, top);
    // Callbacks may change the tree again; each component is brought to the state its object has by then.
    for (Component* component : affected) {
        if (component->destroyed_)
            continue;
        if (!component->gameObject_->activeInHierarchy_)
            routines_.stopAll(*component);
        reconcile(*component);
    }
}

void Scene::destroy(GameObject& object) {
    if (object.destroyed_)
        return;
    std::vector<GameObject*> subtree;
    collectSubtree(object, subtree);
    // Everything leaves queries, handles and the frame before any callback runs.
    std::vector<Component*> dying;
    for (GameObject* o : subtree) {
        o->destroyed_ = true;
        o->activeInHierarchy_ = false;
        o->retire();
        for (const auto& component : o->components_) {
            if (component->destroyed_)
                continue;
            markDestroyed(*component);
            dying.push_back(component.get());
        }
    }
    for (Component* component : dying)
        runDestroyCallbacks(*component);
    destroyedObjects_.push_back(object.detach());
}

void Scene::destroyComponent(Component& component) {
    markDestroyed(component);
    runDestroyCallbacks(component);
}

void Scene::markDestroyed(Component& component) {
    component.destroyed_ = true;
    component.retire();
    routines_.stopAll(component);
    delayed_.cancelAll(component);
}

void Scene::runDestroyCallbacks(Component& component) {
    if (component.live_) {
        component.live_ = false;
        guarded(&component, "onDisable", [&] { component.onDisable(); });
    }
    if (component.awoken_)
        guarded(&component, "onDestroy", [&] { component.onDestroy(); });
}

void Scene::step(float deltaTime) {
    if (stepping_) {
        Log::error("a frame was stepped from inside a frame");
        return;
    }
    stepping_ = true;
    ++frame_;
    time_ += deltaTime;
    Time::deltaTime = deltaTime;
    Time::time = time_;
    Time::frameCount = frame_;

    deliveryPhase.raise();
    runQueued();
    inputPhase.raise();
    runStarts();
    runUpdates();
    routines_.resumeDue();
    delayed_.runDue(time_);
    routines_.resumeEndOfFrame();
    freeDestroyed();
    stepping_ = false;
}

void Scene::post(std::function<void()> call) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(call));
}

void Scene::deliver(std::string objectName, std::string method, std::string arg) {
    post([this, objectName = std::move(objectName), method = std::move(method), arg = std::move(arg)] {
        GameObject* receiver = find(objectName);
        if (!receiver) {
            Log::warning("no active object '" + objectName + "' to receive '" + method + "'");
            return;
        }
        receiver->sendMessage(method, arg);
    });
}

void Scene::runQueued() {
    {
        std::lock_guard lock(postedMutex_);
        running_.swap(posted_);
    }
    for (auto& call : running_)
        guarded(nullptr, "a queued call", call);
    running_.clear();
}

void Scene::runStarts() {
    // Components made by a start are started in this phase too, before their first update.
    while (!startQueue_.empty()) {
        startBatch_.swap(startQueue_);
        for (const Ref<Component>& ref : startBatch_) {
            Component* component = ref.get();
            if (!component)
                continue;
            component->startQueued_ = false;
            if (!component->live_ || component->started_)
                continue; // started when it is next enabled
            component->started_ = true;
            guarded(component, "start", [&] { component->start(); });
        }
        startBatch_.clear();
    }
}

void Scene::runUpdates() {
    // Over the components that exist when the pass begins: the list only grows during the pass, and those made
    // during it have not started, so they first update next frame.
    bool withoutUpdate = false;
    for (std::size_t i = 0, n = updating_.size(); i < n; ++i) {
        Component* component = updating_[i];
        if (!component || !component->live_ || !component->started_)
            continue;
        guarded(component, "update", [&] { component->update(); });
        if (!component->updates_) {
            withoutUpdate = true;
            classesWithoutUpdate().insert(typeid(*component));
        }
    }
    if (withoutUpdate) {
        for (Component*& component : updating_)
            if (component && (!component->updates_ || classesWithoutUpdate().contains(typeid(*component)))) {
                component->updateSlot_ = Component::noSlot;
                component = nullptr;
                ++vacated_;
            }
        compactLists();
    }
}

void Scene::freeDestroyed() {
    if (destroyedObjects_.empty() && removedComponents_.empty())
        return;
    // Only what is freed is visited: each component knows its places in the lists.
    for (const auto& object : destroyedObjects_)
        forEachInSubtree(*object, [&](GameObject& o) {
            for (const auto& component : o.components_)
                vacate(*component);
        });
    for (const auto& component : removedComponents_)
        vacate(*component);
    if (vacated_ * 2 > components_.size())
        compactLists();
    // Destructors run last, on lists of their own, so whatever they do cannot touch the lists being freed.
    auto components = std::move(removedComponents_);
    auto objects = std::move(destroyedObjects_);
    removedComponents_.clear();
    destroyedObjects_.clear();
    components.clear();
    objects.clear();
}

void Scene::vacate(Component& component) {
    if (component.sceneSlot_ != Component::noSlot) {
        components_[component.sceneSlot_] = nullptr;
        component.sceneSlot_ = Component::noSlot;
        ++vacated_;
    }
    if (component.updateSlot_ != Component::noSlot) {
        updating_[component.updateSlot_] = nullptr;
        component.updateSlot_ = Component::noSlot;
    }
}

void Scene::compactLists() {
    auto compact = [](std::vector<Component*>& list, std::uint32_t Component::*slot) {
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i)
            list[i]->*slot = std::uint32_t(i);
    };
    compact(components_, &Component::sceneSlot_);
    compact(updating_, &Component::updateSlot_);
    vacated_ = 0;
}

} // namespace plat
