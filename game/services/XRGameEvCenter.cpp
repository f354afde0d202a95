#include "game/services/XRGameEvCenter.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"

namespace {
constexpr int kListenerPriority = 12;
const char* const kNames[] = {
    s_event_game_start,  s_event_game_over,         s_event_game_pause,
    s_event_game_resume, s_event_game_tool_change,  s_event_game_back_home,
    s_event_game_ready,  s_event_game_update_vedio, s_event_game_relive};
tw::EventDispatcher* dispatcher() {
    return tw::Director::getInstance()->getEventDispatcher();
}
} // namespace

const char* XRGameEvCenter::eventName(EnumGameEvent event) {
    int index = static_cast<int>(event);
    if (index < 0 || index >= static_cast<int>(sizeof kNames / sizeof kNames[0])) return nullptr;
    return kNames[index];
}

tw::EventListenerCustom* XRGameEvCenter::registerEvent(EnumGameEvent event,
                                                       const Callback& callback) {
    const char* name = eventName(event);
    if (!name) return nullptr;
    tw::EventListenerCustom* listener = tw::EventListenerCustom::create(name, callback);
    if (!listener) return nullptr;
    dispatcher()->addEventListenerWithFixedPriority(listener, kListenerPriority);
    return listener;
}

void XRGameEvCenter::unregisterEvent(tw::EventListenerCustom* listener) {
    if (listener) dispatcher()->removeEventListener(listener);
}

void XRGameEvCenter::throwEvent(EnumGameEvent event, void* userData) {
    const char* name = eventName(event);
    if (name) dispatcher()->dispatchCustomEvent(name, userData);
}
