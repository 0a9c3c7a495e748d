// LayoutGroup: sizes measured bottom-up, children placed top-down, one axis at a time.
#include "platform/gui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "platform/gui/Graphic.h"
#include "platform/gui/LayoutElement.h"
#include "platform/scene/GameObject.h"

namespace plat {
namespace {

// Groups enter in awake and leave in onDestroy; rebuildAll walks this list directly, so a rebuild
// must not create or destroy a group.
std::vector<LayoutGroup*>& groups() {
    static std::vector<LayoutGroup*> all;
    return all;
}

// A disabled or inactive group counts as none, so its object is then measured like a plain one.
LayoutGroup* liveGroup(const RectTransform& rect) {
    LayoutGroup* group = rect.layoutGroup();
    return group && group->isActiveAndEnabled() ? group : nullptr;
}

// Whether the parent's group places and counts the object.
bool counted(const GameObject& child) {
    // Tested here too, although activeChildren has filtered by activeSelf, because rebuildAll asks
    // about a group's own object directly.
    if (!child.activeSelf() || child.destroyed())
        return false;
    const LayoutElement* element = RectTransform::of(child).layoutElement();
    return !(element && element->enabled() && element->ignoreLayout);
}

// The first source with an answer wins: the layout element, a nested group, the graphic, then the
// present size. An element with width 120 and height -1 settles the width and leaves the height to
// the others.
float preferredOf(const RectTransform& child, int axis) {
    if (const LayoutElement* element = child.layoutElement(); element && element->enabled()) {
        const float given = axis == 0 ? element->preferredWidth : element->preferredHeight;
        if (given >= 0)
            return given;
    }
    if (const LayoutGroup* group = liveGroup(child))
        return group->preferredSize(RectTransform::Axis(axis));
    if (const Graphic* graphic = child.graphic(); graphic && graphic->enabled()) {
        const float own = graphic->preferredSize(RectTransform::Axis(axis));
        if (own >= 0)
            return own;
    }
    return child.rect().size()[axis];
}

} // namespace

const std::vector<GameObject*>& LayoutGroup::activeChildren() const {
    const GameObject& own = gameObject();
    // Relies on childrenVersion changing when a child is switched on or off as well as added or
    // removed; otherwise a child switched on would stay out of the layout. What counted tests is
    // read fresh each time.
    if (activeKnown_ && activeVersion_ == own.childrenVersion())
        return active_;
    active_.clear();
    for (int i = 0; i < own.childCount(); ++i)
        if (GameObject& child = own.child(i); child.activeSelf())
            active_.push_back(&child);
    activeVersion_ = own.childrenVersion();
    activeKnown_ = true;
    return active_;
}

template <class F> void LayoutGroup::forEachCounted(F&& f) const {
    for (GameObject* child : activeChildren())
        if (counted(*child))
            f(RectTransform::of(*child));
}

void LayoutGroup::rebuildNow() {
    const RectTransform::FrozenTree frozen;
    // Horizontal comes first because wrapped text needs its width before its height can be
    // measured, and because placedAsBefore looks for outside changes in that pass.
    layoutAxis(0);
    layoutAxis(1);
}

float LayoutGroup::preferredSize(RectTransform::Axis axis) const {
    const int a = int(axis);
    float sum = 0, largest = 0;
    int n = 0;
    forEachCounted([&](const RectTransform& child) {
        const float size = childSize(child, a);
        sum += size;
        largest = std::max(largest, size);
        ++n;
    });
    const float pad = a == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    // Children of 40, 60 and 50 with spacing 10 and padding 5 on each side need 10 + 150 + 20 =
    // 180 along the stacking axis and 10 + 60 = 70 if those sizes lie across it. The max keeps an
    // empty group from subtracting a gap.
    return a == int(stacking_) ? pad + sum + spacing * float(std::max(0, n - 1)) : pad + largest;
}

void LayoutGroup::rebuildAll() {
    for (LayoutGroup* group : groups()) {
        if (!group->isActiveAndEnabled())
            continue;
        const RectTransform* parent = RectTransform::of(group->gameObject()).parentRect();
        // A group that its parent's group counts is reached through the parent's layoutAxis; one
        // that ignores the layout starts its own rebuild.
        if (parent && liveGroup(*parent) && counted(group->gameObject()))
            continue;
        group->rebuildNow();
    }
}

void LayoutGroup::awake() {
    RectTransform::of(gameObject()).layoutGroup_ = this;
    groups().push_back(this);
}

void LayoutGroup::onDestroy() {
    RectTransform& rect = RectTransform::of(gameObject());
    // Another group may have taken the slot since, and its pointer must stay.
    if (rect.layoutGroup_ == this)
        rect.layoutGroup_ = nullptr;
    std::erase(groups(), this);
}

// An uncontrolled child keeps its sizeDelta, the value placeChild writes back, unless it is a
// group that fits itself to its content.
float LayoutGroup::childSize(const RectTransform& child, int axis) const {
    if (controls(axis))
        return preferredOf(child, axis);
    if (const LayoutGroup* group = liveGroup(child); group && group->fits(axis))
        return group->preferredSize(RectTransform::Axis(axis));
    return child.sizeDelta()[axis];
}

// A copy of the settings to compare with at the next rebuild; a new setting that affects placement
// must join it, or changing it alone would not move the children.
LayoutGroup::Settings LayoutGroup::settings() const {
    return std::tuple(padding, spacing, childAlignment, controlChildWidth, controlChildHeight, childForceExpandWidth,
                      childForceExpandHeight, fitWidth, fitHeight);
}

float LayoutGroup::paddingAlong(int axis) const {
    return axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
}

// Measures the children, sizes the group itself if it fits its content, places the children and
// then goes down into nested groups, all for one axis.
void LayoutGroup::layoutAxis(int axis) {
    RectTransform& own = RectTransform::of(gameObject());
    const bool stacked = axis == int(stacking_);
    const bool fills = !stacked && controls(axis) && expands(axis); // every child takes the inner size
    children_.clear();
    sizes_.clear();
    forEachCounted([&](RectTransform& child) {
        children_.push_back(&child);
        // When all children are to take the inner size, measuring them is wasted work, unless the
        // group fits itself and needs the largest.
        sizes_.push_back(fills && !fits(axis) ? 0 : childSize(child, axis));
    });
    if (fits(axis)) {
        float sum = 0, largest = 0;
        for (float size : sizes_) {
            sum += size;
            largest = std::max(largest, size);
        }
        const float spaced = sum + spacing * float(std::max(0, int(sizes_.size()) - 1));
        own.setSizeWithCurrentAnchors(RectTransform::Axis(axis), paddingAlong(axis) + (stacked ? spaced : largest));
    }
    // Read after the fitting above, which may just have changed the group's own size.
    const float inner = own.rect().size()[axis] - paddingAlong(axis);
    for (float& size : sizes_)
        if (fills)
            size = inner;
        else if (!stacked && controls(axis))
            size = std::min(size, inner);

    if (!placedAsBefore(axis, inner))
        place(axis, inner);
    // Comes after placing, so nested groups see their new size, and runs even when placing was
    // skipped, since something deeper may have changed.
    for (RectTransform* child : children_)
        if (LayoutGroup* group = liveGroup(*child))
            group->layoutAxis(axis);
}

// Tells whether place can be skipped. The moved flags set in the horizontal pass must last into
// the vertical one, because place refreshes written in between and would hide the change.
bool LayoutGroup::placedAsBefore(int axis, float inner) {
    const bool sameChildren = placed_.size() == children_.size() &&
                              std::equal(placed_.begin(), placed_.end(), children_.begin(),
                                         [](const Placed& p, const RectTransform* c) { return p.child == c; });
    if (!sameChildren) {
        placed_.clear();
        for (const RectTransform* child : children_)
            placed_.push_back({child, 0, {-1, -1}, true});
        // Both axes are dropped, because by the vertical pass the child list matches again and
        // would not reveal the change.
        placedValid_[0] = placedValid_[1] = false;
        return false;
    }
    // The horizontal pass comes first in every rebuild: it notes which children were changed from outside.
    if (axis == 0)
        for (Placed& p : placed_)
            p.moved = p.child->version_ != p.written;
    if (!placedValid_[axis] || placedInner_[axis] != inner || !(placedSettings_[axis] == settings()))
        return false;
    for (std::size_t i = 0; i < placed_.size(); ++i)
        if (placed_[i].moved || placed_[i].size[axis] != sizes_[i])
            return false;
    return true;
}

void LayoutGroup::place(int axis, float inner) {
    const float start = axis == 0 ? padding.left : padding.top;
    const float fraction = axis == 0 ? horizontalFraction(childAlignment) : verticalFraction(childAlignment);
    if (axis == int(stacking_)) {
        float total = spacing * float(std::max(0, int(sizes_.size()) - 1));
        for (float size : sizes_)
            total += size;
        const float spare = inner - total;
        // With 200 inside, children of 40 and 60 and spacing 10, 90 is spare. Expanding gives each
        // 45 more, so the slots are 85 and 105; otherwise centring starts the row 45 in. Negative
        // spare is not shared out, and a centred row then overruns both ends equally.
        const float share = expands(axis) && spare > 0 ? spare / float(sizes_.size()) : 0;
        float position = start + (share > 0 ? 0 : spare * fraction);
        for (std::size_t i = 0; i < children_.size(); ++i) {
            const float slot = sizes_[i] + share;
            if (controls(axis))
                placeChild(*children_[i], axis, position, slot);
            else
                placeChild(*children_[i], axis, position + (slot - sizes_[i]) * fraction, sizes_[i]);
            position += slot + spacing;
        }
    } else {
        for (std::size_t i = 0; i < children_.size(); ++i)
            placeChild(*children_[i], axis, start + (inner - sizes_[i]) * fraction, sizes_[i]);
    }
    for (std::size_t i = 0; i < placed_.size(); ++i) {
        placed_[i].size[axis] = sizes_[i];
        // Taken after the children have been written, so the group's own changes do not look like
        // changes from outside.
        placed_[i].written = children_[i]->version_;
    }
    placedInner_[axis] = inner;
    placedSettings_[axis] = settings();
    placedValid_[axis] = true;
}

void LayoutGroup::placeChild(RectTransform& child, int axis, float position, float size) const {
    Vec2 anchorMin = child.anchorMin(), anchorMax = child.anchorMax();
    // Both anchors go to the left or top edge, which makes sizeDelta the whole size on this axis;
    // the other axis is left alone.
    anchorMin[axis] = anchorMax[axis] = axis == 0 ? 0.f : 1.f;
    child.setAnchorMin(anchorMin);
    child.setAnchorMax(anchorMax);
    Vec2 sizeDelta = child.sizeDelta();
    sizeDelta[axis] = size;
    child.setSizeDelta(sizeDelta);
    Vec2 anchored = child.anchoredPosition();
    // Anchored positions refer to the pivot and y points up. At position 10 with size 50 and a
    // centred pivot, x becomes 35 and y becomes -35.
    anchored[axis] = axis == 0 ? position + size * child.pivot().x : -position - size * (1 - child.pivot().y);
    child.setAnchoredPosition(anchored);
}

} // namespace plat
