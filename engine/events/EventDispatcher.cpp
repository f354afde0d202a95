#include "engine/events/EventDispatcher.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <unordered_map>

namespace tw {

namespace {

// Keeps the listeners of one delivery alive and marks the dispatcher busy, so callbacks may
// remove (and drop the last reference to) any listener, or dispatch again.
template <class L> class DeliveryGuard {
  public:
    DeliveryGuard(std::vector<L*>& listeners, int& depth) : _listeners(listeners), _depth(depth) {
        for (L* l : _listeners)
            l->retain();
        ++_depth;
    }
    ~DeliveryGuard() {
        --_depth;
        for (L* l : _listeners)
            l->release();
    }
    DeliveryGuard(const DeliveryGuard&) = delete;
    DeliveryGuard& operator=(const DeliveryGuard&) = delete;

  private:
    std::vector<L*>& _listeners;
    int& _depth;
};

using TouchListenersByNode = std::unordered_map<Node*, std::vector<EventListenerTouchOneByOne*>>;

// Reverse draw order: children with z >= 0 from last to first, the node itself, then the
// children with z < 0 from last to first.
void collectFrontToBack(Node* node, const TouchListenersByNode& byNode,
                        std::vector<EventListenerTouchOneByOne*>& out) {
    const auto& children = node->getChildren().raw();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->getLocalZOrder() >= 0) collectFrontToBack(*it, byNode, out);
    auto found = byNode.find(node);
    if (found != byNode.end() && node->isRunning())
        out.insert(out.end(), found->second.begin(), found->second.end());
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->getLocalZOrder() < 0) collectFrontToBack(*it, byNode, out);
}

} // namespace

EventDispatcher::~EventDispatcher() {
    for (EventListener* l : _listeners) {
        l->_registered = false;
        l->release();
    }
    if (_touch) _touch->release();
}

// --- registration ------------------------------------------------------------------------------

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (listener->_registered) {
        log("EventDispatcher: listener already registered; not added again");
        return;
    }
    listener->_node = node;
    listener->_fixedPriority = 0;
    registerListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener,
                                                        int fixedPriority) {
    if (!listener) return;
    if (fixedPriority == 0) {
        log("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners; not added");
        return;
    }
    if (listener->_registered) {
        log("EventDispatcher: listener already registered; not added again");
        return;
    }
    listener->_node = nullptr;
    listener->_fixedPriority = fixedPriority;
    registerListener(listener);
}

void EventDispatcher::registerListener(EventListener* listener) {
    listener->_registered = true;
    // A listener removed and added back during one dispatch still has its slot.
    if (std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end()) return;
    listener->retain();
    _listeners.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->_registered) return;
    listener->_registered = false;
    if (listener->_kind == EventListener::Kind::TouchOneByOne) {
        auto* touch = static_cast<EventListenerTouchOneByOne*>(listener);
        touch->_claimed = false;
        _claimedBy.erase(std::remove(_claimedBy.begin(), _claimedBy.end(), touch),
                         _claimedBy.end());
    }
    _dirty = true;
    sweep();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    std::vector<EventListener*> doomed;
    for (EventListener* l : _listeners)
        if (l->_registered && l->_node == node) doomed.push_back(l);
    for (EventListener* l : doomed)
        removeEventListener(l);
    if (recursive)
        for (Node* child : node->getChildren())
            removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all = _listeners;
    for (EventListener* l : all)
        removeEventListener(l);
}

// Drops unregistered listeners once no delivery is running. The releases come after the
// list is consistent: a listener's callback may own objects whose destructors remove more.
void EventDispatcher::sweep() {
    if (_dispatching > 0 || !_dirty) return;
    _dirty = false;
    std::vector<EventListener*> keep, gone;
    for (EventListener* l : _listeners)
        (l->_registered ? keep : gone).push_back(l);
    _listeners.swap(keep);
    for (EventListener* l : gone)
        l->release();
}

// --- custom events -------------------------------------------------------------------------------

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) return;
    if (event->getType() != Event::Type::Custom) {
        log("EventDispatcher: touches come through touchBegan/Moved/Ended; event ignored");
        return;
    }
    auto* custom = static_cast<EventCustom*>(event);
    std::vector<EventListenerCustom*> targets;
    for (EventListener* l : _listeners) {
        if (!l->_registered || l->_kind != EventListener::Kind::Custom) continue;
        auto* c = static_cast<EventListenerCustom*>(l);
        if (c->getEventName() != custom->getEventName()) continue;
        if (c->_node && !c->_node->isRunning()) continue;
        targets.push_back(c);
    }
    std::stable_sort(targets.begin(), targets.end(), [](EventListener* a, EventListener* b) {
        return a->_fixedPriority < b->_fixedPriority;
    });
    {
        DeliveryGuard guard(targets, _dispatching);
        for (EventListenerCustom* l : targets) {
            if (!l->_registered || !l->_enabled || !l->onEvent) continue;
            l->onEvent(custom);
            if (custom->isStopped()) break;
        }
    }
    sweep();
}

// --- touches -------------------------------------------------------------------------------------

std::vector<EventListenerTouchOneByOne*> EventDispatcher::touchListenersInOrder() {
    TouchListenersByNode byNode;
    std::vector<EventListenerTouchOneByOne*> fixed, ordered;
    for (EventListener* l : _listeners) {
        if (!l->_registered || l->_kind != EventListener::Kind::TouchOneByOne) continue;
        auto* t = static_cast<EventListenerTouchOneByOne*>(l);
        if (t->_fixedPriority == 0)
            byNode[t->_node].push_back(t);
        else
            fixed.push_back(t);
    }
    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene && !byNode.empty()) collectFrontToBack(scene, byNode, ordered);
    std::stable_sort(fixed.begin(), fixed.end(), [](EventListener* a, EventListener* b) {
        return a->_fixedPriority < b->_fixedPriority;
    });
    ordered.insert(ordered.end(), fixed.begin(), fixed.end());
    return ordered;
}

void EventDispatcher::touchBegan(const Vec2& location) {
    // Input comes between frames: a sleeping loop wakes (and passes the time it slept to the
    // timers) before the input can start anything, and draws what the input changed.
    Director::getInstance()->requestFrame();
    // The platform sends one touch at a time, so a new start means the last one's end was
    // lost (focus taken mid-drag): its claimers get a cancel rather than input stalling.
    if (_touch) dispatchTouch(EventTouch::Phase::Cancelled, _touch->getLocation());
    if (_touch) return; // a cancel handler started a touch of its own
    _touch = new Touch();
    _touch->setTouchInfo(0, location);
    Touch* touch = _touch;
    touch->retain(); // a callback may end the touch (nested input) while we still use it
    std::vector<EventListenerTouchOneByOne*> targets = touchListenersInOrder();
    {
        DeliveryGuard guard(targets, _dispatching);
        EventTouch event(EventTouch::Phase::Began);
        for (EventListenerTouchOneByOne* l : targets) {
            if (!l->_registered || !l->_enabled || !l->onTouchBegan) continue;
            bool claimed = l->onTouchBegan(touch, &event);
            if (claimed && l->_registered && _touch == touch) {
                l->_claimed = true;
                _claimedBy.push_back(l);
            }
            if ((claimed && l->_swallow) || event.isStopped()) break;
        }
    }
    touch->release();
    sweep();
}

void EventDispatcher::touchMoved(const Vec2& location) {
    dispatchTouch(EventTouch::Phase::Moved, location);
}

void EventDispatcher::touchEnded(const Vec2& location) {
    dispatchTouch(EventTouch::Phase::Ended, location);
}

void EventDispatcher::touchCancelled(const Vec2& location) {
    dispatchTouch(EventTouch::Phase::Cancelled, location);
}

// Moves, ends and cancels go only to the listeners that claimed the touch at its start.
void EventDispatcher::dispatchTouch(EventTouch::Phase phase, const Vec2& location) {
    if (!_touch) return;
    Director::getInstance()->requestFrame();
    Touch* touch = _touch;
    touch->setTouchInfo(0, location);
    std::vector<EventListenerTouchOneByOne*> targets = _claimedBy;
    bool last = phase == EventTouch::Phase::Ended || phase == EventTouch::Phase::Cancelled;
    if (last) {
        // The touch is over before its handlers run, so they may start the next one.
        _touch = nullptr;
        _claimedBy.clear();
        for (EventListenerTouchOneByOne* l : targets)
            l->_claimed = false;
    }
    {
        DeliveryGuard guard(targets, _dispatching);
        EventTouch event(phase);
        for (EventListenerTouchOneByOne* l : targets) {
            // Removed listeners get nothing more (removal also drops the claim).
            if (!l->_registered || (!last && !l->_claimed) || !l->_enabled) continue;
            auto handler = phase == EventTouch::Phase::Moved   ? l->onTouchMoved
                           : phase == EventTouch::Phase::Ended ? l->onTouchEnded
                                                               : l->onTouchCancelled;
            if (handler) handler(touch, &event);
            if (event.isStopped()) break;
        }
    }
    if (last) touch->release();
    sweep();
}

void EventDispatcher::keyPressed(const KeyPress& press) {
    Director::getInstance()->requestFrame();
    KeyPress copy = press; // listeners get a pointer that lives for the whole dispatch
    dispatchCustomEvent(kKeyPressedEvent, &copy);
}

} // namespace tw
