#pragma once

#include "engine/base/Types.h"

#include <atomic>
#include <functional>

namespace tw {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;

// Custom event sent through the Director's dispatcher when the design size of the Director's
// view changes (a resize or rotation refitted it), so screens can place themselves anew.
inline constexpr const char* kEventDesignSizeChanged = "design_size_changed";

// Runs the scene and the frame loop. One frame (mainLoop): pending scene switch, scheduler
// (updates and timers) and actions with one dt, draw, then the autorelease pool is drained.
// Input is delivered by the platform before mainLoop.
class Director {
  public:
    static Director* getInstance();

    void setOpenGLView(GLView* view); // retains
    GLView* getOpenGLView() const { return _view; }
    void setRenderer(Renderer* renderer) { _renderer = renderer; } // not owned
    Renderer* getRenderer() const { return _renderer; }

    void runWithScene(Scene* scene);
    // Takes effect at the start of the next frame: the old scene exits and is released.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }

    void setAnimationInterval(float seconds);
    float getAnimationInterval() const { return _animationInterval; }
    void setDisplayStats(bool on) { _displayStats = on; }
    bool isDisplayStats() const { return _displayStats; }
    // The player's wish for less motion (the system's setting, given by the platform): what
    // only decorates rests; what shows the game's own moves stays.
    void setReducedMotion(bool on) { _reducedMotion = on; }
    bool prefersReducedMotion() const { return _reducedMotion; }
    // The frame loop: while stopped, mainLoop does nothing (no ticks, no drawing).
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }

    // Window size in design units (the design resolution), visible size and origin.
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getContentScaleFactor() const { return _contentScale; }
    void setContentScaleFactor(float s) { _contentScale = s; }

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

    void mainLoop(float dt);

    // --- for frame loops that sleep while nothing moves ------------------------------------
    // Seconds until the scene changes by itself: 0 while anything moves (an action, a moving
    // update, a scene switch or a frame asked for), the time to the next timer, or kNeverDue
    // (Scheduler.h) when only input can change it. A stopped loop is never due.
    float secondsUntilDue() const;
    // Asks for one frame soon; safe from any thread. Input calls it before it is handled. The
    // platform's hook wakes its sleeping loop (set once, before the loop runs).
    void requestFrame();
    void setWakeHook(std::function<void()> hook) { _wakeHook = std::move(hook); }
    // Time that went by while the loop slept, given to the timers and updates before the input
    // that ended the sleep is handled: a timer due meanwhile fires on time, and what the input
    // starts takes its first step in the next frame as it would in a loop that never slept.
    // Nothing is drawn and no action is stepped (none was moving).
    void passSleptTime(float seconds);
    void drawScene(); // draws the running scene into the renderer (used by mainLoop)
    // The scene switch a frame begins with, done ahead: a scene passed to replaceScene becomes
    // the running one now. Start-up uses it to walk the first frame before it is drawn.
    void enterNextScene() {
        if (_nextScene) setNextScene();
    }
    unsigned getTotalFrames() const { return _totalFrames; }

    void end() { _endRequested = true; }
    bool isEndRequested() const { return _endRequested; }
    // Drops the scene, timers, actions and listeners (process end and test teardown).
    void reset();

  private:
    Director();
    void setNextScene();
    GLView* _view = nullptr;
    Renderer* _renderer = nullptr;
    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;
    float _animationInterval = 1.0f / 60;
    float _contentScale = 1;
    bool _displayStats = false;
    bool _reducedMotion = false;
    bool _animating = true;
    bool _endRequested = false;
    unsigned _totalFrames = 0;
    std::atomic<bool> _frameRequested{false};
    std::function<void()> _wakeHook;
};

} // namespace tw
