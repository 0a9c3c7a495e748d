// postWhileAlive: hands an SDK answer to the main thread's next first frame phase, dropped when the SDK object it
// belongs to is gone by then or there is no scene.
#pragma once
#include <memory>
#include <utility>

#include "platform/scene/Scene.h"

namespace plat {

template <class T, class F> void postWhileAlive(const std::shared_ptr<T>& target, F call) {
    if (Scene* scene = Scene::current())
        scene->post([weak = std::weak_ptr<T>(target), call = std::move(call)]() mutable {
            if (const std::shared_ptr<T> alive = weak.lock())
                call(*alive);
        });
}

} // namespace plat
