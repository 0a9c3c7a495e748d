// Gui: the transform factory and the canvas helper.
#include "platform/gui/Gui.h"

#include "platform/gui/Canvas.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/Scene.h"

namespace plat {

// Prepares the interface layer: install makes each new object carry a RectTransform, which the
// canvas code relies on, so it must run before createCanvas builds a root object.
void Gui::install() {
    GameObject::setTransformFactory([](GameObject& object) -> Component& { return object.add<RectTransform>(); });
}

GameObject& Gui::createCanvas(Scene& scene, std::string name) {
    GameObject& canvas = scene.create(std::move(name));
    canvas.add<Canvas>();
    // A further canvas in the same scene shares the existing event system.
    if (!scene.findFirst<EventSystem>())
        canvas.add<EventSystem>();
    return canvas;
}

} // namespace plat
