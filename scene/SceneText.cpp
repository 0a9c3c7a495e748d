// SceneText: fixed labels handed to Localisable, and lookups through LocalisationData.
#include "scene/SceneText.h"

#include "platform/gui/Label.h"
#include "platform/scene/GameObject.h"
#include "ui/localisation/Localisable.h"
#include "ui/localisation/LocalisationData.h"

namespace vendrel {

std::string SceneText::get(std::string_view key) const {
    return LocalisationData::get(key);
}

void SceneText::apply(plat::Label& label, std::string_view key) const {
    if (key.empty())
        return; // a label whose text the code sets, such as a locale's name
    label.gameObject().add<Localisable>([&](Localisable& localisable) { localisable.key = std::string(key); });
    Localisable::fill(label, key);
}

} // namespace vendrel
