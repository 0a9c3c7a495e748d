// Selectable: interactability through the canvas groups above.
#include "platform/gui/Selectable.h"

#include "platform/gui/CanvasGroup.h"

namespace plat {

bool Selectable::isInteractable() const {
    return interactable && CanvasGroup::effectiveInteractable(gameObject());
}

} // namespace plat
