/*
 * Answers a board from a short list of earlier results and runs the solver only when the list
 * lacks it. Both answer and searchAhead store through remember, which drops the oldest entry once
 * 64 are held, so the linear lookup stays short.
 */
#include "game/core/search/NextSlideMemo.h"

#include "game/core/Slide.h"

#include <algorithm>

namespace tw::core {

const NextSlideMemo::Entry* NextSlideMemo::find(const Board& board) const {
    for (const Entry& e : entries)
        if (e.board == board) return &e;
    return nullptr;
}

bool NextSlideMemo::remembers(const Board& board) const {
    return find(board) != nullptr;
}

NextSlide NextSlideMemo::remember(const Board& board) {
    if (entries.size() >= kRemembered) entries.erase(entries.begin());
    ++searchCount;
    entries.push_back({board, bestNextSlide(board)});
    return entries.back().next;
}

NextSlide NextSlideMemo::answer(const Board& board) {
    if (const Entry* e = find(board)) return e->next;
    return remember(board);
}

bool NextSlideMemo::searchAhead(const Board& board) {
    const Entry* here = find(board);
    std::vector<Board> ahead;
    // The best slide's board goes first; the loop below adds it again, which changes nothing
    // because only the first board not yet remembered is searched.
    if (here && here->next.outcome == SearchOutcome::Found)
        if (auto next = slide(board, here->next.slide.cell, here->next.slide.dir))
            ahead.push_back(*next);
    for (int cell = 0; cell < kCellCount; ++cell)
        for (EnumDirection d : kDirections)
            if (auto next = slide(board, cell, d)) ahead.push_back(*next);
    const auto fresh =
        std::find_if(ahead.begin(), ahead.end(), [this](const Board& b) { return !remembers(b); });
    if (fresh == ahead.end()) return false;
    remember(*fresh);
    return true;
}

void NextSlideMemo::forget() {
    // searchCount is left alone, so searches() keeps counting across a forget.
    entries.clear();
}

} // namespace tw::core
