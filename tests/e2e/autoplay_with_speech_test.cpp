// A person puts the phone down and listens: a folder of three cards read aloud front and back by autoplay with
// speech, to the end of the deck.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "study/AutoPlayManager.h"
#include "testing/Harness.h"
#include "tests/support/FakeSpeech.h"

namespace vendrel {
namespace {

const std::string folders = "Canvas/Panels/Panel folders/";
const std::string viewer = "Canvas/Panels/Panel card view/";
const std::string editor = "Canvas/Panels/Panel card editor/";
const std::string buttons = viewer + "panels/Panel sound/buttons/";
constexpr int settle = 40;

TEST(AutoplayWithSpeech, ReadsEveryFaceOfAThreeCardFolderAndStopsAtItsEnd) {
    testing::FakeSpeech speech;
    testing::Harness app;
    app.tap(folders + "Content/Button add folder");
    app.type(folders + "Popup new folder/panel/container/InputField name", "Evening");
    app.tap(folders + "Popup new folder/panel/container/Button create");
    app.step(10);
    app.tap(folders + "Content/Scroll View/Viewport/Content/folder 0,0");
    app.step(settle);
    app.tap(viewer + "Title bar/Button add");
    app.step(settle);
    const std::pair<const char*, const char*> cards[] = {{"犬", "dog"}, {"猫", "cat"}, {"鳥", "bird"}};
    for (const auto& [front, back] : cards) {
        app.type(editor + "Content/InputField front", front);
        app.type(editor + "Content/InputField back", back);
        app.tap(front == cards[2].first ? editor + "Title bar/Button save" : editor + "Content/Button save and add");
        app.step(settle);
    }
    app.drag(viewer + "Content/card scrubber", -2000, 0, 4); // back to the first card
    app.step(2);
    ASSERT_EQ(app.text(viewer + "Content/lower container/Text card progress"), "1/3");

    app.tap(buttons + "Button autoplay");
    app.tap(buttons + "Button speech mode"); // speaks the shown face at once
    ASSERT_TRUE(app.stepUntil([] { return !AutoPlayManager::instance->isPlayingAutoplay; }, 60 * 60));
    EXPECT_THAT(speech.spoken(), ::testing::ElementsAre("犬", "dog", "猫", "cat", "鳥", "bird"));
    EXPECT_EQ(app.text(viewer + "Content/lower container/Text card progress"), "3/3");
    EXPECT_TRUE(app.isVisible(buttons + "Button autoplay/Image play"));
    EXPECT_EQ(app.text(buttons + "Button autoplay/Text"), "Autoplay off");
}

} // namespace
} // namespace vendrel
