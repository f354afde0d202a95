#pragma once

// Breadth-first search over packed boards towards any goal: the track check for levels, the
// sorted arrangement for the fifteen puzzle that validates the search itself. The level tools
// prove levels with it; the game's hints ask NextSlide.h, which is built on the same words.

#include "game/core/search/FlatSet.h"
#include "game/core/search/Packed.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tw::core::packed {

struct SolveResult {
    bool solved = false;
    bool capped = false; // gave up after the state budget, nothing is proven
    int optimum = -1;    // slides of a shortest solution
    std::vector<Slide> moves;
    uint64_t states = 0; // boards stored by the search
};

// Forward search from start to the first board that satisfies goal. Layer by layer, so the
// first goal board met is at the smallest depth; no shorter solution exists.
namespace detail {
struct SearchNode {
    uint64_t board;
    uint32_t parent;
    Slide slide;
};
struct SearchChild {
    uint64_t board;
    size_t slot;
    uint32_t parent;
    Slide slide;
};
} // namespace detail

template <class Goal>
SolveResult solveForward(uint64_t start, uint64_t fixedBits, const Goal& goal, size_t maxStates) {
    SolveResult r;
    r.states = 1;
    if (goal(start)) {
        r.solved = true;
        r.optimum = 0;
        return r;
    }
    // Storage is kept per thread between searches: proving hundreds of levels in a row then
    // costs no allocation.
    static thread_local std::vector<detail::SearchNode> nodes;
    static thread_local FlatMap64 seen;
    static thread_local std::vector<detail::SearchChild> batch;
    nodes.clear();
    seen.reset(4096);
    bool fresh;
    seen.insert(start, 0, fresh);
    nodes.push_back({start, 0, Slide{0xFF, 0}});
    // Parents are expanded in batches: all children are hashed and their slots prefetched
    // first, then inserted in the same order a one-by-one search would use.
    constexpr size_t kBatch = 32;
    size_t head = 0;
    uint32_t found = FlatMap64::kMissing;
    while (head < nodes.size() && found == FlatMap64::kMissing) {
        const size_t end = std::min(nodes.size(), head + kBatch);
        batch.clear();
        seen.reserveFor((end - head) * 12);
        for (; head < end; ++head) {
            const detail::SearchNode& n = nodes[head];
            // Sliding the last-moved tile straight back only finds the grandparent again.
            const int back = n.slide.cell == 0xFF ? -1 : slideTarget(n.slide.cell, n.slide.dir);
            const int backDir = n.slide.dir ^ 1;
            const uint32_t at = static_cast<uint32_t>(head);
            forEachSlide(n.board, fixedBits, [&](uint64_t next, Slide sl) {
                if (sl.cell == back && sl.dir == backDir) return;
                const size_t h = seen.slotOf(next);
                seen.prefetch(h);
                batch.push_back({next, h, at, sl});
            });
        }
        for (const detail::SearchChild& c : batch) {
            seen.insertAt(c.slot, c.board, static_cast<uint32_t>(nodes.size()), fresh);
            if (!fresh) continue;
            nodes.push_back({c.board, c.parent, c.slide});
            if (goal(c.board)) {
                found = static_cast<uint32_t>(nodes.size() - 1);
                break;
            }
        }
        if (nodes.size() > maxStates && found == FlatMap64::kMissing) {
            r.capped = true;
            r.states = nodes.size();
            return r;
        }
    }
    r.states = nodes.size();
    if (found == FlatMap64::kMissing) return r;
    for (uint32_t k = found; k != 0; k = nodes[k].parent)
        r.moves.push_back(nodes[k].slide);
    std::vector<Slide> forward(r.moves.rbegin(), r.moves.rend());
    r.moves.swap(forward);
    r.solved = true;
    r.optimum = static_cast<int>(r.moves.size());
    return r;
}

} // namespace tw::core::packed
