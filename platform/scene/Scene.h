// Scene: owns the objects, runs the lifecycle and steps the frame phases.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/DelayedCalls.h"
#include "platform/scene/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Routines.h"
#include "platform/scene/Template.h"

namespace plat {

class Scene {
public:
    // The new scene becomes the current one.
    Scene();
    // Destroys every object first (onDisable and onDestroy run for each component), then frees them.
    ~Scene();
    // For a program that ends right after: every onDisable and onDestroy runs as in the destructor, but the memory
    // of the objects (and of all they hold) is left to the process's exit instead of being freed piece by piece.
    static void endWithoutFreeing(std::unique_ptr<Scene> scene);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene the app runs in: the one made (or made current) last; nullptr once that one is destroyed.
    static Scene* current() { return current_; }
    void makeCurrent() { current_ = this; }

    // Runs the scene's builder. Awakes of everything it adds are held back and run at its end in the order the
    // components were added, so the builder can set a component's fields right after adding it.
    void load(const std::function<void(Scene&)>& build);
    GameObject& create(std::string name, GameObject* parent = nullptr);
    // Builds a fresh copy of the template under `parent` (nullptr: a root); awakes run at the end, as in load.
    GameObject& instantiate(const Template& tpl, GameObject* parent = nullptr);
    bool building() const { return buildDepth_ > 0; }

    // An active object by name, depth first in sibling order, or by path from a root ("Canvas/Panel").
    GameObject* find(std::string_view nameOrPath) const;
    // The first component of type T on an active object, in creation order.
    template <class T> T* findFirst() const {
        for (Component* component : components_)
            if (component && !component->destroyed_ && component->gameObject_->activeInHierarchy_)
                if (auto* found = dynamic_cast<T*>(component))
                    return found;
        return nullptr;
    }
    int rootCount() const { return int(roots_.size()); }
    GameObject& root(int index) const { return roots_[std::size_t(index)]; }

    // One frame: queued calls, input, starts, updates, routines and delayed calls, end-of-frame routines, and
    // the freeing of what was destroyed. Rendering is the backend's, after this.
    void step(float deltaTime);
    double time() const { return time_; }
    long frameCount() const { return frame_; }

    // Queues a call for the next frame's first phase. Safe from any thread, as long as the scene exists.
    void post(std::function<void()> call);
    // Queues a native answer: the named active object receives `method(arg)` as a message.
    void deliver(std::string objectName, std::string method, std::string arg = {});

    // Raised in the first phase, before the queued calls; services that are pumped once a frame (the HTTP client)
    // hand over their completions there.
    Event<> deliveryPhase;
    // Raised in the input phase; the input layer and the event system take and dispatch pointer events there.
    Event<> inputPhase;

    Resources& resources() { return resources_; }

private:
    friend class Component;
    friend class GameObject;

    class BuildScope;

    void destroyEverything();

    void adopt(Component& component);
    void reconcile(Component& component);
    void updateActivity(GameObject& top);
    void destroy(GameObject& object);
    void destroyComponent(Component& component);
    void markDestroyed(Component& component);
    void runDestroyCallbacks(Component& component);
    void runQueued();
    void runStarts();
    void runUpdates();
    void freeDestroyed();
    // Empties the list places of a component about to be freed.
    void vacate(Component& component);
    // Closes the emptied places of both lists once they are many, so freeing stays in proportion to what is freed.
    void compactLists();

    static inline Scene* current_ = nullptr;
    static inline Scene* leftForExit_ = nullptr; // still reachable, so a leak checker does not report it

    ChildList roots_;
    // Both in creation order, with null where a freed component was until the lists are compacted.
    std::vector<Component*> components_;
    std::vector<Component*> updating_;   // leaves out classes found to have no update
    std::size_t vacated_ = 0;            // null places in the two lists
    std::vector<Component*> awakeQueue_; // held back while building
    std::vector<Ref<Component>> startQueue_, startBatch_;
    std::vector<std::unique_ptr<GameObject>> destroyedObjects_;
    std::vector<std::unique_ptr<Component>> removedComponents_;
    int buildDepth_ = 0;
    bool stepping_ = false;

    double time_ = 0;
    long frame_ = 0;
    Routines routines_{time_, frame_};
    DelayedCalls delayed_;
    Resources resources_;

    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_, running_;
};

} // namespace plat
