#include "game/core/generate/Puzzle.h"

#include "game/core/generate/Builder.h"
#include "game/core/generate/Component.h"
#include "game/core/generate/Level.h"
#include "game/core/generate/LevelRules.h"
#include "game/core/generate/Rng.h"
#include "game/core/generate/Stars.h"
#include "game/core/generate/Tier.h"
#include "game/core/share/Certify.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tw::core::gen {

namespace {

// Measured against the shipped levels (docs/levels/levels.md: proven slides, greedy
// effort), Monday's board is like the first world's middle (levels 30 to 60: 8 to 10 slides,
// greedy 20 to 50), Thursday's like its end, Sunday's like the second world's middle (about
// 16 slides, greedy about 400), the expert's like the second world's end. The caps keep a
// board quick to make: the far larger components of the last worlds take too long to grade
// on a phone.
constexpr RungTargets kRungs[kRungCount] = {
    {7, 9, 12, 120, 300, 12000, 0},      // Monday, easy
    {8, 10, 20, 180, 400, 20000, 0},     // Tuesday
    {9, 11, 30, 260, 500, 30000, 1},     // Wednesday
    {10, 12, 40, 360, 800, 40000, 1},    // Thursday, medium
    {11, 13, 60, 480, 1000, 50000, 1},   // Friday
    {12, 15, 80, 640, 1500, 60000, 1},   // Saturday
    {13, 16, 110, 900, 2000, 80000, 2},  // Sunday, hard
    {15, 19, 160, 1400, 3000, 100000, 2} // expert
};

// Solved boards built before the nearest one out of the band is taken, and before the search
// gives up altogether (never reached by any seed the tests try).
constexpr int kBandAttempts = 48;
constexpr int kMaxAttempts = 400;
constexpr int kBoardsPerComponent = 4;
constexpr int kStarOrders = 6; // identical pieces the star search follows one by one
constexpr uint64_t kRungSalt = 0x70757a7a6c65ull;

// The style of a rung's solved boards, after the file's worlds.
Style styleFor(int rung, Rng& rng) {
    Style s;
    s.empties = rng.range(1, 2);
    s.goalFixed = true;
    if (rung <= 1) {
        s.routeMin = 3, s.routeMax = 5;
        s.fixedOtherMin = 3, s.fixedOtherMax = 6;
    } else if (rung <= 4) {
        s.routeMin = 4, s.routeMax = 6;
        s.fixedOtherMin = 2, s.fixedOtherMax = 5;
        s.decoysMax = rng.below(3) == 0 ? 1 : 0, s.decoysCopyTrack = true;
        s.fixedRouteMax = rng.below(3) == 0 ? 1 : 0;
        s.goalFixed = rng.below(4) != 0;
    } else {
        s.routeMin = 4, s.routeMax = rung == 7 ? 7 : 6;
        s.empties = rng.range(2, rung == 7 ? 3 : 2);
        s.decoysMax = 1, s.decoysCopyTrack = true;
        s.fixedOtherMin = 1, s.fixedOtherMax = 4;
        s.fixedRouteMax = 2;
        s.goalFixed = rng.below(2) == 0;
    }
    return s;
}

// How far the greedy effort lies outside the band, in thousandths of the band's edge
// (0 inside): a whole-number measure, the same on every platform.
uint64_t bandDistance(uint32_t effort, const RungTargets& t) {
    const uint64_t e = std::max<uint32_t>(1, effort);
    if (e < t.greedyLo) return t.greedyLo * 1000ull / e - 1000;
    if (e > t.greedyHi) return e * 1000ull / t.greedyHi - 1000;
    return 0;
}

GreedyOptions runOptions(uint32_t reach, uint64_t seed) {
    GreedyOptions opt;
    opt.seed = seed;
    opt.maxSlides = reach;
    return opt;
}

uint32_t median(double m) {
    return static_cast<uint32_t>(m); // medians of an odd number of runs: whole slides
}

// The rules of a starting board that need no proof (first slides, chance, tier, fair stars),
// then the greedy player's effort on it; 0 when it breaks one.
uint32_t screenBoard(const RungTargets& t, const Component& comp, const StateGraph& g,
                     const TrackRules& rules, const Level& solved, uint32_t pick) {
    if (g.offset[pick + 1] - g.offset[pick] < static_cast<uint32_t>(kMinLegalFirst)) return 0;
    if (randomOptimalChance(comp, g, pick) >= kMaxChance) return 0;
    if (techniqueTier(comp, g, rules, pick) < t.tierMin) return 0;
    StarFairness stars;
    if (!starFairness(levelFromBoard(comp.boards[pick], solved), comp, g, rules, pick, stars,
                      kStarOrders))
        return 0;
    // Whole numbers: winnable / draws >= kMinStarShare, with the share as a percentage.
    constexpr uint64_t kSharePercent = static_cast<uint64_t>(kMinStarShare * 100 + 0.5);
    if (stars.winnable * 100 < kSharePercent * stars.draws) return 0;
    // The runs are seeded by the starting board, as the shipped levels' are.
    const GreedyOptions opt = runOptions(40 * t.greedyHi + 200, comp.boards[pick]);
    return std::max<uint32_t>(1, median(greedyMedian(comp, g, rules, pick, opt)));
}

// The rest of the grading, for a board worth taking: the solver's proof of the optimum (its
// solution is the hint's), the stored route and every other player. False when a rule
// refuses it.
bool gradeFully(const RungTargets& t, const Component& comp, const StateGraph& g,
                const TrackRules& rules, const Level& solved, uint32_t pick, uint32_t greedy,
                Puzzle& out) {
    Level lv = levelFromBoard(comp.boards[pick], solved);
    const share::Certified proof = share::certify(toBoard(lv.cells));
    if (!proof.ok() || proof.record.targetMoves != comp.dist[pick]) return false;
    lv.moves = proof.record.slides;
    if (!fillRoute(lv) || routePieces(lv) < kMinRoutePieces) return false;
    StarFairness stars;
    starFairness(lv, comp, g, rules, pick, stars, kStarOrders);
    const uint64_t runSeed = comp.boards[pick];
    out.record = proof.record;
    out.optimum = comp.dist[pick];
    out.tier = techniqueTier(comp, g, rules, pick);
    out.states = static_cast<uint32_t>(comp.boards.size());
    out.starDraws = stars.draws;
    out.starWinnable = stars.winnable;
    out.efforts[PlayerGreedy] = greedy;
    out.inBand = bandDistance(greedy, t) == 0;
    for (int depth = 1; depth <= 3; ++depth)
        out.efforts[PlayerPlan1 + depth - 1] = median(
            plannerMedian(comp, g, rules, pick, depth, runOptions(10 * t.greedyHi + 200, runSeed)));
    out.efforts[PlayerExplorer] =
        median(explorerMedian(g, pick, runOptions(40 * t.greedyHi + 200, runSeed)));
    return true;
}

// One attempt of a seed at a rung: a solved board, its graded component and the starting
// boards drawn from it at the target optimum. The same attempt always draws the same.
struct Attempt {
    Level solved;
    TrackRules rules;
    StateGraph graph;
    std::vector<uint32_t> picks;
};

bool drawAttempt(uint64_t seed, int rung, int attempt, Component& comp, Attempt& a) {
    const RungTargets& t = kRungs[rung];
    Rng rng(mixSeed(seed ^ kRungSalt, static_cast<uint64_t>(rung), static_cast<uint64_t>(attempt)));
    const Style style = styleFor(rung, rng);
    if (!buildSolved(style, rng, a.solved) || trackPieces(a.solved) < 3) return false;
    const double arrangements = arrangementCount(a.solved);
    if (arrangements > 4.0 * t.componentCap) return false;
    a.rules = levelRules(a.solved);
    // The component has at most as many boards as arrangements, and is dropped past the cap:
    // its index is sized for the smaller at once instead of growing step by step.
    const size_t expected = static_cast<size_t>(std::min<double>(arrangements, t.componentCap));
    if (!gradeComponent(packBoard(a.solved), a.rules, t.componentCap, comp, expected)) return false;
    if (comp.boards.size() < t.componentMin || comp.maxDist < t.optimumLo) return false;
    const int target = std::min(rng.range(t.optimumLo, t.optimumHi), comp.maxDist);
    std::vector<uint32_t> at;
    for (uint32_t k = 0; k < comp.boards.size(); ++k)
        if (comp.dist[k] == target) at.push_back(k);
    const int draws = std::min<int>(kBoardsPerComponent, static_cast<int>(at.size()));
    a.picks.clear();
    for (int d = 0; d < draws; ++d) {
        const uint32_t j = d + rng.below(static_cast<uint32_t>(at.size() - d));
        std::swap(at[d], at[j]);
        a.picks.push_back(at[d]);
    }
    a.graph = buildGraph(comp, a.rules);
    return true;
}

} // namespace

const char* difficultyName(Difficulty d) {
    switch (d) {
    case Difficulty::Easy:
        return "easy";
    case Difficulty::Medium:
        return "medium";
    case Difficulty::Hard:
        return "hard";
    case Difficulty::Expert:
        return "expert";
    }
    return "easy";
}

int rungOf(Difficulty d) {
    switch (d) {
    case Difficulty::Easy:
        return 0;
    case Difficulty::Medium:
        return 3;
    case Difficulty::Hard:
        return 6;
    case Difficulty::Expert:
        return 7;
    }
    return 0;
}

int weekdayRung(int weekday) {
    return std::clamp(weekday, 0, 6);
}

const RungTargets& rungTargets(int rung) {
    return kRungs[std::clamp(rung, 0, kRungCount - 1)];
}

Puzzle makePuzzle(uint64_t seed, int rung) {
    if (rung < 0 || rung >= kRungCount) return Puzzle{};
    const RungTargets& t = kRungs[rung];
    // Kept between calls: a component's tables then cost no allocation.
    static thread_local Component comp;
    Attempt a;
    Puzzle p;
    auto take = [&](int attempt) {
        p.ok = true;
        p.rung = rung;
        p.attempts = attempt + 1;
        return p;
    };
    // Boards outside the effort band, nearest first once no board inside it turns up. Only
    // the board taken is graded in full.
    struct Near {
        uint64_t distance;
        int attempt, draw;
    };
    std::vector<Near> near;
    for (int attempt = 0; attempt < kBandAttempts; ++attempt) {
        if (!drawAttempt(seed, rung, attempt, comp, a)) continue;
        for (int d = 0; d < static_cast<int>(a.picks.size()); ++d) {
            const uint32_t greedy = screenBoard(t, comp, a.graph, a.rules, a.solved, a.picks[d]);
            if (greedy == 0) continue;
            const uint64_t distance = bandDistance(greedy, t);
            if (distance > 0)
                near.push_back({distance, attempt, d});
            else if (gradeFully(t, comp, a.graph, a.rules, a.solved, a.picks[d], greedy, p))
                return take(attempt);
        }
    }
    std::stable_sort(near.begin(), near.end(),
                     [](const Near& x, const Near& y) { return x.distance < y.distance; });
    for (const Near& n : near) {
        drawAttempt(seed, rung, n.attempt, comp, a);
        const uint32_t pick = a.picks[n.draw];
        const uint32_t greedy = screenBoard(t, comp, a.graph, a.rules, a.solved, pick);
        if (gradeFully(t, comp, a.graph, a.rules, a.solved, pick, greedy, p))
            return take(n.attempt);
    }
    // No board of the first attempts keeps every rule (no seed the tests try comes here): the
    // first one that does.
    for (int attempt = kBandAttempts; attempt < kMaxAttempts; ++attempt) {
        if (!drawAttempt(seed, rung, attempt, comp, a)) continue;
        for (uint32_t pick : a.picks) {
            const uint32_t greedy = screenBoard(t, comp, a.graph, a.rules, a.solved, pick);
            if (greedy && gradeFully(t, comp, a.graph, a.rules, a.solved, pick, greedy, p))
                return take(attempt);
        }
    }
    return Puzzle{};
}

} // namespace tw::core::gen
