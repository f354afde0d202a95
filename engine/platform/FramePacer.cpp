#include "engine/platform/FramePacer.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

#include <algorithm>

namespace tw {

void FramePacer::restart(double now) {
    _last = now;
    _asleep = false;
}

void FramePacer::wake(double now) {
    if (!_asleep) return;
    _asleep = false;
    const double interval = _director.getAnimationInterval();
    // A sleep never outlasts what was due at its start: more is a suspended process, whose
    // lost time would only fire every repeat of a timer at once.
    const double slept = std::min(now - _last - interval, double(_planned));
    if (slept > 0) _director.passSleptTime(float(slept));
    _last = std::max(_last, now - interval);
}

float FramePacer::step(double now) {
    wake(now);
    const float dt = std::clamp(float(now - _last), 0.0f, kMaxStep);
    _last = now;
    return dt;
}

float FramePacer::sleepAfterFrame() {
    const float due = _director.secondsUntilDue();
    // Something due within a frame is served by the next frame on the interval.
    if (due < _director.getAnimationInterval()) return 0;
    _asleep = true;
    _planned = due;
    return due;
}

} // namespace tw
