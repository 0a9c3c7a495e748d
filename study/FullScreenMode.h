// FullScreenMode: the viewer's full-screen overlay: the shown card as one large face, its memo behind a button,
// the card number, arrows that flash on each swipe and a menu that slides in and out. The viewer keeps doing the
// work; this mirrors what it shows. The scene holds a portrait and a landscape instance; each handles the events by
// itself, and the orientation state shows the one that suits the device and the screen's layout.
#pragma once
#include <functional>
#include <string_view>

#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "study/CardFlip.h"
#include "ui/orientation/OrientationEvent.h"

namespace plat {
class Label;
}

namespace vendrel {

class CardElementsSingular;
class CardGesture;
class PanelFade;
class SwitchToggle;
struct Card;

class FullScreenMode : public plat::Component {
public:
    static constexpr const char* PREFERENCE_KEY = "autoFullscreenMode"; // 1: follow the device's orientation
    static constexpr const char* PORTRAIT_NAME = "full screen mode portrait";
    static constexpr int MENU_STEPS = 40;
    static constexpr float MENU_TRAVEL = 80;

    // Scene values; the named children of its own object are found when left unset.
    plat::Ref<CardElementsSingular> cardElements;
    plat::Ref<plat::GameObject> menuSlider, commentButton, commentHightlight, leftArrow, rightArrow;
    plat::Ref<plat::CanvasGroup> commentObject;
    plat::Ref<plat::Label> commentText, numText;
    plat::Ref<SwitchToggle> switchToggle;
    plat::Ref<plat::GameObject> enterFullScreenButton, cardView;      // the viewer's button and its card view A
    // The palette colour of a face (the back when `back`); an id outside the palette shows entry 0.
    std::function<plat::Color(int colorID, bool back)> faceColour;
    bool isMenuRetracted = false;

    void open();
    void close();
    void onToggleFSMenu();
    void onSwipeStart(std::string_view direction);
    void onSwipeEnd(std::string_view);
    void onFlip(CardFlip::State flipState);
    void onToggleComment(std::string_view shown);
    void onOrientationChange(OrientationEvent::Mode mode);
    void onAutoFullScreenSwitch(SwitchToggle&);
    void updateScrubberLabel(); // the viewer's position as "3/10"
    void hideArrows();

    static void methods(plat::MethodTable<FullScreenMode>& t) {
        t.add("open", &FullScreenMode::open);
        t.add("close", &FullScreenMode::close);
        t.add("onToggleFSMenu", &FullScreenMode::onToggleFSMenu);
        t.add("updateScrubberLabel", &FullScreenMode::updateScrubberLabel);
        t.add("hideArrows", &FullScreenMode::hideArrows);
    }

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void onDestroy() override;

private:
    bool isPortrait() const { return gameObject().name() == PORTRAIT_NAME; }
    // The card the viewer shows, or null when its index names no card of the working folder.
    Card* viewerCard() const;
    void showFace(const Card& card, bool back);
    void updateCommentLabel(const Card& card);
    void showComment(bool shown);
    void applyEnterButtonRule(); // the enter button shows only while full screen does not follow the device

    plat::Ref<PanelFade> panelFade;
    plat::Ref<CardGesture> viewer;
    plat::Ref<OrientationEvent> orientation;
};

} // namespace vendrel
