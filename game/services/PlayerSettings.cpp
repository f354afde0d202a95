#include "game/services/PlayerSettings.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/storage/UserDefault.h"

#include <string>

namespace PlayerSettings {

namespace {
// The choice is a bool under its key; the key's absence means "as the system says". A value
// of another kind (a hand-edited save) reads as the system's answer, so nothing moves that
// the player did not ask for.
constexpr int kUnset = -1;
constexpr int kNotRead = -2;

// Asked every frame while the lesson's gesture runs, so the saved choice is read once and
// then kept beside the store; only this file writes it.
int cached = kNotRead;

int savedChoice() {
    if (cached != kNotRead) return cached;
    // Read as text, so a value of any kind is seen as what it is: the bool the game writes
    // reads "0" or "1", an absent key "".
    const std::string saved = tw::UserDefault::getInstance()->getStringForKey(kReducedMotionKey);
    cached = saved == "1" ? 1 : saved == "0" ? 0 : kUnset;
    static bool damageSaid = false; // once a run, however often the store is read again
    if (cached == kUnset && !saved.empty() && !damageSaid) {
        damageSaid = true;
        tw::log("PlayerSettings: saved %s is neither on nor off; the system's setting decides",
                kReducedMotionKey);
    }
    return cached;
}
} // namespace

bool systemReducedMotion() {
    return tw::Director::getInstance()->prefersReducedMotion();
}

bool hasReducedMotionChoice() {
    return savedChoice() != kUnset;
}

bool reducedMotion() {
    const int saved = savedChoice();
    return saved == kUnset ? systemReducedMotion() : saved == 1;
}

void setReducedMotion(bool on) {
    tw::UserDefault::getInstance()->setBoolForKey(kReducedMotionKey, on);
    cached = on ? 1 : 0;
}

void reload() {
    cached = kNotRead;
}

} // namespace PlayerSettings
