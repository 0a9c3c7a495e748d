// ui/pools/TimedRepooler.cpp — counts frame time and hands the object back when the time is up.
#include "ui/pools/TimedRepooler.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

namespace vendrel {

void TimedRepooler::update() {
    time += plat::Time::deltaTime;
    if (time >= duration)
        repoolImmediately();
}

void TimedRepooler::repoolImmediately() {
    time = 0;
    if (pool)
        pool->repoolObject(gameObject());
}

} // namespace vendrel
