// DragParts: the pieces the card and folder drags share in the scene: the drop marker and the edge zones.
#pragma once
#include <functional>

namespace plat {
class GameObject;
}

namespace vendrel {

class ScrollViewItemHighlight;
struct Palette;

class DragParts {
public:
    // "Drop marker": a bar above, a box over, or a bar below the row it is put in; idle under `parent`.
    static ScrollViewItemHighlight& dropMarker(plat::GameObject& parent, const Palette& palette);
    // A clear band at the top or bottom of `view` that calls `enter` and `exit` as a dragging finger comes and
    // goes; it is hit only while a drag lets it be.
    static plat::GameObject& autoScrollZone(plat::GameObject& view, const char* name, bool top,
                                            std::function<void()> enter, std::function<void()> exit);
};

} // namespace vendrel
