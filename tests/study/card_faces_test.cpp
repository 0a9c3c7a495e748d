// Card faces and flip: the photo settings text, the two-half flip, the faces filled from a card, and the palette.
#include <gtest/gtest.h>

#include <filesystem>
#include <locale>
#include <vector>

#include "model/CardColourSettings.h"
#include "model/SaveData.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/media/ImageCodec.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/DataFolder.h"
#include "study/CardElements.h"
#include "study/CardElementsSingular.h"
#include "study/CardFlip.h"
#include "study/PhotoSettings.h"
#include "testing/Harness.h"
#include "tests/support/LogRecorder.h"

namespace vendrel {
namespace {

// Checks how a study card's faces are filled and turned, from the stored photo text up to the
// component that flips them. The text and palette lookups are tested as plain functions and
// values. The card tests share a fixture that builds one card inside a harness scene, then drives
// it by calling the components and stepping frames. A flip is spread over frames, so its tests
// look at widths, state and the completion count between steps, while texts, colours and photos
// are read back straight after being set. Each row of this struct pairs a stored text with the
// placement it must give.
struct Placement {
    const char* text;
    const char* name;
    float x, y, scale, rotation;
};

// The field count is decided before any number is read. Below four fields the whole placement is
// default, so "cat.jpg,0.5,0.5" gives 0, 0 and not 0.5, 0.5. From four on, each number stands
// alone, the rotation may be absent and a sixth field is ignored. "nan" counts as malformed, so
// its scale becomes 1.
TEST(PhotoSettingsText, ReadsTheFieldCountsTheAppWritesAndFallsBackToDefaultPlacement) {
    const std::vector<Placement> cases = {
        {"", "", 0, 0, 1, 0},
        {"cat.jpg", "cat.jpg", 0, 0, 1, 0},
        {"cat.jpg,0,0,1", "cat.jpg", 0, 0, 1, 0},
        {"cat.jpg,0.25,-0.5,2", "cat.jpg", 0.25f, -0.5f, 2, 0},
        {"cat.jpg,0.25,-0.5,2,90", "cat.jpg", 0.25f, -0.5f, 2, 90},
        {"cat.jpg,0.1,0.2,1.5,-45,extra", "cat.jpg", 0.1f, 0.2f, 1.5f, -45},
        {"cat.jpg,1E-05,-2.5E+07,1,0", "cat.jpg", 1e-5f, -2.5e7f, 1, 0},
        // Never written by the app: the photo keeps its name and is shown centred, upright, at scale 1.
        {"cat.jpg,0.5", "cat.jpg", 0, 0, 1, 0},
        {"cat.jpg,0.5,0.5", "cat.jpg", 0, 0, 1, 0},
        // A malformed number takes its own field's default; the others stand.
        {"cat.jpg,0.5,x,2,90", "cat.jpg", 0.5f, 0, 2, 90},
        {"cat.jpg,0.5,0.5,2,", "cat.jpg", 0.5f, 0.5f, 2, 0},
        {"cat.jpg,0.5,0.5,nan,30", "cat.jpg", 0.5f, 0.5f, 1, 30},
        {"cat.jpg,0,5,2,90", "cat.jpg", 0, 5, 2, 90}, // a decimal comma reads as two fields
    };
    for (const Placement& c : cases) {
        const PhotoSettings read = PhotoSettings::read(c.text);
        EXPECT_EQ(read.spriteName, c.name) << c.text;
        EXPECT_FLOAT_EQ(read.percentageX, c.x) << c.text;
        EXPECT_FLOAT_EQ(read.percentageY, c.y) << c.text;
        EXPECT_FLOAT_EQ(read.imageScale, c.scale) << c.text;
        EXPECT_FLOAT_EQ(read.imageRotation, c.rotation) << c.text;
    }
}

// A process locale with a decimal comma, as on a German desktop.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(PhotoSettingsText, WritesAllFiveFieldsInOneFormWhateverTheLocale) {
    // The new locale takes over the facet and deletes it with itself, so the bare new needs no
    // matching delete. Only number punctuation differs from the classic locale.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // Under this locale an ordinary stream would write 0.5 as "0,5", which the reader would split
    // into two fields and so shift every later one. The rotation is written even when it is 0.
    EXPECT_EQ(PhotoSettings::write("cat.jpg", 0.5f, -0.25f, 1.5f, 0), "cat.jpg,0.5,-0.25,1.5,0");
    EXPECT_EQ(PhotoSettings::write("", 0.5f, 0.5f, 2, 90), "") << "removing a photo empties the side";
    // The global locale belongs to the whole process, so it must go back before other tests run.
    // The checks above are EXPECTs, which do not return early and so cannot skip this line.
    std::locale::global(previous);

    // Numbers carry at most seven significant digits, so 123456789 ends in a rounded 4568. The
    // exponent form starts below 0.0001 and from 10000000 up, with a sign and at least two
    // exponent digits. Negative zero loses its sign.
    const std::vector<std::pair<float, const char*>> numbers = {
        {0, "0"},
        {-0.0f, "0"},
        {1, "1"},
        {-3, "-3"},
        {0.1f, "0.1"},
        {1 / 3.f, "0.3333333"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {9999999, "9999999"},
        {10000000, "1E+07"},
        {123456789, "1.234568E+08"},
    };
    for (const auto& [value, text] : numbers)
        EXPECT_EQ(PhotoSettings::formatNumber(value), text) << value;

    // These values are exact in binary and need at most four digits, so the seven-digit limit
    // costs them nothing on the way out and back.
    const PhotoSettings back = PhotoSettings::read(PhotoSettings::write("a.png", 0.125f, -0.75f, 0.5f, 359.5f));
    EXPECT_EQ(back.spriteName, "a.png");
    EXPECT_FLOAT_EQ(back.percentageX, 0.125f);
    EXPECT_FLOAT_EQ(back.percentageY, -0.75f);
    EXPECT_FLOAT_EQ(back.imageScale, 0.5f);
    EXPECT_FLOAT_EQ(back.imageRotation, 359.5f);
}

// A card view as the viewer has it: two faces, each with its text, colour, photo and caption, and a memo overlay.
class CardView : public ::testing::Test {
protected:
    // The faces and the memo are built first because CardElements is handed pointers to them.
    // CardFlip is handed none, so the object names and their places under the card matter: "card
    // front", "card back" and "comment" cannot be renamed freely.
    CardView() {
        plat::GameObject& canvas = harness.find("Canvas");
        card = &harness.scene().create("test card", &canvas);
        plat::RectTransform::of(*card).setSizeDelta({600, 900});
        plat::GameObject& memo = harness.scene().create("comment", card);
        overlay = &memo.add<plat::CanvasGroup>();
        // Zero means the memo is hidden. Anything above it makes the flip refuse taps, so the flip
        // tests need this start value.
        overlay->alpha = 0;
        CardFaceView faces[2];
        for (int i = 0; i < 2; ++i) {
            plat::GameObject& face = harness.scene().create(i == 0 ? "card front" : "card back", card);
            faces[i].colorImage = &face.add<plat::Image>();
            faces[i].label = &harness.scene().create("label", &face).add<plat::Label>();
            plat::GameObject& photo = harness.scene().create("photo", &face);
            // The photo tests work out their offsets from this 200 x 100 frame; changing it
            // changes the positions they expect.
            plat::RectTransform::of(photo).setSizeDelta({200, 100});
            faces[i].photoImage = &photo.add<plat::Image>();
            faces[i].captionImage = &harness.scene().create("caption", &face).add<plat::Image>();
            faces[i].photoLabel = &harness.scene().create("caption text", &face).add<plat::Label>();
        }
        comment = &memo.add<plat::Label>();
        elements = &card->add<CardElements>([&](CardElements& e) {
            e.front = faces[0];
            e.back = faces[1];
            e.cardCommentLabel = comment;
        });
        flip = &card->add<CardFlip>();
        flip->ON_COMPLETE.subscribe([this](CardFlip&) { ++completions; });
    }

    // A face turns by its horizontal scale: 1 is full width and 0 is edge-on, so not visible. The
    // name must exist under the card, as the result of the search is dereferenced unchecked.
    float scaleX(const char* face) const { return plat::RectTransform::of(*card->find(face)).localScale().x; }

    // Steps until the flip reports its end; the frame count, or -1 when it never ends.
    int framesToComplete(int limit = 60) {
        // Measures against the count at entry, so earlier flips do not matter. A flip that ended
        // before this call is not seen and gives -1. The step comes before the check, so a success
        // is at least 1.
        const int before = completions;
        for (int frame = 1; frame <= limit; ++frame) {
            harness.step();
            if (completions != before)
                return frame;
        }
        return -1;
    }

    // Declared before the harness, so it is destroyed after it and still exists while the scene is
    // torn down.
    plat::testing::LogRecorder logs;
    testing::Harness harness;
    // This pointer and the ones below borrow objects that live in the harness's scene; the fixture
    // never deletes them.
    plat::GameObject* card = nullptr;
    plat::CanvasGroup* overlay = nullptr;
    plat::Label* comment = nullptr;
    CardElements* elements = nullptr;
    CardFlip* flip = nullptr;
    int completions = 0;
};

TEST_F(CardView, StartsOnTheFrontAndAFlipTurnsToTheBackInTwoHalves) {
    EXPECT_EQ(flip->state(), CardFlip::State::Front);
    EXPECT_EQ(scaleX("card front"), 1);
    EXPECT_EQ(scaleX("card back"), 0);

    flip->toggleState();
    // The state names the target as soon as the flip starts, not when it ends; canTween is what
    // tells whether a flip is still running.
    EXPECT_EQ(flip->state(), CardFlip::State::Back);
    EXPECT_FALSE(flip->canTween);
    // One frame beyond the first half, so the front is surely done while the back is still on its
    // way.
    harness.step(CardFlip::halfSteps + 1);
    EXPECT_EQ(scaleX("card front"), 0) << "the front has narrowed to nothing";
    EXPECT_LT(scaleX("card back"), 1) << "the back is still widening";

    const int frames = framesToComplete();
    ASSERT_GT(frames, 0);
    // The total is the frames already stepped plus those counted here. It may not be shorter than
    // two halves, and may run over by at most four frames for starting and handing over between
    // them.
    EXPECT_GE(CardFlip::halfSteps + 1 + frames, 2 * CardFlip::halfSteps);
    EXPECT_LE(CardFlip::halfSteps + 1 + frames, 2 * CardFlip::halfSteps + 4);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(scaleX("card back"), 1);
    EXPECT_EQ(scaleX("card front"), 0);
    EXPECT_TRUE(flip->canTween);
    EXPECT_EQ(flip->activeObject.get(), card->find("card back"));

    // Idle frames would expose a second event from the same flip.
    harness.step(30);
    EXPECT_EQ(completions, 1) << "one event per flip";
    flip->toggleState();
    EXPECT_GT(framesToComplete(), 0);
    EXPECT_EQ(flip->state(), CardFlip::State::Front);
    EXPECT_EQ(scaleX("card front"), 1);
    EXPECT_EQ(scaleX("card back"), 0);
}

TEST_F(CardView, FlippingToTheFaceShownFlashesTheHiddenFaceThenWidensTheShownOne) {
    flip->setState(CardFlip::State::Front);
    // Read before any frame is stepped: the call itself sets the hidden face from 0 to 1. Without
    // that there would be nothing to narrow in the first half.
    EXPECT_EQ(scaleX("card back"), 1) << "the hidden face starts its narrowing at full width";
    harness.step(CardFlip::halfSteps + 1);
    EXPECT_EQ(scaleX("card back"), 0);
    EXPECT_GT(framesToComplete(), 0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(scaleX("card front"), 1);
}

TEST_F(CardView, ATapIsRefusedDuringAFlipWhileFlipsAreOffOrWhileTheMemoShows) {
    flip->toggleState();
    harness.step(3);
    flip->toggleState();
    EXPECT_EQ(flip->state(), CardFlip::State::Back) << "refused during the flip";
    // The flip has to finish here, or the refusals below would come from the running flip and
    // prove nothing about their own conditions.
    framesToComplete();

    flip->canChangeState = false;
    flip->toggleState();
    // canTween still true shows that no flip began; an unchanged state alone would not rule out a
    // flip to the same face.
    EXPECT_TRUE(flip->canTween);
    EXPECT_EQ(flip->state(), CardFlip::State::Back);

    flip->canChangeState = true;
    // A barely visible memo is enough to block a tap, so one that is still fading blocks it too.
    overlay->alpha = 0.01f;
    flip->toggleState();
    EXPECT_TRUE(flip->canTween);
    EXPECT_EQ(flip->state(), CardFlip::State::Back);
    EXPECT_EQ(completions, 1);
}

TEST_F(CardView, AnImmediateFaceCutsAFlipShortWithoutItsEvent) {
    flip->toggleState();
    // Stops inside the second half, when the back is already widening.
    harness.step(CardFlip::halfSteps + 3);
    flip->setStateImmediate(CardFlip::State::Front);
    EXPECT_TRUE(flip->canTween);
    EXPECT_EQ(scaleX("card front"), 1);
    EXPECT_EQ(scaleX("card back"), 0);
    // Gives a leftover half time to show itself: it would widen the back again or raise the count.
    harness.step(40);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(scaleX("card back"), 0) << "no half of the old flip goes on";

    // With no flip running, the immediate change still sets both widths and moves activeObject to
    // the shown face.
    flip->setStateImmediate(CardFlip::State::Back);
    EXPECT_EQ(scaleX("card back"), 1);
    EXPECT_EQ(scaleX("card front"), 0);
    EXPECT_EQ(flip->activeObject.get(), card->find("card back"));
}

TEST_F(CardView, FacesTakeTextsInNfcColoursAndCaptionsShownOnlyWhenSet) {
    elements->setFrontText("Cafe\xCC\x81");            // e + combining acute
    elements->setBackText("\xE3\x81\x8B\xE3\x82\x99"); // か + combining voiced mark
    elements->setComment("no\xCC\x88l");
    // The letter and its combining mark become one code point: e (U+0065) plus U+0301 is stored as
    // U+00E9, the bytes C3 A9. The other two texts are composed the same way.
    EXPECT_EQ(elements->frontText(), "Caf\xC3\xA9");
    EXPECT_EQ(elements->backText(), "\xE3\x81\x8C");
    EXPECT_EQ(elements->comment(), "n\xC3\xB6l");

    const plat::Color rose{1, 0.8f, 0.82f, 1};
    elements->setFrontColour(rose);
    EXPECT_EQ(elements->frontColour(), rose);
    // The face colour is also given to the caption band.
    EXPECT_EQ(elements->front.captionImage->color, rose);
    EXPECT_NE(elements->backColour(), rose);

    elements->setFrontPhotoCaption("a cat");
    EXPECT_TRUE(elements->front.captionImage->enabled());
    elements->setFrontPhotoCaption("");
    EXPECT_FALSE(elements->front.captionImage->enabled());
}

TEST_F(CardView, APhotoSettingsTextPlacesThePhotoInItsFrame) {
    // The photo images are created enabled by the fixture; a frame has to pass before their
    // starting state can be checked.
    harness.step();
    EXPECT_FALSE(elements->front.photoImage->enabled()) << "no photo before a card is shown";
    const std::filesystem::path photos = harness.dataFolder() / "photos";
    std::filesystem::create_directories(photos);
    // The file must be on disk before the settings name it, otherwise the placeholder would be
    // shown. Its 40 x 20 pixels differ from the frame's size on purpose for the offsets below.
    ASSERT_TRUE(
        plat::DataFolder::writeFileAtomic(photos / "cat.png", *plat::ImageCodec::encodePng(plat::Pixels(40, 20))));

    elements->setImageFromSettings("cat.png,0.25,-0.5,2,90", "back");
    plat::Image& photo = *elements->back.photoImage;
    const plat::RectTransform& frame = photo.rectTransform();
    ASSERT_TRUE(photo.enabled());
    ASSERT_TRUE(photo.sprite);
    EXPECT_EQ(photo.sprite->texture->name, "Temp_Thumb");
    // Offsets are fractions of the frame, not of the picture: 0.25 x 200 = 50 across and -0.5 x
    // 100 = -50 down. The scale of 2 does not multiply them.
    EXPECT_FLOAT_EQ(frame.localPosition().x, 50);
    EXPECT_FLOAT_EQ(frame.localPosition().y, -50);
    EXPECT_EQ(frame.localScale(), plat::Vec3(2, 2, 0));
    EXPECT_EQ(frame.localEulerAngles(), plat::Vec3(0, 0, 90));
    EXPECT_FALSE(elements->front.photoImage->enabled()) << "the other face is untouched";

    // A side that is neither "front" nor "back" must pass without an error.
    elements->setImageFromSettings("cat.png,0.25,-0.5,2,90", "side");
    // Clearing also resets position, scale and rotation, so the next photo does not inherit this
    // one's placement.
    elements->setImageFromSettings("", "back");
    EXPECT_FALSE(photo.enabled());
    EXPECT_FALSE(photo.sprite);
    EXPECT_EQ(frame.localPosition(), plat::Vec3(0, 0, 0));
    EXPECT_EQ(frame.localScale(), plat::Vec3(1, 1, 0));
    EXPECT_EQ(frame.localEulerAngles(), plat::Vec3(0, 0, 0));

    // A named file that cannot be found still shows something: the image stays on with the
    // placeholder sprite.
    elements->setImageFromSettings("deleted.png", "front");
    ASSERT_TRUE(elements->front.photoImage->enabled());
    EXPECT_EQ(elements->front.photoImage->sprite, harness.scene().resources().load<plat::Sprite>("missing_image"));
}

TEST_F(CardView, AOneFacedViewFillsItsFaceAndLeavesTheMemoFontAlone) {
    plat::GameObject& view = harness.scene().create("overlay card", &harness.find("Canvas"));
    plat::Label& text = harness.scene().create("text", &view).add<plat::Label>();
    plat::Label& memo = harness.scene().create("memo", &view).add<plat::Label>();
    // Set to an unusual value beforehand, so that any overwriting of the memo's font would show.
    memo.font = "custom";
    auto& single = view.add<CardElementsSingular>([&](CardElementsSingular& s) {
        s.face.label = &text;
        s.cardCommentLabel = &memo;
    });
    single.setText("Cafe\xCC\x81");
    single.setTextColour({0, 0, 0, 1});
    single.setComment("Cafe\xCC\x81");
    EXPECT_EQ(text.storedText(), "Caf\xC3\xA9");
    EXPECT_EQ(text.color, (plat::Color{0, 0, 0, 1}));
    EXPECT_EQ(memo.storedText(), "Caf\xC3\xA9");
    EXPECT_EQ(memo.font, "custom");
    single.setImageFromSettings("cat.png"); // a view without a photo image ignores photos
}

TEST(CardColourPalette, HoldsTwelveDistinctSetsAndShowsEntryZeroForAnIdOutsideIt) {
    CardColourSettings settings;
    ASSERT_EQ(settings.colorSets.size(), 12u);
    // Starting j after i compares each pair once, 66 pairs for twelve sets. Only the front colours
    // have to differ.
    for (size_t i = 0; i < settings.colorSets.size(); ++i)
        for (size_t j = i + 1; j < settings.colorSets.size(); ++j)
            EXPECT_NE(settings.colorSets[i].front, settings.colorSets[j].front) << i << " " << j;
    // Indexes run from 0 to 11, so 12 is the first id past the end. Comparing addresses proves
    // that entry zero itself is returned, not another entry with equal colours.
    for (const int id : {-1, 12, 1000, -7})
        EXPECT_EQ(&settings.colorSetFor(id), &settings.colorSets[0]) << id;
    EXPECT_EQ(&settings.colorSetFor(11), &settings.colorSets[11]);
}

TEST(CardColourPalette, TheColourDotAndSaveFollowTheShownCard) {
    plat::testing::LogRecorder logs;
    testing::Harness harness;
    plat::GameObject& picker = harness.scene().create("picker", &harness.find("Canvas"));
    plat::Image& dot = harness.scene().create("dot", &picker).add<plat::Image>();
    plat::Image& back = harness.scene().create("back", &picker).add<plat::Image>();
    auto& settings = picker.add<CardColourSettings>([&](CardColourSettings& s) {
        s.colourDot = &dot;
        s.back = &back;
    });
    EXPECT_EQ(CardColourSettings::instance, &settings);

    settings.updateColourDot(5);
    EXPECT_EQ(dot.color, settings.colorSets[5].front);
    EXPECT_EQ(back.color, settings.colorSets[5].back);
    // The dot uses the same fallback as the lookup: an id of -1 shows entry zero.
    settings.updateColourDot(-1);
    EXPECT_EQ(dot.color, settings.colorSets[0].front);

    settings.saveColourID(3); // an empty deck: nothing to colour, nothing thrown
    Card card;
    // The card is reached through this callback when a colour is saved, so it must be set before
    // the call. It hands out a pointer to a local variable, which stays valid only within this
    // test.
    settings.shownCard = [&] { return &card; };
    settings.saveColourID(7);
    EXPECT_EQ(card.colorID, 7);
}

} // namespace
} // namespace vendrel
