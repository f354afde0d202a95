/*
 * Runs the solver on a board and either names why it is refused or replays the solution into a
 * full record. The replay applies one best slide at a time and searches again from the board it
 * gives, while tracking where each tile began. The route and the path cells are read from the
 * solved board at the end.
 */
#include "game/core/share/Certify.h"

#include "game/core/Slide.h"
#include "game/core/TrackRules.h"

#include <array>
#include <vector>

namespace tw::core::share {

namespace {

// The record stays at its defaults, so a refusal carries only its fault, message and board count.
Certified refuse(CertifyFault fault, std::string message, size_t boards) {
    Certified c;
    c.fault = fault;
    c.message = std::move(message);
    c.boardsSearched = boards;
    return c;
}

// The solved board's track as route steps, start to goal.
std::vector<RouteStep> routeOf(const Board& solved) {
    std::vector<int> cells;
    walkTrack(solved, &cells);
    std::vector<RouteStep> route;
    for (int cell : cells) {
        const Cell& c = solved.cells[size_t(cell)];
        route.push_back({cellColumn(cell), cellRow(cell), c.kind, c.opening});
    }
    return route;
}

} // namespace

Certified certify(const Board& board, const SearchBounds& bounds) {
    NextSlide next = bestNextSlide(board, bounds);
    // Kept apart because next is overwritten by the replay's searches, while the reported count
    // belongs to the first one.
    const size_t boards = next.boards;
    switch (next.outcome) {
    case SearchOutcome::Found:
        break;
    case SearchOutcome::NotPlayable: {
        // Counted again only to put the numbers in the message.
        const TrackEnds ends = trackEnds(board);
        return refuse(CertifyFault::NotPlayable,
                      "the board has " + std::to_string(ends.starts) + " start and " +
                          std::to_string(ends.goals) +
                          " goal tiles: a board needs exactly one of each",
                      boards);
    }
    case SearchOutcome::Joined:
        return refuse(CertifyFault::AlreadyJoined,
                      "the track is joined already: the board has nothing to solve", boards);
    case SearchOutcome::NoWay:
        return refuse(CertifyFault::Unsolvable,
                      "unsolvable board: no arrangement reachable by sliding joins the track "
                      "(" +
                          std::to_string(boards) + " boards searched)",
                      boards);
    case SearchOutcome::TooFar:
    case SearchOutcome::TooLarge:
        return refuse(CertifyFault::TooLarge,
                      "the solver stopped at its cap of " + std::to_string(bounds.maxBoards) +
                          " boards without finding a way: the board is too far from solved "
                          "to certify",
                      boards);
    }

    Certified c;
    c.boardsSearched = boards;
    c.record.board = board;
    c.record.targetMoves = next.remaining;
    // Where each tile started, to mark the tiles that end on the track.
    std::array<int, kCellCount> origin{};
    // Before any slide each tile is at its own origin.
    for (int cell = 0; cell < kCellCount; ++cell)
        origin[size_t(cell)] = cell;
    Board at = board;
    // Every later search is shorter than the first and bounded by what remains.
    for (int left = next.remaining; left > 0; --left) {
        const Slide s = next.slide;
        c.record.slides.push_back({cellColumn(s.cell), cellRow(s.cell), int32_t(s.dir)});
        // Dereferenced without a check: the slide was found by a search on this same board, so it
        // must be legal here.
        at = *slide(at, s.cell, s.dir);
        // The target was empty, so no tile's origin is lost. A tile going from cell 5 to 6 and
        // then to 2 leaves origin[2] = 5. The entry of the cell it left is stale, but a tile
        // entering that cell overwrites it.
        origin[size_t(s.target())] = origin[size_t(s.cell)];
        // With an optimum of 3 the later searches are bounded by 2 and then 1; after the last
        // slide there is nothing left to search.
        if (left > 1) next = bestNextSlide(at, {left - 1, bounds.maxBoards});
    }
    c.record.route = routeOf(at);
    // The route names cells of the solved board, while pathCells is indexed by the starting board,
    // so each cell goes through origin.
    for (const RouteStep& r : c.record.route)
        c.record.pathCells[size_t(origin[size_t(cellNumber(r.x, r.y))])] = true;
    return c;
}

const char* describe(CertifyFault fault) {
    switch (fault) {
    case CertifyFault::None:
        return "certified";
    case CertifyFault::NotPlayable:
        return "not one start and one goal";
    case CertifyFault::AlreadyJoined:
        return "already joined";
    case CertifyFault::Unsolvable:
        return "unsolvable";
    case CertifyFault::TooLarge:
        return "too large to search";
    }
    return "unknown fault";
}

} // namespace tw::core::share
