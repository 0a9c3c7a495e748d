// TTSLanguageSelect: the viewer's speech language picker: keeps the speech service on the shown face's text and
// locale, lets the user pick the locale of that face, and holds the viewer's speak button.
#pragma once
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "study/CardFlip.h"

namespace plat {
class Label;
}

namespace vendrel {

class CardGesture;
class PanelFade;

class TTSLanguageSelect : public plat::Component {
public:
    static constexpr std::string_view BUTTON_LIST = "container/Button list/";

    std::string current = "en-GB"; // locale of the shown face
    std::string speechContent;     // text of the shown face

    // Scene values.
    plat::Ref<plat::GameObject> highlight;         // carries a ButtonHighlight over the locale buttons
    plat::Ref<plat::GameObject> currentButtonIcon; // the language button's flag, a GoToAndPlay by locale code
    plat::Ref<plat::Label> currentButtonLabel;     // the language button's text, showing the code
    plat::Ref<CardFlip> cardflip;                  // card view A's

    // The default speech locale of the app language: Japanese, Korean and Vietnamese have their own, every other
    // language speaks British English.
    static std::string getDefaultLanguage();

    void onSwipeEnd(std::string_view swipeDirection);
    void onFlipComplete(CardFlip& c);
    void forcedLanguageUpdate() { onSwipeEnd({}); }
    void onShow();
    void onLanguageSelect(plat::GameObject& go);
    void onSet();
    void onClose() {}
    void onPlay();

    static void methods(plat::MethodTable<TTSLanguageSelect>& t) {
        t.add("onShow", &TTSLanguageSelect::onShow);
        t.add("onSet", &TTSLanguageSelect::onSet);
        t.add("onClose", &TTSLanguageSelect::onClose);
        t.add("onPlay", &TTSLanguageSelect::onPlay);
    }

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void takeShownFace();
    void updateIconAndHighlight();
    bool showsBack() const { return cardflip && cardflip->state() == CardFlip::State::Back; }

    plat::Ref<PanelFade> panelFade;
    plat::Ref<CardGesture> subscribedViewer; // the viewer whose ON_SWIPE_END is followed
};

} // namespace vendrel
