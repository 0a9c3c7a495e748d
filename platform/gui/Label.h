// Label: a text drawn in the object's rectangle, and its layout into lines.
#pragma once
#include <string>

#include "platform/gui/Graphic.h"
#include "platform/gui/TextAnchor.h"
#include "platform/gui/TextLayout.h"

namespace plat {

class Label : public Graphic {
public:
    std::string font = "sans"; // a font id the backend knows ("sans", "serif") or a font file's name
    float fontSize = 36;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool richText = false; // markup is for the renderer; the layout counts its characters like any others
    bool wordWrap = true;

    // What the label shows; subclasses may show a transformed form of the stored text.
    virtual std::string text() const { return text_; }
    virtual void setText(std::string text) {
        text_ = std::move(text);
        ++textVersion_;
    }
    const std::string& storedText() const { return text_; }

    // The stored text laid out in the current rectangle with the installed metrics; redone only when one of them
    // changed since the last call.
    const TextLayout& layout() const;
    // Width: the widest line unwrapped; height: all lines at the current width.
    float preferredSize(RectTransform::Axis axis) const override;

private:
    TextLayout::Style style() const;

    std::string text_;
    unsigned textVersion_ = 0;
    mutable TextLayout layout_;
    mutable unsigned laidTextVersion_ = 0;
    mutable TextLayout::Style laidStyle_;
    mutable Vec2 laidBox_{-1, -1};
    mutable unsigned laidGeneration_ = 0;
    mutable bool laidOut_ = false;
};

} // namespace plat
