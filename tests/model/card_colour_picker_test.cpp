// The viewer's colour picker: the dot shows the shown card's colour, a button gives the card another and saves.
#include <gtest/gtest.h>

#include "model/CardColourSettings.h"
#include "model/SaveData.h"
#include "platform/gui/Image.h"
#include "study/CardGesture.h"
#include "testing/Harness.h"

namespace vendrel {
namespace {

const std::string viewer = "Canvas/Panels/Panel card view/";

TEST(CardColourPicker, GivesTheShownCardItsColourAndSaves) {
    testing::Harness app({.libraryText = R"({"folders":[{"name":"A","cards":[{"front":"x","colorID":"-1"}]}]})"});
    app.step(10);
    app.tap("Canvas/Panels/Panel folders/Content/Scroll View/Viewport/Content/folder 0,0/slider");
    app.step(40);
    const auto& palette = CardColourSettings::instance->colorSets;
    const auto dot = [&] { return app.find(viewer + "Content/lower container/Button colour dot/Dot").get<plat::Image>(); };
    EXPECT_EQ(dot()->color, palette[0].front); // no colour shows entry 0

    EXPECT_FALSE(app.isVisible(viewer + "Content/Colour picker"));
    app.tap(viewer + "Content/lower container/Button colour dot");
    ASSERT_TRUE(app.isVisible(viewer + "Content/Colour picker"));
    app.tap(viewer + "Content/Colour picker/7");
    EXPECT_EQ(CardGesture::instance->shownCard()->colorID, 7);
    EXPECT_EQ(dot()->color, palette[7].front);
    EXPECT_NE(SaveData::instance->getSaveDataString().find(R"("colorID":7)"), std::string::npos);
}

} // namespace
} // namespace vendrel
