// The card viewer in the real scene: open a folder, swipe, flip, bookmark, switch an option and filter by colour.
#include <gtest/gtest.h>

#include "model/SaveData.h"
#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "study/CardFlip.h"
#include "study/CardGesture.h"
#include "study/FullScreenMode.h"
#include "study/SettingsDisplayByColour.h"
#include "testing/Harness.h"
#include "ui/localisation/RtlText.h"
#include "ui/panels/PanelManager.h"
#include "ui/theme/DarkMode.h"
#include "ui/theme/Theme.h"

#include <algorithm>
#include <cmath>

#include <string>
#include <string_view>
#include <vector>

namespace vendrel::testing {
namespace {

// Adjacent raw strings join into one JSON text. The tests below lean on its details: only the
// first card has a memo, the second has an Arabic front, no card is bookmarked, and the colours
// are 3, 5 and -1, so filtering by 11 or 0 leaves no card.
constexpr const char* library =
    R"({"folders":[{"name":"Words","created":"2024-05-01 09:30:00","staticID":"s1","colorID":0,"isPublic":0,)"
    R"("cards":[{"front":"go","back":"行く","memo":"a verb","bookmarked":"False","colorID":3},)"
    R"({"front":"كتاب","back":"book","memo":"","bookmarked":"False","colorID":5},)"
    R"({"front":"apple","back":"りんご","memo":"","bookmarked":"False","colorID":-1}],"subfolders":[]}]})";

const std::string viewer = "Canvas/Panels/Panel card view/";
const std::string progress = viewer + "Content/lower container/Text card progress";

TEST(ViewerScene, StudiesAFolderCardByCard) {
    Harness harness({.libraryText = library});
    ASSERT_NE(SaveData::instance, nullptr);
    ASSERT_NE(CardGesture::instance, nullptr);
    // openCardView takes an index into the current folder, so the folder has to be set first.
    SaveData::instance->currentFolder = SaveData::instance->folders.at(0);
    PanelManager::instance->openCardView(0);
    harness.step(30);
    EXPECT_EQ(harness.text(progress), "1/3");
    EXPECT_TRUE(harness.isVisible(viewer + "Content/lower container/Button memo"));

    // A drag of 300 to the left over six frames moves to the next card; the progress and the memo
    // button are read only after cardMoveSpeed frames and two more, when the move is over.
    harness.drag(viewer + "Content/Card", -300, 0, 6);
    harness.step(CardGesture::cardMoveSpeed + 2);
    EXPECT_EQ(harness.text(progress), "2/3");
    EXPECT_FALSE(harness.isVisible(viewer + "Content/lower container/Button memo"));
    // The Arabic front is shaped and reordered exactly once (twice would read backwards).
    EXPECT_EQ(harness.text(viewer + "Content/Card/card front/Text"), RtlText::runRTLSupport("كتاب"));

    harness.tap(viewer + "Content/Card");
    harness.step(30);
    EXPECT_EQ(CardGesture::getCardFlipState(), CardFlip::State::Back);

    harness.tap(viewer + "Content/lower container/Button bookmark");
    EXPECT_TRUE(SaveData::instance->currentFolder->cards->at(1)->bookmarked);

    // Only the second card is bookmarked, so the deck shrinks to 1/1. Taking the filter off starts
    // again at the first card, not at 2/3 where the user was.
    harness.tap(viewer + "Filters/Button bookmarked");
    EXPECT_EQ(harness.text(progress), "1/1");
    harness.tap(viewer + "Filters/Button bookmarked");
    EXPECT_EQ(harness.text(progress), "1/3");

    // A colour no card has empties the deck; the filters stay usable to take it off again.
    harness.tap(viewer + "Filters/Colour filter/colour buttons/11");
    EXPECT_EQ(harness.text(progress), "0/0");
    EXPECT_TRUE(harness.isVisible(viewer + "No cards"));
    EXPECT_TRUE(harness.isVisible(viewer + "Filters/Colour filter/colour buttons/11"));
    harness.tap(viewer + "Filters/Colour filter/colour buttons/11");
    EXPECT_EQ(harness.text(progress), "1/3");
    EXPECT_FALSE(harness.isVisible(viewer + "No cards"));
}

} // namespace
} // namespace vendrel::testing

namespace vendrel::testing {
namespace {

TEST(ViewerScene, PhotoSettingsGoToTheShownFaceOfTheShownCard) {
    Harness harness({.libraryText = library});
    SaveData::instance->currentFolder = SaveData::instance->folders.at(0);
    PanelManager::instance->openCardView(0);
    harness.step(30);
    CardGesture& viewerGesture = *CardGesture::instance;
    const Card& card = *SaveData::instance->currentFolder->cards->at(0);

    // These fractions are exact in binary, so the stored text can be compared letter by letter:
    // the name, then the four numbers, joined by commas with no padding.
    viewerGesture.setCardPhotoFromSettings("p.png", 0.5f, -0.25f, 1.5f, 90);
    EXPECT_EQ(card.imageUriF, "p.png,0.5,-0.25,1.5,90");
    EXPECT_EQ(viewerGesture.getCardPhotoSettings(), card.imageUriF);

    harness.tap(viewer + "Content/Card");
    harness.step(30);
    ASSERT_EQ(CardGesture::getCardFlipState(), CardFlip::State::Back);
    // With the back turned up the same call writes imageUriB, and storing a photo must not turn
    // the card over.
    viewerGesture.setCardPhotoFromSettings("q.png", 0, 0, 1, 0);
    EXPECT_EQ(card.imageUriB, "q.png,0,0,1,0");
    EXPECT_EQ(CardGesture::getCardFlipState(), CardFlip::State::Back);
    viewerGesture.setCardPhotoFromSettings("", 0, 0, 0, 0); // an empty name removes the photo
    EXPECT_EQ(card.imageUriB, "");
    EXPECT_EQ(card.imageUriF, "p.png,0.5,-0.25,1.5,90");

    // An empty deck shows no card: nothing is read or written.
    harness.tap(viewer + "Filters/Colour filter/colour buttons/11");
    // The filter hides the cards but the folder still holds all three, so the loop can show that
    // none of them took r.png as its front; the read gives an empty string.
    viewerGesture.setCardPhotoFromSettings("r.png", 0, 0, 1, 0);
    EXPECT_EQ(viewerGesture.getCardPhotoSettings(), "");
    for (const auto& each : *SaveData::instance->currentFolder->cards)
        EXPECT_NE(each->imageUriF, "r.png,0,0,1,0");
}

} // namespace
} // namespace vendrel::testing

namespace vendrel::testing {
namespace {

TEST(ViewerScene, TheMemoShowsOverTheCardAndATapOnItHidesIt) {
    Harness harness({.libraryText = library});
    SaveData::instance->currentFolder = SaveData::instance->folders.at(0);
    PanelManager::instance->openCardView(0);
    harness.step(30);
    std::vector<std::string> toggles;
    CardGesture::instance->ON_TOGGLE_COMMENT.subscribe([&](std::string_view shown) { toggles.emplace_back(shown); });
    const std::string memo = viewer + "Content/Card/comment";
    EXPECT_FALSE(harness.isVisible(memo));

    harness.tap(viewer + "Content/lower container/Button memo");
    EXPECT_TRUE(harness.isVisible(memo));
    EXPECT_EQ(harness.text(memo + "/Text memo"), "a verb");
    // The overlay lies over the card: a tap there hides the memo and does not flip the card.
    harness.tap(viewer + "Content/Card");
    // Thirty frames are enough for a flip in the other tests, so Front here means none was begun,
    // not that one is still running.
    harness.step(30);
    EXPECT_FALSE(harness.isVisible(memo));
    EXPECT_EQ(CardGesture::getCardFlipState(), CardFlip::State::Front);
    // The list must hold one show and one hide and nothing more, so a repeated report of the same
    // state fails.
    EXPECT_EQ(toggles, (std::vector<std::string>{"1", "0"}));

    // The next card's memo replaces it; a card without one offers no memo button.
    harness.tap(viewer + "Content/lower container/Button memo");
    // Starts on the progress text, outside the card that the memo covers, and still swipes. The
    // second card has an empty memo, so both the overlay and its button go.
    harness.drag(viewer + "Content/lower container/Text card progress", -300, 0, 6);
    harness.step(CardGesture::cardMoveSpeed + 2);
    EXPECT_FALSE(harness.isVisible(memo));
    EXPECT_FALSE(harness.isVisible(viewer + "Content/lower container/Button memo"));
}

TEST(ViewerScene, AnEmptyDeckSaysWhyAndItsHiddenControlsTakeNoTaps) {
    Harness harness({.libraryText = library});
    SaveData::instance->addFolder("Empty"); // goes first in the list
    SaveData::instance->currentFolder = SaveData::instance->folders.front();
    PanelManager::instance->openCardView(0);
    harness.step(30);
    const std::string why = viewer + "No cards/Text no cards";
    EXPECT_EQ(harness.text(why), "No cards yet. Tap + to write the first one.");
    EXPECT_FALSE(harness.isVisible(viewer + "Filters/Button shuffle"));
    // Where Shuffle and a colour were, a tap changes nothing.
    harness.tapAt(harness.screenCentre(viewer + "Filters/Button shuffle"));
    // Both taps go to plain screen points, so they meet whatever lies there now. Had a hidden
    // control taken one, shuffle() or isFilterSet() would be true afterwards.
    harness.tapAt(harness.screenCentre(viewer + "Filters/Colour filter/colour buttons/3"));
    EXPECT_FALSE(CardGesture::instance->shuffle());
    EXPECT_FALSE(CardGesture::instance->isFilterSet());

    // A filter that leaves no card keeps the filters usable, and the words say so.
    SaveData::instance->currentFolder = SaveData::instance->folders.back();
    // folders.back() is Words, as the new folder went to the front, so this deck has cards and
    // only the filter empties it.
    PanelManager::instance->openCardView(0);
    harness.step(30);
    harness.tap(viewer + "Filters/Colour filter/colour buttons/11");
    EXPECT_EQ(harness.text(why), "No card matches the filter. Turn it off to see all cards.");
    harness.tap(viewer + "Filters/Button shuffle");
    EXPECT_TRUE(CardGesture::instance->shuffle());
}

} // namespace
} // namespace vendrel::testing

namespace vendrel::testing {
namespace {

// WCAG contrast of two opaque colours.
float contrast(plat::Color a, plat::Color b) {
    const auto luminance = [](plat::Color c) {
        // Turns a stored sRGB channel into linear light: 0.02 takes the straight part and gives
        // about 0.0015, 0.5 takes the curve and gives about 0.214.
        const auto channel = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
    };
    // The lighter colour goes on top, so the order of the arguments does not matter. White on
    // black gives 1.05 / 0.05 = 21, two equal colours give 1.
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST(ViewerScene, OptionsReadOnAndOffInBothLooksOnAnEvenGrid) {
    const std::vector<std::string> options = {"Button shuffle",  "Button bookmarked",   "Button backs first",
                                              "Button reversed", "Button alphabetical", "Upper buttons/Button edit"};
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark look" : "light look");
        // Each look gets its own harness, loaded from the same library text, so the first card is
        // unbookmarked again. One tap on the menu's button must then lead to the dark look, and
        // the ASSERT ends the test if it did not.
        Harness harness({.libraryText = library});
        if (dark) {
            harness.tap("Canvas/Panels/Panel folders/Title bar/Button menu");
            harness.tap("Canvas/Panels/Panel folders/Menu/menu/Button dark mode");
            ASSERT_TRUE(DarkMode::instance->isDark());
        }
        const Palette& look = dark ? Theme::dark : Theme::light;
        SaveData::instance->currentFolder = SaveData::instance->folders.at(0);
        PanelManager::instance->openCardView(0);
        harness.step(30);
        harness.tap(viewer + "Filters/Button shuffle"); // on; the others stay off
        for (const std::string& name : options) {
            const plat::GameObject& button = harness.find(viewer + "Filters/" + name);
            const plat::Color fill = button.get<plat::Image>()->color;
            const plat::Label& label = *button.find("Text")->get<plat::Label>();
            EXPECT_GE(contrast(label.color, fill), 3.f) << name;
            EXPECT_EQ(label.fontSize, 36) << name;
        }
        EXPECT_EQ(harness.find(viewer + "Filters/Button shuffle").get<plat::Image>()->color, look.accent);
        EXPECT_EQ(harness.find(viewer + "Filters/Button bookmarked").get<plat::Image>()->color, look.surfaceVariant);
        // The bookmark button follows the look in both states.
        harness.tap(viewer + "Content/lower container/Button bookmark");
        // The first card starts without a bookmark, so this one tap turns it on and the glyph
        // takes the accent.
        EXPECT_EQ(
            harness.find(viewer + "Content/lower container/Button bookmark/Image bookmark").get<plat::Image>()->color,
            look.accent);
    }

    // Three columns with the same gap on both rows.
    Harness harness({.libraryText = library});
    // Corner 0 is the lower left and corner 2 the upper right, so their x values are the left and
    // right edges. Being in world space they can be compared across parents: Button edit sits
    // under Upper buttons.
    const auto left = [&](const std::string& name) {
        return plat::RectTransform::of(harness.find(viewer + "Filters/" + name)).getWorldCorners()[0].x;
    };
    const auto right = [&](const std::string& name) {
        return plat::RectTransform::of(harness.find(viewer + "Filters/" + name)).getWorldCorners()[2].x;
    };
    // The first gap sets the measure for the others. Row one is shuffle, bookmarked, backs first
    // and row two reversed, alphabetical, edit; the last check lines up the left edges of the
    // rows.
    const float gap = left("Button bookmarked") - right("Button shuffle");
    EXPECT_GT(gap, 8.f);
    EXPECT_NEAR(left("Button backs first") - right("Button bookmarked"), gap, 0.5f);
    EXPECT_NEAR(left("Button alphabetical") - right("Button reversed"), gap, 0.5f);
    EXPECT_NEAR(left("Upper buttons/Button edit") - right("Button alphabetical"), gap, 0.5f);
    EXPECT_NEAR(left("Button reversed"), left("Button shuffle"), 0.5f);
}

TEST(ViewerScene, AChosenColourIsRingedAndAResetTakesTheRingAway) {
    Harness harness({.libraryText = library});
    SaveData::instance->currentFolder = SaveData::instance->folders.at(0);
    PanelManager::instance->openCardView(0);
    harness.step(30);
    const std::string cream = viewer + "Filters/Colour filter/colour buttons/0";
    EXPECT_FALSE(harness.isVisible(cream + "/Ring"));
    EXPECT_TRUE(harness.isVisible(cream + "/Edge")); // the palest colour keeps an edge on the light panel
    // No card has colour 0, so this also empties the deck, and the ring has to show even so.
    harness.tap(cream);
    EXPECT_TRUE(harness.isVisible(cream + "/Ring"));
    EXPECT_GE(contrast(harness.find(cream + "/Ring").get<plat::Image>()->color, Theme::light.background), 7.f);
    // Calls the reset directly instead of tapping the colour again: the ring must follow the
    // filter's state and not only a tap on its own button.
    SettingsDisplayByColour::instance->resetAll();
    EXPECT_FALSE(harness.isVisible(cream + "/Ring"));
}

} // namespace
} // namespace vendrel::testing

namespace vendrel::testing {
namespace {

// A drag that scrolls a long face keeps its card even when it drifts sideways; a face that fits still swipes.
TEST(ViewerScene, ScrollingALongFaceIsNoSwipeAndItsBarShowsWhileThereIsMore) {
    // Seventy sentences overflow the face; the ASSERT on the handle below makes sure of it, as the
    // scroll checks mean nothing for text that fits.
    std::string longText;
    for (int i = 0; i < 70; ++i)
        longText += "sentence " + std::to_string(i) + " of a very long text. ";
    // longText holds only letters, digits, spaces and full stops, so it can go into the JSON
    // without escaping.
    const std::string text = R"({"folders":[{"name":"Long","staticID":"l","cards":[{"front":")" + longText +
                             R"(","back":"b"},{"front":"short","back":"b"},{"front":"third","back":"b"}]}]})";
    Harness harness({.libraryText = text});
    SaveData::instance->currentFolder = SaveData::instance->folders.at(0);
    PanelManager::instance->openCardView(0);
    harness.step(30);
    const std::string face = viewer + "Content/Card/card front/Text";
    ASSERT_TRUE(harness.isVisible(face + "/Scroll cue/Handle"));
    // Holds the height of the handle's centre before the drag; y grows upwards, so a handle that
    // has moved down gives a smaller value.
    const float handleTop = harness.screenCentre(face + "/Scroll cue/Handle").y;

    harness.drag(face, -150, 400, 12);
    // Waits as long as a card move would take, so that a swipe begun by mistake would show in the
    // progress by now.
    harness.step(CardGesture::cardMoveSpeed + 2);
    EXPECT_EQ(harness.text(progress), "1/3");
    EXPECT_GT(harness.find(face).get<plat::Label>()->scrollOffset.y, 0);
    EXPECT_LT(harness.screenCentre(face + "/Scroll cue/Handle").y, handleTop); // the bar follows the text down
    EXPECT_TRUE(CardGesture::instance->canSwipe());

    // Full screen steps cards with vertical drags; on a long face the same drag scrolls it instead.
    harness.tap(viewer + "panels/Panel sound/buttons/Button enter fullscreen mode");
    harness.step(60);
    const std::string fullFace = viewer + "full screen mode portrait/Face/card face/Text";
    ASSERT_TRUE(harness.isVisible(fullFace + "/Scroll cue/Handle"));
    harness.drag(fullFace, 0, 500, 12);
    harness.step(CardGesture::cardMoveSpeed + 2);
    EXPECT_EQ(CardGesture::instance->swipeIndex(), 0);
    EXPECT_GT(harness.find(fullFace).get<plat::Label>()->scrollOffset.y, 0);
    harness.find(viewer + "full screen mode portrait").get<FullScreenMode>()->close();
    harness.step(60);

    // Card 1 is short: it fits, so there is no handle, and a sideways drag on the same face object
    // swipes again, from 2/3 to 3/3.
    PanelManager::instance->openCardView(1);
    harness.step(30);
    EXPECT_FALSE(harness.isVisible(face + "/Scroll cue/Handle"));
    harness.drag(face, -300, 0, 6);
    harness.step(CardGesture::cardMoveSpeed + 2);
    EXPECT_EQ(harness.text(progress), "3/3");
}

// The lower row: memo, progress, the autoplay countdown, the colour dot and the bookmark stand apart.
TEST(ViewerScene, TheLowerRowsControlsStandApart) {
    Harness harness({.libraryText = library});
    SaveData::instance->currentFolder = SaveData::instance->folders.at(0);
    PanelManager::instance->openCardView(0);
    harness.step(30);
    const std::string lower = viewer + "Content/lower container/";
    const char* inOrder[] = {"Button memo", "Text card progress", "Text autoplay delay", "Button colour dot",
                             "Button bookmark"};
    const auto box = [&](const char* child) {
        const auto corners = plat::RectTransform::of(harness.find(lower + child)).getWorldCorners();
        return std::pair{corners[0].x, corners[2].x};
    };
    // Starts at 1 because each step looks back at the entry before. Edges may touch but not
    // overlap; only rectangles are measured, so a control counts whether or not it is visible.
    for (std::size_t i = 1; i < std::size(inOrder); ++i)
        EXPECT_LE(box(inOrder[i - 1]).second, box(inOrder[i]).first) << inOrder[i - 1] << " runs into " << inOrder[i];
    // The bookmark reads on and off as its glyph's colour.
    const auto glyph = [&] { return harness.find(lower + "Button bookmark/Image bookmark").get<plat::Image>()->color; };
    const plat::Color off = glyph();
    harness.tap(lower + "Button bookmark");
    EXPECT_NE(glyph(), off);
}

} // namespace
} // namespace vendrel::testing
