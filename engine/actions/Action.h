#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace tw {

class Node;

// A timed change of a node. Actions are Refs made by create(); runAction retains them.
class Action : public Ref {
  public:
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const;
    // dt: seconds since the last step.
    virtual void step(float dt) = 0;
    // t: progress 0..1.
    virtual void update(float t) = 0;
    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

  protected:
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = -1;
};

class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return _duration; }
    void setDuration(float d) { _duration = d; }

  protected:
    float _duration = 0;
};

// Runs over a duration; update(t) gets the linear progress.
class ActionInterval : public FiniteTimeAction {
  public:
    bool initWithDuration(float d);
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    float getElapsed() const { return _elapsed; }

  protected:
    float _elapsed = 0;
    bool _firstTick = true;
    bool _done = false;
};

class ActionInstant : public FiniteTimeAction {
  public:
    bool isDone() const override { return _done; }
    void step(float dt) override;
    void startWithTarget(Node* target) override;

  protected:
    bool _done = false;
};

class MoveTo : public ActionInterval {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Vec2 _start, _end;
};

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);
    bool init(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float _startX = 1, _startY = 1, _endX = 1, _endY = 1;
};

// Moves through the given points on a Catmull-Rom spline (tension 0.5), starting at the
// first given point.
class CatmullRomTo : public ActionInterval {
  public:
    static CatmullRomTo* create(float duration, const std::vector<Vec2>& points);
    bool init(float duration, const std::vector<Vec2>& points);
    void update(float t) override;
    const std::vector<Vec2>& getPoints() const { return _points; }

  private:
    std::vector<Vec2> _points;
};

class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    void update(float) override {}
};

class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(const std::function<void()>& fn);
    bool init(const std::function<void()>& fn);
    void update(float t) override;

  private:
    std::function<void()> _fn;
};

// Runs actions one after another; a step's leftover time flows into the next action, so a
// sequence of delays and calls fires at the exact frame.
class Sequence : public ActionInterval {
  public:
    // Null entries are skipped (so a trailing nullptr is harmless).
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    // Takes actions and nullptr alike: Sequence::create(a, b, nullptr).
    template <class... A>
    requires(std::is_convertible_v<A, FiniteTimeAction*>&&...) static Sequence* create(
        A... actions) {
        return create(std::initializer_list<FiniteTimeAction*>{actions...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;

  private:
    void advanceTo(float time);
    std::vector<FiniteTimeAction*> _actions; // retained
    size_t _current = 0;
    float _carry = 0; // sequence time at which the current action began
    bool _currentStarted = false;
};

// Eases wrap an interval action and reshape its progress.
class ActionEase : public ActionInterval {
  public:
    bool initWithAction(ActionInterval* inner);
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    virtual float ease(float t) const = 0;
    ActionInterval* getInnerAction() const { return _inner; }

  protected:
    ActionInterval* _inner = nullptr; // retained
};

class EaseSineIn : public ActionEase { // 1 - cos(t*pi/2)
  public:
    static EaseSineIn* create(ActionInterval* inner);
    bool init(ActionInterval* inner) { return initWithAction(inner); }
    float ease(float t) const override;
};

class EaseSineOut : public ActionEase { // sin(t*pi/2)
  public:
    static EaseSineOut* create(ActionInterval* inner);
    bool init(ActionInterval* inner) { return initWithAction(inner); }
    float ease(float t) const override;
};

class EaseBackOut : public ActionEase { // overshoot 1.70158
  public:
    static EaseBackOut* create(ActionInterval* inner);
    bool init(ActionInterval* inner) { return initWithAction(inner); }
    float ease(float t) const override;
};

} // namespace tw
