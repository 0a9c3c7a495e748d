// SystemLanguage: the locale variables in the order gettext reads them, cut down to their language code.
#include "platform/device/SystemLanguage.h"

#include <cstdlib>

namespace plat {
namespace {

constexpr std::string_view english = "en";

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The variable's text, or empty when it is unset.
std::string_view variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

} // namespace

std::string SystemLanguage::code() {
    // LANGUAGE is a colon list of preferences; only its first entry counts.
    std::string_view language = variable("LANGUAGE");
    language = language.substr(0, language.find(':'));
    if (!language.empty())
        return codeOf(language);
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const std::string_view value = variable(name); !value.empty())
            return codeOf(value);
    return std::string(english);
}

std::string SystemLanguage::codeOf(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; some desktops write the BCP 47 form with a hyphen.
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@-"));
    if (language == "C" || language == "POSIX" || language.size() < 2 || language.size() > 3)
        return std::string(english);
    std::string code;
    for (const char c : language) {
        if (!isAsciiLetter(c))
            return std::string(english);
        code.push_back(char(c | 0x20)); // lower case
    }
    return code;
}

} // namespace plat
