// SceneText: the English file read once per scene build, and the lookups of the scene's label keys.
#include "scene/SceneText.h"

#include "platform/gui/Label.h"
#include "platform/scene/Log.h"
#include "platform/scene/Resources.h"

namespace vendrel {

SceneText::SceneText(plat::Resources& resources) {
    if (const auto file = resources.load<plat::TextAsset>(FILE)) {
        document_ = plat::JsonDocument::parse(file->text);
        if (!document_ || !document_->root().isObject()) {
            document_.reset();
            plat::Log::error(std::string(FILE) + " is not a JSON object; the scene's labels stay empty");
        }
    }
}

std::string SceneText::get(std::string_view key) const {
    if (!document_)
        return {};
    const plat::JsonValue value = document_->root()[key];
    if (value.isMissing()) {
        plat::Log::warning(std::string(key) + " not found");
        return {};
    }
    return std::string(value.text());
}

void SceneText::apply(plat::Label& label, std::string_view key) const {
    label.setText(get(key));
}

} // namespace vendrel
