#include "game/core/Lesson.h"

#include "game/core/Slide.h"
#include "game/core/TrackRules.h"

#include <set>
#include <string>
#include <vector>

namespace tw::core {

namespace {

constexpr const char* kLines[kLessonCount] = {
    "One slide joins the track.",
    "Two slides, one after the other.",
    "A fixed tile stands in the way: take a piece around it.",
    "Two empty cells: only one of them is the right place.",
    "A blank tile blocks the gap: move it aside first.",
    "A longer route: four pieces of track.",
    "The goal can slide too.",
    "Sometimes the track has to be broken to be mended.",
    "Three pieces to move.",
    "Everything at once.",
};

// Three bytes a cell: enough to tell any two boards apart.
std::string boardKey(const Board& board) {
    std::string key;
    key.reserve(kCellCount * 3);
    for (const Cell& c : board.cells) {
        key.push_back(char(c.kind));
        key.push_back(char(c.opening));
        key.push_back(c.fixed ? '\1' : '\0');
    }
    return key;
}

struct Visit {
    Board board;
    SolutionSlide first; // the slide out of the starting board that led here
};

} // namespace

const char* lessonLine(int index) {
    return index >= 0 && index < kLessonCount ? kLines[index] : nullptr;
}

std::optional<SolutionSlide> firstShortestSlide(const Board& board, int maxSlides) {
    if (walkTrack(board, nullptr)) return std::nullopt;
    std::set<std::string> seen{boardKey(board)};
    std::vector<Visit> layer{{board, {}}};
    for (int depth = 0; depth < maxSlides && !layer.empty(); ++depth) {
        std::vector<Visit> next;
        for (const Visit& v : layer) {
            for (int cell = 0; cell < kCellCount; ++cell) {
                for (EnumDirection d : kDirections) {
                    const std::optional<Board> after = slide(v.board, cell, d);
                    if (!after || !seen.insert(boardKey(*after)).second) continue;
                    const SolutionSlide first =
                        depth == 0 ? SolutionSlide{cellColumn(cell), cellRow(cell), d} : v.first;
                    if (walkTrack(*after, nullptr)) return first;
                    next.push_back({*after, first});
                }
            }
        }
        layer = std::move(next);
    }
    return std::nullopt;
}

} // namespace tw::core
