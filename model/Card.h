// Card: one two-sided card of a folder, with its texts, bookmark, colour, speech locales, photos and recordings.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace vendrel {

// Every member has an initializer so partial designated initializers ({.front = "a"}) compile warning-free.
struct Card {
    std::string front{};
    std::string back{};
    std::string memo{}; // a comment; non-empty shows the comment icon in lists
    bool bookmarked = false;
    int colorID = 0;         // palette index; -1 = none
    std::string langF{};     // speech locale of the front
    std::string langB{};     // speech locale of the back
    std::string imageUriF{}; // photo settings string of the front; empty = no photo
    std::string imageUriB{};
    std::string recordingF{}; // file name in the recordings folder; empty = none
    std::string recordingB{};
};

// Cards are shared so a card held by a screen stays valid while its folder's list is reordered or reloaded.
using CardPtr = std::shared_ptr<Card>;
using CardList = std::vector<CardPtr>;

} // namespace vendrel
