// Label: the layout cache, keyed by everything the layout depends on.
#include "platform/gui/Label.h"

namespace plat {

TextLayout::Style Label::style() const {
    return {font, fontSize, lineSpacing, wordWrap, alignment};
}

const TextLayout& Label::layout() const {
    const Vec2 box = rectTransform().rect().size();
    const unsigned generation = TextMetrics::generation();
    const bool same = laidOut_ && laidGeneration_ == generation && laidBox_ == box &&
                      laidTextVersion_ == textVersion_ && laidStyle_.font == font && laidStyle_.size == fontSize &&
                      laidStyle_.lineSpacing == lineSpacing && laidStyle_.wordWrap == wordWrap &&
                      laidStyle_.alignment == alignment;
    if (!same) {
        laidStyle_ = style();
        laidTextVersion_ = textVersion_;
        laidBox_ = box;
        laidGeneration_ = generation;
        laidOut_ = true;
        layout_ = TextLayout::compute(text_, laidStyle_, box, TextMetrics::current());
    }
    return layout_;
}

float Label::preferredSize(RectTransform::Axis axis) const {
    const TextLayout& laid = layout();
    return axis == RectTransform::Axis::Horizontal ? laid.preferredWidth : laid.preferredHeight;
}

} // namespace plat
