// ListItemInfo: the row data of a list row (folder tree, card list, search results) that taps and drags read.
#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace vendrel {

class ListItemInfo : public plat::Component {
public:
    int index = 0;     // position of the row's folder in its parent list, or the row's card index
    std::string guid;  // run-time folder id; valid until the next read of the library
    std::string param; // what part of a card a search result matched ("back", "comment"); empty otherwise
};

} // namespace vendrel
