// Sliders: change events only for changed values, clamping and whole numbers, and the value under the pointer.
#include "GuiTestSupport.h"
#include "platform/gui/Slider.h"

namespace guitest {
namespace {

// Checks a slider's value from two sides: set by code, and set by a pointer on the bar. The
// fixture records each change event in values, so a test can compare the whole sequence and notice
// an extra event as well as a missing one.
class SliderTest : public GuiTest {
protected:
    SliderTest() : bar(imageBox("slider", *canvas, {100, 100, 800, 50})), slider(bar.add<Slider>()) {
        slider.onValueChanged.subscribe([this](float v) { values.push_back(v); });
    }
    GameObject& bar;
    // Declared after bar, because the constructor adds the slider to bar and members are built in
    // this order.
    Slider& slider;
    std::vector<float> values;
};

TEST_F(SliderTest, ChangesAreReportedOnlyWhenTheValueChanges) {
    slider.setValue(0.5f);
    slider.setValue(0.5f);
    slider.setValue(3); // clamped to 1
    slider.setValue(1);
    slider.setValueWithoutNotify(0.2f);
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1}));
    EXPECT_FLOAT_EQ(slider.value(), 0.2f);

    slider.minValue = 0;
    slider.maxValue = 11;
    slider.wholeNumbers = true;
    values.clear();
    slider.setValue(2.5f); // halves go to the even neighbour
    // Rounds to 2, which the slider already holds, so no second event follows. The normalised 1
    // below then maps to the maximum, 11.
    slider.setValue(2.4f);
    slider.setNormalizedValue(1);
    EXPECT_EQ(values, (std::vector<float>{2, 11}));
}

TEST_F(SliderTest, PressAndDragSetTheValueAlongTheBar) {
    GameObject& fill = box("fill", bar, {0, 0, 0, 50});
    GameObject& area = box("area", bar, {0, 0, 800, 50});
    GameObject& handle = box("handle", area, {0, 0, 20, 50});
    slider.fillRect = &RectTransform::of(fill);
    slider.handleRect = &RectTransform::of(handle);
    step();

    // The bar starts at x 100 and is 800 wide: (300 - 100) / 800 = 0.25.
    driver.input().press({300, 120});
    step();
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    EXPECT_FLOAT_EQ(RectTransform::of(fill).anchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(RectTransform::of(handle).anchorMin().x, 0.25f);
    driver.input().move({700, 130});
    step();
    driver.input().move({1050, 130}); // past the end
    step();
    driver.input().release();
    step();
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.75f, 1}));

    slider.interactable = false;
    tap({300, 120});
    EXPECT_FLOAT_EQ(slider.value(), 1);
}

} // namespace
} // namespace guitest
