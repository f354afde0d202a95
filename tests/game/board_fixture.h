#pragma once

// A small headless stage for board and game-screen tests: a running scene, a 720 x 1280
// design window, silent audio that records what was played, a fresh save store, the log
// captured, and a game screen built from a layout made in code (no asset files needed).

#include "../support/DrawnBoard.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/board/TileMatrix.h"
#include "game/level/LevelTypes.h"
#include "game/screens/GameLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace boardtest {

// Boards are written as in DrawnBoard.h.
using twtest::Rows;
// The cell list in the level file's order (column-major: cell i * 4 + j).
std::vector<dataConfig> cellsFromRows(const Rows& rows);

// Screen point of the centre of cell (i, j) of a board.
tw::Vec2 cellCentre(const TileMatrix* board, int i, int j);

// A finger on the board: down, moved by each offset in turn (relative to the previous
// point), up at the last point. Returns the last point.
tw::Vec2 drag(TileMatrix* board, tw::Vec2 from, const std::vector<tw::Vec2>& steps,
              bool lift = true);
// A committed slide of the tile in (i, j): 41 points in one move toward direction d.
void slide(TileMatrix* board, int i, int j, tw::core::EnumDirection d);

class Stage : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the frame loop in exact 1/60 s frames.
    void frames(int n);
    int frameCount() const { return framesRun; }
    bool logged(const std::string& text) const;
    // Frame (counted by frames()) at which a line containing text was first logged; -1 if never.
    int loggedAt(const std::string& text) const;
    int effectCount(const std::string& file) const;

    // A board on the running scene, owned by the fixture's game screen. Null when refused.
    TileMatrix* makeBoard(const Rows& rows, std::vector<pathConfig> path = {});

    tw::Scene* scene = nullptr;
    // The game screen built on a code-made layout; its root is in the scene and shown.
    std::unique_ptr<GameLayer> game;
    tw::Node* gameRoot = nullptr;
    std::vector<std::pair<int, std::string>> logLines;
    int framesRun = 0;
};

// The game screen's layout with every named child the screen looks for. The board
// background is boardSize x boardSize, centred at boardCentre in the root.
tw::Node* makeGameLayout(tw::Vec2 boardCentre = {360, 640}, float boardSize = 588);

} // namespace boardtest
