#include "game/screens/HomeMotion.h"

#include <algorithm>
#include <cmath>

using namespace tw;

namespace {

// The cycle, in seconds: rest on the start, roll, sink into the goal, wait, come back.
constexpr float kRollStart = 2.0f;
constexpr float kRollEnd = 3.4f;
constexpr float kSinkEnd = 3.7f;
constexpr float kReturnStart = 4.4f;
constexpr float kReturnEnd = 4.8f;
constexpr float kBreathSeconds = 3.2f;
constexpr float kBreathDepth = 0.025f; // of the title's size
constexpr float kSinkScale = 0.6f;     // the marble in the goal's hole
constexpr float kBallRadius = 20.0f;   // for the rolling turn
constexpr float kPi = 3.14159265f;

float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float phase(float t, float from, float to) {
    return std::clamp((t - from) / (to - from), 0.0f, 1.0f);
}

} // namespace

HomeMotion* HomeMotion::create(Node* ballArg, Node* starArg, Node* titleArg, float goal) {
    return createObject<HomeMotion>(ballArg, starArg, titleArg, goal);
}

bool HomeMotion::init(Node* ballArg, Node* starArg, Node* titleArg, float goal) {
    if (!Node::init()) return false;
    ball = ballArg;
    star = starArg;
    title = titleArg;
    goalX = goal;
    if (ball) {
        startX = ball->getPositionX();
        ballScale = ball->getScaleX();
    }
    if (star) {
        starX = star->getPositionX();
        starScale = star->getScaleX();
    }
    if (title) titleScale = title->getScaleX();
    return true;
}

void HomeMotion::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void HomeMotion::restart() {
    cycleTime = 0;
    breathTime = 0;
    pose();
}

void HomeMotion::update(float dt) {
    cycleTime = std::fmod(cycleTime + dt, kCycleSeconds);
    breathTime = std::fmod(breathTime + dt, kBreathSeconds);
    pose();
}

void HomeMotion::pose() {
    const float t = cycleTime;
    if (ball) {
        const float roll = smooth(phase(t, kRollStart, kRollEnd));
        const float x = startX + (goalX - startX) * roll;
        const float sink = phase(t, kRollEnd, kSinkEnd);
        const float back = phase(t, kReturnStart, kReturnEnd);
        const bool returning = t >= kReturnStart;
        ball->setPositionX(returning ? startX : x);
        ball->setRotation(returning ? 0.0f : (x - startX) / kBallRadius * 180.0f / kPi);
        // Into the hole it shrinks and fades; back on the start it grows in again.
        const float scale = returning ? back : 1.0f - (1.0f - kSinkScale) * sink;
        ball->setScale(ballScale * scale);
        ball->setOpacity(uint8_t(std::lround(255 * (returning ? back : 1.0f - 0.7f * sink))));
    }
    if (star && ball) {
        // Taken as the marble reaches it; back when the marble is.
        const bool taken = ball->getPositionX() >= starX && t < kReturnStart;
        const float pop =
            taken ? 0.0f : (t >= kReturnStart ? phase(t, kReturnStart, kReturnEnd) : 1.0f);
        star->setScale(starScale * pop);
    }
    if (title) {
        const float breath = std::sin(2.0f * kPi * breathTime / kBreathSeconds);
        title->setScale(titleScale * (1.0f + kBreathDepth * breath));
    }
}
