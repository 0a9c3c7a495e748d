// Template: a named factory that builds a fresh subtree, for objects made at run time.
#pragma once
#include <functional>
#include <string>

namespace plat {

class GameObject;

struct Template {
    std::string name;                       // the name of the subtree's root
    std::function<void(GameObject&)> build; // fills the new root: children, components, bindings to itself
};

} // namespace plat
