// TextMatcher: an ASCII fast path, and ICU's case folding for everything else.
#include "library/TextMatcher.h"

#include <algorithm>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "platform/text/Unicode.h"

namespace vendrel {
namespace {

// Folds the term once at construction, so that one matcher can be run over many texts. When case
// is ignored, ASCII texts go to a prebuilt Horspool searcher, while others are put in NFC, folded
// to UTF-16 and searched there. Both routes compare against the same folded term.
unsigned char lower(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (unsigned char)c < 0x80; });
}

std::u16string fold(std::string_view text) {
    const std::u16string units = plat::Unicode::toUtf16(text);
    std::u16string folded(units.size() * 3 + 1, u'\0'); // folding grows a text at most threefold
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_strFoldCase(folded.data(), int32_t(folded.size()), units.data(), int32_t(units.size()),
                                         U_FOLD_CASE_DEFAULT, &status);
    folded.resize(U_SUCCESS(status) ? std::size_t(length) : 0);
    return folded;
}

// Hash and equality must agree on which letters are the same; if 'A' and 'a' hashed apart, the
// searcher could skip past a match.
struct LowerHash {
    std::size_t operator()(char c) const { return lower((unsigned char)c); }
};
struct LowerEqual {
    bool operator()(char a, char b) const { return lower((unsigned char)a) == lower((unsigned char)b); }
};

} // namespace

struct TextMatcher::AsciiSearch {
    explicit AsciiSearch(const std::string& term) : searcher(term.begin(), term.end(), LowerHash{}, LowerEqual{}) {}
    std::boyer_moore_horspool_searcher<std::string::const_iterator, LowerHash, LowerEqual> searcher;
};

TextMatcher::TextMatcher(std::string_view term, bool caseSensitive)
    : term_(plat::Unicode::nfc(term)), caseSensitive_(caseSensitive) {
    if (caseSensitive_ || term_.empty())
        return;
    folded_ = fold(term_);
    const std::string folded = plat::Unicode::toUtf8(folded_);
    // Tested after folding, not before: "Straße" folds to "strasse", so it can take the fast path
    // and find "STRASSE".
    asciiTerm_ = isAscii(folded);
    if (asciiTerm_) {
        foldedAscii_ = folded;
        // The searcher keeps iterators into foldedAscii_, so that string must be set first and not
        // change afterwards.
        ascii_ = std::make_unique<AsciiSearch>(foldedAscii_);
    }
}

// Defined here because unique_ptr needs the complete AsciiSearch to delete it.
TextMatcher::~TextMatcher() = default;

bool TextMatcher::matches(std::string_view text) const {
    if (term_.empty() || text.empty())
        return false;
    if (isAscii(text)) {
        if (caseSensitive_)
            return text.find(term_) != std::string_view::npos;
        // ASCII folds to ASCII, so a term with other letters after folding cannot be in it.
        return asciiTerm_ && std::search(text.begin(), text.end(), ascii_->searcher) != text.end();
    }
    // An empty string stands for text that is already NFC, which saves a copy.
    const std::string normal = plat::Unicode::isNfc(text) ? std::string() : plat::Unicode::nfc(text);
    const std::string_view nfcText = normal.empty() ? text : std::string_view(normal);
    if (caseSensitive_)
        return nfcText.find(term_) != std::string_view::npos;
    return fold(nfcText).find(folded_) != std::u16string::npos;
}

} // namespace vendrel
