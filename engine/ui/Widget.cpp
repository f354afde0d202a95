#include "engine/ui/Widget.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"

namespace tw::ui {

namespace {
Widget* parentWidget(const Node* node) {
    for (Node* p = node->getParent(); p; p = p->getParent())
        if (auto* w = dynamic_cast<Widget*>(p)) return w;
    return nullptr;
}

// Keeps a widget alive while its callbacks run: a button's callback may remove it.
class KeepAlive {
  public:
    explicit KeepAlive(Ref* r) : _r(r) { _r->retain(); }
    ~KeepAlive() { _r->release(); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

  private:
    Ref* _r;
};
} // namespace

Widget::Widget() = default;

Widget* Widget::create() {
    auto* widget = new (std::nothrow) Widget();
    if (widget && widget->init()) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

Widget::~Widget() {
    if (_touchListener) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener);
        _touchListener->release();
    }
}

void Widget::setTouchEnabled(bool enabled) {
    _touchEnabled = enabled;
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

void Widget::setBright(bool bright) {
    if (_bright == bright) return;
    _bright = bright;
    onBrightChanged();
}

// --- entering and leaving the running scene ----------------------------------------------------

void Widget::onEnter() {
    if (!_touchListener) {
        _touchListener = EventListenerTouchOneByOne::create();
        _touchListener->retain();
        _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        _touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        _touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    }
    _touchListener->setSwallowTouches(_swallowTouches);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _touchListener, this);
    Node::onEnter();
}

void Widget::onExit() {
    if (_touchListener)
        Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener);
    if (_highlighted) {
        _highlighted = false;
        onPressStateChanged();
    }
    Node::onExit();
}

// --- hit testing ---------------------------------------------------------------------------------

bool Widget::hitTest(const Vec2& worldPoint) const {
    if (!_touchEnabled || !isVisibleInTree()) return false;
    Vec2 local = convertToNodeSpace(worldPoint);
    if (!Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(local)) return false;
    // Inside a scroll view only the part within its clipping area can be touched.
    for (Node* p = getParent(); p; p = p->getParent()) {
        auto* w = dynamic_cast<Widget*>(p);
        if (w && w->isClippingEnabled() && !w->getClippingWorldRect().containsPoint(worldPoint))
            return false;
    }
    return true;
}

Rect Widget::getClippingWorldRect() const {
    return getNodeToWorldTransform().applyToRect(
        Rect(0, 0, _contentSize.width, _contentSize.height));
}

// --- touch phases --------------------------------------------------------------------------------

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!hitTest(touch->getLocation())) return false;
    KeepAlive alive(this);
    _highlighted = true;
    onPressStateChanged();
    dispatchTouchCallback(TouchEventType::BEGAN);
    if (Widget* parent = parentWidget(this))
        parent->interceptTouchEvent(TouchEventType::BEGAN, this, touch);
    return true;
}

bool Widget::pressByKey() {
    if (!_touchEnabled || !isVisibleInTree()) return false;
    KeepAlive alive(this);
    dispatchTouchCallback(TouchEventType::BEGAN);
    dispatchTouchCallback(TouchEventType::ENDED);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    KeepAlive alive(this);
    bool over = hitTest(touch->getLocation());
    if (over != _highlighted) {
        _highlighted = over;
        onPressStateChanged();
    }
    dispatchTouchCallback(TouchEventType::MOVED);
    if (Widget* parent = parentWidget(this))
        parent->interceptTouchEvent(TouchEventType::MOVED, this, touch);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    KeepAlive alive(this);
    bool over = hitTest(touch->getLocation());
    if (_highlighted) {
        _highlighted = false;
        onPressStateChanged();
    }
    TouchEventType type = over ? TouchEventType::ENDED : TouchEventType::CANCELED;
    dispatchTouchCallback(type);
    if (Widget* parent = parentWidget(this)) parent->interceptTouchEvent(type, this, touch);
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    KeepAlive alive(this);
    if (_highlighted) {
        _highlighted = false;
        onPressStateChanged();
    }
    dispatchTouchCallback(TouchEventType::CANCELED);
    if (Widget* parent = parentWidget(this))
        parent->interceptTouchEvent(TouchEventType::CANCELED, this, touch);
}

// The base passes a child's touch further up, so the nearest scroll view above sees it.
void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (Widget* parent = parentWidget(this)) parent->interceptTouchEvent(type, sender, touch);
}

void Widget::dispatchTouchCallback(TouchEventType type) {
    if (!_touchCallback) return;
    ccWidgetTouchCallback callback = _touchCallback; // the callback may replace itself
    callback(this, type);
}

} // namespace tw::ui
