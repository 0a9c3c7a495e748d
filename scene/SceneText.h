// SceneText: the texts of the scene's fixed labels, looked up by their localisation keys in the English file.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/Json.h"

namespace plat {
class Label;
class Resources;
} // namespace plat

namespace vendrel {

// Every fixed label of the scene gets its text through apply(), so the language component, when it comes, takes
// over in that one place by giving the label its key instead.
class SceneText {
public:
    static constexpr std::string_view FILE = "Localization/localization_eng";

    // Reads the English file from the scene's resources; a missing or unreadable file is logged once and every
    // lookup yields the empty text.
    explicit SceneText(plat::Resources& resources);

    // The text of `key`; the empty text (logged) when the file has none.
    std::string get(std::string_view key) const;
    void apply(plat::Label& label, std::string_view key) const;

private:
    std::optional<plat::JsonDocument> document_;
};

} // namespace vendrel
