// TTSLanguageSelect: the viewer's speech language picker; for now the speech locale a card side without one uses.
#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace vendrel {

class TTSLanguageSelect : public plat::Component {
public:
    // The default speech locale of the app language: Japanese, Korean and Vietnamese have their own, every other
    // language speaks British English.
    static std::string getDefaultLanguage();
};

} // namespace vendrel
