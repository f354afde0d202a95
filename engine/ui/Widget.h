#pragma once

#include "engine/scene/Node.h"

#include <functional>

namespace tw {
class EventListenerTouchOneByOne;
class Touch;
class Event;
} // namespace tw

namespace tw::ui {

// Base of the touchable widgets. A widget takes a touch only when it and every ancestor is
// visible, it is touch-enabled, the point is inside its box, and inside the clipping area of
// every clipping ancestor (a scroll view).
class Widget : public Node {
  public:
    enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    using ccWidgetTouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    bool isHighlighted() const { return _highlighted; }
    void addTouchEventListener(const ccWidgetTouchCallback& callback) { _touchCallback = callback; }
    // A key standing in for a tap: the callbacks a touch that begins and ends on the widget
    // gives, when the widget takes touches now and is shown. False when it does not.
    bool pressByKey();

    // Hit test in world coordinates, including the visibility and clipping rules above.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Clipping widgets (scroll views) report their clip rectangle in world space.
    virtual bool isClippingEnabled() const { return false; }
    virtual Rect getClippingWorldRect() const;

    void onEnter() override;
    void onExit() override;
    const char* getTypeName() const override { return "Widget"; }

    // Touch handlers, overridable by widgets that track drags (the scroll view).
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

  protected:
    Widget();
    virtual void onPressStateChanged() {}
    virtual void onBrightChanged() {}
    // A child widget's touch, passed up so a scroll view can scroll while its items are touched.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    void dispatchTouchCallback(TouchEventType type);

    EventListenerTouchOneByOne* _touchListener = nullptr;
    ccWidgetTouchCallback _touchCallback;
    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _bright = true;
    bool _highlighted = false;
};

} // namespace tw::ui
