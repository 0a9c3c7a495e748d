// TTSLanguageSelect: the default speech locale of the app language.
#include "study/TTSLanguageSelect.h"

#include <array>
#include <string_view>
#include <utility>

#include "ui/LocalisationData.h"

namespace vendrel {

std::string TTSLanguageSelect::getDefaultLanguage() {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> defaults{{
        {"jpn", "ja-JP"},
        {"kor", "ko-KR"},
        {"eng", "en-GB"},
        {"vnm", "vi-VN"},
    }};
    for (const auto& [key, locale] : defaults)
        if (LocalisationData::languageKey == key)
            return std::string(locale);
    return "en-GB";
}

} // namespace vendrel
