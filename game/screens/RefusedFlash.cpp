#include "game/screens/RefusedFlash.h"

#include "engine/scene/Sprite.h"
#include "game/board/TileSprite.h"

#include <algorithm>
#include <cmath>

using namespace tw;

namespace {
constexpr float kHoldSeconds = 0.1f; // full strength, then a fade to the end
const Color3B kTileTint{255, 168, 152};
const Color3B kRingColour{255, 84, 64};

uint8_t towardWhite(uint8_t c, float strength) {
    return uint8_t(std::lround(255.0f - (255.0f - float(c)) * strength));
}
} // namespace

RefusedFlash* RefusedFlash::create(TileSprite* tileArg, Sprite* ringArg) {
    return createObject<RefusedFlash>(tileArg, ringArg);
}

bool RefusedFlash::init(TileSprite* tileArg, Sprite* ringArg) {
    if (!Node::init() || !tileArg) return false;
    tile = tileArg;
    tile->retain();
    ring = ringArg;
    if (ring) {
        ring->setColor(kRingColour);
        addChild(ring);
    }
    setName(kName);
    pose();
    return true;
}

RefusedFlash::~RefusedFlash() {
    if (tile) tile->release();
}

void RefusedFlash::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

float RefusedFlash::getStrength() const {
    if (time <= kHoldSeconds) return 1.0f;
    return std::clamp(1.0f - (time - kHoldSeconds) / (kSeconds - kHoldSeconds), 0.0f, 1.0f);
}

void RefusedFlash::pose() {
    const float s = getStrength();
    tile->setColor(Color3B{towardWhite(kTileTint.r, s), towardWhite(kTileTint.g, s),
                           towardWhite(kTileTint.b, s)});
    setPosition(tile->getPosition());
    if (ring) ring->setOpacity(uint8_t(std::lround(255.0f * s)));
}

void RefusedFlash::update(float dt) {
    time += dt;
    if (time >= kSeconds) {
        finish();
        return;
    }
    pose();
}

void RefusedFlash::finish() {
    if (!tile) return;
    tile->setColor(Color3B::WHITE);
    unscheduleUpdate();
    removeFromParent(); // may release this: nothing after it
}
