#include "engine/ui/ScrollView.h"

#include "engine/events/Event.h"
#include "engine/platform/Renderer.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace tw::ui {
namespace {

// Feel of the scrolling, in design units and seconds.
constexpr float kFlingDecay = 4.0f;     // velocity falls by e every 1/4 s
constexpr float kMinFlingSpeed = 15.0f; // slower than this the content stops
constexpr float kMaxFlingSpeed = 6000.0f;
constexpr float kSampleWindow = 0.1f;    // fling speed from the last 0.1 s of the drag
constexpr float kOvershootDecay = 25.0f; // a fling past an end stops quickly...
constexpr float kBounceBackRate = 12.0f; // ...and the content springs back (95% in 0.25 s)
constexpr float kMaxOvershoot = 0.25f;   // of the view's size
constexpr float kDragResistance = 0.5f;  // finger travel that moves the content past an end

template <class T> T* finishCreate(T* w) {
    if (w && w->init()) {
        w->autorelease();
        return w;
    }
    delete w;
    return nullptr;
}

} // namespace

// --- Layout ----------------------------------------------------------------------------

Layout::Layout() = default;

Layout::~Layout() {
    if (_backgroundSprite) _backgroundSprite->release();
}

Layout* Layout::create() {
    return finishCreate(new (std::nothrow) Layout());
}

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ZERO);
    return true;
}

void Layout::setBackGroundImage(const std::string& frameName) {
    if (_backgroundSprite) _backgroundSprite->release();
    _backgroundSprite = nullptr;
    _background = frameName;
    if (frameName.empty()) return;
    _backgroundSprite = Sprite::createWithSpriteFrameName(frameName);
    if (_backgroundSprite) {
        _backgroundSprite->retain();
        _backgroundSprite->setAnchorPoint(Vec2::ZERO);
    }
}

Rect Layout::getClippingWorldRect() const {
    const Size& s = getContentSize();
    return getNodeToWorldTransform().applyToRect(Rect(0, 0, s.width, s.height));
}

void Layout::visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                   const Color3B& parentColor) {
    if (!isVisible()) return;
    if (!_clip || !renderer) {
        Widget::visit(renderer, parentToWorld, parentOpacity, parentColor);
        return;
    }
    const Size& s = getContentSize();
    AffineTransform toWorld = parentToWorld.concat(getNodeToParentTransform());
    renderer->pushClip(toWorld.applyToRect(Rect(0, 0, s.width, s.height)));
    Widget::visit(renderer, parentToWorld, parentOpacity, parentColor);
    renderer->popClip();
}

void Layout::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!_backgroundSprite) return;
    const Size& box = getContentSize();
    const Size& own = _backgroundSprite->getContentSize();
    _backgroundSprite->setScale(own.width > 0 ? box.width / own.width : 1.0f,
                                own.height > 0 ? box.height / own.height : 1.0f);
    _backgroundSprite->visit(renderer, nodeToWorld, getDisplayedOpacity(), getDisplayedColor());
}

// --- ScrollView ------------------------------------------------------------------------

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() {
    if (_inner) _inner->release();
}

ScrollView* ScrollView::create() {
    return finishCreate(new (std::nothrow) ScrollView());
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    _clip = true;
    _inner = Layout::create();
    if (!_inner) return false;
    _inner->retain();          // kept even if someone removes it from the view
    Node::addChild(_inner, 0); // the two-argument form does not come back to our overrides
    setTouchEnabled(true);
    return true;
}

void ScrollView::addChild(Node* child) {
    _inner->addChild(child);
}
void ScrollView::addChild(Node* child, int z) {
    _inner->addChild(child, z);
}
void ScrollView::addChild(Node* child, int z, int tag) {
    _inner->addChild(child, z, tag);
}
void ScrollView::addChild(Node* child, int z, const std::string& name) {
    _inner->addChild(child, z, name);
}

Node* ScrollView::getChildByName(const std::string& name) const {
    return _inner->getChildByName(name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child == _inner) return;
    if (child && child->getParent() == _inner)
        _inner->removeChild(child, cleanup);
    else
        Layout::removeChild(child, cleanup);
}

void ScrollView::removeAllChildren() {
    _inner->removeAllChildren();
}

Vec2 ScrollView::axisMask() const {
    switch (_direction) {
    case Direction::VERTICAL:
        return {0, 1};
    case Direction::HORIZONTAL:
        return {1, 0};
    case Direction::BOTH:
        return {1, 1};
    case Direction::NONE:
        break;
    }
    return {0, 0};
}

// The inner container's lower-left corner sits at its position; it may range from
// (view - inner) (its top/right end shown) up to 0 (its bottom/left end shown).
Vec2 ScrollView::minOffset() const {
    const Size& view = getContentSize();
    const Size& inner = _inner->getContentSize();
    return {std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height)};
}

Vec2 ScrollView::clampOffset(const Vec2& p) const {
    Vec2 lo = minOffset();
    return {std::clamp(p.x, lo.x, 0.0f), std::clamp(p.y, lo.y, 0.0f)};
}

void ScrollView::setContentSize(const Size& size) {
    Vec2 fromTop = _inner ? _inner->getPosition() - minOffset() : Vec2();
    Layout::setContentSize(size);
    if (!_inner) return;
    const Size& inner = _inner->getContentSize();
    _inner->setContentSize(
        Size(std::max(inner.width, size.width), std::max(inner.height, size.height)));
    _inner->setPosition(clampOffset(minOffset() + fromTop));
}

// Keeps the same distance from the top, so a view showing its top still does.
void ScrollView::setInnerContainerSize(const Size& size) {
    Vec2 fromTop = _inner->getPosition() - minOffset();
    const Size& view = getContentSize();
    _inner->setContentSize(
        Size(std::max(size.width, view.width), std::max(size.height, view.height)));
    _inner->setPosition(clampOffset(minOffset() + fromTop));
}

const Size& ScrollView::getInnerContainerSize() const {
    return _inner->getContentSize();
}

Vec2 ScrollView::getInnerContainerPosition() const {
    return _inner->getPosition();
}

void ScrollView::setInnerContainerPosition(const Vec2& p) {
    _autoScrolling = false;
    _flingVelocity = Vec2();
    _inner->setPosition(clampOffset(p));
}

void ScrollView::jumpToTop() {
    setInnerContainerPosition(Vec2(_inner->getPositionX(), minOffset().y));
}

void ScrollView::jumpToBottom() {
    setInnerContainerPosition(Vec2(_inner->getPositionX(), 0));
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    if (std::isnan(percent)) return;
    float lo = minOffset().y;
    Vec2 target(_inner->getPositionX(), lo - lo * std::clamp(percent, 0.0f, 100.0f) / 100.0f);
    if (!(seconds > 0)) {
        setInnerContainerPosition(target);
        return;
    }
    _flingVelocity = Vec2();
    _autoScrolling = true;
    _autoFrom = _inner->getPosition();
    _autoTo = target;
    _autoElapsed = 0;
    _autoDuration = seconds;
    _autoAttenuated = attenuated;
}

bool ScrollView::isScrolling() const {
    return _dragging || _autoScrolling || _flingVelocity != Vec2() ||
           clampOffset(_inner->getPosition()) != _inner->getPosition();
}

// --- dragging --------------------------------------------------------------------------

void ScrollView::pressAt(const Vec2& worldPoint) {
    _dragging = true;
    _autoScrolling = false;
    _flingVelocity = Vec2();
    _touchStart = worldPoint;
    _lastPoint = worldPoint;
    _lastMoveTime = _time;
    _samples[0] = {_time, _inner->getPosition()};
    _sampleCount = 1;
}

// Past an end the content follows the finger at half speed (bounce on) or not at all.
void ScrollView::moveInner(const Vec2& delta, bool resist) {
    Vec2 mask = axisMask();
    Vec2 p = _inner->getPosition();
    Vec2 clamped = clampOffset(p);
    Vec2 step(delta.x * mask.x, delta.y * mask.y);
    if (resist) {
        if (p.x != clamped.x || clampOffset(p + Vec2(step.x, 0)).x != p.x + step.x)
            step.x *= kDragResistance;
        if (p.y != clamped.y || clampOffset(p + Vec2(0, step.y)).y != p.y + step.y)
            step.y *= kDragResistance;
    }
    Vec2 next = p + step;
    if (!_bounce) {
        next = clampOffset(next);
    } else {
        const Size& view = getContentSize();
        Vec2 lo = minOffset();
        float mx = view.width * kMaxOvershoot, my = view.height * kMaxOvershoot;
        next.x = std::clamp(next.x, lo.x - mx, mx);
        next.y = std::clamp(next.y, lo.y - my, my);
    }
    _inner->setPosition(next);
}

void ScrollView::dragTo(const Vec2& worldPoint) {
    if (!_dragging) return;
    Vec2 delta = worldPoint - _lastPoint;
    if (delta == Vec2()) return; // already applied (the touch came by both paths)
    _lastPoint = worldPoint;
    _lastMoveTime = _time;
    // The finger moves in world units; the content moves in the view's space.
    Vec2 local = convertToNodeSpace(worldPoint) - convertToNodeSpace(worldPoint - delta);
    moveInner(local, true);
    Sample s{_time, _inner->getPosition()};
    if (_sampleCount > 0 && _samples[_sampleCount - 1].time == _time) {
        _samples[_sampleCount - 1] = s; // several moves in one frame: keep the latest
    } else if (_sampleCount < kSamples) {
        _samples[_sampleCount++] = s;
    } else {
        std::move(_samples + 1, _samples + kSamples, _samples);
        _samples[kSamples - 1] = s;
    }
}

// The fling speed is the content's speed over the end of the drag; a finger that rested
// before lifting gives none.
void ScrollView::release() {
    if (!_dragging) return;
    _dragging = false;
    _flingVelocity = Vec2();
    if (_sampleCount < 2 || _time - _lastMoveTime > kSampleWindow) return;
    const Sample& last = _samples[_sampleCount - 1];
    int first = _sampleCount - 2;
    while (first > 0 && last.time - _samples[first - 1].time <= kSampleWindow)
        --first;
    float dt = last.time - _samples[first].time;
    if (dt <= 0) return;
    Vec2 v = (last.offset - _samples[first].offset) * (1.0f / dt);
    float speed = v.length();
    if (speed > kMaxFlingSpeed) v = v * (kMaxFlingSpeed / speed);
    if (speed >= kMinFlingSpeed) _flingVelocity = v;
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    bool taken = Layout::onTouchBegan(touch, event);
    if (taken && _direction != Direction::NONE) pressAt(touch->getLocation());
    return taken;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    dragTo(touch->getLocation());
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    dragTo(touch->getLocation());
    release();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    release();
}

// A touch on a child: the child keeps its own phases; the view scrolls along.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (isTouchEnabled() && _direction != Direction::NONE && touch) {
        switch (type) {
        case TouchEventType::BEGAN:
            if (!_dragging || _touchStart != touch->getStartLocation())
                pressAt(touch->getLocation());
            break;
        case TouchEventType::MOVED:
            dragTo(touch->getLocation());
            break;
        case TouchEventType::ENDED:
            dragTo(touch->getLocation());
            release();
            break;
        case TouchEventType::CANCELED:
            release();
            break;
        }
    }
    Layout::interceptTouchEvent(type, sender, touch);
}

// --- motion after the finger -------------------------------------------------------------

void ScrollView::stepInertia(float dt) {
    Vec2 p = _inner->getPosition();
    bool outside = clampOffset(p) != p;
    Vec2 wanted = p + _flingVelocity * dt;
    moveInner(_flingVelocity * dt, false);
    if (_inner->getPosition() != wanted && !outside && !_bounce) {
        _flingVelocity = Vec2(); // hit an end without bounce: stop dead
        return;
    }
    float decay = outside ? kOvershootDecay : kFlingDecay;
    _flingVelocity = _flingVelocity * std::exp(-decay * dt);
    if (_flingVelocity.length() < kMinFlingSpeed) _flingVelocity = Vec2();
}

void ScrollView::stepBounceBack(float dt) {
    Vec2 p = _inner->getPosition();
    Vec2 target = clampOffset(p);
    if (target == p) return;
    Vec2 next = target + (p - target) * std::exp(-kBounceBackRate * dt);
    if ((next - target).length() < 0.5f) next = target;
    _inner->setPosition(next);
}

void ScrollView::update(float dt) {
    if (!(dt > 0)) return;
    _time += dt;
    if (_dragging) return;
    if (_autoScrolling) {
        _autoElapsed += dt;
        float t = std::min(1.0f, _autoElapsed / _autoDuration);
        float k = _autoAttenuated ? std::sin(t * 1.5707964f) : t;
        _inner->setPosition(_autoFrom + (_autoTo - _autoFrom) * k);
        if (t >= 1) _autoScrolling = false;
        return;
    }
    if (_flingVelocity != Vec2())
        stepInertia(dt);
    else
        stepBounceBack(dt);
}

float ScrollView::updateDueIn() const {
    if (_dragging || !_inner) return kNeverDue; // the finger's moves bring the frames
    if (_autoScrolling || _flingVelocity != Vec2()) return 0;
    const Vec2 p = _inner->getPosition();
    return clampOffset(p) == p ? kNeverDue : 0;
}

void ScrollView::onEnter() {
    Layout::onEnter();
    unscheduleUpdate(); // entering twice must not update twice per frame
    scheduleUpdate();
}

void ScrollView::onExit() {
    _dragging = false;
    Layout::onExit();
}

} // namespace tw::ui
