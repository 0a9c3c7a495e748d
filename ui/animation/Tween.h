// ui/animation/Tween.h — animates one number of an object (a position, angle or scale component, or an opacity) over a fixed
// number of frames, one precomputed eased value per frame.
#pragma once
#include <array>
#include <optional>
#include <vector>

#include "platform/gui/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"

namespace plat {
class GameObject;
}

namespace vendrel {

class Tween : public plat::Component {
public:
    // Easing codes; any other code gives a run of zeros.
    static constexpr int LINEAR = 0, EXPO = 1, ELASTIC = 2, BOUNCE_OUT = 3, BOUNCE_IN = 4, BOUNCE_IN_OUT = 5,
                         INSINE = 6, OUTSINE = 7, INOUTSINE = 8;

    // Property codes: what each frame's value is written to.
    static constexpr int NONE = -1, X = 0, Y = 1, Z = 2, EULER_X = 3, EULER_Y = 4, EULER_Z = 5, SCALE_X = 6,
                         SCALE_Y = 7, SCALE_Z = 8, SCALE_ALL = 9, ALPHA = 10, LOCALX = 14, LOCALY = 15, LOCALZ = 16;
    // Group codes, meaningful only to vectorTween (POS_ALL shares its number with ALPHA).
    static constexpr int POS_ALL = 10, EUL_ALL = 11, SCL_ALL = 12, LOCAL_POS_ALL = 17;

    static constexpr bool REVERSE = true, NO_REVERSE = false;

    struct TweenData {
        int type = LINEAR;
        int steps = 0;
        float start = 0, end = 0;
        int valueIndex = 0;        // the next entry to apply
        std::vector<float> values; // steps + 1 entries
    };

    float value = 0;   // applied on the current frame; callers of NONE read it
    bool ended = true; // a tween never started reads as ended
    int property = NONE;
    bool reverse = false;     // run back from end to start on a second component after the forward run
    bool destroyOnEnd = true; // remove this component when the run ends
    std::optional<TweenData> tweenData;
    bool elasticReverse = false; // the linear forward leg of an ELASTIC run with reverse is running
    int oldElasticSteps = 0;

    plat::Event<Tween&> ON_COMPLETE; // once, at the end of the run

    // Starts or restarts a run and applies `start` at once. An ELASTIC run with reverse goes out linearly in
    // steps / 10 steps and comes back elastically in `steps`.
    void tween(int steps, float start, float end, int type, int property, bool reverse);

    // Removes every Tween of the object: its runs stop where they are, without ON_COMPLETE.
    static void removeExisting(plat::GameObject& g);
    // Three tweens, one per axis of a group code (POS_ALL, EUL_ALL, SCL_ALL, LOCAL_POS_ALL; others animate NONE).
    static std::array<Tween*, 3> vectorTween(plat::GameObject& g, int steps, plat::Vec3 from, plat::Vec3 to, int type,
                                             int property, bool reverse);

    // The run's values: entries 0 .. steps, the first `start` and the last `end` for every known easing. A run of
    // 0 steps is the single entry `end`; a negative count gives no entries.
    static std::vector<float> buildValues(int type, int steps, float start, float end);

    // Easing functions of step t of d, from b by change c.
    static float linear(float t, float b, float c, float d);
    static float outExpo(float t, float b, float c, float d);
    // a: amplitude (0 or below |c|: c), p: period (0: 0.3 d).
    static float outElastic(float t, float b, float c, float d, float a = 0, float p = 0);
    static float outBounce(float t, float b, float c, float d);
    static float inBounce(float t, float b, float c, float d);
    static float inOutBounce(float t, float b, float c, float d);
    static float inSine(float t, float b, float c, float d);
    static float outSine(float t, float b, float c, float d);
    static float inOutSine(float t, float b, float c, float d);

protected:
    void update() override;

private:
    void apply();
    void finish();
};

} // namespace vendrel
