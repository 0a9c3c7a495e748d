// A headless scene with a library owner, a colour filter and a card viewer built the way the scene builds them.
#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/Folder.h"
#include "model/SaveData.h"
#include "platform/backend/headless/HeadlessDriver.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Gui.h"
#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Preferences.h"
#include "study/CardFlip.h"
#include "study/CardGesture.h"
#include "study/SettingsDisplayByColour.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TempFolder.h"

namespace vendrel::testing {

// Wires up a card viewer by hand in a small headless scene, so that CardGesture can be driven
// without the whole application. The constructor builds the objects; a test then puts a deck into
// SaveData with useFolder, calls open, and reads the outcome through shownFront and deckFronts.
// Two hooks replace the card filling and the editor, and record their calls in filled and
// editorCard. The scene owns what the raw pointers refer to, so they are usable only until the
// destructor resets it.
class ViewerFixture : public ::testing::Test {
protected:
    ViewerFixture() {
        // The path and the emptied preferences come before the scene, so SaveData is created
        // against the temporary folder and no setting is carried over from an earlier test.
        plat::DataFolder::setPath(temp.path());
        plat::Preferences::deleteAll();
        plat::Gui::install();
        scene = std::make_unique<plat::Scene>();
        driver = std::make_unique<plat::HeadlessDriver>(*scene);
        data = &scene->create("core").add<SaveData>();
        plat::GameObject& canvas = plat::Gui::createCanvas(*scene);

        plat::GameObject& menu = scene->create("Filters", &canvas);
        filter = &menu.add<SettingsDisplayByColour>();
        plat::GameObject& buttons = scene->create("colour buttons", &menu);
        // colourButton finds the buttons by these names, so a name changed here must change in its
        // callers too.
        for (std::string name : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "x", "12"})
            scene->create(name, &buttons).add<plat::Image>().color = {1, 1, 1, 0.01f};

        plat::GameObject& viewer = scene->create("Panel card view", &canvas);
        plat::RectTransform::of(viewer).setSizeDelta({1080, 1920});
        viewer.add<plat::CanvasGroup>();
        plat::GameObject& container = scene->create("container", &viewer);
        scene->create("lower container", &container);
        plat::GameObject& a = cardView("card A", container);
        plat::GameObject& memo = scene->create("comment", &a); // card view A's memo overlay
        // Alpha 0 means the memo is hidden. CardFlip refuses a tap while the memo has any alpha,
        // so a higher start value would block flips on card A.
        memo.add<plat::CanvasGroup>().alpha = 0;
        scene->create("Text memo", &memo).add<plat::Label>();
        a.add<CardFlip>();
        plat::GameObject& b = cardView("card B", container);
        b.add<CardFlip>();
        b.setActive(false);
        progress = &scene->create("Text card progress", &viewer).add<plat::Label>();
        scene->create("Text folder title", &viewer).add<plat::Label>();
        plat::GameObject& warning = scene->create("no cards", &viewer);
        warning.setActive(false);
        upper = &scene->create("upper buttons", &viewer).add<plat::CanvasGroup>();
        // The outer lambda may use the constructor's locals, but the two hooks stay in the gesture
        // and so capture only this.
        gesture = &viewer.add<CardGesture>([&](CardGesture& g) {
            g.cardA = &a;
            g.cardB = &b;
            g.comment = &memo;
            g.noCardsWarning = &warning;
            g.upperBtnsCanvasGroup = upper;
            g.hooks.fillCardView = [this](plat::GameObject&, const Card&, int palette) { filled.push_back(palette); };
            g.hooks.setEditorCard = [this](int index) { editorCard = index; };
        });
        driver->step();
    }
    ~ViewerFixture() override {
        // The driver refers to the scene and goes first. Resetting both here also keeps filled
        // alive until the scene is gone; by member order alone it would be destroyed earlier,
        // while a hook can still write to it.
        driver.reset();
        scene.reset();
    }

    // A working folder of cards with these fronts (backs are the fronts upper-cased by the caller if needed).
    Folder& useFolder(const std::vector<Card>& cards, std::string staticID = "abc") {
        auto folder = std::make_shared<Folder>();
        // The id is built before staticID is moved from: "abc" gives the id "abc-run".
        folder->id = staticID + "-run";
        folder->staticID = std::move(staticID);
        folder->name = "Words";
        folder->cards = std::make_shared<CardList>();
        for (const Card& card : cards)
            folder->cards->push_back(std::make_shared<Card>(card));
        // SaveData now shares ownership, which keeps the returned reference valid after the local
        // pointer is gone, until another folder takes its place.
        data->currentFolder = folder;
        return *folder;
    }
    static std::vector<Card> fronts(const std::vector<std::string>& texts) {
        std::vector<Card> cards;
        for (const std::string& text : texts)
            cards.push_back({.front = text});
        return cards;
    }
    // What opening the viewer does.
    void open(int index = 0) {
        gesture->setSwipeIndex(index);
        gesture->loadFilters();
        gesture->applySettings();
        gesture->setData(index);
        gesture->onFiltersUpdate();
    }
    // Fronts of the deck in the order in use.
    std::vector<std::string> deckFronts() const {
        std::vector<std::string> out;
        // The deck holds positions in the folder's card list, not cards: with cards a, b, c a deck
        // of {2, 0} yields c, a.
        for (int i : gesture->deckInUse())
            out.push_back((*data->currentFolder->cards)[std::size_t(i)]->front);
        return out;
    }
    std::string shownFront() const {
        const Card* card = gesture->shownCard();
        return card ? card->front : "<none>";
    }
    plat::GameObject& colourButton(const std::string& name) const {
        return *filter->gameObject().find("colour buttons/" + name);
    }

    plat::testing::TempFolder temp;
    plat::testing::LogRecorder logs;
    std::unique_ptr<plat::Scene> scene;
    std::unique_ptr<plat::HeadlessDriver> driver;
    SaveData* data = nullptr;
    SettingsDisplayByColour* filter = nullptr;
    CardGesture* gesture = nullptr;
    plat::Label* progress = nullptr;
    plat::CanvasGroup* upper = nullptr;
    std::vector<int> filled; // palette entries the card views were filled with
    // Starts below any card position, so an unchanged -2 shows that the editor hook has not run.
    int editorCard = -2;

private:
    plat::GameObject& cardView(const std::string& name, plat::GameObject& parent) {
        plat::GameObject& view = scene->create(name, &parent);
        scene->create("card front", &view);
        scene->create("card back", &view);
        return view;
    }
};

} // namespace vendrel::testing
