// DropRules: the thresholds of the card and folder drags.
#include "library/DropRules.h"

#include <algorithm>
#include <cmath>

namespace vendrel {

// Turns a pointer height measured in rows into a drop place, keeping no state between calls. Card
// and folder drags round to the nearest row, use the distance from it to choose the side, and
// leave changes false past the last row.
DropRules::CardDrop DropRules::cardDrop(float r, int formerIndex, int n) {
    CardDrop drop;
    const float rounded = std::nearbyint(r);
    drop.k = std::max(0, std::min(int(rounded), n + 1));
    if (drop.k > n)
        return drop;
    drop.changes = true;
    drop.hoveredRow = std::max(drop.k, 1) - 1;
    if (drop.hoveredRow == formerIndex) {
        drop.dropIndex = formerIndex;
        return drop;
    }
    const float rem = r - rounded;
    if (rem < -0.2f) {
        drop.position = MovePosition::ABOVE;
        drop.dropIndex = drop.k - 1;
    } else {
        drop.position = MovePosition::BELOW;
        drop.dropIndex = drop.k;
    }
    // Above the first row the steps before can give -1, as for r = -0.4, so index 0 is set
    // outright.
    if (drop.k <= 0) {
        drop.position = MovePosition::ABOVE;
        drop.dropIndex = 0;
    }
    // Moving card 0 with r = 2.4 rounds to 2 with 0.4 over, giving BELOW and index 2; with card 0
    // taken out, that place is index 1.
    if (drop.dropIndex > formerIndex)
        --drop.dropIndex; // the card leaves its old place first
    return drop;
}

int DropRules::hoveredNumber(float r, int n) {
    return std::max(1, std::min(int(std::nearbyint(r)), n + 1));
}

DropRules::FolderDrop DropRules::folderDrop(float r, int n, MovePosition previous, bool allowSubFolderCreation) {
    FolderDrop drop;
    const int s = hoveredNumber(r, n);
    if (s > n)
        return drop;
    drop.changes = true;
    drop.hoveredRow = s - 1;
    drop.position = previous;
    // Around row number 2, r = 1.8 gives ABOVE, 2.2 gives IN where sub-folders are allowed, and
    // 2.4 gives BELOW.
    const float d = r - float(s);
    if (r < 0.5f || d <= 0)
        drop.position = MovePosition::ABOVE;
    else if (d > 0.3f)
        drop.position = MovePosition::BELOW;
    else if (d > 0.01f && allowSubFolderCreation)
        drop.position = MovePosition::IN;
    return drop;
}

} // namespace vendrel
