#include "game/core/search/NextSlide.h"

#include "game/core/TrackRules.h"
#include "game/core/search/FlatSet.h"
#include "game/core/search/TrackBoard.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace tw::core {

namespace {

using packed::FlatMap64;

// Each stored board carries a mark: one bit per first slide out of the starting board, set
// when some shortest way to the board begins with that slide. The bits are numbered in the
// order ties are broken, so the lowest bit set at the goal names the best slide. A board has
// at most 24 slides (one per inner edge of the grid), so a 32-bit mark holds them all.
struct Search {
    std::vector<uint64_t> boards; // layer by layer, in order of discovery
    std::vector<uint32_t> marks;
    FlatMap64 seen{4096, 1}; // board -> its place in `boards`; doubled as it fills
};

// Kept between searches, so that asking again costs no allocation.
Search& scratch() {
    static thread_local Search s;
    return s;
}

// The slides out of `start` in the order ties are broken: by cell, then by direction.
int firstSlides(uint64_t start, uint64_t fixedBits, packed::Slide (&out)[32]) {
    int n = 0;
    packed::forEachSlide(start, fixedBits, [&](uint64_t, packed::Slide s) { out[n++] = s; });
    std::sort(out, out + n, [](packed::Slide a, packed::Slide b) {
        return a.cell != b.cell ? a.cell < b.cell : a.dir < b.dir;
    });
    return n;
}

NextSlide answer(SearchOutcome outcome, int remaining, const Search& s) {
    NextSlide r;
    r.outcome = outcome;
    r.remaining = remaining;
    r.boards = s.boards.size();
    return r;
}

} // namespace

NextSlide bestNextSlide(const Board& board, const SearchBounds& bounds) {
    Search& s = scratch();
    s.boards.clear();
    s.marks.clear();
    // The packed check is the walk only on a board with one start and one goal.
    if (!trackEnds(board).playable()) return answer(SearchOutcome::NotPlayable, -1, s);
    const packed::TrackRules rules = packed::TrackRules::of(board);
    const uint64_t start = packed::pack(board);
    if (rules.isComplete(start)) return answer(SearchOutcome::Joined, 0, s);
    if (bounds.maxSlides < 1) return answer(SearchOutcome::TooFar, -1, s);

    packed::Slide first[32];
    const int firstCount = firstSlides(start, rules.fixedBits, first);
    s.seen.reset(4096);
    bool fresh = false;
    s.seen.insert(start, 0, fresh);
    s.boards.push_back(start);
    s.marks.push_back(0);
    uint32_t goalMarks = 0;
    for (int k = 0; k < firstCount; ++k) {
        const uint64_t next = packed::applySlide(start, first[k]);
        const uint32_t mark = uint32_t(1) << k;
        if (rules.isComplete(next)) goalMarks |= mark;
        const uint32_t found = s.seen.insert(next, static_cast<uint32_t>(s.boards.size()), fresh);
        if (!fresh) {
            s.marks[found] |= mark;
            continue;
        }
        s.boards.push_back(next);
        s.marks.push_back(mark);
    }
    // Layer d holds boards[begin, end). Slides are reversible and every slide changes the sum
    // of the tiles' rows and columns by one, so a board's neighbours lie one layer nearer or
    // one farther, never in its own layer: a neighbour already stored at or past `end` is in
    // the next layer and takes the mark of this way to it too.
    size_t begin = 1, end = s.boards.size();
    int depth = 1;
    while (goalMarks == 0) {
        if (begin == end) return answer(SearchOutcome::NoWay, -1, s);
        if (depth >= bounds.maxSlides) return answer(SearchOutcome::TooFar, -1, s);
        for (size_t at = begin; at < end && (goalMarks & 1) == 0; ++at) {
            const uint32_t mark = s.marks[at];
            packed::forEachSlide(s.boards[at], rules.fixedBits, [&](uint64_t next, packed::Slide) {
                if (rules.isComplete(next)) {
                    goalMarks |= mark;
                    return;
                }
                // Once a goal is in sight the next layer is never searched: no need to store it.
                if (goalMarks != 0) return;
                const uint32_t slot = static_cast<uint32_t>(s.boards.size());
                const uint32_t found = s.seen.insert(next, slot, fresh);
                if (fresh) {
                    s.boards.push_back(next);
                    s.marks.push_back(mark);
                } else if (found >= end) {
                    s.marks[found] |= mark;
                }
            });
            if (s.boards.size() > bounds.maxBoards && goalMarks == 0)
                return answer(SearchOutcome::TooLarge, -1, s);
        }
        begin = end;
        end = s.boards.size();
        ++depth;
    }
    NextSlide r = answer(SearchOutcome::Found, depth, s);
    r.slide = first[std::countr_zero(goalMarks)].toCore();
    return r;
}

const char* describe(SearchOutcome outcome) {
    switch (outcome) {
    case SearchOutcome::Found:
        return "a shortest way found";
    case SearchOutcome::Joined:
        return "the track is joined already";
    case SearchOutcome::NoWay:
        return "no reachable board joins the track";
    case SearchOutcome::TooFar:
        return "no way within the bound on slides";
    case SearchOutcome::TooLarge:
        return "too many boards to search";
    case SearchOutcome::NotPlayable:
        return "not one start and one goal";
    }
    return "unknown outcome";
}

} // namespace tw::core
