// CardActions: the edits of the selected-card actions on card lists, by position.
#pragma once
#include <cstddef>
#include <vector>

#include "model/Card.h"

namespace vendrel {

// A card's identity is its position: two cards with the same texts are still two cards.
struct CardActions {
    // The indices that name cards of a list of `count`, each once, in their first order.
    static std::vector<int> valid(const std::vector<int>& indices, std::size_t count);
    // Copies of the cards at the indices (taken by value before anything is appended).
    static CardList copies(const CardList& cards, const std::vector<int>& indices);
    // Removes the cards at valid indices.
    static void remove(CardList& cards, const std::vector<int>& indices);
    // Moves the cards at the indices to just after the card at `target`, in their former order; nothing when the
    // target is one of them or names no card. Returns whether anything moved.
    static bool moveAfter(CardList& cards, const std::vector<int>& indices, int target);
};

} // namespace vendrel
