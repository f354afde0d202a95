#include "game/core/generate/Component.h"

#include <algorithm>

namespace tw::core::gen {

int Component::optimalFirstMoves(uint32_t k) const {
    const int d = dist[k];
    if (d == 0 || d == 255) return 0;
    int n = 0;
    for (uint32_t e = edgeStart[k]; e < edgeStart[k + 1]; ++e)
        n += dist[edges[e]] == d - 1;
    return n;
}

std::vector<Slide> Component::downhill(uint32_t k) const {
    std::vector<Slide> out;
    while (dist[k] != 0 && dist[k] != 255) {
        const int d = dist[k];
        // Edges run in slide order, so the e-th slide leads to the e-th neighbour.
        uint32_t e = edgeStart[k], best = FlatMap64::kMissing;
        Slide bestSlide{};
        forEachSlide(boards[k], fixedBits, [&](uint64_t, Slide sl) {
            if (best == FlatMap64::kMissing && dist[edges[e]] == d - 1)
                best = edges[e], bestSlide = sl;
            ++e;
        });
        out.push_back(bestSlide);
        k = best;
    }
    return out;
}

namespace {

// Discovers the component breadth-first, numbering boards in discovery order and recording
// every slide as an edge. Parents are expanded in batches whose table slots are prefetched
// first (see solveForward); the order is that of a one-by-one search. The slide that undoes
// the one a board was found by leads to its parent, whose number is known without a look-up.
bool discover(uint64_t seed, uint64_t fixedBits, size_t maxStates, Component& out) {
    struct Child {
        uint64_t board; // with kKnown: the parent's number
        size_t slot;
        uint32_t from;
        Slide slide;
    };
    constexpr size_t kKnown = ~size_t(0);
    static thread_local std::vector<Child> batch;
    static thread_local std::vector<uint32_t> parent;
    static thread_local std::vector<Slide> via;
    parent.assign(1, 0);
    via.assign(1, Slide{0xFF, 0});
    bool fresh;
    out.index.insert(seed, 0, fresh);
    out.boards.push_back(seed);
    out.edgeStart.push_back(0);
    constexpr size_t kBatch = 32;
    for (size_t head = 0; head < out.boards.size();) {
        const size_t end = std::min(out.boards.size(), head + kBatch);
        batch.clear();
        out.index.reserveFor((end - head) * 24);
        for (; head < end; ++head) {
            const Slide v = via[head];
            const int back = v.cell == 0xFF ? -1 : slideTarget(v.cell, v.dir);
            forEachSlide(out.boards[head], fixedBits, [&](uint64_t n, Slide sl) {
                if (sl.cell == back && sl.dir == (v.dir ^ 1)) {
                    batch.push_back({parent[head], kKnown, 0, sl});
                    return;
                }
                const size_t h = out.index.slotOf(n);
                out.index.prefetch(h);
                batch.push_back({n, h, static_cast<uint32_t>(head), sl});
            });
            out.edgeStart.push_back(static_cast<uint32_t>(out.edges.size() + batch.size()));
        }
        for (const Child& c : batch) {
            if (c.slot == kKnown) {
                out.edges.push_back(static_cast<uint32_t>(c.board));
                continue;
            }
            const uint32_t next = static_cast<uint32_t>(out.boards.size());
            out.edges.push_back(out.index.insertAt(c.slot, c.board, next, fresh));
            if (!fresh) continue;
            out.boards.push_back(c.board);
            parent.push_back(c.from);
            via.push_back(c.slide);
        }
        // Edge numbers are 32 bits wide; a component that large is beyond any budget anyway.
        if (out.boards.size() > maxStates || out.edges.size() > (size_t(1) << 31)) return false;
    }
    return true;
}

} // namespace

bool gradeComponent(uint64_t seed, const TrackRules& rules, size_t maxStates, Component& out,
                    size_t expectedStates) {
    out.boards.clear();
    out.dist.clear();
    out.edgeStart.clear();
    out.edges.clear();
    out.index.reset(expectedStates);
    out.fixedBits = rules.fixedBits;
    out.maxDist = 0;
    if (!discover(seed, rules.fixedBits, maxStates, out)) return false;
    // Backward from every complete board at once: slides are reversible, so the distance
    // from a complete board is the distance to it.
    out.dist.assign(out.boards.size(), 255);
    static thread_local std::vector<uint32_t> queue;
    queue.resize(out.boards.size() + 1); // + 1: the slot written past the last board queued
    size_t tail = 0;
    for (uint32_t k = 0; k < out.boards.size(); ++k)
        if (rules.isComplete(out.boards[k])) {
            out.dist[k] = 0;
            queue[tail++] = k;
        }
    uint8_t* dist = out.dist.data();
    for (size_t head = 0; head < tail; ++head) {
        const uint32_t q = queue[head];
        const int d = dist[q];
        if (d >= 254) continue; // distances are bytes; 255 means not reached
        const uint32_t lo = out.edgeStart[q], hi = out.edgeStart[q + 1];
        if (lo < hi) out.maxDist = std::max(out.maxDist, d);
        // Whether a neighbour is new is hard to predict: it is always written, and counted
        // only when new.
        for (uint32_t e = lo; e < hi; ++e) {
            const uint32_t j = out.edges[e];
            const bool fresh = dist[j] == 255;
            dist[j] = fresh ? static_cast<uint8_t>(d + 1) : dist[j];
            queue[tail] = j;
            tail += fresh;
        }
    }
    return true;
}

} // namespace tw::core::gen
