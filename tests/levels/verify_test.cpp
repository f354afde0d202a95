#include "Generator.h"
#include "LevelFile.h"
#include "HandBoards.h"
#include "Verifier.h"
#include "ShippedFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace tw::core;

namespace {

TEST(Verify, ShippedLevelFileIsSound) {
    const lv::LevelFile& f = shippedLevelFile();
    ASSERT_EQ(f.levels.size(), static_cast<size_t>(lv::kLevelCount));
    lv::VerifyOptions opt;
    opt.threads = 2;
    for (const lv::FileProblem& p : lv::verifyFile(f, opt))
        ADD_FAILURE() << lv::describe(p);
}

// A hand-edited copy of the shipped file: level `index` is changed by `edit`; verification
// (of that level only, to stay quick) must name the level and the broken rule.
struct Breakage {
    const char* name;
    int index;
    void (*edit)(lv::LevelFile&);
    const char* rule;
};

lv::Level& at(lv::LevelFile& f, int k) {
    return f.levels[k];
}

TEST(Verify, HandEditedLevelsAreCaughtByNameAndRule) {
    const Breakage cases[] = {
        {"one slide dropped", 180, [](lv::LevelFile& f) { at(f, 180).moves.pop_back(); },
         "do not complete"},
        {"target shorter than the optimum", 180,
         [](lv::LevelFile& f) {
             at(f, 180).moves.pop_back();
             at(f, 180).moves.pop_back();
         },
         "proven optimum"},
        {"extra slide after the track is done", 90,
         [](lv::LevelFile& f) {
             // Slide the last tile back again: legal, but the level was already won.
             auto& m = at(f, 90).moves;
             lv::SolutionSlide back = m.back();
             const int to = tw::core::step(tw::core::cellNumber(back.x, back.y),
                                           tw::core::EnumDirection(back.dir));
             back = {tw::core::cellColumn(to), tw::core::cellRow(to), back.dir ^ 1};
             m.push_back(back);
         },
         "already complete"},
        {"slide of a fixed tile", 0,
         [](lv::LevelFile& f) {
             lv::Level& l = at(f, 0);
             for (int c = 0; c < 16; ++c)
                 if (l.cells[c].kind == TileStart)
                     l.moves.insert(l.moves.begin(),
                                    {tw::core::cellColumn(c), tw::core::cellRow(c), 1});
         },
         "fixed tile"},
        {"direction out of range", 0, [](lv::LevelFile& f) { at(f, 0).moves[0].dir = 7; },
         "direction"},
        {"start tile loose", 270,
         [](lv::LevelFile& f) {
             for (tw::core::Cell& c : at(f, 270).cells)
                 if (c.kind == TileStart) c.fixed = false;
         },
         "start tile is not fixed"},
        {"second goal", 0,
         [](lv::LevelFile& f) {
             for (tw::core::Cell& c : at(f, 0).cells)
                 if (c.kind == TileBlank) {
                     c.kind = TileGoal;
                     break;
                 }
         },
         "exactly one goal"},
        {"invalid opening code", 0,
         [](lv::LevelFile& f) {
             for (tw::core::Cell& c : at(f, 0).cells)
                 if (c.kind == TileStraight) c.opening = 3;
         },
         "invalid tile code"},
        {"route edited", 0, [](lv::LevelFile& f) { at(f, 0).path.pop_back(); }, "\"path\""},
        {"path flag moved", 0,
         [](lv::LevelFile& f) {
             lv::Level& l = at(f, 0);
             for (int c = 0; c < tw::core::kCellCount; ++c)
                 if (l.cells[c].kind == TileStart) l.pathCells[c] = false;
         },
         "isPathCell"},
        {"copy of an earlier level", 45, [](lv::LevelFile& f) { at(f, 45) = at(f, 9); },
         "same board as level 10"},
    };
    for (const Breakage& b : cases) {
        lv::LevelFile f = shippedLevelFile();
        b.edit(f);
        // Through the text again, as the command line would read a hand-edited file.
        f = lv::parseLevels(lv::writeLevels(f.levels));
        lv::VerifyOptions opt;
        opt.stride = lv::kLevelCount; // re-prove level 1 only ...
        bool named = false;
        std::vector<lv::FileProblem> problems;
        if (b.index % opt.stride != 0) {
            // ... or the edited level itself, through the per-level check.
            for (const std::string& w : lv::checkLevel(f.levels[b.index], opt.maxStates))
                problems.push_back({b.index, w});
        }
        for (const lv::FileProblem& p : lv::verifyFile(f, opt))
            problems.push_back(p);
        for (const lv::FileProblem& p : problems) {
            const std::string text = lv::describe(p);
            if (p.level == b.index && text.find(b.rule) != std::string::npos) named = true;
        }
        EXPECT_TRUE(named) << b.name << ": no problem of " << lv::levelName(b.index)
                           << " mentions \"" << b.rule << "\"";
    }
}

TEST(Verify, DifficultyMustClimb) {
    lv::LevelFile f = shippedLevelFile();
    std::vector<lv::FileProblem> problems;
    lv::checkClimb(f, problems);
    EXPECT_TRUE(problems.empty());
    // World 2 played backwards ends easier than it starts.
    std::reverse(f.levels.begin() + 90, f.levels.begin() + 180);
    // World 4 made as easy as world 1.
    std::copy(f.levels.begin(), f.levels.begin() + 80, f.levels.begin() + 270);
    lv::checkClimb(f, problems);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(lv::describe(problems[0]),
              "level 91 (world 2 #1): world 2 does not get harder toward its end");
    EXPECT_EQ(lv::describe(problems[1]),
              "level 271 (world 4 #1): world 4 is not harder on average than the world before");
}

TEST(Verify, FilesOfTheWrongShapeAreRejected) {
    lv::VerifyOptions opt;
    const auto empty = lv::verifyFile(lv::parseLevels("[]"), opt);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_NE(lv::describe(empty[0]).find("holds 0 levels"), std::string::npos);
    const auto broken = lv::verifyFile(lv::parseLevels("[{]"), opt);
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_NE(lv::describe(broken[0]).find("not valid JSON"), std::string::npos);
}

} // namespace

namespace {

const lv::LevelFile& shippedLevels() {
    static const lv::LevelFile file = [] {
        std::string text;
        EXPECT_TRUE(lv::readTextFile(TW_ASSETS_DIR "/lv.json", text));
        return lv::parseLevels(text);
    }();
    return file;
}

bool mentions(const std::vector<std::string>& problems, const std::string& what) {
    for (const std::string& p : problems)
        if (p.find(what) != std::string::npos) return true;
    return false;
}

TEST(Verify, RulesOfPlayNameTheirLevel) {
    const lv::LevelFile& f = shippedLevels();
    // The first lesson is a single slide: allowed as a lesson, far too easy to chance upon
    // later in the game.
    const lv::Level& first = f.levels.at(0);
    EXPECT_TRUE(lv::checkPlay(0, first, 1u << 22).empty());
    const auto late = lv::checkPlay(20, first, 1u << 22);
    EXPECT_TRUE(mentions(late, "random slides solve it optimally")) << late.size();
    // A walled-in twin of a track piece: only one of its four star draws can be won, and no
    // stored route carries three pieces.
    const auto twin = lv::checkPlay(5, twinStraights(), 1u << 22);
    EXPECT_TRUE(mentions(twin, "1 of 4 three-star draws (25.0%)")) << twin.size();
    EXPECT_TRUE(mentions(twin, "fewer than 3")) << twin.size();
    // The shipped levels keep both rules (and say what they learnt for the world checks).
    lv::PlayFacts facts;
    EXPECT_TRUE(lv::checkPlay(200, f.levels.at(200), 1u << 22, &facts).empty());
    EXPECT_TRUE(facts.known);
    EXPECT_GE(facts.stars, lv::kMinStarShare);
}

TEST(Verify, LessonsDemandTheirIdea) {
    const lv::LevelFile& f = shippedLevels();
    for (int k = 0; k < lv::kTeachingLevels; ++k)
        EXPECT_TRUE(lv::checkPlay(k, f.levels.at(k), 1u << 22).empty()) << k;
    // The first lesson's single slide taught as the one about breaking the track, and the
    // two-slide lesson as the one about the goal: neither demands it.
    EXPECT_TRUE(mentions(lv::checkPlay(7, f.levels.at(0), 1u << 22), "a lesson of 5 slides"));
    EXPECT_TRUE(mentions(lv::checkPlay(1, f.levels.at(2), 1u << 22), "a lesson of 2 slides"));
    // Lessons 5 and 6 are both four slides: the blank one slides a blank, the long-route one
    // must not, so neither passes for the other.
    EXPECT_TRUE(mentions(lv::checkPlay(4, f.levels.at(5), 1u << 22), "does not demand"));
    EXPECT_TRUE(mentions(lv::checkPlay(5, f.levels.at(4), 1u << 22), "does not demand"));
}

TEST(Verify, WorldsKeepStarsTechniqueAndIdeas) {
    lv::LevelFile f = shippedLevels();
    std::vector<lv::PlayFacts> facts(f.levels.size(), lv::PlayFacts{true, 1.0, 1});
    std::vector<lv::FileProblem> problems;
    lv::checkWorlds(f, facts, problems);
    for (const lv::FileProblem& p : problems)
        ADD_FAILURE() << lv::describe(p);
    // World 3 with stars that cannot be won half the time, world 4 with no breaking slide,
    // world 2 with every goal nailed down.
    for (int k = 180; k < 270; ++k)
        facts[k].stars = 0.5;
    for (int k = 270; k < 350; ++k)
        facts[k].tier = 0;
    for (int k = 90; k < 180; ++k)
        for (tw::core::Cell& c : f.levels[k].cells)
            if (c.kind == TileGoal) c.fixed = true;
    problems.clear();
    lv::checkWorlds(f, facts, problems);
    std::vector<std::string> texts;
    for (const lv::FileProblem& p : problems)
        texts.push_back(lv::describe(p));
    EXPECT_TRUE(mentions(texts, "world 3 wins 50.0% of its star draws on average"));
    EXPECT_TRUE(mentions(texts, "world 4 has 0 levels whose every shortest solution breaks"));
    EXPECT_TRUE(mentions(texts, "world 2 has a goal that slides in 0 levels"));
    EXPECT_EQ(texts.size(), 3u);
}

TEST(Verify, RepeatsAndDipsAreNamed) {
    lv::LevelFile f = shippedLevels();
    std::vector<lv::FileProblem> problems;
    lv::checkVariety(f, problems);
    lv::checkDips(f, problems);
    for (const lv::FileProblem& p : problems)
        ADD_FAILURE() << lv::describe(p);
    // Three more copies of one level: same board, solved board and solution, and a shape
    // used a fourth time.
    for (int k : {150, 151, 152})
        f.levels[k] = f.levels[120];
    problems.clear();
    lv::checkVariety(f, problems);
    std::vector<std::string> texts;
    for (const lv::FileProblem& p : problems)
        texts.push_back(lv::describe(p));
    EXPECT_TRUE(mentions(texts, "level 151 (world 2 #61): has the same board as level 121"));
    EXPECT_TRUE(mentions(texts, "level 151 (world 2 #61): has the same solved board as level 121"));
    EXPECT_TRUE(mentions(texts, "level 151 (world 2 #61): has the same solution as level 121"));
    EXPECT_TRUE(mentions(texts, "at most 3 times"));
    EXPECT_TRUE(
        mentions(texts, "level 151 (world 2 #61): has the same dance of slides as level 121"));
    EXPECT_TRUE(
        mentions(texts, "level 151 (world 2 #61): solves on the cells of level 121 (world 2 #31)"));
    EXPECT_TRUE(mentions(texts, "a set of cells is used at most 3 times"));
    // A level three slides below the one before it, inside a world; none across a border.
    lv::LevelFile dips;
    dips.levels.resize(lv::kLevelCount);
    dips.readable.assign(lv::kLevelCount, true);
    for (int k = 0; k < lv::kLevelCount; ++k)
        dips.levels[k].moves.resize(k % 90 < 50 ? 10 : 8);
    dips.levels[100].moves.resize(7);
    problems.clear();
    lv::checkDips(dips, problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(lv::describe(problems[0]),
              "level 101 (world 2 #11): needs 7 slides after 10: a dip of more than 2 slides "
              "inside a world");
}

} // namespace
