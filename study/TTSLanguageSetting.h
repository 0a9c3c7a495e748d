// TTSLanguageSetting: one entry of the speech locale list: its display text, locale code and example sentence.
#pragma once
#include <string>

namespace vendrel {

struct TTSLanguageSetting {
    std::string langString, langCode, langExample;
};

} // namespace vendrel
