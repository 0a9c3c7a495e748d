// IconPair: a button that shows one of two icons and tints its image to match, as the recordings list's play/stop
// and attach/detach buttons do.
#pragma once
#include "platform/gui/Color.h"
#include "platform/gui/Image.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace vendrel {

inline void showIconPair(const plat::Ref<plat::GameObject>& shown, const plat::Ref<plat::GameObject>& hidden,
                         const plat::Ref<plat::Image>& image, plat::Color colour) {
    if (shown)
        shown->setActive(true);
    if (hidden)
        hidden->setActive(false);
    if (image)
        image->color = colour;
}

} // namespace vendrel
