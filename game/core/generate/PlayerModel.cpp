/*
 * Measures how hard a graded component is by letting simulated players slide through it.
 * buildGraph turns the grading into a graph, on which greedy, planning and wandering players make
 * repeated seeded runs; a player's figure is the median number of slides. Beside them stand two
 * computed figures, the expected length of a purely random walk and the chance that it solves
 * optimally. BoardSight remembers board scores so that runs can share them, and playerFigures
 * gathers the results for board 0.
 */
#include "game/core/generate/PlayerModel.h"

#include "game/core/generate/Rng.h"
#include "game/core/generate/Tier.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace tw::core::gen {

// Needs a component that gradeComponent finished: edgeStart then has one entry more than boards,
// and the copies below rely on it.
StateGraph buildGraph(const Component& comp, const TrackRules& rules) {
    // The grading already holds every board's neighbours in slide order; only the cell each
    // slide moves and the joined boards are added.
    StateGraph g;
    const size_t n = comp.boards.size();
    g.offset.assign(comp.edgeStart.begin(), comp.edgeStart.begin() + n + 1);
    g.edges.assign(comp.edges.begin(), comp.edges.begin() + g.offset[n]);
    g.moved.reserve(g.edges.size());
    g.complete.resize(n);
    for (size_t k = 0; k < n; ++k) {
        g.complete[k] = rules.isComplete(comp.boards[k]);
        // Slides come in the order in which the edges were recorded, under the same fixedBits, so
        // moved[e] belongs to edges[e].
        forEachSlide(comp.boards[k], comp.fixedBits,
                     [&](uint64_t, Slide s) { g.moved.push_back(s.cell); });
    }
    return g;
}

// Collects the boards on shortest solutions from `from`, layers[d] holding those d slides away
// from a joined board. A board with no solution gives no layers; a joined one gives a single layer
// holding itself.
std::vector<std::vector<uint32_t>> optimalCone(const Component& comp, const StateGraph& g,
                                               uint32_t from) {
    const int top = comp.dist[from];
    if (top == 255) return {};
    std::vector<std::vector<uint32_t>> layers(top + 1);
    std::vector<uint8_t> inCone(comp.boards.size(), 0);
    layers[top].push_back(from);
    inCone[from] = 1;
    for (int d = top; d > 0; --d)
        for (uint32_t k : layers[d])
            for (uint32_t e = g.offset[k]; e < g.offset[k + 1]; ++e) {
                const uint32_t nb = g.edges[e];
                if (comp.dist[nb] != d - 1 || inCone[nb]) continue;
                inCone[nb] = 1;
                layers[d - 1].push_back(nb);
            }
    return layers;
}

namespace {

// The greedy player's next board from `cur`.
uint32_t greedyStep(const StateGraph& g, uint32_t cur, uint32_t run, Rng& rng,
                    const std::vector<uint32_t>& seenIn, BoardSight& sight) {
    // cur must have at least one slide, which the caller checks. A joined neighbour comes first,
    // then the highest chained score among boards this run has not seen, then a random neighbour
    // when all have been seen.
    const uint32_t lo = g.offset[cur], hi = g.offset[cur + 1];
    for (uint32_t e = lo; e < hi; ++e)
        if (g.complete[g.edges[e]]) return g.edges[e];
    uint32_t pick = ~0u, ties = 0;
    int best = -1;
    for (uint32_t e = lo; e < hi; ++e) {
        const uint32_t nb = g.edges[e];
        if (seenIn[nb] == run) continue;
        const int score = sight.chained(nb);
        // A better score restarts the count, so its board is taken for certain; a second tie
        // replaces it with chance 1/2, a third with 1/3.
        if (score > best) best = score, ties = 0;
        // A reservoir draw among the best keeps every tie equally likely.
        if (score == best && rng.below(++ties) == 0) pick = nb;
    }
    if (pick != ~0u) return pick;
    return g.edges[lo + rng.below(hi - lo)];
}

uint64_t runSeed(const GreedyOptions& opt, int run, uint64_t salt) {
    return mixSeed(opt.seed, static_cast<uint64_t>(run), salt);
}

// Sorts runs in place and needs at least one; 4, 7, 9, 12 give 8.
double medianOf(std::vector<uint32_t>& runs) {
    std::sort(runs.begin(), runs.end());
    const size_t m = runs.size() / 2;
    return runs.size() % 2 ? runs[m] : 0.5 * (runs[m - 1] + runs[m]);
}

// Once more than half of the runs have hit the cut, the median is the cut whatever the
// others do.
bool medianIsCut(uint32_t slides, const GreedyOptions& opt, int& cut) {
    // The count rises only for a run that reached maxSlides. With 5 runs the third cut decides, 6
    // > 5; with 4 runs two cuts do not, as the median would average in a shorter run.
    return slides >= opt.maxSlides && 2 * ++cut > std::max(1, opt.runs);
}

} // namespace

double greedyMedian(const Component& comp, const StateGraph& g, const TrackRules& rules,
                    uint32_t from, const GreedyOptions& opt) {
    BoardSight sight(comp, g, rules);
    return greedyMedian(g, from, opt, sight);
}

// sight must be built on the same g, as both go by board number. Passing one sight to several
// calls reuses its scores without altering the result.
double greedyMedian(const StateGraph& g, uint32_t from, const GreedyOptions& opt,
                    BoardSight& sight) {
    std::vector<uint32_t> seenIn(g.complete.size(), 0); // run number that last saw each board
    std::vector<uint32_t> runs;
    int cut = 0;
    // Runs count from 1, so the zeros in seenIn mean not seen; a new number forgets the last run
    // without clearing.
    for (int r = 1; r <= std::max(1, opt.runs); ++r) {
        Rng rng(runSeed(opt, r, 0x6772656564ull));
        const uint32_t run = static_cast<uint32_t>(r);
        uint32_t cur = from, slides = 0;
        seenIn[cur] = run;
        while (!g.complete[cur] && slides < opt.maxSlides) {
            if (g.offset[cur] == g.offset[cur + 1]) {
                slides = opt.maxSlides; // nothing can slide: never solved
                break;
            }
            cur = greedyStep(g, cur, run, rng, seenIn, sight);
            seenIn[cur] = run;
            ++slides;
        }
        if (medianIsCut(slides, opt, cut)) return opt.maxSlides;
        runs.push_back(slides);
    }
    return medianOf(runs);
}

namespace {

// Where a chain ends: the tiles it passed and the cell it wanted to enter next (possibly off
// the grid).
struct ChainEnd {
    int tiles = 0;
    int wantI = 0, wantJ = 0;
};

ChainEnd walkToEnd(uint64_t board, int cell, int dir) {
    ChainEnd e;
    uint16_t passed = 0;
    for (int steps = 0; steps < 16; ++steps) {
        // Set before the tests, so that the cell which stopped the walk is the one reported, even
        // off the grid.
        e.wantI = cellColumn(cell) + tw::core::columnStep(TilePath(dir));
        e.wantJ = cellRow(cell) + tw::core::rowStep(TilePath(dir));
        const int next = kNeighbourTable[cell][dir];
        if (next < 0 || (passed & (1u << next))) break;
        const uint8_t r = kWalkTable[nibble(board, next)][dir];
        if (r == kWalkGoal || r == kWalkFail) break;
        passed = static_cast<uint16_t>(passed | 1u << next);
        ++e.tiles;
        dir = r;
        cell = next;
    }
    return e;
}

constexpr int kEndDirs[4] = {PathRight, PathDown, PathLeft, PathUp};
// Well above any progressScore, which is at most 4 * (16 + 16) = 128, so a joined board within
// reach beats one that only looks good, even less the slides to it.
constexpr int16_t kJoined = 1000;
constexpr int16_t kUnknown = INT16_MIN;

} // namespace

BoardSight::BoardSight(const Component& comp, const StateGraph& g, const TrackRules& rules)
    : comp_(comp), g_(g), rules_(rules), chained_(comp.boards.size(), -1) {
    for (auto& m : reach_)
        m.assign(comp.boards.size(), kUnknown);
}

int BoardSight::chained(uint32_t k) {
    if (chained_[k] < 0) chained_[k] = static_cast<int8_t>(chainedTiles(comp_.boards[k], rules_));
    return chained_[k];
}

// Best score to be had from board k within d slides, each slide costing 1: a score of 8 here and
// 12 next door give max(8, 12 - 1) = 11, and a joined neighbour gives 999. Staying put counts, so
// looking further never lowers it.
int16_t BoardSight::reach(uint32_t k, int d) {
    // The reference holds through the recursion because the constructor gave the tables their full
    // size. d falls by one at each step, so cycles in the graph end.
    int16_t& v = reach_[d][k];
    if (v != kUnknown) return v;
    if (g_.complete[k]) return v = kJoined;
    if (d == 0) return v = static_cast<int16_t>(progressScore(comp_.boards[k], rules_));
    int16_t best = reach(k, 0);
    for (uint32_t e = g_.offset[k]; e < g_.offset[k + 1]; ++e)
        best = std::max<int16_t>(best, static_cast<int16_t>(reach(g_.edges[e], d - 1) - 1));
    return v = best;
}

int progressScore(uint64_t board, const TrackRules& rules) {
    int start = rules.startCell, goal = -1;
    for (int c = 0; c < 16; ++c) {
        const int n = nibble(board, c);
        if (start < 0 && isStartClass(n)) start = c;
        if (isGoalClass(n)) goal = c;
    }
    if (start < 0 || goal < 0) return 0;
    const ChainEnd a = walkToEnd(board, start, kEndDirs[(nibble(board, start) - ClassStart0) & 3]);
    const ChainEnd b = walkToEnd(board, goal, kEndDirs[(nibble(board, goal) - ClassGoal0) & 3]);
    // Both chains reaching for the same cell are one fitting piece from joined.
    const int gap = std::abs(a.wantI - b.wantI) + std::abs(a.wantJ - b.wantJ);
    // Tiles outweigh distance: chains of 3 and 1 tiles whose wanted cells lie 2 apart score 4 * 4
    // - 2 = 14. With short chains the result can be negative.
    return 4 * (a.tiles + b.tiles) - gap;
}

double plannerMedian(const Component& comp, const StateGraph& g, const TrackRules& rules,
                     uint32_t from, int depth, const GreedyOptions& opt) {
    BoardSight sight(comp, g, rules);
    return plannerMedian(g, from, depth, opt, sight);
}

double plannerMedian(const StateGraph& g, uint32_t from, int depth, const GreedyOptions& opt,
                     BoardSight& sight) {
    depth = std::clamp(depth, 1, 3);
    std::vector<uint32_t> seenIn(g.complete.size(), 0), runs;
    int cut = 0;
    for (int r = 1; r <= std::max(1, opt.runs); ++r) {
        Rng rng(runSeed(opt, r, 0x706c616e00ull + static_cast<uint64_t>(depth)));
        const uint32_t run = static_cast<uint32_t>(r);
        uint32_t cur = from, slides = 0;
        seenIn[cur] = run;
        while (!g.complete[cur] && slides < opt.maxSlides) {
            const uint32_t lo = g.offset[cur], hi = g.offset[cur + 1];
            if (lo == hi) {
                slides = opt.maxSlides;
                break;
            }
            uint32_t pick = ~0u, ties = 0;
            int best = INT32_MIN;
            for (uint32_t e = lo; e < hi; ++e) {
                const uint32_t nb = g.edges[e];
                if (seenIn[nb] == run && !g.complete[nb]) continue;
                // The slide to nb uses up one of the depth. A joined nb scores 1000 and the others
                // at most 999, so it is taken at once.
                const int v = sight.reach(nb, depth - 1);
                if (v > best) best = v, ties = 0;
                if (v == best && rng.below(++ties) == 0) pick = nb;
            }
            cur = pick != ~0u ? pick : g.edges[lo + rng.below(hi - lo)];
            seenIn[cur] = run;
            ++slides;
        }
        if (medianIsCut(slides, opt, cut)) return opt.maxSlides;
        runs.push_back(slides);
    }
    return medianOf(runs);
}

// Wanders at random, but takes a joined neighbour when there is one and turns straight back only
// when no other slide is left. It keeps no list of boards seen, so it may circle.
double explorerMedian(const StateGraph& g, uint32_t from, const GreedyOptions& opt) {
    std::vector<uint32_t> runs;
    int cut = 0;
    for (int r = 1; r <= std::max(1, opt.runs); ++r) {
        Rng rng(runSeed(opt, r, 0x6578706c6f7265ull));
        uint32_t cur = from, prev = ~0u, slides = 0;
        while (!g.complete[cur] && slides < opt.maxSlides) {
            const uint32_t lo = g.offset[cur], hi = g.offset[cur + 1];
            if (lo == hi) {
                slides = opt.maxSlides;
                break;
            }
            uint32_t next = ~0u, choices = 0;
            for (uint32_t e = lo; e < hi && next == ~0u; ++e)
                if (g.complete[g.edges[e]]) next = g.edges[e];
            for (uint32_t e = lo; e < hi && next == ~0u; ++e)
                choices += g.edges[e] != prev;
            // prev is a real board here: on the first slide it is ~0u, which no edge equals, so
            // choices is then above zero.
            if (next == ~0u && choices == 0) next = prev;
            if (next == ~0u) {
                uint32_t n = rng.below(choices);
                // Edges to prev do not use up n: for neighbours a, prev, b and n = 1, a lowers n
                // to 0 and b is taken.
                for (uint32_t e = lo; e < hi; ++e)
                    if (g.edges[e] != prev && n-- == 0) {
                        next = g.edges[e];
                        break;
                    }
            }
            prev = cur;
            cur = next;
            ++slides;
        }
        if (medianIsCut(slides, opt, cut)) return opt.maxSlides;
        runs.push_back(slides);
    }
    return medianOf(runs);
}

const char* playerName(int kind) {
    static constexpr const char* kNames[kPlayerKinds] = {"greedy", "plan1", "plan2", "plan3",
                                                         "explorer"};
    return kind >= 0 && kind < kPlayerKinds ? kNames[kind] : "?";
}

std::array<double, kPlayerKinds> playerEfforts(const Component& comp, const StateGraph& g,
                                               const TrackRules& rules, uint32_t from,
                                               const GreedyOptions& opt) {
    std::array<double, kPlayerKinds> e{};
    e[PlayerGreedy] = greedyMedian(comp, g, rules, from, opt);
    for (int d = 1; d <= 3; ++d)
        e[PlayerPlan1 + d - 1] = plannerMedian(comp, g, rules, from, d, opt);
    e[PlayerExplorer] = explorerMedian(g, from, opt);
    return e;
}

// Expected number of slides when each is drawn evenly from the legal ones, solved by conjugate
// gradients. With boards A - B - joined in a row, x(A) = 1 + x(B) and x(B) = 1 + x(A) / 2 give 4
// and 3. Returns -1 when from has no slide or the solver does not settle.
double randomExpected(const StateGraph& g, uint32_t from) {
    const size_t n = g.complete.size();
    if (g.complete[from]) return 0;
    // deg(v) x(v) - sum of x over open neighbours = deg(v) for every open board v; joined
    // boards are absorbing (x = 0). Preconditioned by the degrees.
    std::vector<double> x(n, 0.0), r(n, 0.0), z(n, 0.0), p(n, 0.0), ap(n, 0.0);
    auto deg = [&](size_t v) { return static_cast<double>(g.offset[v + 1] - g.offset[v]); };
    double bnorm = 0, rz = 0;
    for (size_t v = 0; v < n; ++v) {
        if (g.complete[v] || deg(v) == 0) continue;
        r[v] = deg(v);
        z[v] = 1.0;
        p[v] = 1.0;
        bnorm += r[v] * r[v];
        rz += r[v] * z[v];
    }
    if (deg(from) == 0) return -1;
    bnorm = std::sqrt(bnorm);
    for (int it = 0; it < 100000; ++it) {
        double pap = 0;
        for (size_t v = 0; v < n; ++v) {
            if (g.complete[v] || deg(v) == 0) continue;
            double s = deg(v) * p[v];
            for (uint32_t e = g.offset[v]; e < g.offset[v + 1]; ++e)
                s -= p[g.edges[e]]; // absorbing boards hold p = 0
            ap[v] = s;
            pap += p[v] * s;
        }
        const double alpha = rz / pap;
        double rnorm = 0, rzNext = 0;
        for (size_t v = 0; v < n; ++v) {
            if (g.complete[v] || deg(v) == 0) continue;
            x[v] += alpha * p[v];
            r[v] -= alpha * ap[v];
            z[v] = r[v] / deg(v);
            rnorm += r[v] * r[v];
            rzNext += r[v] * z[v];
        }
        if (std::sqrt(rnorm) <= 1e-11 * bnorm) return x[from];
        const double beta = rzNext / rz;
        rz = rzNext;
        // Joined boards are passed over so that their p stays 0, which the sum over neighbours
        // above counts on.
        for (size_t v = 0; v < n; ++v)
            if (!g.complete[v] && deg(v) != 0) p[v] = z[v] + beta * p[v];
    }
    return -1;
}

// Chance that evenly drawn slides follow a shortest solution all the way. A board adds up the
// chances of its neighbours one step nearer and divides by all its slides: one such neighbour at
// 0.5 among 4 slides gives 0.125.
double randomOptimalChance(const Component& comp, const StateGraph& g, uint32_t from) {
    const auto layers = optimalCone(comp, g, from);
    if (layers.empty()) return 0;
    std::vector<double> q(comp.boards.size(), 0.0);
    for (uint32_t k : layers[0])
        q[k] = 1.0;
    // Nearest layers first, so the chances added are final. A board with d >= 1 has at least one
    // slide, which keeps the divisor above zero.
    for (size_t d = 1; d < layers.size(); ++d)
        for (uint32_t k : layers[d]) {
            double s = 0;
            for (uint32_t e = g.offset[k]; e < g.offset[k + 1]; ++e)
                if (comp.dist[g.edges[e]] + 1u == d) s += q[g.edges[e]];
            q[k] = s / (g.offset[k + 1] - g.offset[k]);
        }
    return q[from];
}

PlayerFigures playerFigures(const Component& comp, const TrackRules& rules, uint64_t seed,
                            int greedyRuns) {
    PlayerFigures f;
    const StateGraph g = buildGraph(comp, rules);
    GreedyOptions opt;
    opt.runs = greedyRuns;
    opt.seed = seed;
    // Board 0 is the one gradeComponent was seeded with. greedyRuns sets the number of runs for
    // all the players, not the greedy one alone.
    f.effort = playerEfforts(comp, g, rules, 0, opt);
    f.greedy = f.effort[PlayerGreedy];
    f.random = randomExpected(g, 0);
    f.chance = randomOptimalChance(comp, g, 0);
    f.legalFirst = static_cast<int>(g.offset[1] - g.offset[0]);
    f.tier = techniqueTier(comp, g, rules, 0);
    f.states = static_cast<uint32_t>(comp.boards.size());
    return f;
}

} // namespace tw::core::gen
