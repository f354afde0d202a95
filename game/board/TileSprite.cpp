#include "game/board/TileSprite.h"

#include "engine/scene/ParticleSystem.h"
#include "game/services/SoundManager.h"

using namespace tw;
using namespace tw::core;

namespace {

const char* const kPlainTile = "tile/b_normal06.png";

// Picture of a tile the openings table knows; null leaves the plain tile.
const char* tilePicture(const Cell& cell) {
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
    // Only the code-0 blank has a locked look; other blanks stay plain even when fixed.
    if (cell.kind == TileBlank)
        return (cell.opening == 0 && cell.fixed) ? "tile/b_lock01.png" : nullptr;
    // Every other code without openings is drawn as the plain blank.
    if (tileOpenings(cell.kind, cell.opening).count == 0) return nullptr;
    const int a = cell.opening;
    switch (cell.kind) {
    case TileStart:
        return start[a];
    case TileGoal:
        return goal[a];
    case TileStraight:
        return straight[a][cell.fixed];
    default:
        return curve[a][cell.fixed];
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
    return create(tw::level::toCell(cfg), cfg.isPathCell);
}

TileSprite* TileSprite::create(const Cell& cell, bool pathCell) {
    TileSprite* tile = create();
    if (!tile) return nullptr;
    if (!tile->initWithSpriteFrameName(tile->getImage(cell))) return nullptr;
    // The tile is one cell whatever the picture; hit tests and layout rely on that.
    tile->setContentSize(Size(getTileWidth(), getTileHeight()));
    tile->cell = cell;
    tile->isPathCell = pathCell;
    return tile;
}

TileSprite::~TileSprite() = default;

bool TileSprite::init() {
    return Sprite::init();
}

std::string TileSprite::getImage(dataConfig cfg) {
    return getImage(tw::level::toCell(cfg));
}

std::string TileSprite::getImage(const Cell& of) {
    paths.clear();
    const TileOpenings o = tileOpenings(of.kind, of.opening);
    paths.assign(o.p, o.p + o.count);
    const char* picture = tilePicture(of);
    return picture ? picture : kPlainTile;
}

const char* TileSprite::pictureOf(const Cell& of) {
    const char* picture = tilePicture(of);
    return picture ? picture : kPlainTile;
}

void TileSprite::setTileStars() {
    starPlaced = true;
    if (star) return; // one star per tile, however often it is asked for
    Sprite* sprite = Sprite::createWithSpriteFrameName("res/3star_medium.png");
    if (!sprite) return;
    star = sprite;
    addChild(star);
    star->setPosition(Vec2(getTileWidth() * 0.5f, getTileHeight() * 0.5f) +
                      starOffset(cell.kind, cell.opening));
}

void TileSprite::removeTileStar() {
    starPlaced = false;
    if (!star) return;
    star->removeFromParent();
    star = nullptr;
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
