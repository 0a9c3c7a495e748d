// TextMatcher: whether a card text contains a search term, exactly or ignoring case, both sides in NFC.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vendrel {

// Ignoring case uses Unicode's invariant case folding (so "STRASSE" finds "straße"); never a regular expression, so
// every character of the term is literal. Most card texts are ASCII, which is searched without conversion.
class TextMatcher {
public:
    // The term as typed; it is put in NFC here.
    TextMatcher(std::string_view term, bool caseSensitive);
    ~TextMatcher();
    TextMatcher(const TextMatcher&) = delete;
    TextMatcher& operator=(const TextMatcher&) = delete;

    bool matches(std::string_view text) const;
    bool empty() const { return term_.empty(); }

private:
    struct AsciiSearch;
    std::string term_;         // NFC
    std::u16string folded_;    // the folded term
    std::string foldedAscii_;  // the folded term when it is ASCII
    bool caseSensitive_;
    bool asciiTerm_ = false;
    std::unique_ptr<AsciiSearch> ascii_;
};

} // namespace vendrel
