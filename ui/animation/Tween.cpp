// ui/animation/Tween.cpp — the value tables of the easings, and the frame-by-frame run.
#include "ui/animation/Tween.h"

#include <cmath>
#include <iterator>
#include <numbers>

#include "platform/gui/CanvasGroup.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

namespace vendrel {
namespace {

// Animates one property of an object from a table of values computed in advance. tween() fills the
// table and applies the start value, update() then writes one entry per frame, and finish() runs
// on the frame after the last entry. A reversing tween starts a second Tween on the same object
// for the way back. vectorTween() drives three axes with three separate tweens.
constexpr float pi = std::numbers::pi_v<float>;

// The bounce curve from 0 to 1, in four arcs.
float bounce(float u) {
    // Each arc is a parabola with this steepness, shifted to its own low point. The arcs meet at
    // 1, and the last ends there: 7.5625 * (0.125 / 2.75)² + 0.984375 = 1.
    constexpr float k = 7.5625f;
    if (u < 1 / 2.75f)
        return k * u * u;
    if (u < 2 / 2.75f) {
        u -= 1.5f / 2.75f;
        return k * u * u + 0.75f;
    }
    if (u < 2.5f / 2.75f) {
        u -= 2.25f / 2.75f;
        return k * u * u + 0.9375f;
    }
    u -= 2.625f / 2.75f;
    return k * u * u + 0.984375f;
}

float& axis(plat::Vec3& v, int index) {
    return index == 0 ? v.x : index == 1 ? v.y : v.z;
}

} // namespace

float Tween::linear(float t, float b, float c, float d) {
    return b + c * t / d;
}

float Tween::outExpo(float t, float b, float c, float d) {
    return t == d ? b + c : b + c * (1 - std::pow(2.f, -10 * t / d));
}

float Tween::outElastic(float t, float b, float c, float d, float a, float p) {
    if (t == 0)
        return b;
    if (t / d == 1)
        return b + c;
    // The default swing takes 0.3 of the run, 6 frames in 20.
    if (p == 0)
        p = 0.3f * d;
    float s = p / 4;
    // An amplitude below the distance can't start the curve at b, and asin would get a value
    // outside its range. Then a = c with a quarter-period shift makes the sine -1 at t = 0.
    if (a == 0 || a < std::abs(c))
        a = c;
    else
        s = p / (2 * pi) * std::asin(c / a);
    return b + c + a * std::pow(2.f, -10 * t / d) * std::sin((t - s) * (2 * pi) / p);
}

float Tween::outBounce(float t, float b, float c, float d) {
    return b + c * bounce(t / d);
}

float Tween::inBounce(float t, float b, float c, float d) {
    return b + c - c * bounce((d - t) / d);
}

// Two half-size bounces joined at the middle: with 20 steps, t = 5 evaluates the first at 0.5 and
// t = 15 the second at 0.5.
float Tween::inOutBounce(float t, float b, float c, float d) {
    if (t < d / 2)
        return b + 0.5f * (c - c * bounce((d - 2 * t) / d));
    return b + 0.5f * c + 0.5f * c * bounce((2 * t - d) / d);
}

float Tween::inSine(float t, float b, float c, float d) {
    return b + c - c * std::cos(t / d * (pi / 2));
}

float Tween::outSine(float t, float b, float c, float d) {
    return b + c * std::sin(t / d * (pi / 2));
}

float Tween::inOutSine(float t, float b, float c, float d) {
    return b - c / 2 * (std::cos(pi * t / d) - 1);
}

// Holds steps + 1 values, both ends included: 4 linear steps from 0 to 1 give 0, 0.25, 0.5, 0.75,
// 1. Negative steps give an empty table, so the tween finishes on its next update.
std::vector<float> Tween::buildValues(int type, int steps, float start, float end) {
    if (steps < 0)
        return {};
    // Every easing divides by the step count.
    if (steps == 0)
        return {end};
    using Easing = float (*)(float t, float b, float c, float d);
    // The position is the easing code, so the order here must match the constants.
    static constexpr Easing easings[] = {
        // by easing code
        linear,    outExpo,  [](float t, float b, float c, float d) { return outElastic(t, b, c, d); },
        outBounce, inBounce, inOutBounce,
        inSine,    outSine,  inOutSine,
    };
    const bool known = type >= 0 && type < int(std::size(easings));
    const float b = start, c = end - start, d = float(steps);
    std::vector<float> values(std::size_t(steps) + 1);
    for (int i = 0; i <= steps; ++i)
        values[std::size_t(i)] = known ? easings[type](float(i), b, c, d) : 0;
    return values;
}

void Tween::tween(int steps, float start, float end, int type, int property, bool reverse) {
    TweenData data;
    elasticReverse = false;
    if (type == ELASTIC && reverse) {
        // The elastic swing is kept for the way back; the way out is a short straight move.
        data.type = LINEAR;
        // Integer division: 20 steps become 2, and fewer than 10 become 0, a jump to the end
        // value.
        data.steps = steps / 10;
        oldElasticSteps = steps;
        elasticReverse = true;
    } else {
        data.type = type;
        data.steps = steps;
    }
    data.start = start;
    data.end = end;
    data.values = buildValues(data.type, data.steps, start, end);
    tweenData = std::move(data);

    this->reverse = reverse;
    this->property = property;
    if (property == ALPHA && !gameObject().get<plat::CanvasGroup>())
        plat::Log::warning("a tween of the opacity of " + gameObject().path() + ", which has no canvas group");
    // Applied at once, so the object doesn't keep its old look until the next update; apply()
    // needs the property set above.
    value = start;
    apply();
    ended = false;
}

void Tween::update() {
    // Without a running table the held value is written again each frame, so other changes to that
    // property don't last while this component stays.
    if (!tweenData) {
        apply();
        return;
    }
    TweenData& data = *tweenData;
    if (std::size_t(data.valueIndex) < data.values.size()) {
        value = data.values[std::size_t(data.valueIndex++)];
        apply();
        return;
    }
    finish();
}

void Tween::finish() {
    TweenData& data = *tweenData;
    if (reverse) {
        if (elasticReverse) {
            // The way back gets the full step count that tween() set aside.
            data.steps = oldElasticSteps;
            data.type = ELASTIC;
            elasticReverse = false;
        }
        // Runs from end to start, with NO_REVERSE so that it doesn't turn round again. It must
        // come before the reset below, which ends the life of data.
        gameObject().add<Tween>().tween(data.steps, data.end, data.start, data.type, property, NO_REVERSE);
    }
    tweenData.reset();
    ended = true;
    // Removal takes this component out of the scene's queries; it stays in memory to the end of the frame.
    if (destroyOnEnd)
        gameObject().remove(*this);
    apply();
    // Raised last, so a listener that calls tween() on this component doesn't have its new run
    // cleared by the reset.
    ON_COMPLETE.raise(*this);
}

void Tween::apply() {
    if (property == NONE)
        return;
    if (property == ALPHA) {
        if (auto* group = gameObject().get<plat::CanvasGroup>())
            group->alpha = value;
        return;
    }
    plat::RectTransform& rect = plat::RectTransform::of(gameObject());
    plat::Vec3 v;
    switch (property) {
    case X:
    case Y:
    case Z:
        v = rect.position();
        // The offset from X picks the axis, so the three codes must be consecutive. The vector is
        // read first to keep the other two axes.
        axis(v, property - X) = value;
        rect.setPosition(v);
        break;
    case EULER_X:
    case EULER_Y:
    case EULER_Z:
        v = rect.localEulerAngles();
        axis(v, property - EULER_X) = value;
        rect.setLocalEulerAngles(v);
        break;
    case SCALE_X:
    case SCALE_Y:
    case SCALE_Z:
        v = rect.localScale();
        axis(v, property - SCALE_X) = value;
        rect.setLocalScale(v);
        break;
    case SCALE_ALL:
        rect.setLocalScale({value, value, value});
        break;
    case LOCALX:
    case LOCALY:
    case LOCALZ:
        v = rect.localPosition();
        axis(v, property - LOCALX) = value;
        rect.setLocalPosition(v);
        break;
    default:
        break; // group codes apply nothing on a single tween
    }
}

void Tween::removeExisting(plat::GameObject& g) {
    // The loop ends because a removed tween is no longer found by get().
    while (Tween* tween = g.get<Tween>())
        g.remove(*tween);
}

std::array<Tween*, 3> Tween::vectorTween(plat::GameObject& g, int steps, plat::Vec3 from, plat::Vec3 to, int type,
                                         int property, bool reverse) {
    // A property that is not a group code leaves NONE: the three tweens still run and complete,
    // but write nothing.
    std::array<int, 3> axes{NONE, NONE, NONE};
    switch (property) {
    case POS_ALL:
        axes = {X, Y, Z};
        break;
    case EUL_ALL:
        axes = {EULER_X, EULER_Y, EULER_Z};
        break;
    case SCL_ALL:
        axes = {SCALE_X, SCALE_Y, SCALE_Z};
        break;
    case LOCAL_POS_ALL:
        axes = {LOCALX, LOCALY, LOCALZ};
        break;
    default:
        break;
    }
    const std::array<float, 3> starts{from.x, from.y, from.z}, ends{to.x, to.y, to.z};
    std::array<Tween*, 3> tweens{};
    for (std::size_t i = 0; i < 3; ++i) {
        tweens[i] = &g.add<Tween>();
        tweens[i]->tween(steps, starts[i], ends[i], type, axes[i], reverse);
    }
    return tweens;
}

} // namespace vendrel
