// The shipped localisation files: each parses, holds the English key set in the English order, and carries
// well-formed translations (NFC, not blank, placeholders and line breaks of the English text kept).
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/Json.h"
#include "platform/text/Unicode.h"
#include "ui/localisation/LocalisationKeys.h"

namespace vendrel {
namespace {

// Runs the same checks once for each language code in this list; a code fills in the resource file
// name, the test parameter and the test name. A file's text goes through the app's own parser into
// an ordered list of key and text pairs, and the tests hold that list against a second JSON
// library's reading, the English keys and the English texts. The English file takes the same path
// and is compared with itself, except in the check for untranslated sentences. A separate test
// looks up the app's own key list in the English file.
constexpr std::string_view languageKeys[] = {"eng", "jpn", "kor", "vnm", "fre", "ger",
                                             "brz", "spn", "arb", "chz", "hnd", "itl"};

std::string readLanguageFile(std::string_view language) {
    const std::string path =
        std::string(VENDREL_RESOURCES) + "/Localization/localization_" + std::string(language) + ".json";
    std::ifstream in(path, std::ios::binary);
    // A fatal assertion cannot be used in a function that returns a value, so a failed open is
    // recorded and the empty text, which is not valid JSON, goes on to the parser.
    EXPECT_TRUE(in) << "cannot open " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Key and text pairs in file order, as the app's own reader sees them (repeated keys kept).
using Entries = std::vector<std::pair<std::string, std::string>>;

// A text that does not parse to an object adds a failure and gives an empty list; the calling test
// is not ended and goes on with no entries.
Entries readEntries(std::string_view language) {
    auto document = plat::JsonDocument::parse(readLanguageFile(language));
    Entries entries;
    if (!document || !document->root().isObject()) {
        ADD_FAILURE() << language << ": not a JSON object for the app's reader";
        return entries;
    }
    const plat::JsonValue root = document->root();
    for (std::size_t i = 0; i < root.size(); ++i)
        entries.emplace_back(root.keyAt(i), root.at(i).text());
    return entries;
}

// Every "<name>" in a text, sorted; the app replaces these with numbers.
std::vector<std::string> placeholders(std::string_view text) {
    std::vector<std::string> found;
    // The search resumes one character after the last opening bracket, not after its closing one,
    // so a stray bracket cannot hide a real name. With two opening brackets before "count", the
    // first try gives a name that itself starts with a bracket and is refused; the second gives
    // "count".
    for (std::size_t open = text.find('<'); open != std::string_view::npos; open = text.find('<', open + 1)) {
        const std::size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos)
            break;
        const std::string_view name = text.substr(open + 1, close - open - 1);
        const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
        if (!name.empty() && std::all_of(name.begin(), name.end(), isLetter))
            found.emplace_back(text.substr(open, close - open + 1));
    }
    // Sorting lets a translation put its placeholders in another word order. Repeats are kept, so
    // a placeholder used twice in English and once in the translation still shows as a difference.
    std::sort(found.begin(), found.end());
    return found;
}

// The static is filled on the first call and then shared by the tests in this process, so the
// comparisons do not parse the English file again for each language.
const Entries& english() {
    static const Entries entries = readEntries("eng");
    return entries;
}

using LocalisationFileTest = ::testing::TestWithParam<std::string_view>;

TEST_P(LocalisationFileTest, IsAnObjectOfTextsThatBothReadersReadAlike) {
    // The last argument turns exceptions off: bad JSON comes back as a discarded value that the
    // next line can test. The ordered type keeps the keys in file order, which the index in the
    // loop below relies on.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(readLanguageFile(GetParam()), nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << "invalid JSON";
    ASSERT_TRUE(json.is_object());
    const Entries entries = readEntries(GetParam());
    // This library's object holds a repeated key once, while the app's reader keeps both, so a
    // repeat makes the sizes differ. The check is fatal because entries[i] below would otherwise
    // run out of range.
    ASSERT_EQ(entries.size(), json.size()) << "a key appears twice";
    std::size_t i = 0;
    for (const auto& [key, value] : json.items()) {
        ASSERT_TRUE(value.is_string()) << key;
        EXPECT_EQ(entries[i].first, key);
        EXPECT_EQ(entries[i].second, value.get<std::string>()) << key;
        ++i;
    }
}

TEST_P(LocalisationFileTest, HoldsExactlyTheEnglishKeysInTheEnglishOrder) {
    const Entries entries = readEntries(GetParam());
    std::vector<std::string> keys, englishKeys;
    for (const auto& entry : entries)
        keys.push_back(entry.first);
    for (const auto& entry : english())
        englishKeys.push_back(entry.first);
    // set_difference needs sorted input, so copies are sorted and the file order survives in keys
    // for the last check. Repeats count: a key held twice here and once in English appears once in
    // extra.
    std::vector<std::string> sorted = keys, englishSorted = englishKeys, missing, extra;
    std::sort(sorted.begin(), sorted.end());
    std::sort(englishSorted.begin(), englishSorted.end());
    std::set_difference(englishSorted.begin(), englishSorted.end(), sorted.begin(), sorted.end(),
                        std::back_inserter(missing));
    std::set_difference(sorted.begin(), sorted.end(), englishSorted.begin(), englishSorted.end(),
                        std::back_inserter(extra));
    EXPECT_TRUE(missing.empty()) << "missing: " << testing::PrintToString(missing);
    EXPECT_TRUE(extra.empty()) << "not in English: " << testing::PrintToString(extra);
    EXPECT_EQ(keys, englishKeys);
}

TEST_P(LocalisationFileTest, TextsAreNfcNotBlankAndKeepPlaceholdersAndLineBreaks) {
    const Entries entries = readEntries(GetParam());
    std::map<std::string, std::string> englishText(english().begin(), english().end());
    for (const auto& [key, text] : entries) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(plat::Unicode::isNfc(text));
        EXPECT_FALSE(plat::Unicode::trim(text).empty());
        const auto source = englishText.find(key);
        if (source == englishText.end())
            continue; // reported by the key-set test
        EXPECT_EQ(placeholders(text), placeholders(source->second));
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'),
                  std::count(source->second.begin(), source->second.end(), '\n'));
        // A sentence left in English is a missing translation; single words may be shared (OK, Quiz).
        if (GetParam() != "eng" && source->second.find(' ') != std::string::npos) {
            EXPECT_NE(text, source->second) << "left untranslated";
        }
    }
}

// The generator names each test after its language. gtest wants unique names without spaces or
// punctuation, so a new code must keep to letters and digits.
INSTANTIATE_TEST_SUITE_P(AllLanguages, LocalisationFileTest, ::testing::ValuesIn(languageKeys),
                         [](const auto& info) { return std::string(info.param); });

TEST(LocalisationKeys, EveryKeyTheAppUsesIsInTheEnglishFile) {
    std::vector<std::string> keys;
    for (const auto& entry : readEntries("eng"))
        keys.push_back(entry.first);
    // This looks one way: a key of the English file that the app's list lacks is no failure.
    for (std::string_view key : LOCALISATION_KEYS)
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
}

} // namespace
} // namespace vendrel
