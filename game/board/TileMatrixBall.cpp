// The track check after a slide, and the ball rolling the finished track.
#include "game/board/TileMatrix.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

#include <cmath>

using namespace tw;
using namespace tw::core;

namespace {

constexpr float kHalfStep = 0.1f;  // off the start, and into the goal
constexpr float kTrackStep = 0.2f; // across one track tile
constexpr float kFinishDelay = 0.5f;
constexpr int kArcPoints = 20;
constexpr float kDegToRad = 0.017453292f;

Vec2 sideVector(TilePath side) {
    switch (side) {
    case PathUp:
        return {0, 1};
    case PathDown:
        return {0, -1};
    case PathLeft:
        return {-1, 0};
    case PathRight:
        return {1, 0};
    }
    return {0, 0};
}

// The quarter turn from the entry side to the exit side of a bend centred on (tx, ty),
// starting at b. The pivot is the corner both sides share; the turn is counter-clockwise
// (+90 degrees) when the way out lies to the left of the way in.
std::vector<Vec2> arcPoints(Vec2 b, Vec2 tilePos, TilePath entry, TilePath exit) {
    const Vec2 e = sideVector(entry), x = sideVector(exit);
    const float halfW = TileSprite::getTileWidth() * 0.5f;
    const float halfH = TileSprite::getTileHeight() * 0.5f;
    const Vec2 c(tilePos.x + (e.x + x.x) * halfW, tilePos.y + (e.y + x.y) * halfH);
    const Vec2 in = -e; // travel direction on the way in
    const float cross = in.x * x.y - in.y * x.x;
    const float sweep = cross > 0 ? 90.0f : -90.0f;
    std::vector<Vec2> points;
    points.reserve(kArcPoints);
    const Vec2 r = b - c;
    for (int k = 1; k <= kArcPoints; ++k) {
        const float angle = (sweep / 20.0f) * float(k) * kDegToRad;
        const float cs = std::cos(angle), sn = std::sin(angle);
        points.emplace_back(c.x + r.x * cs - r.y * sn, c.y + r.x * sn + r.y * cs);
    }
    return points;
}

} // namespace

TileSprite* TileMatrix::getNextTile(TileSprite* tile, TilePath dir) {
    if (!tile) return nullptr;
    const int next = step(cellNumber(tile->getIndexI(), tile->getIndexJ()), dir);
    return next == kNoCell ? nullptr : tileAt(next);
}

bool TileMatrix::CheckComplete() {
    ballRoute.clear();
    ballWalk.clear();
    // The walk itself is the one the level tools prove levels with; the ball later rolls its
    // steps as they are.
    const bool complete = walkSteps(getBoard(), &ballWalk);
    for (const WalkStep& s : ballWalk)
        ballRoute.pushBack(tileAt(s.cell));
    return complete;
}

void TileMatrix::rollStep(TileSprite* tile, FiniteTimeAction* motion, float duration) {
    ball->runAction(Sequence::create(motion, CallFunc::create([this] { moveBall(); })));
    ballStep += 1;
    if (tile->hasStar()) {
        // Collected as the ball finishes crossing the tile.
        tile->runAction(
            Sequence::create(DelayTime::create(duration), CallFunc::create([this, tile] {
                                 tile->playStarEffect();
                                 if (gameLayer) gameLayer->addStar();
                             })));
    }
}

void TileMatrix::moveBall() {
    if (!ball) return;
    if (ballStep >= int(ballRoute.size())) {
        log("On Ball To Goal!!!");
        sound(BoardSound::BallAtGoal);
        runAction(Sequence::create(DelayTime::create(kFinishDelay), CallFunc::create([this] {
                                       if (gameLayer) gameLayer->gameCompleted();
                                   })));
        return;
    }
    TileSprite* tile = ballRoute[size_t(ballStep)];
    const WalkStep& walked = ballWalk[size_t(ballStep)];
    const Vec2 tilePos = tile->getPosition();
    const float halfW = TileSprite::getTileWidth() * 0.5f;
    const float halfH = TileSprite::getTileHeight() * 0.5f;

    if (ballStep == 0) {
        // The ball sets off from wherever the start tile stands now, so a level whose start
        // tile was slid still rolls along its track.
        ball->setPosition(tilePos);
        ballDirection = walked.exit;
        const Vec2 v = sideVector(ballDirection);
        rollStep(tile, MoveTo::create(kHalfStep, tilePos + Vec2(v.x * halfW, v.y * halfH)),
                 kHalfStep);
        return;
    }
    if (ballStep + 1 == int(ballWalk.size())) {
        // Into the goal: to its centre.
        rollStep(tile, MoveTo::create(kHalfStep, tilePos), kHalfStep);
        return;
    }
    const Vec2 b = ball->getPosition();
    ballDirection = walked.exit;
    FiniteTimeAction* motion = nullptr;
    if (tile->getTileT() == TileStraight) {
        const Vec2 in = -sideVector(walked.entry);
        motion = MoveTo::create(kTrackStep, b + Vec2(in.x * TileSprite::getTileWidth(),
                                                     in.y * TileSprite::getTileHeight()));
    } else {
        motion = CatmullRomTo::create(kTrackStep, arcPoints(b, tilePos, walked.entry, walked.exit));
    }
    rollStep(tile, motion, kTrackStep);
}
