// Where the shown card rests on the screen after the roads that move it: slides both ways, flips, and leaving the
// viewer for the editor and the folder list; in a tall window and in a wide one, whose layout moves the card.
#include <gtest/gtest.h>

#include <string>

#include "platform/gui/Rect.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/GameObject.h"
#include "study/CardGesture.h"
#include "testing/Harness.h"

namespace vendrel::testing {
namespace {

constexpr const char* fiveCards =
    R"({"folders":[{"name":"Words","created":"2024-05-01 09:30:00","staticID":"s1","colorID":0,"isPublic":0,)"
    R"("cards":[{"front":"one"},{"front":"two"},{"front":"three"},{"front":"four"},{"front":"five"}],)"
    R"("subfolders":[]}]})";

const std::string folderRow = "Canvas/Panels/Panel folders/Content/Scroll View/Viewport/Content/folder 0,0/slider";
const std::string viewer = "Canvas/Panels/Panel card view/";
const std::string card = viewer + "Content/Card";
const std::string progress = viewer + "Content/lower container/Text card progress";

plat::Rect screenRect(const Harness& app, const std::string& path) {
    const auto corners = plat::RectTransform::of(app.find(path)).getWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

void expectSameRect(const plat::Rect& actual, const plat::Rect& expected, const std::string& after) {
    EXPECT_NEAR(actual.x, expected.x, 0.5f) << after;
    EXPECT_NEAR(actual.y, expected.y, 0.5f) << after;
    EXPECT_NEAR(actual.width, expected.width, 0.5f) << after;
    EXPECT_NEAR(actual.height, expected.height, 0.5f) << after;
}

struct Window {
    int width, height;
};

class CardRest : public ::testing::TestWithParam<Window> {};

TEST_P(CardRest, TheShownCardRestsWhereTheFirstOneRestedWhateverMovedIt) {
    const Window window = GetParam();
    Harness app({.libraryText = fiveCards, .screenWidth = window.width, .screenHeight = window.height});
    app.step(10); // the tree is listed shortly after start
    app.tap(folderRow);
    app.step(60);
    ASSERT_EQ(app.text(progress), "1/5");
    const plat::Rect first = screenRect(app, card);
    // The first card fills the space between the options and the counter, on the screen.
    ASSERT_GT(first.height, 600);
    ASSERT_GE(first.y, 0);
    ASSERT_LE(first.y + first.height, float(window.height));

    const auto swipe = [&](float dx) {
        app.drag(card, dx, 0, 10);
        app.step(CardGesture::cardMoveSpeed + 30);
    };
    swipe(-400);
    EXPECT_EQ(app.text(progress), "2/5");
    expectSameRect(screenRect(app, card), first, "a swipe left");
    EXPECT_FALSE(app.find(viewer + "Content/Card B").activeInHierarchy());
    swipe(-400);
    swipe(-400);
    EXPECT_EQ(app.text(progress), "4/5");
    expectSameRect(screenRect(app, card), first, "three swipes left");
    swipe(400);
    EXPECT_EQ(app.text(progress), "3/5");
    expectSameRect(screenRect(app, card), first, "a swipe right");

    app.tap(card);
    app.step(40);
    ASSERT_EQ(CardGesture::getCardFlipState(), CardFlip::State::Back);
    swipe(-400);
    expectSameRect(screenRect(app, card), first, "a flip and a swipe");

    app.tap(viewer + "Title bar/Button back");
    app.step(60);
    app.tap(folderRow);
    app.step(60);
    expectSameRect(screenRect(app, card), first, "reopening the folder");
    swipe(-400);
    expectSameRect(screenRect(app, card), first, "a swipe after reopening");
    EXPECT_EQ(app.text(viewer + "Content/Card/card front/Text"), "two");
}

INSTANTIATE_TEST_SUITE_P(Windows, CardRest, ::testing::Values(Window{1080, 1920}, Window{1920, 1080}),
                         [](const auto& info) { return info.param.width < info.param.height ? "Tall" : "Wide"; });

} // namespace
} // namespace vendrel::testing
