// DropRules: where a dragged card or folder row lands, from the pointer's position measured in rows.
#pragma once

namespace vendrel {

// The numbers of SaveData::insertFolderByGUID's position.
enum class MovePosition { BELOW = 0, IN = 1, ABOVE = 2, NONE = -1 };

struct DropRules {
    // r: the dragged row's reference point in rows from the content's top, so r = k over row k - 1 (from 0).
    // Rows and cards are counted from 0; n rows in all.
    struct CardDrop {
        bool changes = false; // false: the pointer is past the last row and nothing changes
        int k = 0;            // r rounded half to even, within [0, n + 1]
        int hoveredRow = 0;   // from 0
        MovePosition position = MovePosition::NONE;
        int dropIndex = 0; // the card index the dragged card takes
    };
    static CardDrop cardDrop(float r, int formerIndex, int n);

    struct FolderDrop {
        bool changes = false; // false: past the last row; the last result stands
        int hoveredRow = 0;   // among the active rows, from 0
        MovePosition position = MovePosition::NONE;
    };
    // `previous` is kept where the drop is undecided (just below a row's reference point, or a drop into a folder
    // while sub-folders cannot be made).
    static FolderDrop folderDrop(float r, int n, MovePosition previous, bool allowSubFolderCreation);
    // s: r rounded half to even, within [1, n + 1].
    static int hoveredNumber(float r, int n);
};

} // namespace vendrel
