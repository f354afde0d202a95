#pragma once

#include "engine/base/Ref.h"
#include "engine/events/Event.h"

#include <functional>
#include <string>

namespace tw {

class Node;

class EventListener : public Ref {
  public:
    enum class Kind { Custom, TouchOneByOne };
    Kind getKind() const { return _kind; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // Set by the dispatcher.
    bool isRegistered() const { return _registered; }
    int getFixedPriority() const { return _fixedPriority; }
    Node* getSceneGraphNode() const { return _node; }

  protected:
    explicit EventListener(Kind kind) : _kind(kind) {}
    friend class EventDispatcher;
    Kind _kind;
    bool _enabled = true;
    bool _registered = false;
    int _fixedPriority = 0; // 0 means scene-graph priority
    Node* _node = nullptr;
};

class EventListenerCustom : public EventListener {
  public:
    static EventListenerCustom* create(const std::string& eventName,
                                       const std::function<void(EventCustom*)>& callback);
    const std::string& getEventName() const { return _eventName; }
    std::function<void(EventCustom*)> onEvent;

  protected:
    EventListenerCustom() : EventListener(Kind::Custom) {}

  private:
    std::string _eventName;
};

// One touch at a time. A listener that returns true from onTouchBegan claims the touch and
// gets its moved/ended/cancelled; with swallowing on, listeners after it never see it.
class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

  protected:
    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}
    friend class EventDispatcher;

  private:
    bool _swallow = false;
    bool _claimed = false; // claimed the current touch
};

} // namespace tw
