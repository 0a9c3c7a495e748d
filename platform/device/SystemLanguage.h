// SystemLanguage: the language the desktop is set to, read from the locale variables of the environment.
#pragma once
#include <string>
#include <string_view>

namespace plat {

class SystemLanguage {
public:
    // The lower-case language code of the desktop ("pt" for pt_BR.UTF-8), taken from the first locale variable
    // that is set and not empty: LANGUAGE (its first entry), LC_ALL, LC_MESSAGES, LANG. "en" when that one is
    // "C" or "POSIX" (with or without a codeset), when none is set, or when it names no language.
    static std::string code();

    // The language code of one locale name ("pt_BR.UTF-8@euro" gives "pt"); "en" for C, POSIX and names that
    // do not start with two or three letters.
    static std::string codeOf(std::string_view locale);
};

} // namespace plat
