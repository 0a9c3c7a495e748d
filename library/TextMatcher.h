// TextMatcher: whether a card text contains a search term, exactly or ignoring case, both sides in NFC.
#pragma once
#include <string>
#include <string_view>

namespace vendrel {

// Ignoring case uses Unicode's invariant case folding (so "STRASSE" finds "straße"); never a regular expression, so
// every character of the term is literal. Most card texts are ASCII, which is searched without conversion. A matcher
// is only read once made, so one may serve several threads.
class TextMatcher {
public:
    // The term as typed; it is put in NFC here.
    TextMatcher(std::string_view term, bool caseSensitive);

    bool matches(std::string_view text) const;
    bool empty() const { return term_.empty(); }

private:
    std::string term_;        // NFC
    std::u16string folded_;   // the folded term
    std::string foldedAscii_; // the folded term when it is ASCII
    bool caseSensitive_;
    bool asciiTerm_ = false;
};

} // namespace vendrel
