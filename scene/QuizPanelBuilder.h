// QuizPanelBuilder: the quiz: its button in the folders panel, its manager and the template it is made from.
#pragma once

namespace plat {
class GameObject;
}

namespace vendrel {

class PanelFade;
class TestManager;
class Widgets;

class QuizPanelBuilder {
public:
    // Registers the template "Prefabs/Panel quiz", puts the TestManager on "Canvas/Test manager" and the quiz
    // button "Title bar/Button quiz" into the folders panel.
    static TestManager& build(plat::GameObject& canvas, PanelFade& folders, const Widgets& widgets);
};

} // namespace vendrel
