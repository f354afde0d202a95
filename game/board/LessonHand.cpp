#include "game/board/LessonHand.h"

#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "game/services/PlayerSettings.h"

#include <algorithm>
#include <cmath>

using namespace tw;

namespace {

// The loop, in seconds from its start: appear on the tile, hold, glide, rest on the empty
// cell, fade away, wait.
constexpr float kAppearEnd = 0.3f;
constexpr float kGlideStart = 0.6f;
constexpr float kGlideEnd = 1.4f;
constexpr float kFadeStart = 1.8f;
constexpr float kFadeEnd = 2.1f;
constexpr float kTouchFadeSeconds = 0.2f;
constexpr uint8_t kGhostOpacity = 150;
constexpr uint8_t kFingerOpacity = 255;
// The fingertip presses a little below and right of the cell's centre, as a finger would,
// so the tile it drags stays in sight.
const Vec2 kFingerOffset(22.0f, -26.0f);
constexpr float kFingerSize = 84.0f;

float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// How visible the loop itself is at time t (0..1).
float loopAlpha(float t) {
    if (t < kAppearEnd) return t / kAppearEnd;
    if (t < kFadeStart) return 1.0f;
    if (t < kFadeEnd) return 1.0f - (t - kFadeStart) / (kFadeEnd - kFadeStart);
    return 0.0f;
}

// Where the moving stretch of the loop around t began (the appearing, the glide, the fade),
// or a negative number in a still stretch: the hold on the tile, the rest on the empty cell,
// the wait after the fade.
float movingSince(float t) {
    if (t < kAppearEnd) return 0;
    if (t >= kGlideStart && t < kGlideEnd) return kGlideStart;
    if (t >= kFadeStart && t < kFadeEnd) return kFadeStart;
    return -1;
}

// The end of the still stretch around t.
float stillUntil(float t) {
    if (t < kGlideStart) return kGlideStart;
    if (t < kFadeStart) return kFadeStart;
    return LessonHand::kLoopSeconds;
}

} // namespace

LessonHand* LessonHand::create(const Vec2& fromArg, const Vec2& toArg,
                               const std::string& tileFrame) {
    return createObject<LessonHand>(fromArg, toArg, tileFrame);
}

bool LessonHand::init(const Vec2& fromArg, const Vec2& toArg, const std::string& tileFrame) {
    if (!Node::init()) return false;
    from = fromArg;
    to = toArg;
    ghost = Sprite::createWithSpriteFrameName(tileFrame);
    if (ghost) addChild(ghost, 0);
    // A soft white glow the size of a fingertip: nothing on the board looks like it.
    finger = Sprite::create("res/spark.png");
    if (finger) {
        const float w = finger->getContentSize().width;
        if (w > 0) finger->setScale(kFingerSize / w);
        addChild(finger, 1);
    }
    strength = 1.0f;
    pose();
    return true;
}

void LessonHand::onEnter() {
    Node::onEnter();
    scheduleUpdate();
    pose(); // reduced motion may have been asked for since init
}

bool LessonHand::isResting() const {
    return loopsDone >= kLoopsBeforeRest || PlayerSettings::reducedMotion();
}

void LessonHand::update(float dt) {
    if (fadingOut) {
        strength = std::max(0.0f, strength - dt / kTouchFadeSeconds);
    } else if (!isResting()) {
        loopTime += dt;
        while (loopTime >= kLoopSeconds) {
            loopTime -= kLoopSeconds;
            ++loopsDone;
        }
        // The last glide ends on its still pose instead of fading away.
        if (loopsDone == kLoopsBeforeRest - 1 && loopTime >= kGlideEnd) ++loopsDone;
    }
    pose();
}

// The loop's time as drawn: in steps of 1 / kPosesPerSecond while it moves, the still pose at
// rest.
float LessonHand::posedLoopTime() const {
    if (isResting()) return kGlideEnd;
    const float since = movingSince(loopTime);
    if (since < 0) return loopTime; // every time of a still stretch poses alike
    return since + std::floor((loopTime - since) * kPosesPerSecond) / kPosesPerSecond;
}

float LessonHand::updateDueIn() const {
    if (fadingOut) return strength > 0 ? 1.0f / kPosesPerSecond : kNeverDue;
    if (isResting()) return kNeverDue;
    const float since = movingSince(loopTime);
    if (since < 0) return stillUntil(loopTime) - loopTime;
    const float steps = std::floor((loopTime - since) * kPosesPerSecond) + 1;
    return std::max(0.0f, since + steps / kPosesPerSecond - loopTime);
}

void LessonHand::touchBegan() {
    fadingOut = true;
}

void LessonHand::touchEnded() {
    if (!fadingOut) return;
    fadingOut = false;
    strength = 1.0f;
    loopTime = 0.0f;
    loopsDone = 0;
    pose();
}

void LessonHand::pose() {
    const float t = posedLoopTime();
    const float glide = smooth((t - kGlideStart) / (kGlideEnd - kGlideStart));
    const Vec2 at = from + (to - from) * glide;
    const float alpha = loopAlpha(t) * strength;
    if (ghost) {
        ghost->setPosition(at);
        ghost->setOpacity(uint8_t(std::lround(kGhostOpacity * alpha)));
    }
    if (finger) {
        finger->setPosition(at + kFingerOffset);
        finger->setOpacity(uint8_t(std::lround(kFingerOpacity * alpha)));
    }
}
