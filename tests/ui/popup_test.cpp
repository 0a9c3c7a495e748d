// Dialogs and the message box: the pop-in (and a second show during it), the yes and no actions, destroying a
// dialog made at run time, texts; the pop-out menu's start state.
#include <gtest/gtest.h>

#include "platform/gui/Label.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/animation/Tween.h"
#include "ui/messages/ErrorMessageUI.h"
#include "ui/messages/Popup.h"
#include "ui/panels/PopoutMenu.h"

namespace vendrel {
namespace {

// Builds dialogs, a message box and a pop-out menu in code, calls their methods directly and reads
// back active flags, texts and local scales, stepping frames where a pop-in has to run. PopupTest
// makes a dialog on request and hands over the Popup, whose panel and box pointers the tests then
// follow. MessageBoxTest builds its box while the fixture is constructed. Scales are compared
// exactly, so they are read just after a show or once the pop-in has ended.
class PopupTest : public testing::UiTest {
protected:
    // A dialog as a template makes it: the root carries the Popup and is the panel, with a box, a title and a
    // message inside.
    Popup& dialog(plat::GameObject& parent) {
        plat::GameObject& root = make("dialog", &parent);
        plat::GameObject& box = make("container", &root);
        auto& title = make("title", &box).add<plat::Label>();
        auto& message = make("message", &box).add<plat::Label>();
        // The callback captures locals of this call by reference, so it has to run inside add. The
        // root is the panel, so closing hides the whole dialog, while the pop-in scales the box
        // alone.
        return root.add<Popup>([&](Popup& p) {
            p.panel = &root;
            p.panelContainer = &box;
            p.titleLabel = &title;
            p.messageLabel = &message;
        });
    }
    static plat::GameObject& box(Popup& popup) { return *popup.panelContainer; }
    static float scaleOf(plat::GameObject& object) { return rect(object).localScale().x; }
};

TEST_F(PopupTest, ShowPopsTheBoxInFromEightTenthsToItsScale) {
    Popup& popup = dialog(canvas);
    popup.panel->setActive(false);
    popup.show();
    EXPECT_TRUE(popup.panel->activeSelf());
    EXPECT_EQ(scaleOf(box(popup)), 0.8f);
    // 21 frames at 60 a second are 0.35 s. The scale is exact by then, and the Tween component is
    // gone one frame later.
    step(21);
    EXPECT_EQ(scaleOf(box(popup)), 1);
    step();
    EXPECT_EQ(box(popup).get<Tween>(), nullptr);
}

TEST_F(PopupTest, ASecondShowDuringThePopInStillEndsAtFullSize) {
    Popup& popup = dialog(canvas);
    rect(box(popup)).setLocalScale({1.5f, 1.5f, 1.5f}); // the box's rest scale as the scene made it
    popup.show();
    // Three frames leave the box between 0.8 and 1.5. A show that took this passing scale as its
    // goal would end short of 1.5.
    step(3);
    popup.close();
    popup.show(); // the box is still small from the first pop-in
    // The start scale is a fixed 0.8, not a share of the rest scale, which would give 0.8 * 1.5 =
    // 1.2.
    EXPECT_EQ(scaleOf(box(popup)), 0.8f);
    step(25);
    EXPECT_EQ(scaleOf(box(popup)), 1.5f);
    EXPECT_EQ(box(popup).get<Tween>(), nullptr);
}

TEST_F(PopupTest, YesRaisesTheConfirmationOnlyForListenersAndCloses) {
    Popup& popup = dialog(canvas);
    // With no listener subscribed, yes must still close the dialog.
    popup.onYes();
    EXPECT_FALSE(popup.panel->activeSelf());

    int confirmations = 0;
    popup.ON_CONFIRM.subscribe([&] {
        ++confirmations;
        EXPECT_TRUE(popup.panel->activeSelf()); // raised before the close
    });
    popup.show();
    popup.onYes();
    EXPECT_EQ(confirmations, 1);
    EXPECT_FALSE(popup.panel->activeSelf());
    popup.show();
    popup.onNo();
    EXPECT_EQ(confirmations, 1);
    EXPECT_FALSE(popup.panel->activeSelf());
}

TEST_F(PopupTest, ADialogMadeAtRunTimeIsDestroyedOnClose) {
    Popup& popup = dialog(canvas);
    popup.destroyOnClose = true;
    // A Ref turns false when its object is destroyed, so it can be tested after the close, where a
    // plain pointer would dangle.
    plat::Ref<plat::GameObject> root = &popup.gameObject();
    bool confirmed = false;
    popup.ON_CONFIRM.subscribe([&] { confirmed = true; });
    // From here on popup refers to a destroyed component, so the checks below use only the flag,
    // the Ref and the scene. No frame is stepped: the object must be gone when onYes returns.
    popup.onYes();
    EXPECT_TRUE(confirmed);
    EXPECT_FALSE(root);
    EXPECT_EQ(scene.find("dialog"), nullptr);
}

TEST_F(PopupTest, TextsGoToTheLabelsThatExist) {
    Popup& popup = dialog(canvas);
    popup.setTitle("Delete folder?");
    popup.setMessage("Its cards go too.");
    EXPECT_EQ(popup.titleLabel->text(), "Delete folder?");
    EXPECT_EQ(popup.messageLabel->text(), "Its cards go too.");

    // Both setters must skip an unset label. There is nothing to compare, so getting through the
    // calls and one more frame is the check.
    popup.titleLabel.reset();
    popup.messageLabel.reset();
    popup.setTitle("ignored");
    popup.setMessage("ignored");
    step();
}

class MessageBoxTest : public testing::UiTest {
protected:
    // The root already exists when this body runs, so the panel becomes a later sibling and the
    // box has something to move in front of. ErrorMessageUI is added last, once its labels are in
    // place.
    MessageBoxTest() {
        make("panel behind", &canvas);
        messageBox = &root.add<ErrorMessageUI>();
    }
    // A reference member must be bound at initialisation, hence the lambda called on the spot. It
    // runs after the UiTest base is built, which make needs, and before the constructor body.
    plat::GameObject& root = [this]() -> plat::GameObject& {
        plat::GameObject& r = make("Message box");
        plat::GameObject& container = make("container", &r);
        make("Text message", &container).add<plat::Label>();
        make("Text number", &container).add<plat::Label>();
        return r;
    }();
    plat::GameObject& container() { return *root.find("container"); }
    std::string shown(const char* path) { return root.find(path)->get<plat::Label>()->text(); }
    ErrorMessageUI* messageBox = nullptr;
};

TEST_F(MessageBoxTest, StartsHiddenAndShowsInFrontOfItsSiblings) {
    EXPECT_EQ(ErrorMessageUI::instance, messageBox);
    EXPECT_FALSE(root.activeSelf());
    EXPECT_EQ(root.siblingIndex(), 0);

    messageBox->show("Upload failed", "(E:101)");
    EXPECT_TRUE(root.activeSelf());
    EXPECT_EQ(root.siblingIndex(), canvas.childCount() - 1);
    EXPECT_EQ(shown("container/Text message"), "Upload failed");
    EXPECT_EQ(shown("container/Text number"), "(E:101)");
    EXPECT_EQ(rect(container()).localScale().x, 0.8f);
    step(21);
    EXPECT_EQ(rect(container()).localScale().x, 1);

    messageBox->close();
    EXPECT_FALSE(root.activeSelf());
    // The instance pointer is static and outlives the fixture, so it must be cleared with the box
    // or a later test would find a dangling pointer.
    root.destroy();
    EXPECT_EQ(ErrorMessageUI::instance, nullptr);
}

TEST_F(MessageBoxTest, ShowingAgainReplacesBothTextsAndPopsInAgain) {
    messageBox->show("Downloading", "(E:149)");
    step(5);
    // The second show comes five frames into the first pop-in. The empty number must overwrite
    // "(E:149)", and the scale must restart at 0.8.
    messageBox->show("Done", "");
    EXPECT_EQ(shown("container/Text message"), "Done");
    EXPECT_EQ(shown("container/Text number"), "");
    EXPECT_EQ(rect(container()).localScale().x, 0.8f);
    step(22);
    EXPECT_EQ(rect(container()).localScale().x, 1);
    EXPECT_EQ(container().get<Tween>(), nullptr);
}

TEST_F(MessageBoxTest, AShowDuringAnInterruptedPopInEndsAtFullSize) {
    messageBox->show("First", "");
    step(4);
    messageBox->close(); // the pop-in stops where it is
    step(10);
    messageBox->show("Second", "");
    step(22);
    EXPECT_EQ(rect(container()).localScale().x, 1);
    // The pop-in scales the container, and the root keeps its own scale throughout.
    EXPECT_EQ(rect(root).localScale().x, 1);
}

TEST_F(PopupTest, APopoutMenuStartsClosedAndOpensByScale) {
    plat::GameObject& menuRoot = make("popout");
    plat::GameObject& blocker = make("Image blocker", &menuRoot);
    plat::GameObject& menu = make("menu", &menuRoot);
    // No field is set here, so the menu has to reach its blocker and panel through the objects
    // below its own. They must exist before its first frame.
    PopoutMenu& popout = menuRoot.add<PopoutMenu>();
    EXPECT_EQ(scaleOf(menu), 1); // until its first frame
    step();
    EXPECT_EQ(rect(blocker).localScale(), plat::Vec3(0, 0, 0));
    EXPECT_EQ(rect(menu).localScale(), plat::Vec3(0, 0, 0));
    popout.openMenu();
    EXPECT_EQ(rect(blocker).localScale(), plat::Vec3(1, 1, 1));
    EXPECT_EQ(rect(menu).localScale(), plat::Vec3(1, 1, 1));
    popout.closeMenu();
    EXPECT_EQ(rect(menu).localScale(), plat::Vec3(0, 0, 0));
}

} // namespace
} // namespace vendrel
