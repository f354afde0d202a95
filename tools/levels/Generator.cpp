#include "Generator.h"

#include "CoreGen.h"
#include "Lessons.h"
#include "Selection.h"
#include "Solver.h"
#include "Stats.h"
#include "Variety.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <cstdio>
#include <cstdlib>

namespace lv {

namespace {

constexpr int kAttempts = 600;
// How widely a slot looks: components that gave candidates before it stops, starting boards
// drawn from each, candidates kept from one component and in all. The lessons and each
// world's finale are worth a wider search. A settled file looks wider still (its worlds then
// have alternatives to trade), and most of all in the last worlds, whose players are the
// hardest to please at once.
struct SlotReach {
    int components, boards, perComponent;
    size_t keep;
};
SlotReach reachFor(int index, const GenOptions& opt) {
    int world, number;
    levelWorld(index, world, number);
    SlotReach r{world < 2 ? 4 : 2, 6, 4, 12}; // the first worlds' components are small and cheap
    if (opt.settle) r = {world < 2 ? 6 : 3, 8, 6, 16};
    if (index < kTeachingLevels)
        r.components = 12;
    else if (number == kWorldSizes[world])
        r.components = 8;
    return r;
}
constexpr double kFullGradeScore = 1.0; // greedy-only score beyond which nobody else grades
// Each player's effort against the greedy player's on the same boards, per world (measured
// over whole worlds); the curves of the players share the greedy one's shape.
constexpr double kPlayerRatio[kWorldCount][kPlayerKinds] = {
    {1, 1.05, 0.86, 0.73, 5.0},
    {1, 1.09, 0.78, 0.71, 3.5},
    {1, 0.91, 0.68, 0.58, 4.9},
    {1, 0.86, 0.64, 0.52, 3.0},
};
// The explorer's median of a few runs is the noisiest figure: it counts a little less.
constexpr double kPlayerWeight[kPlayerKinds] = {1, 1, 1, 1, 0.7};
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

// Where a world's level stands between its first lesson-free level and its last (0..1).
double worldProgress(int world, int number) {
    const int first = world == 0 ? kTeachingLevels + 1 : 1;
    const int span = kWorldSizes[world] - first;
    return span > 0 ? std::clamp((number - first) / static_cast<double>(span), 0.0, 1.0) : 0.0;
}

// A slot carries an idea when its place in a low-discrepancy sequence falls below the share:
// the levels with it are spread evenly, and the share holds exactly over any stretch.
bool slotCarries(int number, double salt, double share) {
    const double x = number * 0.6180339887498949 + salt;
    return x - std::floor(x) < share;
}

// Decoys, fixed track and loose goals arrive in the first world's second half and ramp
// through the second world.
struct SlotIdeas {
    bool decoy = false, fixedTrack = false, looseGoal = false;
};
SlotIdeas slotIdeas(int world, int number) {
    SlotIdeas k;
    if (world == 0 && number > kWorldSizes[0] / 2) {
        const double p = (number - kWorldSizes[0] / 2) / double(kWorldSizes[0] / 2);
        k.decoy = slotCarries(number, 0.11, 0.12 + 0.25 * p);
        k.fixedTrack = slotCarries(number, 0.47, 0.15 + 0.3 * p);
        k.looseGoal = slotCarries(number, 0.83, 0.12 + 0.2 * p);
    } else if (world == 1) {
        const double p = (number - 1) / double(kWorldSizes[1] - 1);
        k.decoy = slotCarries(number, 0.11, 0.25 + 0.25 * p);
        k.fixedTrack = slotCarries(number, 0.47, 0.3 + 0.25 * p);
        k.looseGoal = slotCarries(number, 0.83, 0.2 + 0.2 * p);
    }
    return k;
}

// From the third round of a slot on, a decoy that keeps failing the star rule is let go.
Style styleFor(int world, int number, int round, Rng& rng) {
    Style s;
    s.empties = 2;
    switch (world) {
    case 0:
        // Longer tracks later on: every level of a world takes its own set of cells.
        s.routeMin = number <= 60 ? 3 : 4, s.routeMax = number <= 30 ? 4 : number <= 60 ? 5 : 6;
        s.empties = number <= 30 ? 2 : rng.range(1, 2);
        s.fixedOtherMin = 3, s.fixedOtherMax = 7;
        s.fixedRouteMax = 0;
        s.goalFixed = true;
        if (number <= kTeachingLevels) {
            s.empties = 2;
            s.routeMax = number == 6 ? 4 : 3;
            s.routeMin = s.routeMax;
            s.fixedRouteMax = 0;
            s.goalFixed = number != 7;
            // The last lesson builds its route through a fixed piece.
            if (number == 10) s.fixedRouteMin = s.fixedRouteMax = 1;
        }
        break;
    case 1:
        s.routeMin = number <= 30 ? 3 : 4, s.routeMax = number <= 20 ? 5 : 6;
        s.empties = rng.range(1, 2);
        s.fixedOtherMin = 2, s.fixedOtherMax = number <= 60 ? 5 : 4;
        s.fixedRouteMax = 0;
        s.goalFixed = true;
        break;
    case 2:
        // One decoy at most, a twin of a track piece: every star draw stays winnable but
        // those that need both twins on the track.
        s.routeMin = 4, s.routeMax = 6;
        s.decoysMin = 0, s.decoysMax = 1, s.decoysCopyTrack = true;
        s.fixedOtherMin = 1, s.fixedOtherMax = 4;
        s.fixedRouteMax = number <= 60 ? 1 : 2;
        s.goalFixed = number <= 30 || rng.below(2) == 0;
        break;
    default:
        s.routeMin = 5, s.routeMax = 7;
        s.empties = rng.range(2, 3);
        s.decoysMin = 0, s.decoysMax = 1, s.decoysCopyTrack = true;
        s.fixedOtherMin = 1, s.fixedOtherMax = 3;
        s.fixedRouteMin = 1, s.fixedRouteMax = 2;
        s.goalFixed = rng.below(number <= 20 ? 2 : 4) == 0;
        break;
    }
    const SlotIdeas ideas = slotIdeas(world, number);
    if (ideas.decoy && round < 3) {
        // With a longer track the twin can stand in for its piece beside most pairs of the
        // others: the star draws stay winnable.
        s.decoysMin = s.decoysMax = 1, s.decoysCopyTrack = true;
        s.routeMin = std::max(s.routeMin, 4);
        s.routeMax = std::max(s.routeMax, 5);
    }
    if (ideas.fixedTrack) s.fixedRouteMin = s.fixedRouteMax = 1;
    if (ideas.looseGoal) s.goalFixed = false;
    return s;
}

// Boards reachable at most: a tile never leaves the region of movable cells it stands in (fixed
// cells wall them off), so the arrangements multiply region by region. A board whose bound is
// over the cap is not graded: most of them fill the cap before the grading gives up.
double regionBound(const Level& lv) {
    int region[kCellCount];
    std::fill(region, region + kCellCount, -1);
    double bound = 1;
    for (int first = 0; first < kCellCount; ++first) {
        if (region[first] >= 0 || lv.cells[first].fixed) continue;
        int stack[kCellCount], top = 0, cells = 0;
        int classes[16] = {};
        stack[top++] = first;
        region[first] = first;
        while (top) {
            const int c = stack[--top];
            ++cells;
            ++classes[tileClass(lv.cells[c].kind, lv.cells[c].opening)];
            for (int d = 0; d < 4; ++d) {
                const int n = kNeighbourTable[c][d];
                if (n < 0 || region[n] >= 0 || lv.cells[n].fixed) continue;
                region[n] = first;
                stack[top++] = n;
            }
        }
        for (int k = 2; k <= cells; ++k)
            bound *= k;
        for (int count : classes)
            for (int k = 2; k <= count; ++k)
                bound /= k;
    }
    return bound;
}

// Distance of a candidate to its slot's targets (lower is nearer): every player's effort
// against its own curve (in log), with a steep price past a factor of 2 from any of them; the
// technique tier; star draws below the world's aim. `players` counts the players graded so
// far; the others are left out, and so is the star term until `stars`: a score of fewer
// players and no stars, with the weights of all of them, is never above the full score.
double slotScore(int index, const GenStats& st, int players, bool stars, bool allWeights) {
    int world, number;
    levelWorld(index, world, number);
    double sum = 0, weights = 0, beyond = 0;
    for (int kind = 0; kind < kPlayerKinds; ++kind) {
        if (allWeights || kind < players) weights += kPlayerWeight[kind];
        if (kind >= players) continue;
        const double off = std::abs(std::log(std::max(1.0, st.efforts[kind])) -
                                    std::log(targetEffortOf(index, kind)));
        sum += kPlayerWeight[kind] * off;
        beyond += std::max(0.0, off - std::log(2.0));
    }
    // A level below its tier, and one that needs no track-breaking slide at all where one is
    // wanted, is further off than a level above it.
    const int tierGap = st.tier - targetTier(index);
    const double tierCost =
        tierGap < 0 ? 0.75 * -tierGap + (st.tier == 0 ? 1.0 : 0.0) : 0.5 * tierGap;
    return sum / weights + 2.0 * beyond + tierCost +
           (stars ? 3.0 * std::max(0.0, kWorldStarShare - st.stars) : 0.0);
}

// The score a candidate must beat to be among those the slot keeps, with the candidates so
// far: the last of them in the order the slot keeps them (no more than `perComponent` of one
// component).
double keptThreshold(const std::vector<Candidate>& out, const SlotReach& reach) {
    std::vector<const Candidate*> order;
    for (const Candidate& c : out)
        order.push_back(&c);
    std::stable_sort(order.begin(), order.end(),
                     [](const Candidate* a, const Candidate* b) { return a->score < b->score; });
    std::map<int, int> perComponent;
    size_t kept = 0;
    for (const Candidate* c : order)
        if (++perComponent[c->stats.attempts] <= reach.perComponent && ++kept == reach.keep)
            return c->score;
    return HUGE_VAL;
}

GreedyOptions playerOptions(int index, int kind, uint64_t seed) {
    GreedyOptions opt;
    opt.seed = seed;
    // A run far beyond the target is out of the running anyway; below half of the runs the
    // cut does not change the median. The greedy player's median past 2.2 times its target
    // already puts a candidate beyond kFullGradeScore, so its cut changes no choice. The
    // wanderers get a wider one: their efforts count in every score.
    const double reach = kind == PlayerGreedy ? 2.3 : 10;
    opt.maxSlides =
        static_cast<uint32_t>(std::min(200000.0, reach * targetEffortOf(index, kind) + 200));
    return opt;
}

// A starting board of the component as a level, or false when it breaks a rule of its slot.
// The greedy player grades it here; gradeFully adds the other players and the stars.
bool makeCandidate(int index, const Component& comp, const StateGraph& g, const TrackRules& rules,
                   BoardSight& sight, const Level& solved, uint32_t pick, Candidate& out) {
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
        lv.moves.push_back(toSolutionSlide(s));
    if (!fillRoute(lv)) return false;
    if (routePieces(lv) < kMinRoutePieces) return false;
    st.optimum = comp.dist[pick];
    st.firstMoves = comp.optimalFirstMoves(pick);
    st.component = static_cast<uint32_t>(comp.boards.size());
    st.tier = techniqueTier(comp, g, rules, pick);
    // From the third world on every level makes the player break track.
    if (world >= 2 && st.tier < 1) return false;
    if (lesson && !lessonProblem(index, comp, g, rules, pick).empty()) return false;
    st.effort = greedyMedian(g, pick, playerOptions(index, PlayerGreedy, packBoard(lv)), sight);
    st.efforts[PlayerGreedy] = st.effort;
    out.score = slotScore(index, st, 1, false, false);
    out.level = std::move(lv);
    return true;
}

// What full grading made of a candidate: it breaks the star rule (or it is beyond and nobody
// asked about the rule), it keeps the rule but the slot would not keep it, or it is graded.
enum class Grade { Refused, Beyond, Near };

// Every player and the star draws for a candidate the greedy player found near its target.
// A candidate that cannot come nearer than `threshold` is one the slot would not keep: each
// step only adds to the score, so the players are skipped once the score reaches it, and so
// are the star draws, the costliest step, unless `askRule` (whether a component gave any
// candidate that keeps the rules decides how many components a slot grades).
Grade gradeFully(int index, const Component& comp, const StateGraph& g, const TrackRules& rules,
                 BoardSight& sight, uint32_t pick, double threshold, bool askRule, Candidate& c) {
    bool beyond = slotScore(index, c.stats, 1, false, true) >= threshold;
    if (!beyond) {
        const uint64_t seed = packBoard(c.level);
        for (int kind = PlayerPlan1; kind <= PlayerPlan3; ++kind)
            c.stats.efforts[kind] = plannerMedian(g, pick, kind - PlayerPlan1 + 1,
                                                  playerOptions(index, kind, seed), sight);
        c.stats.efforts[PlayerExplorer] =
            explorerMedian(g, pick, playerOptions(index, PlayerExplorer, seed));
        beyond = slotScore(index, c.stats, kPlayerKinds, false, true) >= threshold;
    }
    if (beyond && !askRule) return Grade::Refused;
    StarFairness stars;
    // Many identical pieces multiply the boards the star search follows (and repeat each
    // other on the board): a few twins at most.
    if (!starFairness(c.level, comp, g, rules, pick, stars, 6) || stars.share() < kMinStarShare)
        return Grade::Refused;
    if (beyond) return Grade::Beyond;
    c.stats.stars = stars.share();
    c.score = slotScore(index, c.stats, kPlayerKinds, true, true);
    return Grade::Near;
}

} // namespace

int targetOptimum(int index) {
    int world, number;
    levelWorld(index, world, number);
    if (index < kTeachingLevels) return lessonPlan(index)->optimum;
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

double targetEffortOf(int index, int kind) {
    int world, number;
    levelWorld(index, world, number);
    return targetEffort(index) * kPlayerRatio[world][std::clamp(kind, 0, kPlayerKinds - 1)];
}

const char* teachingIdea(int index) {
    const LessonPlan* plan = lessonPlan(index);
    return plan ? plan->idea : nullptr;
}

std::vector<Candidate> slotCandidates(int index, uint64_t seed, int round, const GenOptions& opt) {
    const SlotReach reach = reachFor(index, opt);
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
        const Style style = styleFor(world, number, round, rng);
        Level solved;
        if (!buildSolved(style, rng, solved)) continue;
        if (trackPieces(solved) < 3) continue;
        // A settled file leaves out the boards that could outgrow the cap; the shipped one was
        // made with the looser bound.
        if (opt.settle ? regionBound(solved) > kComponentCap[world]
                       : arrangementCount(solved) > 8.0 * kComponentCap[world])
            continue;
        const TrackRules rules = levelRules(solved);
        if (!gradeComponent(packBoard(solved), rules, kComponentCap[world], comp)) continue;
        if (comp.maxDist < target || comp.boards.size() < minStates) continue;
        std::vector<uint32_t> at;
        for (uint32_t k = 0; k < comp.boards.size(); ++k)
            if (comp.dist[k] == target) at.push_back(k);
        const StateGraph g = buildGraph(comp, rules);
        BoardSight sight(comp, g, rules);
        // A few starting boards of the component, drawn without repeats.
        const int draws = std::min<int>(reach.boards, static_cast<int>(at.size()));
        bool any = false;
        for (int d = 0; d < draws; ++d) {
            const uint32_t j = d + rng.below(static_cast<uint32_t>(at.size() - d));
            std::swap(at[d], at[j]);
            Candidate c;
            if (!makeCandidate(index, comp, g, rules, sight, solved, at[d], c)) continue;
            // Far from the greedy target, the other players cannot bring it near.
            if (c.score > kFullGradeScore) continue;
            const Grade grade =
                gradeFully(index, comp, g, rules, sight, at[d], keptThreshold(out, reach), !any, c);
            if (grade == Grade::Refused) continue;
            any = true;
            if (grade == Grade::Beyond) continue;
            c.stats.attempts = attempt - firstAttempt + 1;
            out.push_back(std::move(c));
        }
        // A slot drawn again (its first candidates all repeat the file) looks wider.
        if (any && ++used == reach.components * (1 + round)) break;
    }
    auto nearest = [](const Candidate& a, const Candidate& b) { return a.score < b.score; };
    std::stable_sort(out.begin(), out.end(), nearest);
    // A few of each component: boards of one component share their solved routes, and the
    // file takes each route's cells once a world.
    std::vector<Candidate> kept;
    std::map<int, int> perComponent;
    for (Candidate& c : out)
        if (kept.size() < reach.keep && ++perComponent[c.stats.attempts] <= reach.perComponent)
            kept.push_back(std::move(c));
    return kept;
}

namespace {

// The candidates of every slot for the first rounds, made by whichever thread gets there
// first: the file-order pass takes a slot's candidates as soon as they exist, and spare
// threads draw second rounds ahead of it (a slot's candidates depend only on the generator's
// starting number, the slot and the round, so who made them changes nothing).
class SlotWork {
  public:
    static constexpr int kAhead = 2; // rounds made ahead of the pass: 0 and 1
    SlotWork(uint64_t seed, int count, const GenOptions& opt)
        : seed_(seed), count_(count), opt_(opt) {
        for (int r = 0; r < kAhead; ++r) {
            cands_[r].resize(count);
            state_[r] = std::vector<std::atomic<int>>(count);
        }
    }
    // Candidates of slot k in round r (< kAhead), made here unless another thread has begun;
    // while another thread makes them, this one makes the next free slot instead of waiting.
    std::vector<Candidate>& get(int k, int r) {
        if (claim(k, r)) make(k, r);
        while (state_[r][k].load(std::memory_order_acquire) != kReady)
            if (!makeNextFree(k)) std::this_thread::sleep_for(std::chrono::microseconds(200));
        return cands_[r][k];
    }
    // A spare thread: the first rounds of every slot in order, then the second rounds.
    void help(const std::atomic<bool>& done) {
        for (int r = 0; r < kAhead; ++r)
            for (int k = 0; k < count_ && !done.load(); ++k)
                if (claim(k, r)) make(k, r);
    }

  private:
    static constexpr int kFree = 0, kBusy = 1, kReady = 2;
    // The first free slot after `after` in the order the helpers take them; false when none.
    bool makeNextFree(int after) {
        for (int r = 0; r < kAhead; ++r)
            for (int k = r == 0 ? after + 1 : 0; k < count_; ++k)
                if (state_[r][k].load(std::memory_order_relaxed) == kFree && claim(k, r)) {
                    make(k, r);
                    return true;
                }
        return false;
    }
    bool claim(int k, int r) {
        int expect = kFree;
        return state_[r][k].compare_exchange_strong(expect, kBusy);
    }
    void make(int k, int r) {
        cands_[r][k] = slotCandidates(k, seed_, r, opt_);
        state_[r][k].store(kReady, std::memory_order_release);
    }
    uint64_t seed_;
    int count_;
    GenOptions opt_;
    std::vector<std::vector<Candidate>> cands_[kAhead];
    std::vector<std::atomic<int>> state_[kAhead];
};

} // namespace

GenResult generateLevels(uint64_t seed, int count, int threads, const GenOptions& opt) {
    GenResult r;
    SlotWork work(seed, count, opt);
    std::atomic<bool> done{false};
    std::vector<std::thread> pool;
    for (int t = 1; t < std::max(1, threads); ++t)
        pool.emplace_back([&] { work.help(done); });
    // Repeats are settled in file order, so the result does not depend on which thread
    // finished first.
    Variety variety;
    std::vector<SlotChoice> slots(count);
    int filled = 0;
    for (int k = 0; k < count; ++k, ++filled) {
        int world, number;
        levelWorld(k, world, number);
        SlotChoice& slot = slots[k];
        for (int round = 0; slot.chosen < 0 && round <= 6; ++round) {
            const size_t from = slot.cands.size();
            slot.addCandidates(round < SlotWork::kAhead ? work.get(k, round)
                                                        : slotCandidates(k, seed, round, opt));
            for (size_t j = from; j < slot.cands.size() && slot.chosen < 0; ++j)
                if (slot.keyed[j] && variety.admits(slot.keys[j], world))
                    slot.chosen = static_cast<int>(j);
        }
        if (slot.chosen < 0) break;
        variety.add(slot.keys[slot.chosen], world);
    }
    done = true;
    for (auto& t : pool)
        t.join();
    slots.resize(filled);
    if (opt.settle) settleWorlds(slots, variety);
    for (const SlotChoice& slot : slots) {
        r.levels.push_back(slot.cands[slot.chosen].level);
        r.stats.push_back(slot.cands[slot.chosen].stats);
    }
    return r;
}

} // namespace lv
