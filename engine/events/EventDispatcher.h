#pragma once

#include "engine/events/EventListener.h"
#include "engine/events/Keyboard.h"

#include <string>
#include <vector>

namespace tw {

class Node;

// Delivers custom events and touches. Adding or removing listeners during a dispatch is
// safe (removed listeners get nothing more; added ones start with the next dispatch), and a
// listener may dispatch further events (nested dispatch).
//
// Touch order: listeners with scene-graph priority, front-most node first (reverse draw
// order), only while their node is in the running scene; then fixed-priority listeners in
// ascending priority. Custom events: fixed priority ascending, then registration order.
class EventDispatcher {
  public:
    ~EventDispatcher();
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Input from the platform: one touch at a time (id 0). Locations in design units.
    void touchBegan(const Vec2& location);
    void touchMoved(const Vec2& location);
    void touchEnded(const Vec2& location);
    void touchCancelled(const Vec2& location);
    // A key went down: broadcast as kKeyPressedEvent to its custom listeners.
    void keyPressed(const KeyPress& press);
    bool isTouchActive() const { return _touch != nullptr; }

    size_t listenerCount() const { return _listeners.size(); }

  private:
    void registerListener(EventListener* listener);
    void sweep();
    void dispatchTouch(EventTouch::Phase phase, const Vec2& location);
    std::vector<EventListenerTouchOneByOne*> touchListenersInOrder();
    std::vector<EventListener*> _listeners; // retained
    std::vector<EventListenerTouchOneByOne*> _claimedBy;
    Touch* _touch = nullptr;
    int _dispatching = 0;
    bool _dirty = false;
};

} // namespace tw
