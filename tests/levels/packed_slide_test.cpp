// The solver's packed slides are its own fast path: on every board they must be exactly the
// slides the game's rule allows, landing where the rule puts the tile.
#include "CoreGen.h"
#include "game/core/Slide.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

using namespace tw::core;

namespace {

uint64_t packCore(const tw::core::Board& b) {
    uint64_t s = 0;
    for (int c = 0; c < 16; ++c)
        s = lv::withNibble(s, c, lv::tileClass(b.cells[c].kind, b.cells[c].opening));
    return s;
}

lv::Level randomLevel(lv::Rng& rng) {
    lv::Level level;
    for (tw::core::Cell& cell : level.cells) {
        const int k = static_cast<int>(rng.below(8));
        const bool fixed = rng.below(4) == 0;
        if (k < 3)
            cell = {}; // plenty of holes, so most tiles have somewhere to go
        else if (k < 4)
            cell = {TileBlank, 0, fixed};
        else if (k < 5)
            cell = {TileStart, static_cast<int>(rng.below(4)), fixed};
        else if (k < 6)
            cell = {TileStraight, static_cast<int>(rng.below(2)), fixed};
        else
            cell = {TileCurve, static_cast<int>(rng.below(4)), fixed};
    }
    return level;
}

TEST(PackedSlides, AreExactlyTheRulesSlidesOnRandomBoards) {
    lv::Rng rng(18);
    long slides = 0;
    for (int n = 0; n < 20000; ++n) {
        const lv::Level level = randomLevel(rng);
        const tw::core::Board board = lv::toBoard(level.cells);
        std::map<std::pair<int, int>, uint64_t> packed, rule;
        lv::forEachSlide(lv::packBoard(level), lv::packFixed(level),
                         [&](uint64_t next, lv::Slide s) {
                             packed[{s.cell, s.dir}] = next;
                         });
        for (int cell = 0; cell < 16; ++cell)
            for (EnumDirection d : tw::core::kDirections)
                if (auto next = tw::core::slide(board, cell, d)) rule[{cell, d}] = packCore(*next);
        ASSERT_EQ(packed, rule) << "board " << n;
        slides += long(rule.size());
    }
    EXPECT_GT(slides, 20000L); // the boards must leave room to move
}

} // namespace
