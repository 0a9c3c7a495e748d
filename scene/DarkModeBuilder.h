// DarkModeBuilder: the scene's "Dark Mode" object, which gives everything the builders coloured by palette role
// its dark counterpart and follows every dark-mode switch.
#pragma once

namespace plat {
class GameObject;
}

namespace vendrel {

class DarkMode;

class DarkModeBuilder {
public:
    // Call after the rest of the canvas is built: every image and label under `canvas` whose colour is a role of
    // the light palette joins that role's group, and every switch stored under the dark-mode key flips the look.
    // Switch handles are left out, as their switch colours them.
    static DarkMode& build(plat::GameObject& canvas);
    // The same for a subtree made at run time (a viewer, a row): its graphics join the groups of the scene's
    // "Dark Mode" and take the current look at once. Nothing without one.
    static void follow(plat::GameObject& made);
};

} // namespace vendrel
