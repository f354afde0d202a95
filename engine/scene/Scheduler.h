#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tw {

class Node;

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
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    bool isScheduled(const std::string& key, void* target) const;

    // Per-frame update(dt) of a node, in registration order.
    void scheduleUpdate(Node* node);
    void unscheduleUpdate(Node* node);

    // One frame's worth of time: updates first, then timers.
    void update(float dt);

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
    };
    void sweepIfIdle();
    std::vector<Timer> _timers;
    std::vector<Node*> _updates; // null entries: removed during a pass
    bool _updating = false;
};

} // namespace tw
