// SceneText: how the scene's builders give fixed labels their localisation keys and read texts while building.
#pragma once
#include <string>
#include <string_view>

namespace plat {
class Label;
} // namespace plat

namespace vendrel {

// Every fixed label of the scene gets its text through apply(), so each one follows the app language.
// The scene is built after LocalisationData has loaded its file, so texts read while building are served.
class SceneText {
public:
    // The text of `key` in the app language (see LocalisationData::get).
    std::string get(std::string_view key) const;
    // Puts a Localisable with the key on the label's object and shows the text at once, so the label has its
    // size while the scene is still being laid out. An empty key leaves the label to the code.
    void apply(plat::Label& label, std::string_view key) const;
};

} // namespace vendrel
