#pragma once

namespace tw {

class Director;

// The clock of a frame loop that sleeps while nothing moves (the desktop window, the browser).
// Frames that run back to back step by the real time between them, at most kMaxStep, so one
// slow frame does not make an animation jump. When nothing is due the loop sleeps until the
// next timer or input; the time slept then goes to the timers first (Director::passSleptTime)
// and the frame after it steps one frame interval, as the frame after an input does in a loop
// that never sleeps: a timer keeps its time, and what the input starts begins at its start.
// Times are seconds on any steady clock.
class FramePacer {
  public:
    static constexpr float kMaxStep = 0.25f;

    explicit FramePacer(Director& director) : _director(director) {}

    // The loop starts, or comes back from the background, whose time does not count.
    void restart(double now);
    // Input, a timer or a resize is about to be handled: ends a sleep.
    void wake(double now);
    // The step of the frame run at `now` (wakes first when asleep).
    float step(double now);
    // After a frame: seconds the loop may sleep, 0 to run the next frame on the interval, or
    // kNeverDue (Scheduler.h) to sleep until input. A positive answer starts a sleep.
    float sleepAfterFrame();
    bool asleep() const { return _asleep; }
    // The sleep's planned length (valid while asleep).
    float plannedSleep() const { return _planned; }

  private:
    Director& _director;
    double _last = 0;
    float _planned = 0;
    bool _asleep = false;
};

} // namespace tw
