// Gui: start-up of the interface layer: every object's rect transform, and the scene's canvas.
#pragma once
#include <string>

namespace plat {

class GameObject;
class Scene;

class Gui {
public:
    // Gives every object made from now on its RectTransform (process-wide; calling it again changes nothing).
    static void install();
    // A root object with a Canvas, and the scene's EventSystem when it has none yet.
    static GameObject& createCanvas(Scene& scene, std::string name = "Canvas");
};

} // namespace plat
