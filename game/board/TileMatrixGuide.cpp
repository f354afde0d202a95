// The hint: the level's solved track drawn over the board until the next slide.
#include "game/board/TileMatrix.h"

#include "engine/scene/Sprite.h"

using namespace tw;
using namespace tw::core;

namespace {
// Above the tiles (0), below the ball (5).
constexpr int kGuideZ = 3;
} // namespace

std::string TileMatrix::getGuideImageByTA(int t, int a) {
    static const char* const ends[4] = {"guide/b_guide09.png", "guide/b_guide00.png",
                                        "guide/b_guide07.png", "guide/b_guide08.png"};
    static const char* const straight[4] = {"guide/b_guide06.png", "guide/b_guide02.png",
                                            "guide/b_guide00.png", "guide/b_guide00.png"};
    static const char* const curve[4] = {"guide/b_guide05.png", "guide/b_guide01.png",
                                         "guide/b_guide03.png", "guide/b_guide04.png"};
    if (a < 0 || a > 3) return "guide/b_guide00.png";
    switch (t) {
    case TileStart:
    case TileGoal:
        return ends[a];
    case TileStraight:
        return straight[a];
    case TileCurve:
        return curve[a];
    default:
        return "guide/b_guide00.png";
    }
}

void TileMatrix::showGuideTiles() {
    // Normally empty here; an overlay drawn twice must not leave strays nobody removes.
    clearGuide();
    for (const RouteStep& step : levelPath) {
        Sprite* sprite =
            Sprite::createWithSpriteFrameName(getGuideImageByTA(step.kind, step.opening));
        if (!sprite) continue;
        addChild(sprite, kGuideZ);
        sprite->setPosition(getPosByIndex(step.x, step.y));
        guideSprites.pushBack(sprite);
    }
}

void TileMatrix::clearGuide() {
    for (Sprite* sprite : guideSprites)
        sprite->removeFromParent();
    guideSprites.clear();
}
