#include "game/board/TileSprite.h"

#include "engine/scene/ParticleSystem.h"
#include "game/services/SoundManager.h"

using namespace tw;
using namespace tw::core;

namespace {

const char* const kPlainTile = "tile/b_normal06.png";

// Picture of a tile whose codes the openings table knows; null leaves the plain tile.
const char* tilePicture(int t, int a, bool fixed) {
    static const char* const start[4] = {"tile/b_start02.png", "tile/b_start00.png",
                                         "tile/b_start03.png", "tile/b_start01.png"};
    static const char* const goal[4] = {"tile/b_goal01.png", "tile/b_goal00.png",
                                        "tile/b_goal02.png", "tile/b_goal03.png"};
    static const char* const straight[2][2] = {{"tile/b_normal05.png", "tile/b_lock02.png"},
                                               {"tile/b_normal04.png", "tile/b_lock00.png"}};
    static const char* const curve[4][2] = {{"tile/b_normal01.png", "tile/b_lock05.png"},
                                            {"tile/b_normal00.png", "tile/b_lock06.png"},
                                            {"tile/b_normal02.png", "tile/b_lock04.png"},
                                            {"tile/b_normal03.png", "tile/b_lock03.png"}};
    switch (t) {
    case TileBlank:
        // Only the code-0 blank has a locked look; other blanks stay plain even when fixed.
        return (a == 0 && fixed) ? "tile/b_lock01.png" : nullptr;
    case TileStart:
        return (a >= 0 && a < 4) ? start[a] : nullptr;
    case TileGoal:
        return (a >= 0 && a < 4) ? goal[a] : nullptr;
    case TileStraight:
        return (a >= 0 && a < 2) ? straight[a][fixed] : nullptr;
    case TileCurve:
        return (a >= 0 && a < 4) ? curve[a][fixed] : nullptr;
    default:
        return nullptr;
    }
}

// A star on a bend sits toward the inner corner, clear of the track.
Vec2 starOffset(int t, int a) {
    if (t != TileCurve) return Vec2::ZERO;
    switch (a) {
    case 0:
        return {18, -18};
    case 1:
        return {-18, -18};
    case 2:
        return {-18, 18};
    case 3:
        return {18, 18};
    default:
        return Vec2::ZERO;
    }
}

} // namespace

TileSprite* TileSprite::create() {
    return createObject<TileSprite>();
}

TileSprite* TileSprite::create(dataConfig cfg) {
    TileSprite* tile = create();
    if (!tile) return nullptr;
    if (!tile->initWithSpriteFrameName(tile->getImage(cfg))) return nullptr;
    // The tile is one cell whatever the picture; hit tests and layout rely on that.
    tile->setContentSize(Size(getTileWidth(), getTileHeight()));
    tile->t = cfg.t;
    tile->a = cfg.a;
    tile->isFix = cfg.isFix;
    tile->isPathCell = cfg.isPathCell;
    return tile;
}

TileSprite::~TileSprite() = default;

bool TileSprite::init() {
    return Sprite::init();
}

std::string TileSprite::getImage(dataConfig cfg) {
    paths.clear();
    const TileOpenings o = tileOpenings(cfg.t, cfg.a);
    for (int k = 0; k < o.count; ++k)
        paths.push_back(o.p[k]);
    const char* picture = tilePicture(cfg.t, cfg.a, cfg.isFix);
    return picture ? picture : kPlainTile;
}

void TileSprite::setTileStars() {
    starPlaced = true;
    if (star) return; // one star per tile, however often it is asked for
    Sprite* sprite = Sprite::createWithSpriteFrameName("res/3star_medium.png");
    if (!sprite) return;
    star = sprite;
    addChild(star);
    star->setPosition(Vec2(getTileWidth() * 0.5f, getTileHeight() * 0.5f) + starOffset(t, a));
}

void TileSprite::playStarEffect() {
    if (!star) return;
    if (ParticleSystem* burst = ParticleSystem::create("res/break.plist")) {
        burst->setScale(5.0f);
        addChild(burst);
        burst->setPosition(star->getPosition());
    }
    star->setVisible(false);
    SoundManager::getInstance()->playSound("get_star.mp3");
}
