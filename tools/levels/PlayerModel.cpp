#include "PlayerModel.h"

#include "Rng.h"
#include "Tier.h"

#include <algorithm>
#include <cmath>

namespace lv {

StateGraph buildGraph(const Component& comp, const TrackRules& rules) {
    StateGraph g;
    const size_t n = comp.boards.size();
    g.offset.reserve(n + 1);
    g.complete.resize(n);
    g.offset.push_back(0);
    for (size_t k = 0; k < n; ++k) {
        g.complete[k] = rules.isComplete(comp.boards[k]);
        forEachSlide(comp.boards[k], comp.fixedBits, [&](uint64_t nb, Slide s) {
            g.edges.push_back(comp.index.find(nb));
            g.moved.push_back(s.cell);
        });
        g.offset.push_back(static_cast<uint32_t>(g.edges.size()));
    }
    return g;
}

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

struct GreedyScratch {
    std::vector<uint32_t> seenIn; // run number that last saw each board
    std::vector<int8_t> score;    // chained tiles of each board, -1 until first needed
};

// The greedy player's next board from `cur`.
uint32_t greedyStep(const Component& comp, const StateGraph& g, const TrackRules& rules,
                    uint32_t cur, uint32_t run, Rng& rng, GreedyScratch& s) {
    const uint32_t lo = g.offset[cur], hi = g.offset[cur + 1];
    for (uint32_t e = lo; e < hi; ++e)
        if (g.complete[g.edges[e]]) return g.edges[e];
    uint32_t pick = ~0u, ties = 0;
    int best = -1;
    for (uint32_t e = lo; e < hi; ++e) {
        const uint32_t nb = g.edges[e];
        if (s.seenIn[nb] == run) continue;
        if (s.score[nb] < 0)
            s.score[nb] = static_cast<int8_t>(chainedTiles(comp.boards[nb], rules));
        if (s.score[nb] > best) best = s.score[nb], ties = 0;
        // A reservoir draw among the best keeps every tie equally likely.
        if (s.score[nb] == best && rng.below(++ties) == 0) pick = nb;
    }
    if (pick != ~0u) return pick;
    return g.edges[lo + rng.below(hi - lo)];
}

} // namespace

double greedyMedian(const Component& comp, const StateGraph& g, const TrackRules& rules,
                    uint32_t from, const GreedyOptions& opt) {
    GreedyScratch s;
    s.seenIn.assign(comp.boards.size(), 0);
    s.score.assign(comp.boards.size(), -1);
    std::vector<uint32_t> runs;
    for (int r = 1; r <= std::max(1, opt.runs); ++r) {
        Rng rng(mixSeed(opt.seed, static_cast<uint64_t>(r), 0x6772656564ull));
        const uint32_t run = static_cast<uint32_t>(r);
        uint32_t cur = from, slides = 0;
        s.seenIn[cur] = run;
        while (!g.complete[cur] && slides < opt.maxSlides) {
            if (g.offset[cur] == g.offset[cur + 1]) {
                slides = opt.maxSlides; // nothing can slide: never solved
                break;
            }
            cur = greedyStep(comp, g, rules, cur, run, rng, s);
            s.seenIn[cur] = run;
            ++slides;
        }
        runs.push_back(slides);
    }
    std::sort(runs.begin(), runs.end());
    const size_t m = runs.size() / 2;
    return runs.size() % 2 ? runs[m] : 0.5 * (runs[m - 1] + runs[m]);
}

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
        for (size_t v = 0; v < n; ++v)
            if (!g.complete[v] && deg(v) != 0) p[v] = z[v] + beta * p[v];
    }
    return -1;
}

double randomOptimalChance(const Component& comp, const StateGraph& g, uint32_t from) {
    const auto layers = optimalCone(comp, g, from);
    if (layers.empty()) return 0;
    std::vector<double> q(comp.boards.size(), 0.0);
    for (uint32_t k : layers[0])
        q[k] = 1.0;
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
    f.greedy = greedyMedian(comp, g, rules, 0, opt);
    f.random = randomExpected(g, 0);
    f.chance = randomOptimalChance(comp, g, 0);
    f.legalFirst = static_cast<int>(g.offset[1] - g.offset[0]);
    f.tier = techniqueTier(comp, g, rules, 0);
    f.states = static_cast<uint32_t>(comp.boards.size());
    return f;
}

} // namespace lv
