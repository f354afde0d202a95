// The statistics worked out from the saved progress, the two running counts, and the score
// line of the level-complete dialog.
#include "engine/storage/UserDefault.h"
#include "game/services/PlayerStats.h"
#include "game/services/XRDataUser.h"
#include "shell_support.h"

#include <climits>
#include <vector>

namespace {

using PlayerStats = shelltest::FreshStore;

// Targets of every level: 10, except overall level 2 (world 0 level 2) at 4 and overall
// level 91 (world 1 level 1) with none.
std::vector<int> targets() {
    // Index is the overall level minus one. World 0 has 90 levels, so t[90] is overall level 91,
    // the first of world 1.
    std::vector<int> t(350, 10);
    t[1] = 4;
    t[90] = 0;
    return t;
}

struct Saved {
    GameStage world;
    int level, stars, best;
};

// The first three results are for the checked world alone, the last three for all worlds together.
struct Fixture {
    const char* name;
    std::vector<Saved> saved;
    GameStage world; // the world checked
    int done, stars, withinTarget;
    int totalDone, totalStars, totalWithin;
};

TEST_F(PlayerStats, WorldTalliesFromSavedProgress) {
    // A level is done when it has a best or stars; it is within target only with a best above 0, a
    // target above 0 and the best no larger than the target. In the case with three saved levels,
    // world 0 has bests 3 and 12 against 10: two done, 3 + 1 stars, one within. World 1 adds a
    // best of 8 and 2 stars, making the totals 3, 6 and 2.
    const Fixture fixtures[] = {
        {"a fresh profile", {}, 0, 0, 0, 0, 0, 0, 0},
        {"one level at its target", {{0, 1, 2, 10}}, 0, 1, 2, 1, 1, 2, 1},
        {"over its target", {{0, 2, 3, 5}}, 0, 1, 3, 0, 1, 3, 0},
        {"no stars still done", {{2, 7, 0, 9}}, 2, 1, 0, 1, 1, 0, 1},
        {"a level without a target is never within it", {{1, 1, 3, 1}}, 1, 1, 3, 0, 1, 3, 0},
        {"stars saved without a best count as done", {{3, 80, 1, 0}}, 3, 1, 1, 0, 1, 1, 0},
        {"levels of other worlds stay theirs",
         {{0, 1, 3, 3}, {0, 90, 1, 12}, {1, 5, 2, 8}},
         0,
         2,
         4,
         1,
         3,
         6,
         2},
        {"a level past the world's end is not counted", {{3, 81, 3, 2}}, 3, 0, 0, 0, 0, 0, 0},
        {"a damaged star count is read as 3", {{0, 3, 7, 6}}, 0, 1, 3, 1, 1, 3, 1},
    };
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        // The fixtures share one test and so one store; without this, levels saved by one case
        // would be tallied in the next.
        tw::UserDefault::getInstance()->clear();
        for (const Saved& s : f.saved) {
            XRDataUser::setStarNum(s.world, s.level, s.stars);
            XRDataUser::setBestMoves(s.world, s.level, s.best);
        }
        const playerstats::Tally t = playerstats::read(targets());
        const playerstats::WorldTally& w = t.worlds[size_t(f.world)];
        // Three worlds of 90 and a last one of 80 make the 350 checked below.
        EXPECT_EQ(w.levels, f.world == 3 ? 80 : 90);
        EXPECT_EQ(w.done, f.done);
        EXPECT_EQ(w.stars, f.stars);
        EXPECT_EQ(w.withinTarget, f.withinTarget);
        EXPECT_EQ(t.total.levels, 350);
        EXPECT_EQ(t.total.done, f.totalDone);
        EXPECT_EQ(t.total.stars, f.totalStars);
        EXPECT_EQ(t.total.withinTarget, f.totalWithin);
    }
}

// World 2 level 4 is overall level 184, past the end of an empty list. It must count as having no
// target, while still being done.
TEST_F(PlayerStats, ShortTargetListCountsNothingWithin) {
    XRDataUser::setBestMoves(2, 4, 3);
    const playerstats::Tally t = playerstats::read({});
    EXPECT_EQ(t.worlds[2].done, 1);
    EXPECT_EQ(t.worlds[2].withinTarget, 0);
}

TEST_F(PlayerStats, CountsGrowOneAtATimeAndStayApart) {
    EXPECT_EQ(playerstats::slidesMade(), 0);
    EXPECT_EQ(playerstats::hintsBought(), 0);
    for (int i = 0; i < 3; ++i)
        playerstats::countSlide();
    playerstats::countHintBought();
    EXPECT_EQ(playerstats::slidesMade(), 3);
    EXPECT_EQ(playerstats::hintsBought(), 1);
    // The tally carries the same two counts as the single getters, beside the figures worked out
    // from the levels.
    const playerstats::Tally t = playerstats::read(targets());
    EXPECT_EQ(t.slides, 3);
    EXPECT_EQ(t.hintsBought, 1);
    // Under keys of their own: nothing of the saved record's keys moved.
    EXPECT_EQ(XRDataUser::getRubiesNum(), 20);
    EXPECT_EQ(t.total.done, 0);
}

TEST_F(PlayerStats, CountsSurviveTheStoreClosing) {
    playerstats::countSlide();
    playerstats::countSlide();
    playerstats::countHintBought();
    tw::UserDefault::destroyInstance(); // as at the end of a run; the next read opens it again
    EXPECT_EQ(playerstats::slidesMade(), 2);
    EXPECT_EQ(playerstats::hintsBought(), 1);
}

TEST_F(PlayerStats, DamagedCountsReadAsCountsWithOneLine) {
    shelltest::LogCapture log;
    auto* store = tw::UserDefault::getInstance();
    store->setIntegerForKey("tw_stats_slides", -40);
    store->setStringForKey("tw_stats_hints_bought", "lots");
    // Asked twice on purpose: both reads answer 0, but the log may name the key only once.
    EXPECT_EQ(playerstats::slidesMade(), 0);
    EXPECT_EQ(playerstats::slidesMade(), 0);
    EXPECT_EQ(log.count("tw_stats_slides"), 1);
    EXPECT_EQ(playerstats::hintsBought(), 0); // not a number: the default
    // Counting starts from the value as read, so the damaged -40 becomes 1 and not -39.
    playerstats::countSlide();
    EXPECT_EQ(playerstats::slidesMade(), 1);
    // At the top the count stays.
    store->setIntegerForKey("tw_stats_slides", INT_MAX);
    // Adding one to INT_MAX would overflow a signed int, which is undefined in C++, so the count
    // has to stop there.
    playerstats::countSlide();
    EXPECT_EQ(playerstats::slidesMade(), INT_MAX);
}

// A bestBefore of 0 means the level had no earlier best, and a target of 0 means it has none.
struct ScoreCase {
    const char* name;
    int moves, target, bestBefore;
    int best;
    bool newBest, withinTarget;
};

TEST(PlayScore, MovesAgainstTargetAndBest) {
    // A new best needs an earlier one to beat: 12 moves after no best sets best to 12 without the
    // flag, and 12 against 12 is only a tie. Target and best are judged apart, so 11 moves against
    // a best of 15 and a target of 10 is a new best but not within target.
    const ScoreCase cases[] = {
        {"a first finish beats nothing", 12, 10, 0, 12, false, false},
        {"a first finish at the target", 10, 10, 0, 10, false, true},
        {"fewer than the best", 9, 10, 12, 9, true, true},
        {"a tie keeps the best", 12, 10, 12, 12, false, false},
        {"worse than the best", 14, 10, 11, 11, false, false},
        {"a new best still over the target", 11, 10, 15, 11, true, false},
        {"no target", 3, 0, 4, 3, true, false},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        const playerstats::PlayScore s = playerstats::scorePlay(c.moves, c.target, c.bestBefore);
        EXPECT_EQ(s.moves, c.moves);
        EXPECT_EQ(s.target, c.target);
        EXPECT_EQ(s.best, c.best);
        EXPECT_EQ(s.newBest, c.newBest);
        EXPECT_EQ(s.withinTarget, c.withinTarget);
    }
}

} // namespace
