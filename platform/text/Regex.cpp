// Regex: ICU's RegexPattern compiled once, matched over UTF-8 text so match offsets come back in bytes.
#include "platform/text/Regex.h"

#include <unicode/regex.h>
#include <unicode/utext.h>

#include "platform/scene/Log.h"

namespace plat {
namespace {

// Compiles a pattern once and makes a fresh matcher for each call, so searching never changes the
// shared pattern. matches and find read the caller's UTF-8 in place, while replace converts to
// UTF-16 and back because it returns text rather than offsets. A failed compile leaves `compiled`
// null, which these three test before anything else.
icu::UnicodeString fromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
}

} // namespace

struct Regex::Compiled {
    std::unique_ptr<icu::RegexPattern> pattern;

    // A matcher over the UTF-8 text itself, whose native indices are byte offsets; `utf8` must outlive it.
    std::unique_ptr<icu::RegexMatcher> matcherOver(UText* utf8, UErrorCode& status) const {
        // ICU calls do nothing once status holds a failure, so an error from opening the text
        // passes through here and ends as a null matcher.
        std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(status));
        if (U_SUCCESS(status))
            matcher->reset(utf8);
        return U_SUCCESS(status) ? std::move(matcher) : nullptr;
    }
};

Regex::Regex(std::string_view pattern) {
    UParseError where{};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> built(
        icu::RegexPattern::compile(fromUtf8(pattern), UREGEX_CASE_INSENSITIVE | UREGEX_UWORD, where, status));
    if (U_FAILURE(status)) {
        Log::warning("regular expression does not compile at offset " + std::to_string(where.offset) + ": " +
                     u_errorName(status));
        return;
    }
    compiled = std::make_shared<const Compiled>(Compiled{std::move(built)});
}

bool Regex::matches(std::string_view text) const {
    if (!compiled)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUTextPointer utf8(utext_openUTF8(nullptr, text.data(), int64_t(text.size()), &status));
    std::unique_ptr<icu::RegexMatcher> matcher = compiled->matcherOver(utf8.getAlias(), status);
    // Status is read after matching because the match itself can fail while running; that counts
    // as no match.
    return matcher && matcher->matches(status) && U_SUCCESS(status);
}

std::optional<Regex::Match> Regex::find(std::string_view text, std::size_t from) const {
    // A `from` equal to the size is let through, since an empty match can still lie at the end.
    if (!compiled || from > text.size())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUTextPointer utf8(utext_openUTF8(nullptr, text.data(), int64_t(text.size()), &status));
    std::unique_ptr<icu::RegexMatcher> matcher = compiled->matcherOver(utf8.getAlias(), status);
    if (!matcher || !matcher->find(int64_t(from), status) || U_FAILURE(status))
        return std::nullopt;
    const int64_t begin = matcher->start64(status);
    const int64_t end = matcher->end64(status);
    if (U_FAILURE(status))
        return std::nullopt;
    // Offsets count bytes: finding "1" in "é1" gives 2 and 3, as "é" takes two bytes.
    return Match{std::size_t(begin), std::size_t(end)};
}

std::string Regex::replace(std::string_view text, std::string_view replacement) const {
    if (!compiled)
        return std::string(text);
    // The matcher refers to this string without copying it, so it has to be a named local that
    // outlives the matcher.
    const icu::UnicodeString input = fromUtf8(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->pattern->matcher(input, status));
    icu::UnicodeString result;
    if (U_SUCCESS(status))
        result = matcher->replaceAll(fromUtf8(replacement), status);
    if (U_FAILURE(status)) {
        Log::warning(std::string("regular expression replacement failed: ") + u_errorName(status));
        return std::string(text);
    }
    std::string out;
    return result.toUTF8String(out);
}

std::string Regex::escape(std::string_view text) {
    // Outside a set only these are operators; a backslash before any of them makes it literal.
    constexpr std::string_view operators = "\\^$.|?*+()[]{}";
    std::string out;
    out.reserve(text.size() + 8);
    // Going byte by byte is enough: the operators are ASCII, and no byte of a multi-byte UTF-8
    // character is. "a.b" becomes "a\.b".
    for (char c : text) {
        if (operators.find(c) != std::string_view::npos)
            out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

} // namespace plat
