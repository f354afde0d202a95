#include "game/board/TileMatrix.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "game/core/Slide.h"
#include "game/core/TrackRules.h"

#include <algorithm>
#include <random>

using namespace tw;
using namespace tw::core;

namespace {
constexpr int kStarsPerBoard = 3;
}

TileMatrix* TileMatrix::create(BoardListener* owner, std::vector<dataConfig> cells,
                               std::vector<pathConfig> path) {
    return createObject<TileMatrix>(owner, std::move(cells), std::move(path));
}

TileMatrix::~TileMatrix() = default;

bool TileMatrix::init(BoardListener* owner, std::vector<dataConfig> cells,
                      std::vector<pathConfig> path) {
    if (!Node::init()) return false;
    // A level the ball cannot run is refused here rather than crashing later on a missing
    // start or goal; the store is expected never to hand one out.
    if (cells.size() < kCellCount) {
        log("board: level refused, %zu cells where 16 are needed", cells.size());
        return false;
    }
    const tw::core::LevelRecord level = tw::level::toRecord(cells, path);
    const TrackEnds ends = trackEnds(level.board);
    if (!ends.playable()) {
        log("board: level refused, %d start and %d goal tiles where one of each is needed",
            ends.starts, ends.goals);
        return false;
    }
    gameLayer = owner;
    levelPath = level.route;
    ballRoute.clear();
    ballWalk.clear();
    ballStep = 0;
    initMatrix(level);
    syncMoves();
    return true;
}

void TileMatrix::initMatrix(const tw::core::LevelRecord& level) {
    for (auto& column : tiles)
        std::fill(std::begin(column), std::end(column), nullptr);
    tw::core::Board shown;
    starCandidates.clear();
    for (int cell = 0; cell < kCellCount; ++cell) {
        const Cell& c = level.board.cells[size_t(cell)];
        if (c.kind == TileNone) continue;
        TileSprite* tile = TileSprite::create(c, level.pathCells[size_t(cell)]);
        if (!tile) {
            log("board: no tile for cell %d (t=%d a=%d)", cell, c.kind, c.opening);
            continue;
        }
        shown.cells[size_t(cell)] = c;
        placeTile(tile, cell);
        addChild(tile);
        // Blank, start and goal tiles never carry a star; every other kind may.
        if (c.kind != TileBlank && c.kind != TileStart && c.kind != TileGoal)
            starCandidates.push_back(cell);
        if (c.kind == TileStart) {
            startTile = tile;
            ball = Sprite::createWithSpriteFrameName("res/ball00.png");
            if (ball) {
                addChild(ball, 5);
                ball->setPosition(tile->getPosition());
            }
        }
        if (c.kind == TileGoal) goalTile = tile;
    }
    history.reset(shown);

    // Fresh stars on every build, so a replay is a new hunt.
    std::mt19937 gen(tw::nondeterministicSeed());
    std::shuffle(starCandidates.begin(), starCandidates.end(), gen);
    const size_t stars = std::min<size_t>(starCandidates.size(), kStarsPerBoard);
    for (size_t n = 0; n < stars; ++n)
        if (TileSprite* tile = tileAt(starCandidates[n])) tile->setTileStars();
}

Vec2 TileMatrix::getPosByIndex(int i, int j) const {
    const float w = TileSprite::getTileWidth(), h = TileSprite::getTileHeight();
    return Vec2(i * w + w * 0.5f, -(j * h + h * 0.5f));
}

TileSprite* TileMatrix::getTileByTouch(const Vec2& p) {
    const Vec2 local = convertToNodeSpace(p);
    // Cell-number order is column by column, top to bottom in each.
    for (int cell = 0; cell < kCellCount; ++cell)
        if (TileSprite* tile = tileAt(cell); tile && tile->getBoundingBox().containsPoint(local))
            return tile;
    return nullptr;
}

void TileMatrix::placeTile(TileSprite* tile, int cell) {
    const int i = cellColumn(cell), j = cellRow(cell);
    tile->setPosition(getPosByIndex(i, j));
    tileAt(cell) = tile;
    tile->setIndex_ij(i, j);
}

bool TileMatrix::canSlide(int i, int j, EnumDirection d) const {
    return tw::core::canSlide(getBoard(), cellNumber(i, j), d);
}
