// CardListPanelBuilder: the card list over the viewer, its selection controls, the selected-card actions and the
// card drag.
#pragma once

namespace plat {
class GameObject;
}

namespace vendrel {

class FolderCardList;
class Widgets;

class CardListPanelBuilder {
public:
    // "Card list" under the viewer's panel: "Title bar", "Header" with the count and the selection buttons,
    // "Scroll View/Viewport/Content" with the rows, and the popups of the actions.
    static FolderCardList& build(plat::GameObject& viewerPanel, const Widgets& widgets);
};

} // namespace vendrel
