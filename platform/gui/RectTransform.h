// RectTransform: every object's rectangle in its parent's, its local position, angles and scale, and the cached
// local-to-world map that places it on the screen.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gui/Affine.h"
#include "platform/gui/Rect.h"
#include "platform/gui/Vec3.h"
#include "platform/input/Vec2.h"
#include "platform/scene/Component.h"

namespace plat {

class Canvas;
class CanvasGroup;
class GameObject;
class Graphic;
class LayoutElement;
class LayoutGroup;
class PointerHandler;
class RectMask;

// The rectangle's size is the parent's size times (anchorMax - anchorMin) plus sizeDelta; the pivot is a fraction
// of the rectangle; the local position is the anchor reference point (the pivot's place between the anchors in
// the parent's rectangle) plus anchoredPosition. An object without a parent measures against an empty rectangle
// at the origin. World coordinates under the root canvas are screen pixels.
//
// Everything derived (rectangle, world map) is computed when asked and kept until this object's values, or an
// ancestor's, change; reading is cheap however often it is done.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    // While one lives, the shape of the object tree (who is whose parent) is taken as fixed, so a transform whose
    // values and whose ancestors' values did not change since it was last read there is not checked again up to
    // the root. For passes over many objects that run no app code: layout, hit testing, drawing.
    class FrozenTree {
    public:
        FrozenTree();
        ~FrozenTree();
        FrozenTree(const FrozenTree&) = delete;
        FrozenTree& operator=(const FrozenTree&) = delete;
    };

    RectTransform();

    // The transform every object gets once Gui::install() ran; throws std::logic_error for an object made before.
    static RectTransform& of(const GameObject& object);
    RectTransform* parentRect() const;

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(Vec2 value);
    void setAnchorMax(Vec2 value);
    void setPivot(Vec2 value); // keeps anchoredPosition, so the rectangle moves around the pivot
    void setAnchoredPosition(Vec2 value);
    void setSizeDelta(Vec2 value);

    // The lower-left and upper-right corners relative to the anchors; setting one keeps the other edge in place.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsetMin(Vec2 value);
    void setOffsetMax(Vec2 value);
    // Makes the rectangle `size` long on one axis with its anchors as they are.
    void setSizeWithCurrentAnchors(Axis axis, float size);

    Vec3 localPosition() const;
    void setLocalPosition(Vec3 value);
    Vec3 localEulerAngles() const { return localEulerAngles_; }
    void setLocalEulerAngles(Vec3 degrees);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 value);

    // The pivot in world space (screen pixels under the root canvas).
    Vec3 position() const;
    // Refused (and logged) while an ancestor's scale collapses a dimension.
    void setPosition(Vec3 world);

    // In local space, relative to the pivot.
    Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right, in world space.
    std::array<Vec3, 4> getWorldCorners() const;
    const Affine& localToWorld() const;
    Vec3 transformPoint(Vec3 local) const;
    std::optional<Vec3> inverseTransformPoint(Vec3 world) const;

    // The point of this rectangle's plane under a screen point, in local coordinates; none when the plane is
    // edge-on to the screen or collapsed by a scale of 0.
    std::optional<Vec2> screenToLocal(Vec2 screen) const;
    Vec2 localToScreen(Vec2 local) const { return transformPoint(Vec3(local)).xy(); }
    bool containsScreenPoint(Vec2 screen) const;

    // The parts other components play on this object, from their awake until their removal; nullptr when none.
    // Whether the component is enabled is for the caller to check.
    Canvas* canvas() const { return canvas_; }
    CanvasGroup* canvasGroup() const { return group_; }
    Graphic* graphic() const { return graphic_; }
    RectMask* mask() const { return mask_; }
    LayoutGroup* layoutGroup() const { return layoutGroup_; }
    LayoutElement* layoutElement() const { return layoutElement_; }
    const std::vector<PointerHandler*>& pointerHandlers() const { return handlers_; }

private:
    friend class Canvas;
    friend class CanvasGroup;
    friend class Graphic;
    friend class LayoutElement;
    friend class LayoutGroup;
    friend class PointerHandler;
    friend class RectMask;

    template <class T> void assign(T& member, T value) {
        if (member == value)
            return;
        member = value;
        version_ = ++changes_;
    }
    void validate() const;
    void recompute(const RectTransform* parent) const;

    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_, sizeDelta_{100, 100};
    float depth_ = 0;
    Vec3 localEulerAngles_, localScale_{1, 1, 1};
    std::uint64_t version_; // unique across all transforms; renewed with every change of the values above

    // Derived values, good while this object's version and the parent's stamp are the ones they were made from.
    mutable std::uint64_t stamp_; // unique across all transforms; renewed when the rectangle or world map changes
    mutable std::uint64_t validVersion_ = UINT64_MAX, validParentStamp_ = UINT64_MAX;
    mutable std::uint64_t checkedChanges_ = 0, checkedFreeze_ = 0; // when it was last found valid in a frozen tree
    mutable Rect rect_;
    mutable Vec2 anchorReference_;
    mutable Affine world_;

    static inline std::uint64_t changes_ = 0; // of any transform's values
    static inline int frozenDepth_ = 0;
    static inline std::uint64_t freeze_ = 0; // numbers the outermost frozen trees

    Canvas* canvas_ = nullptr;
    CanvasGroup* group_ = nullptr;
    Graphic* graphic_ = nullptr;
    RectMask* mask_ = nullptr;
    LayoutGroup* layoutGroup_ = nullptr;
    LayoutElement* layoutElement_ = nullptr;
    std::vector<PointerHandler*> handlers_;
};

} // namespace plat
