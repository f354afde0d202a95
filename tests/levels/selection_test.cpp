#include "Selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

lv::LevelKeys keysNamed(const std::string& name, const std::string& cells) {
    lv::LevelKeys k;
    k.start = "start " + name;
    k.solved = "solved " + name;
    k.solution = "solution " + name;
    k.steps = "steps " + name;
    k.shape = "shape " + name;
    k.cells = cells;
    return k;
}

TEST(Selection, VarietyForgetsALevelItTrades) {
    lv::Variety v;
    const lv::LevelKeys a = keysNamed("a", "cells x"), b = keysNamed("b", "cells x");
    v.add(a, 0);
    EXPECT_FALSE(v.admits(a, 1)); // the same board again
    EXPECT_FALSE(v.admits(b, 0)); // the route's cells twice in one world
    EXPECT_TRUE(v.admits(b, 1));
    EXPECT_EQ(v.cellSetUses(b), 1);
    v.remove(a, 0);
    EXPECT_TRUE(v.admits(a, 0));
    EXPECT_TRUE(v.admits(b, 0));
    EXPECT_EQ(v.cellSetUses(b), 0);
    // A cell set in three worlds is full, and one fewer is not.
    v.add(keysNamed("c", "cells y"), 0);
    v.add(keysNamed("d", "cells y"), 1);
    v.add(keysNamed("e", "cells y"), 2);
    EXPECT_FALSE(v.admits(keysNamed("f", "cells y"), 3));
    v.remove(keysNamed("d", "cells y"), 1);
    EXPECT_TRUE(v.admits(keysNamed("f", "cells y"), 3));
}

// The first world with every player's effort on a steady rise but two levels that the
// file-order pass took far above their neighbours; each of their slots has a steadier
// candidate, but slot 60's repeats the board of slot 61.
struct WorldFixture {
    std::vector<lv::SlotChoice> slots;
    lv::Variety variety;

    static lv::Candidate candidate(double effort, double score) {
        lv::Candidate c;
        c.stats.efforts.fill(effort);
        c.stats.effort = effort;
        c.stats.stars = 1.0;
        c.stats.tier = 1;
        c.score = score;
        return c;
    }
    WorldFixture() : slots(lv::kWorldSizes[0]) {
        for (int k = 0; k < lv::kWorldSizes[0]; ++k) {
            lv::SlotChoice& s = slots[k];
            const double effort = 10.0 * std::pow(1.03, k);
            const bool spike = k == 40 || k == 60;
            s.cands.push_back(candidate(spike ? effort * 20 : effort, 0.1));
            s.keys.push_back(keysNamed(std::to_string(k), "cells " + std::to_string(k)));
            if (spike || k == 60) {
                s.cands.push_back(candidate(effort, 0.2));
                // Slot 60's other candidate repeats the board of slot 61.
                s.keys.push_back(k == 60 ? keysNamed("61", "cells other")
                                         : keysNamed("40 steady", "cells 40b"));
            }
            s.keyed.assign(s.cands.size(), true);
            s.ideas.assign(s.cands.size(), 0);
            s.chosen = 0;
            variety.add(s.keys[0], 0);
        }
    }
};

TEST(Selection, SettlingTradesALevelOutOfStepForASteadyOne) {
    WorldFixture w;
    const double before = lv::worldCost(w.slots, 0, lv::kWorldSizes[0]);
    lv::settleWorlds(w.slots, w.variety);
    EXPECT_EQ(w.slots[40].chosen, 1);
    EXPECT_EQ(w.slots[60].chosen, 0); // its other candidate repeats a level
    EXPECT_LT(lv::worldCost(w.slots, 0, lv::kWorldSizes[0]), before);
    // The variety holds the traded level and has forgotten the one it replaced.
    EXPECT_FALSE(w.variety.admits(w.slots[40].keys[1], 1));
    EXPECT_TRUE(w.variety.admits(w.slots[40].keys[0], 1));
}

TEST(Selection, SettlingKeepsAWorldsFairStars) {
    // The steadier candidate wins fewer star draws than the world can spare: no trade.
    WorldFixture w;
    for (lv::SlotChoice& s : w.slots)
        for (lv::Candidate& c : s.cands)
            c.stats.stars = 0.92;
    w.slots[40].cands[1].stats.stars = 0.0;
    lv::settleWorlds(w.slots, w.variety);
    EXPECT_EQ(w.slots[40].chosen, 0);
}

} // namespace

namespace {

TEST(Selection, SettlingKeepsAWorldsShareOfIdeas) {
    // Every level shows a decoy; the steadier candidate of slot 40 shows none: the world would
    // have fewer decoys than the file-order pass gave it, so no trade there.
    WorldFixture w;
    for (lv::SlotChoice& s : w.slots)
        s.ideas.assign(s.cands.size(), 1);
    w.slots[40].ideas[1] = 0;
    lv::settleWorlds(w.slots, w.variety);
    EXPECT_EQ(w.slots[40].chosen, 0);
}

} // namespace
