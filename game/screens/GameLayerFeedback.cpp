// What the hand and the eye get back from the board: a refused slide blushes and ticks, a
// committed slide ticks lightly, and the marble's arrival at the goal bursts and buzzes before
// the level-complete dialog comes at its usual time.
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/board/TileMatrix.h"
#include "game/board/TileSprite.h"
#include "game/screens/FocusRing.h"
#include "game/screens/GameLayer.h"
#include "game/screens/RefusedFlash.h"
#include "game/services/Haptics.h"

using namespace tw;

namespace {
constexpr int kFlashZ = 4;             // over the tiles and the guide, under the ball (5)
constexpr int kArrivalZ = 6;           // over the marble
constexpr float kArrivalScale = 7.0f;  // the star's burst is drawn at 5
constexpr float kFlashOverhang = 4.0f; // the outline's box around a tile's
constexpr float kFlashLine = 6.0f;
constexpr float kFlashCorner = 18.0f;
} // namespace

void GameLayer::slideRefused(int cell, tw::core::EnumDirection) {
    if (!tileMatrix) return;
    TileSprite* tile = tileMatrix->getTile(tw::core::cellColumn(cell), tw::core::cellRow(cell));
    if (!tile) return;
    // One answer at a time: a second try restarts it.
    if (auto* old = tileMatrix->getChildByName<RefusedFlash*>(RefusedFlash::kName)) old->finish();
    const float side = TileSprite::getTileWidth() + kFlashOverhang;
    if (RefusedFlash* flash = RefusedFlash::create(
            tile, screen::makeRing(Size(side, side), kFlashLine, kFlashCorner)))
        tileMatrix->addChild(flash, kFlashZ);
    Haptics::pulse(HapticKind::Refused);
}

void GameLayer::celebrateArrival() {
    Haptics::pulse(HapticKind::Arrival);
    const TileSprite* goal = tileMatrix ? tileMatrix->getGoalTile() : nullptr;
    if (!goal) return;
    if (ParticleSystem* burst = ParticleSystem::create("res/break.plist")) {
        burst->setScale(kArrivalScale);
        burst->setPosition(goal->getPosition());
        burst->setName("arrival_burst");
        tileMatrix->addChild(burst, kArrivalZ);
    }
}
