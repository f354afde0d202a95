#pragma once

// The one way tests write a board: four rows top to bottom, four tokens each, left to right.
// ".." is an empty cell; a tile is a kind letter and its opening code: B blank, S start,
// G goal, T straight, C curve, K<t>:<a> any kind code (K7:2 is kind 7, code 2); a trailing
// '*' marks a fixed tile. Example row: "S0 T0 G2 B0*".

#include "game/core/Board.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

namespace twtest {

using Rows = std::array<const char*, 4>;

inline tw::core::Cell drawnCell(const std::string& token) {
    using namespace tw::core;
    Cell cell;
    if (token.empty() || token[0] == '.') return cell;
    size_t pos = 1;
    switch (token[0]) {
    case 'B':
        cell.kind = TileBlank;
        break;
    case 'S':
        cell.kind = TileStart;
        break;
    case 'G':
        cell.kind = TileGoal;
        break;
    case 'T':
        cell.kind = TileStraight;
        break;
    case 'C':
        cell.kind = TileCurve;
        break;
    case 'K': {
        size_t used = 0;
        cell.kind = std::stoi(token.substr(1), &used);
        pos = 1 + used;
        if (pos < token.size() && token[pos] == ':') ++pos;
        break;
    }
    default:
        ADD_FAILURE() << "bad cell token " << token;
        return cell;
    }
    cell.opening = std::stoi(token.substr(pos));
    cell.fixed = token.back() == '*';
    return cell;
}

inline tw::core::Board drawnBoard(const Rows& rows) {
    tw::core::Board board;
    for (int j = 0; j < tw::core::kGridSize; ++j) {
        std::istringstream in(rows[size_t(j)]);
        for (int i = 0; i < tw::core::kGridSize; ++i) {
            std::string token;
            in >> token;
            board.at(i, j) = drawnCell(token);
        }
    }
    return board;
}

} // namespace twtest
