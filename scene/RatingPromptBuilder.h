// RatingPromptBuilder: the star rating dialog over every panel, hidden until it is asked for.
#pragma once

namespace plat {
class GameObject;
}

namespace vendrel {

class RateApp;
class Widgets;

class RatingPromptBuilder {
public:
    // "Rating prompt" on the canvas: a title, the row of five stars, "Button submit" and "Button later".
    static RateApp& build(plat::GameObject& canvas, const Widgets& widgets);
};

} // namespace vendrel
