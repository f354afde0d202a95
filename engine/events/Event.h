#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <string>

namespace tw {

class Event {
  public:
    enum class Type { Touch, Custom };
    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;
    Type getType() const { return _type; }
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }

  private:
    Type _type;
    bool _stopped = false;
};

// A named broadcast with an untyped user-data pointer.
class EventCustom : public Event {
  public:
    explicit EventCustom(const std::string& name) : Event(Type::Custom), _name(name) {}
    const std::string& getEventName() const { return _name; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

  private:
    std::string _name;
    void* _userData = nullptr;
};

// One finger (or the mouse). Locations are in design units, origin lower-left, y up.
class Touch : public Ref {
  public:
    int getID() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }
    void setTouchInfo(int id, const Vec2& location) {
        _id = id;
        if (!_hasStart) {
            _start = location;
            _previous = location;
            _hasStart = true;
        } else
            _previous = _location;
        _location = location;
    }

  private:
    int _id = 0;
    Vec2 _location, _previous, _start;
    bool _hasStart = false;
};

class EventTouch : public Event {
  public:
    enum class Phase { Began, Moved, Ended, Cancelled };
    explicit EventTouch(Phase phase) : Event(Type::Touch), _phase(phase) {}
    Phase getPhase() const { return _phase; }

  private:
    Phase _phase;
};

} // namespace tw
