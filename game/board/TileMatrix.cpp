#include "game/board/TileMatrix.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "game/core/Slide.h"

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
    if (cells.size() < 16) {
        log("board: level refused, %zu cells where 16 are needed", cells.size());
        return false;
    }
    int starts = 0, goals = 0;
    for (size_t k = 0; k < 16; ++k) {
        starts += cells[k].t == TileStart;
        goals += cells[k].t == TileGoal;
    }
    if (starts != 1 || goals != 1) {
        log("board: level refused, %d start and %d goal tiles where one of each is needed", starts,
            goals);
        return false;
    }
    gameLayer = owner;
    levelPath = std::move(path);
    ballRoute.clear();
    ballStep = 0;
    moves.clear();
    moveCursor = -1;
    initMatrix(std::move(cells));
    history.reset(board);
    return true;
}

void TileMatrix::initMatrix(std::vector<dataConfig> cells) {
    for (auto& column : tiles)
        std::fill(std::begin(column), std::end(column), nullptr);
    board = tw::core::Board{};
    starCandidates.clear();
    const size_t count = std::min<size_t>(cells.size(), 16);
    for (size_t k = 0; k < count; ++k) {
        const int i = int(k) / 4, j = int(k) % 4;
        const dataConfig& cfg = cells[k];
        if (cfg.t == TileNone) continue;
        TileSprite* tile = TileSprite::create(cfg);
        if (!tile) {
            log("board: no tile for cell %d (t=%d a=%d)", int(k), cfg.t, cfg.a);
            continue;
        }
        tiles[i][j] = tile;
        board.at(i, j) = toCell(cfg);
        tile->setPosition(getPosByIndex(i, j));
        tile->setIndex_ij(i, j);
        addChild(tile);
        // Only track pieces: a star on a kind the ball can never cross could not be won.
        if (cfg.t == TileStraight || cfg.t == TileCurve) starCandidates.push_back(i * 4 + j);
        if (cfg.t == TileStart) {
            startTile = tile;
            ball = Sprite::createWithSpriteFrameName("res/ball00.png");
            if (ball) {
                addChild(ball, 5);
                ball->setPosition(tile->getPosition());
            }
        }
        if (cfg.t == TileGoal) goalTile = tile;
    }

    // Fresh stars on every build, so a replay is a new hunt.
    std::mt19937 gen(tw::nondeterministicSeed());
    std::shuffle(starCandidates.begin(), starCandidates.end(), gen);
    const size_t stars = std::min<size_t>(starCandidates.size(), kStarsPerBoard);
    for (size_t n = 0; n < stars; ++n) {
        const int cell = starCandidates[n];
        if (TileSprite* tile = tiles[cell / 4][cell % 4]) tile->setTileStars();
    }
}

Vec2 TileMatrix::getPosByIndex(int i, int j) const {
    const float w = TileSprite::getTileWidth(), h = TileSprite::getTileHeight();
    return Vec2(i * w + w * 0.5f, -(j * h + h * 0.5f));
}

TileSprite* TileMatrix::getTileByTouch(const Vec2& p) {
    const Vec2 local = convertToNodeSpace(p);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (tiles[i][j] && tiles[i][j]->getBoundingBox().containsPoint(local))
                return tiles[i][j];
    return nullptr;
}

bool TileMatrix::canSlide(int i, int j, EnumDirection d) const {
    return tw::core::canSlide(board, tw::core::cellNumber(i, j), d);
}
