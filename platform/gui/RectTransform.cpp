// RectTransform: anchoring arithmetic, the cache of derived values, and conversions between screen and local points.
#include "platform/gui/RectTransform.h"

#include <stdexcept>

#include "platform/gui/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

namespace plat {
namespace {

// Turns anchors, pivot, offsets and local transforms into rectangles and world maps, worked out
// only when read. Setters go through assign, which renews the object's version from a counter
// shared by all transforms. Readers call validate first, which brings the ancestors up to date
// from the root down, then recomputes this object if its version or its parent's stamp moved. A
// stamp is renewed only when the rectangle or world map really differs, so an edit that changes
// neither stops there and spares the descendants. Stamps start at 1, leaving 0 to mean "no
// parent".
std::uint64_t nextStamp() {
    static std::uint64_t counter = 0;
    return ++counter;
}

} // namespace

RectTransform::RectTransform() : version_(++changes_), stamp_(nextStamp()) {}

RectTransform::FrozenTree::FrozenTree() {
    // Only the outermost guard takes a new number. Checks noted under an earlier freeze then no
    // longer count, since objects may have changed parents between the two.
    if (frozenDepth_++ == 0)
        ++freeze_;
}

RectTransform::FrozenTree::~FrozenTree() {
    --frozenDepth_;
}

RectTransform& RectTransform::of(const GameObject& object) {
    // Gui::install makes every transform a RectTransform.
    auto* transform = static_cast<RectTransform*>(object.transform());
    if (!transform)
        throw std::logic_error(object.path() + " has no rect transform: plat::Gui::install() must run first");
    return *transform;
}

RectTransform* RectTransform::parentRect() const {
    const GameObject* parent = gameObject().parent();
    return parent ? static_cast<RectTransform*>(parent->transform()) : nullptr;
}

void RectTransform::setAnchorMin(Vec2 value) {
    assign(anchorMin_, value);
}

void RectTransform::setAnchorMax(Vec2 value) {
    assign(anchorMax_, value);
}

void RectTransform::setPivot(Vec2 value) {
    assign(pivot_, value);
}

void RectTransform::setAnchoredPosition(Vec2 value) {
    assign(anchoredPosition_, value);
}

void RectTransform::setSizeDelta(Vec2 value) {
    assign(sizeDelta_, value);
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition_ - Vec2::scale(sizeDelta_, pivot_);
}

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vec2::scale(sizeDelta_, Vec2{1, 1} - pivot_);
}

void RectTransform::setOffsetMin(Vec2 value) {
    // The shift must be taken before either value is written, because offsetMin() reads both. With
    // pivot 0.5, size 100 and position 0, moving the minimum from -50 to -30 gives shift 20, size
    // 80 and position 10, so the maximum stays at 50.
    const Vec2 shift = value - offsetMin();
    assign(sizeDelta_, sizeDelta_ - shift);
    assign(anchoredPosition_, anchoredPosition_ + Vec2::scale(shift, Vec2{1, 1} - pivot_));
}

void RectTransform::setOffsetMax(Vec2 value) {
    const Vec2 shift = value - offsetMax();
    assign(sizeDelta_, sizeDelta_ + shift);
    assign(anchoredPosition_, anchoredPosition_ + Vec2::scale(shift, pivot_));
}

void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = int(axis);
    const RectTransform* parent = parentRect();
    const float parentSize = parent ? parent->rect().size()[a] : 0;
    Vec2 delta = sizeDelta_;
    // The anchors already supply part of the length: with anchors 0 and 1 in a parent 400 long, a
    // size of 300 needs a delta of -100.
    delta[a] = size - parentSize * (anchorMax_[a] - anchorMin_[a]);
    assign(sizeDelta_, delta);
}

Vec3 RectTransform::localPosition() const {
    validate();
    return {anchorReference_ + anchoredPosition_, depth_};
}

void RectTransform::setLocalPosition(Vec3 value) {
    // anchorReference_ is a derived value, so it must be current before it is subtracted below.
    validate();
    assign(anchoredPosition_, value.xy() - anchorReference_);
    assign(depth_, value.z);
}

void RectTransform::setLocalEulerAngles(Vec3 degrees) {
    assign(localEulerAngles_, degrees);
}

void RectTransform::setLocalScale(Vec3 value) {
    assign(localScale_, value);
}

Vec3 RectTransform::position() const {
    return localToWorld().t;
}

void RectTransform::setPosition(Vec3 world) {
    const RectTransform* parent = parentRect();
    if (!parent) {
        setLocalPosition(world);
        return;
    }
    if (const std::optional<Vec3> local = parent->inverseTransformPoint(world))
        setLocalPosition(*local);
    else
        Log::warning("cannot place " + gameObject().path() + ": its parent is scaled to nothing");
}

Rect RectTransform::rect() const {
    validate();
    return rect_;
}

std::array<Vec3, 4> RectTransform::getWorldCorners() const {
    validate();
    const Rect r = rect_;
    return {world_.apply({r.xMin(), r.yMin()}), world_.apply({r.xMin(), r.yMax()}), world_.apply({r.xMax(), r.yMax()}),
            world_.apply({r.xMax(), r.yMin()})};
}

const Affine& RectTransform::localToWorld() const {
    validate();
    return world_;
}

Vec3 RectTransform::transformPoint(Vec3 local) const {
    return localToWorld().apply(local);
}

std::optional<Vec3> RectTransform::inverseTransformPoint(Vec3 world) const {
    const std::optional<Affine> inverse = localToWorld().inverse();
    if (!inverse)
        return std::nullopt;
    return inverse->apply(world);
}

std::optional<Vec2> RectTransform::screenToLocal(Vec2 screen) const {
    // The screen point is a line along z; it meets the rectangle's plane where its offset from the origin has no
    // part along the plane's normal, and the plane coordinates there solve a 2x2 system of the two axes.
    const Affine& m = localToWorld();
    const Vec3 normal = Vec3::cross(m.x, m.y);
    if (normal.z == 0)
        return std::nullopt;
    const float z = m.t.z + (normal.x * (m.t.x - screen.x) + normal.y * (m.t.y - screen.y)) / normal.z;
    const Vec3 w = Vec3(screen, z) - m.t;
    const float xx = Vec3::dot(m.x, m.x), xy = Vec3::dot(m.x, m.y), yy = Vec3::dot(m.y, m.y);
    // This is the squared area spanned by the two axes; the negated test also turns away NaN. The
    // cross term xy keeps the answer right for skewed axes. With axes of length 2 along x and y,
    // origin (10, 10) and screen point (30, 20), p is 40, q is 20, det is 16 and the result is
    // (10, 5).
    const float det = xx * yy - xy * xy;
    if (!(det > 0))
        return std::nullopt;
    const float p = Vec3::dot(m.x, w), q = Vec3::dot(m.y, w);
    return Vec2{(yy * p - xy * q) / det, (xx * q - xy * p) / det};
}

bool RectTransform::containsScreenPoint(Vec2 screen) const {
    const std::optional<Vec2> local = screenToLocal(screen);
    return local && rect().contains(*local);
}

void RectTransform::validate() const {
    // Within one freeze a single check is enough until some transform's value changes; that moves
    // changes_ and sends every transform through the full walk once more.
    if (frozenDepth_ > 0 && checkedFreeze_ == freeze_ && checkedChanges_ == changes_)
        return;
    const RectTransform* parent = parentRect();
    std::uint64_t parentStamp = 0;
    if (parent) {
        parent->validate();
        parentStamp = parent->stamp_;
    } else if (canvas_) {
        canvas_->fitToScreen(); // a root canvas follows the screen
    }
    // Compared only after the parent or the canvas has been brought up to date, so whatever that
    // step changed is picked up in this same read.
    if (validVersion_ != version_ || validParentStamp_ != parentStamp) {
        recompute(parent);
        validVersion_ = version_;
        validParentStamp_ = parentStamp;
    }
    if (frozenDepth_ > 0) {
        checkedFreeze_ = freeze_;
        checkedChanges_ = changes_;
    }
}

void RectTransform::recompute(const RectTransform* parent) const {
    const Rect parentRect = parent ? parent->rect_ : Rect{};
    // With anchors 0 and 1, pivot 0.5, sizeDelta -20 and a parent spanning -200 to 200, the size
    // is 380, the rectangle starts at -190 and the anchor reference is 0.
    const Vec2 size = Vec2::scale(parentRect.size(), anchorMax_ - anchorMin_) + sizeDelta_;
    const Rect rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    const Vec2 anchorPivot = anchorMin_ + Vec2::scale(anchorMax_ - anchorMin_, pivot_);
    anchorReference_ = parentRect.position() + Vec2::scale(parentRect.size(), anchorPivot);
    const Affine local = Affine::trs({anchorReference_ + anchoredPosition_, depth_}, localEulerAngles_, localScale_);
    const Affine world = parent ? parent->world_ * local : local;
    // Must run before the old values are overwritten. The rectangle counts as well as the map,
    // because children measure their anchors against it.
    if (rect != rect_ || world != world_)
        stamp_ = nextStamp();
    rect_ = rect;
    world_ = world;
}

} // namespace plat
