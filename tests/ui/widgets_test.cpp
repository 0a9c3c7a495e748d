// Small widgets: picking a picture by index or name, the spinning icon, the caret moved to the end on selection,
// the platform switch-off, the frames-per-second label, the pointer position inside a rectangle, and the
// self-removal action.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/gui/Image.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Label.h"
#include "platform/input/Input.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/analytics/UIFPS.h"
#include "ui/animation/GoToAndPlay.h"
#include "ui/animation/RotateIcon.h"
#include "ui/widgets/DestroyMeAction.h"
#include "ui/widgets/PlatformDisableObject.h"
#include "ui/widgets/TMPInputFieldMoveToEnd.h"
#include "ui/widgets/UIHitpoint.h"

namespace vendrel {
namespace {

// Drives each widget on an object in the test scene through frame steps, direct calls, raised
// events or simulated pointer input, then reads the result from the object, its other components
// or the captured log lines. Frames are advanced with step(), so an expectation with no step
// before it demands an immediate effect. The pictures built here carry only a name, and the tests
// compare shared pointers, so the very same sprite must be shown, not merely one with an equal
// name.
std::shared_ptr<plat::Sprite> picture(std::string name) {
    auto sprite = std::make_shared<plat::Sprite>();
    sprite->name = std::move(name);
    return sprite;
}

class WidgetsTest : public testing::UiTest {};

TEST_F(WidgetsTest, GoToAndPlayShowsThePictureOfAnIndexOrNameAndIgnoresBadOnes) {
    const auto jpn = picture("ja-JP"), kor = picture("ko-KR");
    plat::GameObject& flag = make("Flag");
    plat::Image& image = flag.add<plat::Image>();
    // Slot 0 is left empty on purpose, so that a search by name has to get past a null entry.
    GoToAndPlay& play = flag.add<GoToAndPlay>([&](GoToAndPlay& g) { g.sprites = {nullptr, jpn, kor}; });
    play.setIndex(2); // before the first frame: the first frame keeps it
    step();
    EXPECT_EQ(image.sprite, kor);

    // The rows run in order on one component. The last two expect jpn only because the first row
    // put it there, which shows that a failed lookup keeps the current picture.
    const struct {
        const char* name;
        std::shared_ptr<plat::Sprite> shown;
        std::size_t warnings, errors;
    } byName[] = {
        {"ja-JP", jpn, 1, 0}, // the empty first slot is reported on the way
        {"", jpn, 1, 0},
        {"fr-FR", jpn, 1, 1}, // the empty slot, then no match
    };
    for (const auto& c : byName) {
        SCOPED_TRACE(c.name);
        logs.lines.clear();
        play.setIndexByName(c.name);
        EXPECT_EQ(image.sprite, c.shown);
        // The count at Warning level is expected to take in errors as well: the last row has one
        // of each, so it must be 2.
        EXPECT_EQ(logs.count(plat::LogLevel::Warning), c.warnings + c.errors);
        EXPECT_EQ(logs.count(plat::LogLevel::Error), c.errors);
    }

    // The valid indices are 0 to 2, so these are the nearest values outside on either side. Each
    // must leave the picture alone and log a single line.
    for (const int outside : {-1, 3}) {
        logs.lines.clear();
        play.setIndex(outside);
        EXPECT_EQ(image.sprite, jpn);
        EXPECT_EQ(logs.count(), 1u);
    }
}

TEST_F(WidgetsTest, RotateIconTurnsClockwiseEachFrameWhileAllowed) {
    plat::GameObject& icon = make("Icon");
    rect(icon).setLocalEulerAngles({10, 20, 0});
    RotateIcon& rotate = icon.add<RotateIcon>();
    step(3);
    // Three frames at 20 degrees each give -60 about z, while x and y keep their starting values.
    EXPECT_EQ(rect(icon).localEulerAngles(), (plat::Vec3{10, 20, -60}));
    rotate.canRotate = false;
    step(3);
    // Had the icon kept turning, three more frames would have brought it to -120.
    EXPECT_EQ(rect(icon).localEulerAngles().z, -60);
}

TEST_F(WidgetsTest, SelectingTheFieldPutsTheCaretAtTheEnd) {
    plat::GameObject& object = make("InputField");
    plat::InputField& field = object.add<plat::InputField>();
    field.setText("héllo 😀");
    object.add<TMPInputFieldMoveToEnd>([&](TMPInputFieldMoveToEnd& m) { m.inputField = &field; });
    step();
    // Moves the caret away from the end first, so that only the selection event can bring it back.
    field.setCaretPosition(0);
    field.onSelect.raise(field.text());
    // Five letters, one space and two units for the emoji make 8; counting UTF-8 bytes would give
    // 11.
    EXPECT_EQ(field.caretPosition(), 8); // UTF-16 units: the emoji is two
}

TEST_F(WidgetsTest, OnlyTheAndroidSettingDeactivatesItsObject) {
    const struct {
        PlatformDisableObject::Platform platform;
        bool active;
    } cases[] = {{PlatformDisableObject::Platform::None, true},
                 {PlatformDisableObject::Platform::IOS, true},
                 {PlatformDisableObject::Platform::Android, false}};
    for (const auto& c : cases) {
        plat::GameObject& object = make("Object");
        object.add<PlatformDisableObject>([&](PlatformDisableObject& p) { p.platform = c.platform; });
        EXPECT_EQ(object.activeSelf(), c.active) << int(c.platform);
    }
}

TEST_F(WidgetsTest, UIFPSShowsSixtyEachSecondAtSixtyFramesPerSecond) {
    plat::GameObject& object = make("FPS");
    plat::Label& label = object.add<plat::Label>();
    object.add<UIFPS>();
    step(30);
    EXPECT_EQ(label.text(), "");
    for (int second = 0; second < 2; ++second) {
        // One frame more than a second's worth at this rate. The label is emptied after each
        // round, so the second pass needs a fresh write.
        step(61);
        EXPECT_EQ(label.text(), "FPS: 60");
        label.setText("");
    }
}

TEST_F(WidgetsTest, UIHitpointReportsThePointerInsideItsRectangle) {
    plat::GameObject& area = make("Area");
    rect(area).setSizeDelta({200, 100});
    // The rectangle now covers x 440 to 640 and y 910 to 1010 on the canvas, and hit points are
    // measured from its centre.
    rect(area).setAnchoredPosition({0, 0}); // centred on the 1080 x 1920 canvas
    area.add<plat::Image>();
    UIHitpoint& hit = area.add<UIHitpoint>();
    int downs = 0, moves = 0, ups = 0;
    // Adds 1 only when the event hands over this very object, so a wrong sender shows up as a
    // missing count.
    hit.ON_DOWN.subscribe([&](plat::GameObject& o) { downs += &o == &area; });
    hit.ON_MOVE.subscribe([&](plat::GameObject& o) { moves += &o == &area; });
    hit.ON_UP.subscribe([&](plat::GameObject& o) { ups += &o == &area; });
    EXPECT_EQ(hit.width, 200);
    EXPECT_EQ(hit.height, 100);

    const plat::Vec2 centre{540, 960};
    driver.input().press(centre + plat::Vec2{-60, 0});
    step();
    EXPECT_EQ(hit.hitpointOnDown, (plat::Vec2{-60, 0}));
    driver.input().move(centre);
    step();
    EXPECT_FLOAT_EQ(hit.percentageX, 0.5f);
    EXPECT_FLOAT_EQ(hit.percentageY, 0.5f);
    driver.input().move(centre + plat::Vec2{100, 0});
    step();
    // 100 right of the centre is the right edge: (100 + 100) / 200 = 1.
    EXPECT_FLOAT_EQ(hit.percentageX, 1);
    driver.input().release(centre + plat::Vec2{100, 0});
    step();
    EXPECT_EQ(hit.hitpointOnUp, (plat::Vec2{100, 0}));
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(ups, 1);
}

TEST_F(WidgetsTest, DestroyMeActionRemovesItsObjectByName) {
    plat::GameObject& object = make("Toast");
    object.add<DestroyMeAction>();
    object.sendMessage("trigger");
    // No frame is stepped after the message, so the removal must already have taken effect here.
    EXPECT_TRUE(object.destroyed());
    EXPECT_EQ(scene.find("Toast"), nullptr);
}

} // namespace
} // namespace vendrel
