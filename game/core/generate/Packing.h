#pragma once

// The generator speaks the core's language: its tiles, edges and slide directions, and its
// packed boards and breadth-first search (game/core/search), which the game's hints use too.

#include "game/core/Board.h"
#include "game/core/TrackRules.h"
#include "game/core/search/FlatSet.h"
#include "game/core/search/HugeBuffer.h"
#include "game/core/search/Packed.h"
#include "game/core/search/Search.h"
#include "game/core/search/TrackBoard.h"

namespace tw::core::gen {

using tw::core::cellColumn;
using tw::core::cellNumber;
using tw::core::cellRow;
using tw::core::EnumDirection;
using tw::core::kCellCount;
using tw::core::kGridSize;
using tw::core::kNoCell;
using tw::core::onGrid;
using tw::core::sideOf;
using tw::core::TileKind;
using tw::core::TileOpenings;
using tw::core::TilePath;
using tw::core::TrackStep;
using enum tw::core::EnumDirection;
using enum tw::core::TileKind;
using enum tw::core::TilePath;
using tw::core::oppositePath;
using tw::core::tileOpenings;
using tw::core::trackStep;
using tw::core::walkTrack;

using tw::core::packed::classCodes;
using tw::core::packed::FlatMap64;
using tw::core::packed::forEachSlide;
using tw::core::packed::HugeBuffer;
using tw::core::packed::isGoalClass;
using tw::core::packed::isStartClass;
using tw::core::packed::isTrackClass;
using tw::core::packed::kNeighbourTable;
using tw::core::packed::kNibbleLsb;
using tw::core::packed::kRow0;
using tw::core::packed::kRow3;
using tw::core::packed::kWalkFail;
using tw::core::packed::kWalkGoal;
using tw::core::packed::kWalkTable;
using tw::core::packed::nibble;
using tw::core::packed::occupiedBits;
using tw::core::packed::Slide;
using tw::core::packed::slideTarget;
using tw::core::packed::solveForward;
using tw::core::packed::SolveResult;
using tw::core::packed::TileClass;
using tw::core::packed::tileClass;
using tw::core::packed::TrackRules;
using tw::core::packed::withNibble;
using enum tw::core::packed::TileClass;

} // namespace tw::core::gen
