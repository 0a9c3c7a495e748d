// CardViewPanelBuilder: the card viewer's panel: back to the folders, a new card, and the card being studied.
#pragma once
#include <string>

#include "platform/gui/Color.h"
#include "study/CardFaceView.h"

namespace plat {
class GameObject;
class Label;
} // namespace plat

namespace vendrel {

class PanelFade;
class Widgets;

class CardViewPanelBuilder {
public:
    // "Panel card view": "Title bar/Button back" opens the folders, "Title bar/Button add" the card editor;
    // "Content/Card" is where the card faces show. Hidden at start.
    static PanelFade& build(plat::GameObject& panels, const Widgets& widgets);
    // One face of a card view, filling the card: its colour, its text, a photo frame and the photo's caption band.
    static CardFaceView buildFace(plat::GameObject& card, std::string name, plat::Color colour);
    // Lets a card's label scroll under a finger or the wheel, with a bar at its right edge while its text is
    // taller than the box; a drag that scrolls it is no card swipe.
    static void makeScrolling(plat::Label& label, plat::Color cueColour);
    // The same scrolling and bar without the viewer's swipe blocker, for cards the viewer does not move; returns
    // the bar's handle.
    static plat::GameObject& addScrollCue(plat::Label& label, plat::Color cueColour);
};

} // namespace vendrel
