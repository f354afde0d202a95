#pragma once

#include "engine/ui/Widget.h"

namespace tw {
class Sprite;
}

namespace tw::ui {

// A plain container; optionally draws a frame stretched to its size and clips its children.
class Layout : public Widget {
  public:
    static Layout* create();
    bool init() override;
    ~Layout() override;
    void setBackGroundImage(const std::string& frameName); // "" for none
    const std::string& getBackGroundImage() const { return _background; }
    void setClippingEnabled(bool clip) { _clip = clip; }
    bool isClippingEnabled() const override { return _clip; }
    Rect getClippingWorldRect() const override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               const Color3B& parentColor) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    const char* getTypeName() const override { return "Panel"; }

  protected:
    Layout();
    std::string _background;
    Sprite* _backgroundSprite = nullptr; // retained, not a child
    bool _clip = false;
};

// Vertical scroll view: an inner container larger than the view, clipped to the view's
// rectangle, dragged with the finger, with inertia and bounce at the ends (driven by
// update(dt) while in the running scene). A touch on a child widget keeps all its phases for
// the child and also scrolls the view, which hears of it through interceptTouchEvent; a child
// that does not swallow lets the view's own listener see the touch as well, and the drag
// still moves the content once. Children are hit only inside the view's rectangle.
class ScrollView : public Layout {
  public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    static ScrollView* create();
    bool init() override;

    void setDirection(Direction d) { _direction = d; }
    Direction getDirection() const { return _direction; }
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    Layout* getInnerContainer() const { return _inner; }
    Vec2 getInnerContainerPosition() const;
    void setInnerContainerPosition(const Vec2& p);
    void setBounceEnabled(bool on) { _bounce = on; }
    bool isBounceEnabled() const { return _bounce; }
    void jumpToTop();
    void jumpToBottom();
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);

    // Children added to the view go into the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    Node* getChildByName(const std::string& name) const override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override; // empties the inner container, which stays
    void setContentSize(const Size& size) override;
    bool isScrolling() const; // dragged, flung, bouncing back or auto-scrolling

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void update(float dt) override;
    // At rest unless it glides, flings or springs back from past an end.
    float updateDueIn() const override;
    void onEnter() override;
    void onExit() override;
    const char* getTypeName() const override { return "ScrollView"; }
    ~ScrollView() override;

  protected:
    ScrollView();
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    // The drag, fed both by the view's own listener and by its children's touches; each
    // step is idempotent so a touch that reaches both paths moves the content once.
    void pressAt(const Vec2& worldPoint);
    void dragTo(const Vec2& worldPoint);
    void release();
    Vec2 minOffset() const; // lowest allowed inner position (top/right end shown)
    Vec2 clampOffset(const Vec2& p) const;
    Vec2 axisMask() const;
    void moveInner(const Vec2& delta, bool resist);
    void stepInertia(float dt);
    void stepBounceBack(float dt);
    struct Sample {
        float time;
        Vec2 offset;
    };
    static constexpr int kSamples = 8;
    Sample _samples[kSamples]{};
    int _sampleCount = 0;
    Vec2 _lastPoint;
    Vec2 _flingVelocity;
    float _time = 0;
    bool _autoScrolling = false;
    Vec2 _autoFrom, _autoTo;
    float _autoElapsed = 0, _autoDuration = 0;
    bool _autoAttenuated = false;
    Layout* _inner = nullptr;
    Direction _direction = Direction::VERTICAL;
    bool _bounce = true;
    bool _dragging = false;
    float _lastMoveTime = 0;
    Vec2 _touchStart;
};

} // namespace tw::ui
