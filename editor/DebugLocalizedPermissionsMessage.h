// DebugLocalizedPermissionsMessage: a developer aid for checking the translations of the message a refused
// microphone shows: one button a language, each switching the app language and showing the message.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"

namespace vendrel {

class DebugLocalizedPermissionsMessage : public plat::Component {
public:
    // Button labels and language keys, top to bottom.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> LANGUAGES{{
        {"Arabic", "arb"},
        {"Portuguese", "brz"},
        {"Chinese", "chz"},
        {"English", "eng"},
        {"French", "fre"},
        {"German", "ger"},
        {"Hindi", "hnd"},
        {"Italian", "itl"},
        {"Japanese", "jpn"},
        {"Korean", "kor"},
        {"Spanish", "spn"},
        {"Vietnamese", "vnm"},
    }};

    void showIn(const std::string& languageKey);

    static void methods(plat::MethodTable<DebugLocalizedPermissionsMessage>& t) {
        t.add("showIn", &DebugLocalizedPermissionsMessage::showIn);
    }
};

} // namespace vendrel
