// The libraries the benchmarks load: folders of up to 50 cards three levels deep, with the texts users keep.
#pragma once
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include <stdlib.h>

#include "model/LibraryDocument.h"

namespace bench {

using vendrel::Card;
using vendrel::CardList;
using vendrel::Folder;
using vendrel::FolderList;
using vendrel::FolderPtr;

// Texts of the kinds users keep: Latin, Japanese and Arabic words and sentences, memos (some with quotes and line
// breaks), photo settings strings and recording names.
inline constexpr std::array<std::string_view, 12> fronts = {
    "apple",      "to run",    "beautiful", "la maison", "der Schmetterling",
    "el corazón", "obrigado",  "felicità",  "勉強する",  "図書館はどこですか。",
    "مرحبا",      "شكرا جزيلا"};
// card() draws one index from the size of `fronts` and uses it here too, so entry n has to
// translate front n and the two arrays must stay equally long.
inline constexpr std::array<std::string_view, 12> backs = {"りんご",        "走る",
                                                    "美しい",        "the house",
                                                    "the butterfly", "the heart",
                                                    "thank you",     "happiness",
                                                    "to study",      "Where is the library?",
                                                    "hello",         "thank you very much"};
// Two of the six are empty, so about a third of the cards carry no memo.
inline constexpr std::array<std::string_view, 6> memos = {"",
                                                   "",
                                                   "Irregular verb: ran, run",
                                                   "Usage: \"kaeru\" means to return home\nsee p. 12",
                                                   "猫が好きです。犬も好きです。",
                                                   "تستخدم في التحية اليومية"};
inline constexpr std::array<std::array<std::string_view, 2>, 4> languages = {
    {{"en-US", "ja-JP"}, {"ar-SA", "en-US"}, {"fr-FR", "en-GB"}, {"de-DE", "en-US"}}};
inline constexpr std::array<std::string_view, 6> folderNames = {"Verbs",   "日本語 N5", "Vocabulary",
                                                         "الكلمات", "Chapter 3", "Phrases for travel"};

// Good for one make(): the call uses up the card count, and a second returns an empty list. Texts,
// colours and optional fields come from one fixed-seed generator, so adding, dropping or
// reordering a draw changes everything drawn after it.
class LibraryMaker {
public:
    explicit LibraryMaker(int cards) : remaining_(cards) {}

    FolderList make() {
        FolderList roots;
        // A full root holds 1 + 3 + 9 = 13 folders and 650 cards, so 1,000 cards make two roots,
        // of 650 and 350. A count of zero or less makes none.
        while (remaining_ > 0)
            roots.push_back(folder(0));
        return roots;
    }

private:
    // Each folder takes up to 50 cards and, above the third level, three sub-folders.
    FolderPtr folder(int depth) {
        auto f = std::make_shared<Folder>();
        f->name = pick(folderNames);
        f->id = vendrel::LibraryDocument::createUniqueID();
        f->staticID = vendrel::LibraryDocument::createUniqueID();
        f->created = "2024-05-01 09:30:00";
        f->shareCode = chance(5) ? "AB12CD" : "";
        // -1 to 11. The cast comes before the subtraction, which would otherwise wrap a drawn 0 in
        // unsigned arithmetic.
        f->colorID = int(rng_() % 13) - 1;
        const auto& pair = pick(languages);
        f->langF = pair[0];
        f->langB = pair[1];
        f->cards = std::make_shared<CardList>();
        // A folder fills itself before its sub-folders, depth first: 120 cards become 50 here, 50
        // in the first sub-folder and 20 in that one's first.
        for (int i = 0; i < 50 && remaining_ > 0; ++i, --remaining_)
            f->cards->push_back(card(pair));
        if (depth < 2 && remaining_ > 0) {
            f->subfolders = std::make_shared<FolderList>();
            // Each recursive call lowers remaining_, so it is tested again before every
            // sub-folder; without that, empty folders would follow the last card.
            for (int i = 0; i < 3 && remaining_ > 0; ++i)
                f->subfolders->push_back(folder(depth + 1));
        }
        return f;
    }

    std::shared_ptr<Card> card(const std::array<std::string_view, 2>& pair) {
        auto c = std::make_shared<Card>();
        std::size_t word = rng_() % fronts.size();
        c->front = fronts[word];
        c->back = backs[word];
        c->memo = pick(memos);
        c->bookmarked = chance(15);
        c->colorID = int(rng_() % 13) - 1;
        c->langF = pair[0];
        c->langB = pair[1];
        if (chance(20))
            c->imageUriF = "photo_" + std::to_string(rng_() % 100000) + ".png,0.12,-0.3,1.25,90";
        // The sum is 64-bit and always has 18 digits, so these names are all equally long.
        if (chance(10))
            c->recordingF = "audio_" + std::to_string(133500000000000000ull + rng_()) + ".wav";
        return c;
    }

    // The list must not be empty, as the remainder would divide by zero. The result refers into
    // the list, not to a copy.
    template <class List> const typename List::value_type& pick(const List& list) { return list[rng_() % list.size()]; }
    bool chance(unsigned percent) { return rng_() % 100 < percent; }

    std::mt19937 rng_{20240501};
    int remaining_;
};

inline std::filesystem::path makeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vendrel-bench-XXXXXX").string();
    // mkdtemp creates the folder and writes its name over the six X's in place, hence the mutable
    // string. The folder stays on disk until the caller removes it.
    if (!mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

} // namespace bench
