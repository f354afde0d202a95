#include "engine/scene/Scheduler.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace tw {

namespace {
// Frame times are sums of float steps (1/60 does not add up exactly); a timer due within this
// margin fires on this frame rather than one frame late.
constexpr float kTimeEpsilon = 1e-5f;
} // namespace

void Scheduler::schedule(const Callback& callback, void* target, float interval, int repeat,
                         float delay, const std::string& key) {
    if (!callback) return;
    for (Timer& t : _timers) {
        if (t.dead || t.target != target || t.key != key) continue;
        if (_updating) {
            // The running pass may still visit it: retire it and add the new one behind.
            t.dead = true;
            break;
        }
        t = Timer{callback, target, key,  std::max(0.0f, interval), std::max(0.0f, delay), 0,
                  repeat,   false,  false};
        return;
    }
    _timers.push_back(Timer{callback, target, key, std::max(0.0f, interval), std::max(0.0f, delay),
                            0, repeat, false, false});
}

void Scheduler::scheduleOnce(const Callback& callback, void* target, float delay,
                             const std::string& key) {
    schedule(callback, target, 0, 0, delay, key);
}

void Scheduler::scheduleOnFrames(const Callback& callback, void* target, const std::string& key) {
    schedule(callback, target, 0, -1, 0, key);
    for (auto it = _timers.rbegin(); it != _timers.rend(); ++it)
        if (!it->dead && it->target == target && it->key == key) {
            it->wakes = false;
            break;
        }
}

void Scheduler::unschedule(const std::string& key, void* target) {
    for (Timer& t : _timers)
        if (t.target == target && t.key == key) t.dead = true;
    sweepIfIdle();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (Timer& t : _timers)
        if (t.target == target) t.dead = true;
    sweepIfIdle();
}

// Outside a pass retired timers go at once, so their callbacks (and what they hold) do too.
// The retired callbacks are destroyed only after the list is consistent again: what they
// captured may release nodes whose destructors unschedule more.
void Scheduler::sweepIfIdle() {
    if (_updating) return;
    if (std::none_of(_timers.begin(), _timers.end(), [](const Timer& t) { return t.dead; })) return;
    std::vector<Timer> keep, retired;
    for (Timer& t : _timers)
        (t.dead ? retired : keep).push_back(std::move(t));
    _timers.swap(keep);
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    for (const Timer& t : _timers)
        if (!t.dead && t.target == target && t.key == key) return true;
    return false;
}

float Scheduler::Timer::dueIn() const {
    const float due = started ? interval : (delay > 0 ? delay : interval);
    return std::max(0.0f, due - elapsed - kTimeEpsilon);
}

float Scheduler::secondsUntilDue() const {
    float soonest = kNeverDue;
    for (const Node* node : _updates)
        if (node && !node->isHeldStill()) soonest = std::min(soonest, node->updateDueIn());
    for (const Timer& t : _timers)
        if (!t.dead && t.wakes) soonest = std::min(soonest, t.dueIn());
    return std::max(0.0f, soonest);
}

void Scheduler::scheduleUpdate(Node* node) {
    if (!node) return;
    if (std::find(_updates.begin(), _updates.end(), node) != _updates.end()) return;
    _updates.push_back(node);
}

void Scheduler::unscheduleUpdate(Node* node) {
    auto it = std::find(_updates.begin(), _updates.end(), node);
    if (it == _updates.end()) return;
    if (_updating)
        *it = nullptr; // swept after the pass
    else
        _updates.erase(it);
}

void Scheduler::unscheduleAll() {
    for (Timer& t : _timers)
        t.dead = true;
    sweepIfIdle();
    if (_updating)
        std::fill(_updates.begin(), _updates.end(), nullptr);
    else
        _updates.clear();
}

void Scheduler::update(float dt) {
    if (_updating) return; // a callback stepping the clock again would re-enter the pass
    _updating = true;

    // Nodes scheduled during the pass start next frame.
    size_t updateCount = _updates.size();
    for (size_t i = 0; i < updateCount; ++i) {
        Node* node = _updates[i];
        if (!node || node->isHeldStill()) continue;
        node->retain(); // its update may remove (and release) it
        node->update(dt);
        node->release();
    }

    size_t timerCount = _timers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        if (_timers[i].dead) continue;
        _timers[i].elapsed += dt;
        // A timer fires at most as often as its interval allows; with interval 0 every frame.
        while (!_timers[i].dead) {
            Timer& t = _timers[i];
            float due = t.started ? t.interval : (t.delay > 0 ? t.delay : t.interval);
            if (t.elapsed + kTimeEpsilon < due) break;
            float firedAt = t.elapsed;
            t.elapsed = std::max(0.0f, t.elapsed - due);
            t.started = true;
            if (t.repeat == 0)
                t.dead = true;
            else if (t.repeat > 0)
                --t.repeat;
            // A copy: the callback may schedule timers (growing the vector) or unschedule itself.
            Callback callback = t.callback;
            callback(firedAt);
            if (due <= 0) break; // every-frame timers fire once per frame
        }
    }

    _updating = false;
    sweepIfIdle();
    _updates.erase(std::remove(_updates.begin(), _updates.end(), nullptr), _updates.end());
}

} // namespace tw
