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

// Each board of the forward search carries a mark: one bit per first slide out of the
// starting board, set when some shortest way to the board begins with that slide. The bits
// are numbered in the order ties are broken, so the lowest bit that reaches a goal names the
// best slide. A board has at most 24 slides (one per inner edge of the grid): 32 bits hold them.
//
// Slides are reversible and every slide changes the sum of the tiles' rows and columns by one,
// so a board's neighbours lie one layer nearer or one farther, never in its own layer. Hence a
// neighbour already stored past the current layer is in the next one, and when the searches
// from both ends first touch, every shortest way crosses the forward layer at a board the
// backward search holds.
struct Side {
    std::vector<uint64_t> boards; // layer by layer, in order of discovery
    FlatMap64 seen{4096, 1};      // board -> its place in `boards`; doubled as it fills
};

struct Search {
    Side ahead, back;            // from the board; from every joined board
    std::vector<uint32_t> marks; // of ahead.boards
    size_t stored() const { return ahead.boards.size() + back.boards.size(); }
    size_t bytes() const {
        return ahead.seen.bytes() + back.seen.bytes() +
               (ahead.boards.size() + back.boards.size()) * sizeof(uint64_t) +
               marks.size() * sizeof(uint32_t);
    }
};

// Kept between searches, so that asking again costs no allocation.
Search& scratch() {
    static Search s; // the game asks from its one thread
    return s;
}

// Joined boards past this many (or past half the search's cap) are left to the forward search
// alone.
constexpr size_t kGoalBoardCap = size_t(1) << 17;

// Every joined board with the tiles of `start`: the track is laid from the fixed start as the
// walk would follow it, each movable cell on the way taking a tile that carries the track on,
// then the tiles left over (empty cells too) fill the other movable cells in every way.
class JoinedBoards {
  public:
    JoinedBoards(uint64_t start, const packed::TrackRules& rules, size_t cap,
                 std::vector<uint64_t>& out)
        : out_(out), cap_(cap) {
        const uint64_t fixedNibbles = rules.fixedBits * 0xF;
        free_ = ~rules.fixedBits & packed::kNibbleLsb;
        for (int c = 0; c < kCellCount; ++c)
            if (free_ >> (c * 4) & 1) ++counts_[packed::nibble(start, c)];
        const int dir =
            tileOpenings(TileStart, packed::nibble(start, rules.startCell) - packed::ClassStart0)
                .p[0];
        walk(rules.startCell, dir, start & fixedNibbles, free_, 0);
    }
    bool complete() const { return !over_; }

  private:
    void walk(int cell, int dir, uint64_t word, uint64_t free, int steps) {
        if (over_ || steps >= kCellCount) return; // the walk's own bound
        const int next = packed::kNeighbourTable[cell][dir];
        if (next < 0) return;
        const uint64_t bit = uint64_t(1) << (next * 4);
        if (!(free & bit)) {
            follow(next, packed::kWalkTable[packed::nibble(word, next)][dir], word, free, steps);
            return;
        }
        for (int c = 1; c < 16; ++c) {
            if (counts_[c] == 0 || packed::kWalkTable[c][dir] == packed::kWalkFail) continue;
            --counts_[c];
            follow(next, packed::kWalkTable[c][dir], packed::withNibble(word, next, c), free & ~bit,
                   steps);
            ++counts_[c];
        }
    }
    void follow(int cell, uint8_t exit, uint64_t word, uint64_t free, int steps) {
        if (exit == packed::kWalkGoal)
            spread(word, free);
        else if (exit != packed::kWalkFail)
            walk(cell, exit, word, free, steps + 1);
    }
    void spread(uint64_t word, uint64_t free) {
        if (over_) return;
        if (free == 0) {
            out_.push_back(word);
            over_ = out_.size() > cap_;
            return;
        }
        const int cell = std::countr_zero(free) / 4;
        for (int c = 0; c < 16; ++c) {
            if (counts_[c] == 0) continue;
            --counts_[c];
            spread(packed::withNibble(word, cell, c), free & (free - 1));
            ++counts_[c];
        }
    }

    std::vector<uint64_t>& out_;
    size_t cap_;
    uint64_t free_ = 0;
    int counts_[16] = {};
    bool over_ = false;
};

// The boards one slide away from s, and the slides to them; one copy of the slide generator
// for every step below keeps the browser's download small.
int slidesOf(uint64_t s, uint64_t fixedBits, uint64_t (&next)[24], packed::Slide (&slides)[24]) {
    int n = 0;
    packed::forEachSlide(s, fixedBits, [&](uint64_t b, packed::Slide sl) {
        next[n] = b;
        slides[n++] = sl;
    });
    return n;
}

// The slides out of `start` in the order ties are broken: by cell, then by direction.
int firstSlides(uint64_t start, uint64_t fixedBits, packed::Slide (&out)[24]) {
    uint64_t next[24];
    const int n = slidesOf(start, fixedBits, next, out);
    for (int k = 1; k < n; ++k) // a few slides: insertion sort
        for (int j = k;
             j > 0 && (out[j].cell * 4 + out[j].dir < out[j - 1].cell * 4 + out[j - 1].dir); --j)
            std::swap(out[j], out[j - 1]);
    return n;
}

// Stores one more board ahead, or adds a mark to it when the layer being built holds it.
void reach(Search& s, uint64_t next, uint32_t mark, size_t layerEnd) {
    bool fresh = false;
    const uint32_t at = s.ahead.seen.insert(next, uint32_t(s.ahead.boards.size()), fresh);
    if (fresh) {
        s.ahead.boards.push_back(next);
        s.marks.push_back(mark);
    } else if (at >= layerEnd) {
        s.marks[at] |= mark;
    }
}

// One forward layer [begin, end) expanded. Returns the marks of the ways that reach a goal: a
// joined board when searching from the board alone (`alone` set), else a board the backward
// search holds. Once one is found the next layer is not stored, never being searched.
// Both steps stop early, with nothing found, once the search holds more than `cap` boards.
uint32_t stepAhead(Search& s, size_t begin, size_t end, uint64_t fixedBits, size_t cap,
                   const packed::TrackRules* alone) {
    uint32_t goal = 0;
    uint64_t next[24];
    packed::Slide slides[24];
    for (size_t at = begin; at < end && (goal & 1) == 0; ++at) {
        if (goal == 0 && s.stored() > cap) break;
        const uint32_t mark = s.marks[at];
        const int n = slidesOf(s.ahead.boards[at], fixedBits, next, slides);
        for (int k = 0; k < n; ++k) {
            if (alone ? alone->isComplete(next[k])
                      : s.back.seen.find(next[k]) != FlatMap64::kMissing)
                goal |= mark;
            else if (goal == 0)
                reach(s, next[k], mark, end);
        }
    }
    return goal;
}

// One backward layer expanded; a board the forward search holds joins the two.
uint32_t stepBack(Search& s, size_t begin, size_t end, uint64_t fixedBits, size_t cap) {
    uint32_t goal = 0;
    uint64_t next[24];
    packed::Slide slides[24];
    for (size_t at = begin; at < end && (goal & 1) == 0; ++at) {
        if (goal == 0 && s.stored() > cap) break;
        const int n = slidesOf(s.back.boards[at], fixedBits, next, slides);
        for (int k = 0; k < n; ++k) {
            const uint32_t ahead = s.ahead.seen.find(next[k]);
            if (ahead != FlatMap64::kMissing) {
                goal |= s.marks[ahead];
                continue;
            }
            if (goal != 0) continue;
            bool fresh = false;
            s.back.seen.insert(next[k], 0, fresh);
            if (fresh) s.back.boards.push_back(next[k]);
        }
    }
    return goal;
}

NextSlide answer(SearchOutcome outcome, int remaining, const Search& s) {
    NextSlide r;
    r.outcome = outcome;
    r.remaining = remaining;
    r.boards = s.stored();
    r.bytes = s.bytes();
    return r;
}

} // namespace

NextSlide bestNextSlide(const Board& board, const SearchBounds& bounds) {
    Search& s = scratch();
    s.ahead.boards.clear();
    s.back.boards.clear();
    s.marks.clear();
    // The packed check is the walk only on a board with one start and one goal.
    if (!trackEnds(board).playable()) return answer(SearchOutcome::NotPlayable, -1, s);
    const packed::TrackRules rules = packed::TrackRules::of(board);
    const uint64_t start = packed::pack(board);
    if (rules.isComplete(start)) return answer(SearchOutcome::Joined, 0, s);
    if (bounds.maxSlides < 1) return answer(SearchOutcome::TooFar, -1, s);

    // Layer 1: the first slides, each its own mark.
    packed::Slide first[24];
    const int firstCount = firstSlides(start, rules.fixedBits, first);
    s.ahead.seen.reset(4096);
    bool fresh = false;
    s.ahead.seen.insert(start, 0, fresh);
    s.ahead.boards.push_back(start);
    s.marks.push_back(0);
    uint32_t goal = 0;
    for (int k = 0; k < firstCount; ++k) {
        const uint64_t next = packed::applySlide(start, first[k]);
        if (rules.isComplete(next)) goal |= uint32_t(1) << k;
        reach(s, next, uint32_t(1) << k, 1);
    }
    // From both ends when the joined boards can be listed (a fixed start, not too many of
    // them), else forward alone.
    bool both = false;
    if (goal == 0 && bounds.bothEnds && rules.startCell >= 0) {
        const size_t cap = std::min(kGoalBoardCap, bounds.maxBoards / 2);
        JoinedBoards joined(start, rules, cap, s.back.boards);
        both = joined.complete();
        if (!both) s.back.boards.clear();
    }
    if (both) {
        s.back.seen.reset(s.back.boards.size() + 4096);
        size_t kept = 0;
        for (uint64_t b : s.back.boards) {
            s.back.seen.insert(b, 0, fresh);
            if (fresh) s.back.boards[kept++] = b;
        }
        s.back.boards.resize(kept);
    }
    size_t aheadBegin = 1, aheadEnd = s.ahead.boards.size();
    size_t backBegin = 0, backEnd = s.back.boards.size();
    int ahead = 1, back = 0; // layers searched from each end
    while (goal == 0) {
        // Past the cap a layer may have been left half done: nothing is proven then.
        if (s.stored() > bounds.maxBoards) return answer(SearchOutcome::TooLarge, -1, s);
        if (aheadBegin == aheadEnd || (both && backBegin == backEnd))
            return answer(SearchOutcome::NoWay, -1, s);
        if (ahead + back >= bounds.maxSlides) return answer(SearchOutcome::TooFar, -1, s);
        // The smaller frontier is the cheaper to expand.
        if (both && backEnd - backBegin < aheadEnd - aheadBegin) {
            goal = stepBack(s, backBegin, backEnd, rules.fixedBits, bounds.maxBoards);
            backBegin = backEnd;
            backEnd = s.back.boards.size();
            ++back;
        } else {
            goal = stepAhead(s, aheadBegin, aheadEnd, rules.fixedBits, bounds.maxBoards,
                             both ? nullptr : &rules);
            aheadBegin = aheadEnd;
            aheadEnd = s.ahead.boards.size();
            ++ahead;
        }
    }
    NextSlide r = answer(SearchOutcome::Found, ahead + back, s);
    r.slide = first[std::countr_zero(goal)].toCore();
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
