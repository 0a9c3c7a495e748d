// ui/localisation/RtlText.cpp — a right-to-left label's text and its font.
#include "ui/localisation/RtlText.h"

#include "ui/localisation/FontManager.h"

namespace vendrel {

void RtlText::setText(std::string text) {
    Label::setText(std::move(text));
    if (FontManager::instance)
        FontManager::instance->setFont(*this);
}

} // namespace vendrel
