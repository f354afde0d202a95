#pragma once

// The search the game asked before its packed solver (game/core/search/NextSlide.h), kept as
// the reference the solver's tests and benchmark hold it to: layer by layer over whole boards
// keyed by their bytes, slides tried by cell and then left, right, up, down; the first joined
// board met names the slide.

#include "game/core/Board.h"
#include "game/core/Slide.h"
#include "game/core/TrackRules.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace twtest {

struct WholeBoardWay {
    tw::core::Slide first;
    int slides = 0;
};

inline std::string wholeBoardKey(const tw::core::Board& board) {
    std::string key;
    for (const tw::core::Cell& c : board.cells) {
        key.push_back(char(c.kind));
        key.push_back(char(c.opening));
        key.push_back(c.fixed ? '\1' : '\0');
    }
    return key;
}

// Nothing when the track is joined already or no way of at most maxSlides exists.
inline std::optional<WholeBoardWay> wholeBoardSearch(const tw::core::Board& board, int maxSlides) {
    using namespace tw::core;
    if (walkTrack(board, nullptr)) return std::nullopt;
    struct Visit {
        Board board;
        Slide first;
    };
    std::set<std::string> seen{wholeBoardKey(board)};
    std::vector<Visit> layer{{board, {}}};
    for (int depth = 0; depth < maxSlides && !layer.empty(); ++depth) {
        std::vector<Visit> next;
        for (const Visit& v : layer)
            for (int cell = 0; cell < kCellCount; ++cell)
                for (EnumDirection d : kDirections) {
                    const std::optional<Board> after = slide(v.board, cell, d);
                    if (!after || !seen.insert(wholeBoardKey(*after)).second) continue;
                    const Slide first = depth == 0 ? Slide{cell, d} : v.first;
                    if (walkTrack(*after, nullptr)) return WholeBoardWay{first, depth + 1};
                    next.push_back({*after, first});
                }
        layer = std::move(next);
    }
    return std::nullopt;
}

} // namespace twtest
