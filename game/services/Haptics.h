#pragma once

// Short vibrations in the player's hand: a refused slide, a committed one, the marble's
// arrival at the goal. The game says which moment it is; the program it runs in decides
// whether and how the device vibrates (the browser through the page, nothing on the desktop).
// The player's switch is saved under "settingVibration" (on for a new player). Every pulse
// asked for while the switch is on is counted, whether or not the device can vibrate, so the
// headless runner's state dump ("app"/"haptics") can show what the hand would have felt.

#include <array>
#include <functional>
#include <string>

namespace tw {

enum class HapticKind { Refused, Slide, Arrival };
constexpr int kHapticKinds = 3;

struct Haptics {
    // True only where the platform can vibrate (the page has navigator.vibrate); the
    // settings hide their switch elsewhere.
    static bool available();
    static bool enabled();
    static void setEnabled(bool on);
    // Nothing when the switch is off; else counted, and passed to the platform when available.
    static void pulse(HapticKind kind);

    // What a program installs at start: whether the device can vibrate, and the vibration
    // itself. Replaces any earlier one; an empty `vibrate` means none (available() is false).
    struct Platform {
        std::function<bool()> canVibrate;
        std::function<void(HapticKind)> vibrate;
    };
    static void setPlatform(Platform platform);

    // The length of one pulse on a device that takes a duration only: short, stronger for
    // the arrival.
    static int milliseconds(HapticKind kind);
    static const char* name(HapticKind kind);
    // Pulses counted in this run, by kind, and the last one's kind (-1 before any).
    static const std::array<int, kHapticKinds>& counts();
    static int lastKind();
    // The state dump's object: available, enabled, counts by name, last.
    static std::string stateJson();
    // Back to no pulses counted (tests).
    static void resetCounts();
};

} // namespace tw
