#pragma once

#include <functional>

namespace tw {
class EventCustom;
class EventListenerCustom;
} // namespace tw

// The game's events. A fixed underlying type so that any int can be passed and rejected.
enum EnumGameEvent : int {
    EVENT_GAME_START = 0,
    EVENT_GAME_OVER = 1,
    EVENT_GAME_PAUSE = 2,
    EVENT_GAME_RESUME = 3,
    EVENT_GAME_TOOL_CHANGE = 4,
    EVENT_GAME_BACK_HOME = 5,
    EVENT_GAME_READY = 6,
    EVENT_GAME_UPDATE_VEDIO = 7,
    EVENT_GAME_RELIVE = 8,
};

// The names the dispatcher matches on.
inline constexpr const char* s_event_game_start = "EVENT_GAME_START";
inline constexpr const char* s_event_game_over = "EVENT_GAME_OVER";
inline constexpr const char* s_event_game_pause = "EVENT_GAME_PAUSE";
inline constexpr const char* s_event_game_resume = "EVENT_GAME_RESUME";
inline constexpr const char* s_event_game_tool_change = "EVENT_GAME_TOOL_CHANGE";
inline constexpr const char* s_event_game_back_home = "EVENT_GAME_BACK_HOME";
inline constexpr const char* s_event_game_ready = "EVENT_GAME_READY";
inline constexpr const char* s_event_game_update_vedio = "EVENT_GAME_UPDATE_VEDIO";
inline constexpr const char* s_event_game_relive = "EVENT_GAME_RELIVE";

// A thin layer over the engine's custom events. Main thread only.
class XRGameEvCenter {
  public:
    using Callback = std::function<void(tw::EventCustom*)>;

    // Registers at fixed priority 12 and returns the listener (kept by the caller to remove
    // it); null for an unknown event.
    static tw::EventListenerCustom* registerEvent(EnumGameEvent event, const Callback& callback);
    static void unregisterEvent(tw::EventListenerCustom* listener);
    // Synchronous: every listener has run when this returns. Unknown events are ignored.
    static void throwEvent(EnumGameEvent event, void* userData);

    // The event's name, or null outside 0..8.
    static const char* eventName(EnumGameEvent event);
};
