// A compiled regular expression on ICU, matched case-insensitively with Unicode word boundaries.
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// ICU's syntax; letters match in every case, and \b falls between words as Unicode word segmentation (UAX #29)
// finds them, so "can't" and "3.14" are one word each. Texts are UTF-8; ill-formed bytes read as U+FFFD.
// A pattern that does not compile is logged once and matches nothing. Copies share the compiled pattern.
class Regex {
public:
    // Byte offsets of a match in the searched UTF-8 text.
    struct Match {
        std::size_t begin = 0;
        std::size_t end = 0;
    };

    explicit Regex(std::string_view pattern);

    bool valid() const { return compiled != nullptr; }
    // True when the whole text matches.
    bool matches(std::string_view text) const;
    // The first match that starts at byte `from` or later; `from` past the text finds nothing.
    std::optional<Match> find(std::string_view text, std::size_t from = 0) const;
    // Every match replaced; "$1" or "${name}" in the replacement is a captured group, "\$" a dollar sign.
    // A replacement naming a missing group leaves the text as it was (logged).
    std::string replace(std::string_view text, std::string_view replacement) const;

    // A pattern that matches exactly the given text.
    static std::string escape(std::string_view text);

private:
    struct Compiled;
    std::shared_ptr<const Compiled> compiled;
};

} // namespace plat
