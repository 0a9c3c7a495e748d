// LayoutGroup: places an object's active children one after another along an axis, optionally sizing them, and
// optionally fits its own size to them.
#pragma once
#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/gui/RectTransform.h"
#include "platform/gui/TextAnchor.h"
#include "platform/scene/Component.h"

namespace plat {

// A child's size along an axis is, when the group controls that axis, its preferred size (its LayoutElement's,
// else a nested group's, else its graphic's, else its current size); otherwise its sizeDelta on that axis. The
// group pins each child's anchors to its own top-left corner on the axes it lays out. Along the stacking axis the
// children follow each other with `spacing`; with force-expand, room left over is shared out equally (and given
// to the children's sizes when the axis is controlled); without it, the row of children is placed by
// childAlignment. Across, each child is placed by childAlignment, and a controlled child fills the inner size with
// force-expand, or takes its preferred size up to the inner size without.
//
// Layout runs for every group at the end of every frame and before pointer input is routed (see
// Canvas::forceUpdateCanvases); rebuildNow() runs it at once. Widths are done before heights throughout the tree,
// so a wrapped label's height is measured at its final width.
class LayoutGroup : public Component {
public:
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
        friend bool operator==(const Padding&, const Padding&) = default;
    };

    Padding padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool controlChildWidth = false, controlChildHeight = false;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    // Content size fitting: the group's own size on that axis follows its preferred size.
    bool fitWidth = false, fitHeight = false;

    // Lays out this group and the groups of its children now.
    void rebuildNow();
    // Padding plus the children: their sum and the spacing along the stacking axis, the largest across.
    float preferredSize(RectTransform::Axis axis) const;

    // Every enabled group whose parent holds no group (the others are laid out by their parent group).
    static void rebuildAll();

protected:
    explicit LayoutGroup(RectTransform::Axis stacking) : stacking_(stacking) {}
    void awake() override;
    void onDestroy() override;

private:
    // Everything the scene sets that the placement depends on: the public fields above, in order.
    using Settings = std::tuple<Padding, float, TextAnchor, bool, bool, bool, bool, bool, bool>;
    // A child as this group last placed it.
    struct Placed {
        const RectTransform* child;
        std::uint64_t written; // the child's version after the group's last write
        float size[2];         // the size the group gave it on each axis
        bool moved;            // something else changed the child since; found at the start of each rebuild
    };

    // The children whose own active flag is set, found again only when the children's version moved: a long
    // list keeps most of its rows inactive, and a pass need not walk them.
    const std::vector<GameObject*>& activeChildren() const;
    template <class F> void forEachCounted(F&& f) const;
    Settings settings() const;
    float childSize(const RectTransform& child, int axis) const;
    bool controls(int axis) const { return axis == 0 ? controlChildWidth : controlChildHeight; }
    bool expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
    bool fits(int axis) const { return axis == 0 ? fitWidth : fitHeight; }
    float paddingAlong(int axis) const;
    void layoutAxis(int axis);
    // Whether the children as measured in children_ and sizes_ stand where the last placement put them.
    bool placedAsBefore(int axis, float inner);
    void place(int axis, float inner);
    void placeChild(RectTransform& child, int axis, float position, float size) const;

    RectTransform::Axis stacking_;
    // The memory of the last placement, so an unchanged layout is not placed again.
    std::vector<Placed> placed_;
    Settings placedSettings_[2]{};
    float placedInner_[2]{-1, -1};
    bool placedValid_[2]{false, false};
    mutable std::vector<GameObject*> active_;
    mutable std::uint64_t activeVersion_ = 0;
    mutable bool activeKnown_ = false;
    // Scratch for one pass, kept to spare allocations.
    std::vector<RectTransform*> children_;
    std::vector<float> sizes_;
};

} // namespace plat
