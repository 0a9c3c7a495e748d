// CardActions: index arithmetic over card lists.
#include "library/CardActions.h"

#include <algorithm>

namespace vendrel {

// Edits card lists by position. Copying, removing and moving pass their indices through valid
// first, so negative, too large and repeated ones are dropped: with a count of 3, {2, 5, 2, 0}
// becomes {2, 0}.
std::vector<int> CardActions::valid(const std::vector<int>& indices, std::size_t count) {
    std::vector<int> kept;
    std::vector<bool> seen(count, false);
    for (const int i : indices)
        if (i >= 0 && std::size_t(i) < count && !seen[std::size_t(i)]) {
            seen[std::size_t(i)] = true;
            kept.push_back(i);
        }
    return kept;
}

CardList CardActions::copies(const CardList& cards, const std::vector<int>& indices) {
    CardList made;
    for (const int i : valid(indices, cards.size()))
        if (cards[std::size_t(i)])
            made.push_back(std::make_shared<Card>(*cards[std::size_t(i)]));
    return made;
}

void CardActions::remove(CardList& cards, const std::vector<int>& indices) {
    std::vector<int> sorted = valid(indices, cards.size());
    // Highest first, because erasing a card shifts the ones after it; the smaller indices still to
    // come stay right.
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    for (const int i : sorted)
        cards.erase(cards.begin() + i);
}

bool CardActions::moveAfter(CardList& cards, const std::vector<int>& indices, int target) {
    std::vector<int> sorted = valid(indices, cards.size());
    if (sorted.empty() || target < 0 || std::size_t(target) >= cards.size() ||
        std::find(sorted.begin(), sorted.end(), target) != sorted.end())
        return false;
    std::sort(sorted.begin(), sorted.end());
    CardList moving;
    for (const int i : sorted)
        moving.push_back(cards[std::size_t(i)]);
    // Counts the moved cards that lie before the target, as their removal shifts it down. Moving 0
    // and 3 after 4 in A B C D E: before is 2, B C E remain, and inserting at 4 - 2 + 1 = 3 gives
    // B C E A D.
    const auto before = std::lower_bound(sorted.begin(), sorted.end(), target) - sorted.begin();
    remove(cards, sorted);
    const std::ptrdiff_t after = target - before + 1;
    cards.insert(cards.begin() + after, moving.begin(), moving.end());
    return true;
}

} // namespace vendrel
