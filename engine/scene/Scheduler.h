#pragma once

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace tw {

class Node;

// "Not until something from outside (input, a resize) changes the scene."
inline constexpr float kNeverDue = std::numeric_limits<float>::infinity();

// Timers and per-frame updates. Callbacks may schedule or unschedule anything, themselves
// included, while the scheduler is running them.
class Scheduler {
  public:
    using Callback = std::function<void(float)>;

    // Runs callback every `interval` seconds (0 = every frame), `repeat` extra times after the
    // first (-1 = forever), first after `delay`. (target, key) identifies the timer; scheduling
    // an existing one replaces it.
    void schedule(const Callback& callback, void* target, float interval, int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const Callback& callback, void* target, float delay, const std::string& key);
    // Runs callback on every frame the loop runs for other reasons, without ever keeping the
    // loop awake itself: work that arrives for it from another thread wakes the loop
    // (Director::requestFrame).
    void scheduleOnFrames(const Callback& callback, void* target, const std::string& key);
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    bool isScheduled(const std::string& key, void* target) const;

    // Per-frame update(dt) of a node, in registration order.
    void scheduleUpdate(Node* node);
    void unscheduleUpdate(Node* node);

    // One frame's worth of time: updates first, then timers.
    void update(float dt);

    // Seconds from now until an update or a timer next has something to do: 0 when one runs
    // every frame (an update whose node says it moves, a timer of interval 0), kNeverDue when
    // none will. Held-still nodes' updates do not count; their timers do.
    float secondsUntilDue() const;

    void unscheduleAll();

  private:
    struct Timer {
        Callback callback;
        void* target;
        std::string key;
        float interval, delay, elapsed;
        int repeat; // remaining extra runs, -1 forever
        bool started;
        bool dead;
        bool wakes = true; // false: runs only on frames run for other reasons
        float dueIn() const;
    };
    void sweepIfIdle();
    std::vector<Timer> _timers;
    std::vector<Node*> _updates; // null entries: removed during a pass
    bool _updating = false;
};

} // namespace tw
