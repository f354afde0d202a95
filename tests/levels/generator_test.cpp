#include "Generator.h"
#include "LevelFile.h"
#include "Stats.h"
#include "Variety.h"
#include "Verifier.h"
#include "ShippedFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>

using namespace tw::core;

namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// Whether `level` is one of the settled candidates a slot offers in its rounds.
bool slotOffers(int index, const lv::Level& level) {
    lv::GenOptions settled;
    settled.settle = true;
    const std::string want = lv::writeLevels({level});
    for (int round = 0; round <= 6; ++round)
        for (const lv::Candidate& c : lv::slotCandidates(index, lv::kShippedSeed, round, settled))
            if (lv::writeLevels({c.level}) == want) return true;
    return false;
}

// The shipped file's first world from its seed: settled alone, that world is the same on one
// thread and on three, and every level of the file's first world is that run's level byte for
// byte or, where settling the whole file traded it (the trades also weigh the later worlds'
// routes), another candidate of the same slot.
TEST(Generator, RegeneratesTheShippedFileAndIgnoresThreadCount) {
    std::string text;
    ASSERT_TRUE(lv::readTextFile(TW_ASSETS_DIR "/lv.json", text));
    const auto file = lines(text);
    const int count = lv::kWorldSizes[0];
    ASSERT_GT(file.size(), static_cast<size_t>(count + 2));
    lv::GenOptions opt;
    opt.settle = true;
    const lv::GenResult one = lv::generateLevels(lv::kShippedSeed, count, 1, opt);
    const lv::GenResult three = lv::generateLevels(lv::kShippedSeed, count, 3, opt);
    const std::string a = lv::writeLevels(one.levels), b = lv::writeLevels(three.levels);
    EXPECT_EQ(a, b);
    const auto got = lines(a);
    ASSERT_EQ(got.size(), static_cast<size_t>(count + 2)); // brackets and the world's levels
    const lv::LevelFile& shipped = shippedLevelFile();
    int same = 0;
    for (size_t k = 1; k + 1 < got.size(); ++k) {
        std::string want = file[k];
        if (k + 2 == got.size() && want.back() == ',') want.pop_back(); // last of a short run
        if (got[k] == want) {
            ++same;
            continue;
        }
        const int index = static_cast<int>(k) - 1;
        EXPECT_TRUE(slotOffers(index, shipped.levels.at(index))) << "level " << k;
    }
    EXPECT_GT(same, 0);
}

// A late slot alone: the shipped level is one of its candidates (in the first round that
// offers it), at the target optimum, and the candidates come nearest first.
TEST(Generator, LateSlotOffersTheShippedLevel) {
    const lv::LevelFile& file = shippedLevelFile();
    ASSERT_EQ(file.levels.size(), static_cast<size_t>(lv::kLevelCount));
    const int index = 300;
    const std::string want = lv::writeLevels({file.levels[index]});
    lv::GenOptions settled;
    settled.settle = true;
    lv::Candidate found;
    bool have = false;
    for (int round = 0; round <= 6 && !have; ++round) {
        const auto cands = lv::slotCandidates(index, lv::kShippedSeed, round, settled);
        for (size_t k = 0; k < cands.size(); ++k) {
            EXPECT_EQ(cands[k].stats.optimum, lv::targetOptimum(index));
            if (k > 0) {
                EXPECT_LE(cands[k - 1].score, cands[k].score);
            }
            if (!have && lv::writeLevels({cands[k].level}) == want) found = cands[k], have = true;
        }
    }
    ASSERT_TRUE(have);
    // Every player's effort the generator scored is the one `levels stats` reports.
    lv::LevelFigures figs;
    ASSERT_TRUE(lv::levelFigures(file.levels[index], figs));
    EXPECT_EQ(found.stats.effort, figs.player.greedy);
    EXPECT_EQ(found.stats.efforts, figs.player.effort);
    EXPECT_EQ(found.stats.tier, figs.player.tier);
    EXPECT_EQ(found.stats.legalFirst, figs.player.legalFirst);
    EXPECT_DOUBLE_EQ(found.stats.stars, figs.stars.share());
}

TEST(Generator, NewSeedGivesSoundLevelsAtTheTargets) {
    const lv::GenResult r = lv::generateLevels(99, 14, 2);
    ASSERT_EQ(r.levels.size(), 14u);
    for (int k = 0; k < 14; ++k) {
        int optimum = -1;
        auto problems = lv::checkLevel(r.levels[k], 1u << 22, &optimum);
        for (const std::string& p : lv::checkPlay(k, r.levels[k], 1u << 22))
            problems.push_back(p);
        EXPECT_TRUE(problems.empty()) << k << ": " << (problems.empty() ? "" : problems[0]);
        EXPECT_EQ(optimum, lv::targetOptimum(k));
    }
}

TEST(Generator, TargetsRiseInsideEachWorldWithSmallDips) {
    int first = 0;
    double previousMiddle = 0;
    for (int w = 0; w < lv::kWorldCount; ++w) {
        const int size = lv::kWorldSizes[w], last = first + size - 1;
        EXPECT_LT(lv::targetOptimum(first), lv::targetOptimum(last)) << "world " << w + 1;
        double hardest = 0;
        for (int k = first + 1; k <= last; ++k) {
            EXPECT_GE(lv::targetOptimum(k), lv::targetOptimum(k - 1) - 2) << k;
            if (k < last) hardest = std::max(hardest, lv::targetEffort(k));
        }
        EXPECT_GT(lv::targetEffort(last), hardest) << "world " << w + 1 << " ends on a plateau";
        // Each world opens near the middle of the one before, by effort.
        if (w > 0) {
            const double ratio = lv::targetEffort(first) / previousMiddle;
            EXPECT_GT(ratio, 0.6) << "world " << w + 1;
            EXPECT_LT(ratio, 1.6) << "world " << w + 1;
        }
        previousMiddle = lv::targetEffort(first + size / 2);
        first = last + 1;
    }
    EXPECT_EQ(lv::targetOptimum(0), 1); // the first level teaches a single slide
}

TEST(Generator, EveryLessonHasItsOwnIdea) {
    std::set<std::string> ideas;
    for (int k = 0; k < lv::kTeachingLevels; ++k) {
        ASSERT_NE(lv::teachingIdea(k), nullptr) << k;
        EXPECT_TRUE(ideas.insert(lv::teachingIdea(k)).second) << k;
        EXPECT_EQ(shippedLevelFile().levels.at(k).moves.size(),
                  static_cast<size_t>(lv::targetOptimum(k)));
    }
    EXPECT_EQ(lv::teachingIdea(lv::kTeachingLevels), nullptr);
    EXPECT_EQ(lv::teachingIdea(-1), nullptr);
}

// The same puzzle transposed: every key agrees, and a changed solution is told apart.
TEST(Variety, KeysSeeThroughTheBoardSymmetries) {
    lv::Level a;
    for (tw::core::Cell& c : a.cells)
        c = {TileBlank, 0, true};
    a.cells[0] = {TileStart, 0, true};     // (0,0) opening right
    a.cells[8] = {TileGoal, 2, true};      // (2,0) opening left
    a.cells[4] = {};                       // (1,0)
    a.cells[5] = {TileStraight, 0, false}; // (1,1) horizontal
    a.cells[6] = {};                       // (1,2)
    a.cells[1] = {TileCurve, 0, true};     // (0,1)
    a.cells[7] = {TileStraight, 1, true};  // (1,3)
    a.moves = {{1, 1, 2}};                 // the straight slides up into the gap
    ASSERT_TRUE(lv::fillRoute(a));
    // Transposed: column and row swap; right and down swap, as do left and up.
    constexpr int endCode[4] = {1, 0, 3, 2}, curveCode[4] = {0, 3, 2, 1};
    lv::Level b;
    for (int c = 0; c < 16; ++c) {
        const int i = tw::core::cellColumn(c), j = tw::core::cellRow(c);
        tw::core::Cell cell = a.cells[c];
        if (cell.kind == TileStart || cell.kind == TileGoal) cell.opening = endCode[cell.opening];
        if (cell.kind == TileStraight) cell.opening ^= 1;
        if (cell.kind == TileCurve) cell.opening = curveCode[cell.opening];
        b.cells[tw::core::cellNumber(j, i)] = cell;
    }
    b.moves = {{1, 1, 0}}; // slides left
    ASSERT_TRUE(lv::fillRoute(b));
    lv::LevelKeys ka, kb;
    ASSERT_TRUE(lv::levelKeys(a, ka));
    ASSERT_TRUE(lv::levelKeys(b, kb));
    EXPECT_EQ(ka.start, kb.start);
    EXPECT_EQ(ka.solved, kb.solved);
    EXPECT_EQ(ka.solution, kb.solution);
    EXPECT_EQ(ka.shape, kb.shape);
    lv::Level c = a;
    c.moves = {{1, 1, 3}}; // down instead: another solution, another solved board
    lv::LevelKeys kc;
    ASSERT_TRUE(lv::levelKeys(c, kc));
    EXPECT_NE(ka.solution, kc.solution);
    EXPECT_NE(ka.solved, kc.solved);
    EXPECT_EQ(ka.start, kc.start);
}

} // namespace

// A settled first world: the same on one thread and on three, every level sound at its target
// optimum, and no two alike.
TEST(Generator, SettledWorldIsSoundAndIgnoresThreadCount) {
    lv::GenOptions opt;
    opt.settle = true;
    const int count = lv::kWorldSizes[0];
    const lv::GenResult one = lv::generateLevels(7, count, 1, opt);
    const lv::GenResult three = lv::generateLevels(7, count, 3, opt);
    ASSERT_EQ(one.levels.size(), static_cast<size_t>(count));
    EXPECT_EQ(lv::writeLevels(one.levels), lv::writeLevels(three.levels));
    std::set<std::string> boards;
    for (int k = 0; k < count; ++k) {
        int optimum = -1;
        auto problems = lv::checkLevel(one.levels[k], 1u << 22, &optimum);
        for (const std::string& p : lv::checkPlay(k, one.levels[k], 1u << 22))
            problems.push_back(p);
        EXPECT_TRUE(problems.empty()) << k << ": " << (problems.empty() ? "" : problems[0]);
        EXPECT_EQ(optimum, lv::targetOptimum(k)) << k;
        EXPECT_TRUE(boards.insert(lv::canonicalKey(one.levels[k])).second) << k;
    }
}
