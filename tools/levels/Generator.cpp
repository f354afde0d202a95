#include "Generator.h"

#include "Builder.h"
#include "PlayerModel.h"
#include "Rng.h"
#include "Solver.h"
#include "Stats.h"
#include "Tier.h"
#include "Variety.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <thread>

namespace lv {

namespace {

constexpr int kAttempts = 600;
// Components that gave candidates before a slot stops: the lessons and each world's finale
// are worth a wider search.
int componentsFor(int index) {
    int world, number;
    levelWorld(index, world, number);
    if (index < kTeachingLevels) return 12;
    if (number == kWorldSizes[world]) return 8;
    return world < 2 ? 4 : 2; // the first worlds' components are small and cheap
}
constexpr double kStarAim = 0.6;
constexpr int kBoardsPerComponent = 6;
constexpr size_t kKeep = 8; // candidates a slot offers to the file-order pass
// Components above this are not graded: the solver must re-prove every level quickly.
constexpr size_t kComponentCap[kWorldCount] = {60000, 250000, 600000, 900000};
// ... and below this a board leaves too few choices: a long but forced corridor of slides is
// work, not planning.
constexpr size_t kComponentMin[kWorldCount] = {kMinStates, 300, 2000, 5000};

struct WorldCurve {
    int lo, hi;      // optimum from the first level after the lessons to the last
    double from, to; // effort likewise
};
constexpr WorldCurve kCurve[kWorldCount] = {
    {5, 12, 4, 150}, {8, 18, 25, 600}, {12, 24, 120, 1500}, {16, 32, 420, 3500}};

// The lessons: optimum and the idea each one adds.
struct Lesson {
    int optimum;
    const char* idea;
};
constexpr Lesson kLessons[kTeachingLevels] = {
    {1, "One slide joins the track."},
    {2, "Two slides, one after the other."},
    {3, "A fixed tile stands in the way: take a piece around it."},
    {3, "Two empty cells: only one of them is the right place."},
    {4, "A blank tile blocks the gap: move it aside first."},
    {4, "A longer route: four pieces of track."},
    {5, "The goal can slide too."},
    {5, "Sometimes the track has to be broken to be mended."},
    {6, "Three pieces to move."},
    {6, "Everything at once."},
};

// Where a world's level stands between its first lesson-free level and its last (0..1).
double worldProgress(int world, int number) {
    const int first = world == 0 ? kTeachingLevels + 1 : 1;
    const int span = kWorldSizes[world] - first;
    return span > 0 ? std::clamp((number - first) / static_cast<double>(span), 0.0, 1.0) : 0.0;
}

Style styleFor(int world, int number, Rng& rng) {
    Style s;
    s.empties = 2;
    switch (world) {
    case 0:
        // Fair stars: no piece lies off the track in the first two worlds.
        s.routeMin = 3, s.routeMax = number <= 30 ? 3 : 4;
        s.empties = number <= 30 ? 2 : rng.range(1, 2);
        s.fixedOtherMin = 3, s.fixedOtherMax = 7;
        s.fixedRouteMax = number > 50 ? 1 : 0;
        s.goalFixed = number < 70 || rng.below(3) != 0;
        if (number <= kTeachingLevels) {
            s.empties = 2;
            s.routeMax = number == 6 ? 4 : 3;
            s.routeMin = s.routeMax;
            s.fixedRouteMax = 0;
            s.goalFixed = number != 7;
        }
        break;
    case 1:
        s.routeMin = 3, s.routeMax = number <= 20 ? 4 : 5;
        s.empties = rng.range(1, 2);
        s.fixedOtherMin = 2, s.fixedOtherMax = number <= 60 ? 5 : 4;
        s.fixedRouteMax = number > 40 ? 1 : 0;
        s.goalFixed = number <= 20 || rng.below(number <= 60 ? 3 : 2) != 0;
        break;
    case 2:
        s.routeMin = 4, s.routeMax = 6;
        s.decoysMin = 0, s.decoysMax = number <= 45 ? 1 : 2;
        s.fixedOtherMin = 1, s.fixedOtherMax = 4;
        s.fixedRouteMax = number <= 60 ? 1 : 2;
        s.goalFixed = number <= 30 || rng.below(2) == 0;
        break;
    default:
        s.routeMin = 5, s.routeMax = 7;
        s.empties = rng.range(2, 3);
        s.decoysMin = number <= 60 ? 0 : 1, s.decoysMax = number <= 30 ? 1 : 2;
        s.fixedOtherMin = 1, s.fixedOtherMax = 3;
        s.fixedRouteMin = 1, s.fixedRouteMax = 2;
        s.goalFixed = rng.below(number <= 20 ? 2 : 4) == 0;
        break;
    }
    return s;
}

int trackPieces(const Level& lv) {
    int n = 0;
    for (const Cell& c : lv.cells)
        n += c.t == TileStraight || c.t == TileCurve;
    return n;
}

Level levelFromBoard(uint64_t board, const Level& solved) {
    Level lv;
    for (int c = 0; c < 16; ++c) {
        Cell& cell = lv.cells[c];
        if (solved.cells[c].isFix) {
            cell = solved.cells[c];
        } else {
            classCodes(nibble(board, c), cell.t, cell.a);
        }
        cell.isPathCell = false;
    }
    return lv;
}

// What the stored solution does, for the lessons.
struct SolutionTraits {
    int moved = 0;      // distinct tiles slid
    bool turns = false; // one tile slides in two directions
    bool movesGoal = false;
    bool movesBlank = false;
    int routePieces = 0;
    int pieces = 0;
    bool allPiecesOnTrack = true;
};

SolutionTraits traitsOf(const Level& lv) {
    SolutionTraits t;
    std::array<int, 16> origin;
    for (int c = 0; c < 16; ++c)
        origin[c] = c;
    int firstDir[16];
    std::fill(firstDir, firstDir + 16, -1);
    bool slid[16] = {};
    for (const Move& m : lv.moves) {
        const int from = m.x * 4 + m.y;
        const int to = from + (m.d == 0 ? -4 : m.d == 1 ? 4 : m.d == 2 ? -1 : 1);
        const int o = origin[from];
        origin[to] = o;
        slid[o] = true;
        if (firstDir[o] >= 0 && firstDir[o] != m.d) t.turns = true;
        if (firstDir[o] < 0) firstDir[o] = m.d;
        t.movesGoal |= lv.cells[o].t == TileGoal;
        t.movesBlank |= lv.cells[o].t == TileBlank;
    }
    for (int c = 0; c < 16; ++c) {
        t.moved += slid[c];
        const bool piece = lv.cells[c].t == TileStraight || lv.cells[c].t == TileCurve;
        t.routePieces += piece && lv.cells[c].isPathCell;
        t.pieces += piece;
        if (piece && !lv.cells[c].isPathCell) t.allPiecesOnTrack = false;
    }
    return t;
}

bool lessonHolds(int index, const SolutionTraits& t, const GenStats& st) {
    switch (index) {
    case 1:
        return t.moved == 2;
    case 2:
        return t.turns;
    case 3:
        return st.legalFirst >= 2 && st.firstMoves < st.legalFirst;
    case 4:
        return t.movesBlank;
    case 5:
        return t.routePieces >= 4;
    case 6:
        return t.movesGoal;
    case 7:
        return st.tier >= 1;
    case 8:
        return t.moved >= 3;
    case 9:
        return t.moved >= 3 && st.tier >= 1;
    default:
        return true;
    }
}

// A starting board of the component as a level, or false when it breaks a rule of its slot.
bool makeCandidate(int index, const Component& comp, const StateGraph& g, const TrackRules& rules,
                   const Level& solved, uint32_t pick, Candidate& out) {
    int world, number;
    levelWorld(index, world, number);
    const bool lesson = index < kTeachingLevels;
    GenStats& st = out.stats;
    st = GenStats{};
    st.legalFirst = static_cast<int>(g.offset[pick + 1] - g.offset[pick]);
    if (!lesson && st.legalFirst < kMinLegalFirst) return false;
    st.chance = randomOptimalChance(comp, g, pick);
    if (!lesson && st.chance >= kMaxChance) return false;
    Level lv = levelFromBoard(comp.boards[pick], solved);
    for (Slide s : comp.downhill(pick))
        lv.moves.push_back(toMove(s));
    if (!fillRoute(lv)) return false;
    const SolutionTraits traits = traitsOf(lv);
    if (world < 2 && !traits.allPiecesOnTrack) return false;
    st.optimum = comp.dist[pick];
    st.firstMoves = comp.optimalFirstMoves(pick);
    st.component = static_cast<uint32_t>(comp.boards.size());
    st.tier = techniqueTier(comp, g, rules, pick);
    if (lesson && !lessonHolds(index, traits, st)) return false;
    const double target = targetEffort(index);
    GreedyOptions opt;
    opt.seed = packBoard(lv);
    // A run far beyond the target is out of the running anyway; below half of the runs the
    // cut does not change the median.
    opt.maxSlides = static_cast<uint32_t>(std::min(200000.0, 40 * target + 200));
    st.effort = greedyMedian(comp, g, rules, pick, opt);
    // Effort first; then the tier, and in the later worlds star draws the solution can
    // collect in full (the first two worlds have no piece off the track at all).
    const double stars = fullStarShare(traits.routePieces, traits.pieces);
    out.score = std::abs(std::log(st.effort) - std::log(target)) +
                0.5 * std::abs(st.tier - targetTier(index)) + 2.0 * std::max(0.0, kStarAim - stars);
    out.level = std::move(lv);
    return true;
}

} // namespace

int targetOptimum(int index) {
    int world, number;
    levelWorld(index, world, number);
    if (index < kTeachingLevels) return kLessons[index].optimum;
    const WorldCurve c = kCurve[world];
    double t = c.lo + (c.hi - c.lo) * worldProgress(world, number);
    // Rhythm: a peak every tenth level and a breather after it, never more than two slides
    // below the level before.
    const int step = number % 10;
    if (step == 0) t += 1;
    if (step == 1) t -= 1;
    return std::clamp(static_cast<int>(std::lround(t)), c.lo, c.hi);
}

double targetEffort(int index) {
    int world, number;
    levelWorld(index, world, number);
    if (index < kTeachingLevels) return 1 + 2 * index;
    const WorldCurve c = kCurve[world];
    double e = c.from * std::pow(c.to / c.from, worldProgress(world, number));
    const int step = number % 10;
    if (step == 0) e *= 1.25;
    if (step == 1) e *= 0.8;
    if (number == kWorldSizes[world]) e *= 2.5; // no plateau: the world ends on its hardest
    return e;
}

int targetTier(int index) {
    int world, number;
    levelWorld(index, world, number);
    switch (world) {
    case 0:
        return number > 70 ? 1 : 0;
    case 1:
        return 1;
    case 2:
        return 2;
    default:
        return number > 40 ? 3 : 2;
    }
}

const char* teachingIdea(int index) {
    return index >= 0 && index < kTeachingLevels ? kLessons[index].idea : nullptr;
}

std::vector<Candidate> slotCandidates(int index, uint64_t seed, int round) {
    int world, number;
    levelWorld(index, world, number);
    const int target = targetOptimum(index);
    const size_t minStates = index < kTeachingLevels ? 0 : kComponentMin[world];
    // Kept per thread: the large components of the late worlds then cost no allocation.
    static thread_local Component comp;
    std::vector<Candidate> out;
    int used = 0;
    const int firstAttempt = round * kAttempts;
    for (int attempt = firstAttempt; attempt < firstAttempt + kAttempts; ++attempt) {
        Rng rng(mixSeed(seed, static_cast<uint64_t>(index), static_cast<uint64_t>(attempt)));
        const Style style = styleFor(world, number, rng);
        Level solved;
        if (!buildSolved(style, rng, solved)) continue;
        if (trackPieces(solved) < 3) continue;
        if (arrangementCount(solved) > 8.0 * kComponentCap[world]) continue;
        const TrackRules rules = levelRules(solved);
        if (!gradeComponent(packBoard(solved), rules, kComponentCap[world], comp)) continue;
        if (comp.maxDist < target || comp.boards.size() < minStates) continue;
        std::vector<uint32_t> at;
        for (uint32_t k = 0; k < comp.boards.size(); ++k)
            if (comp.dist[k] == target) at.push_back(k);
        const StateGraph g = buildGraph(comp, rules);
        // A few starting boards of the component, drawn without repeats.
        const int draws = std::min<int>(kBoardsPerComponent, static_cast<int>(at.size()));
        bool any = false;
        for (int d = 0; d < draws; ++d) {
            const uint32_t j = d + rng.below(static_cast<uint32_t>(at.size() - d));
            std::swap(at[d], at[j]);
            Candidate c;
            if (!makeCandidate(index, comp, g, rules, solved, at[d], c)) continue;
            c.stats.attempts = attempt - firstAttempt + 1;
            out.push_back(std::move(c));
            any = true;
        }
        if (any && ++used == componentsFor(index)) break;
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    if (out.size() > kKeep) out.resize(kKeep);
    return out;
}

namespace {

// Levels of the file so far: no board, solved board or solution twice (also mirrored or
// rotated), no track shape more than kMaxShapeUses times.
class Variety {
  public:
    bool admits(const Level& lv) const {
        LevelKeys k;
        if (!levelKeys(lv, k)) return false;
        auto it = shapes_.find(k.shape);
        return !starts_.count(k.start) && !solved_.count(k.solved) &&
               !solutions_.count(k.solution) && (it == shapes_.end() || it->second < 3);
    }
    void add(const Level& lv) {
        LevelKeys k;
        levelKeys(lv, k);
        starts_.insert(k.start);
        solved_.insert(k.solved);
        solutions_.insert(k.solution);
        ++shapes_[k.shape];
    }

  private:
    std::set<std::string> starts_, solved_, solutions_;
    std::map<std::string, int> shapes_;
};

} // namespace

GenResult generateLevels(uint64_t seed, int count, int threads) {
    GenResult r;
    std::vector<std::vector<Candidate>> cands(count);
    std::atomic<int> next{0};
    auto work = [&] {
        for (int k = next++; k < count; k = next++)
            cands[k] = slotCandidates(k, seed, 0);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < std::max(1, threads); ++t)
        pool.emplace_back(work);
    work();
    for (auto& t : pool)
        t.join();
    // Repeats are settled in file order, so the result does not depend on which thread
    // finished first.
    Variety variety;
    for (int k = 0; k < count; ++k) {
        const Candidate* pick = nullptr;
        for (int round = 1; !pick && round <= 4; ++round) {
            for (const Candidate& c : cands[k])
                if (variety.admits(c.level)) {
                    pick = &c;
                    break;
                }
            if (!pick) cands[k] = slotCandidates(k, seed, round);
        }
        if (!pick) break;
        variety.add(pick->level);
        r.levels.push_back(pick->level);
        r.stats.push_back(pick->stats);
    }
    return r;
}

} // namespace lv
