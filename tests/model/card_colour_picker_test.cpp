// The viewer's colour picker: the dot shows the shown card's colour, a button gives the card another and saves.
#include <gtest/gtest.h>

#include "model/CardColourSettings.h"
#include "model/SaveData.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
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

    const std::string picker = viewer + "Colour picker";
    EXPECT_FALSE(app.isVisible(picker));
    app.tap(viewer + "Content/lower container/Button colour dot");
    ASSERT_TRUE(app.isVisible(picker));
    // The top edge of a swatch is the swatch's, not a control's drawn over it.
    const auto corners = plat::RectTransform::of(app.find(picker + "/Swatches/7")).getWorldCorners();
    app.tapAt({(corners[0].x + corners[2].x) / 2, corners[2].y - 6});
    EXPECT_FALSE(app.isVisible(picker)) << "a pick closes the picker";
    EXPECT_FALSE(CardGesture::instance->isFullScreenMode());
    EXPECT_EQ(CardGesture::instance->shownCard()->colorID, 7);
    EXPECT_EQ(dot()->color, palette[7].front);
    EXPECT_NE(SaveData::instance->getSaveDataString().find(R"("colorID":7)"), std::string::npos);

    app.tap(viewer + "Content/lower container/Button colour dot");
    app.tapAt({10, 10}); // beside the swatches
    EXPECT_FALSE(app.isVisible(picker));
    EXPECT_EQ(CardGesture::instance->shownCard()->colorID, 7);
}

} // namespace
} // namespace vendrel
