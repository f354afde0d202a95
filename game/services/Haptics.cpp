/*
 * Counts each pulse the game asks for while the player's switch is on, then passes it to the
 * installed platform if that can vibrate. The platform hooks, the counts and the last kind are
 * shared by the whole program, while the switch lives in the save store. The state dump reads them
 * all, so it works without a vibrating device.
 */
#include "game/services/Haptics.h"

#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace tw {

namespace {
constexpr const char* kEnabledKey = "settingVibration";

// A static inside the function exists from its first use, so installing a platform does not depend
// on the initialisation order of other globals.
Haptics::Platform& platform() {
    static Haptics::Platform p;
    return p;
}
std::array<int, kHapticKinds>& countsStore() {
    static std::array<int, kHapticKinds> c{};
    return c;
}
int& last() {
    static int kind = -1;
    return kind;
}
} // namespace

bool Haptics::available() {
    const Platform& p = platform();
    // A platform that gives `vibrate` but no `canVibrate` counts as able to vibrate.
    return p.vibrate && (!p.canVibrate || p.canVibrate());
}

bool Haptics::enabled() {
    UserDefault* store = UserDefault::getInstance();
    const bool on = store->getBoolForKey(kEnabledKey, true);
    // The default answers both an absent switch and one that reads as neither on nor off (a
    // damaged or hand-edited save): the latter is said once.
    static bool damageSaid = false;
    // Reading again with the opposite default exposes a missing answer: true, then false, means
    // the store only returned the defaults. Text under the key then tells a damaged value from an
    // absent one.
    if (on && !damageSaid && !store->getBoolForKey(kEnabledKey, false) &&
        !store->getStringForKey(kEnabledKey).empty()) {
        damageSaid = true;
        log("Haptics: saved %s is neither on nor off; vibration stays on", kEnabledKey);
    }
    return on;
}

void Haptics::setEnabled(bool on) {
    UserDefault::getInstance()->setBoolForKey(kEnabledKey, on);
}

void Haptics::pulse(HapticKind kind) {
    const int k = int(kind);
    // The range check keeps a kind cast from a stray number from indexing outside the counts.
    if (k < 0 || k >= kHapticKinds || !enabled()) return;
    // Counted before availability is asked, so a device that cannot vibrate still shows the pulse
    // in the dump.
    countsStore()[size_t(k)] += 1;
    last() = k;
    if (available()) platform().vibrate(kind);
}

void Haptics::setPlatform(Platform p) {
    platform() = std::move(p);
}

int Haptics::milliseconds(HapticKind kind) {
    switch (kind) {
    case HapticKind::Refused:
        return 12; // a tick: "not there"
    case HapticKind::Slide:
        return 8; // lighter than the refusal: the usual case, felt dozens of times a level
    case HapticKind::Arrival:
        return 30;
    }
    // Reached only by a value outside the enum, which gets no vibration time.
    return 0;
}

const char* Haptics::name(HapticKind kind) {
    switch (kind) {
    case HapticKind::Refused:
        return "refused";
    case HapticKind::Slide:
        return "slide";
    case HapticKind::Arrival:
        return "arrival";
    }
    return "?";
}

const std::array<int, kHapticKinds>& Haptics::counts() {
    return countsStore();
}

int Haptics::lastKind() {
    return last();
}

std::string Haptics::stateJson() {
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> w(out);
    w.StartObject();
    w.Key("available");
    w.Bool(available());
    w.Key("enabled");
    w.Bool(enabled());
    w.Key("counts");
    w.StartObject();
    for (int k = 0; k < kHapticKinds; ++k) {
        w.Key(name(HapticKind(k)));
        w.Int(countsStore()[size_t(k)]);
    }
    w.EndObject();
    w.Key("last");
    // Before the first pulse the last kind is -1, which is written as null rather than as a name.
    if (last() >= 0)
        w.String(name(HapticKind(last())));
    else
        w.Null();
    w.EndObject();
    return out.GetString();
}

// The installed platform and the saved switch stay as they are.
void Haptics::resetCounts() {
    countsStore() = {};
    last() = -1;
}

} // namespace tw
