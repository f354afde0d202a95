#include "game/core/generate/Tier.h"

#include "game/core/generate/PlayerModel.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace tw::core::gen {

namespace {

constexpr int kNoGoal = -1;

// Walks from `cell` leaving in `dir` and marks every tile passed until the walk stops; the
// walk table treats a straight or a curve the same from either end.
uint16_t walkChain(uint64_t board, int cell, int dir) {
    uint16_t mask = 0;
    for (int steps = 0; steps < 16; ++steps) {
        const int next = kNeighbourTable[cell][dir];
        if (next < 0) break;
        const uint8_t r = kWalkTable[nibble(board, next)][dir];
        if (r == kWalkGoal || r == kWalkFail) break;
        if (mask & (1u << next)) break;
        mask = static_cast<uint16_t>(mask | 1u << next);
        dir = r;
        cell = next;
    }
    return mask;
}

int goalCellOf(uint64_t board) {
    for (int c = 0; c < 16; ++c)
        if (isGoalClass(nibble(board, c))) return c;
    return kNoGoal;
}

int startCellOf(uint64_t board, const TrackRules& rules) {
    if (rules.startCell >= 0) return rules.startCell;
    int cell = -1;
    for (int c = 0; c < 16; ++c)
        if (isStartClass(nibble(board, c))) cell = c;
    return cell;
}

// Opening codes 0..3 of a start or goal open right, down, left, up.
constexpr int kEndDir[4] = {PathRight, PathDown, PathLeft, PathUp};

} // namespace

uint16_t chainedCells(uint64_t board, const TrackRules& rules) {
    uint16_t mask = 0;
    const int start = startCellOf(board, rules);
    if (start >= 0)
        mask = walkChain(board, start, kEndDir[(nibble(board, start) - ClassStart0) & 3]);
    const int goal = goalCellOf(board);
    if (goal != kNoGoal) {
        const uint16_t g = walkChain(board, goal, kEndDir[(nibble(board, goal) - ClassGoal0) & 3]);
        if (g) mask = static_cast<uint16_t>(mask | g | 1u << goal);
    }
    return mask;
}

int chainedTiles(uint64_t board, const TrackRules& rules) {
    uint16_t m = chainedCells(board, rules);
    const int goal = goalCellOf(board);
    if (goal != kNoGoal) m = static_cast<uint16_t>(m & ~(1u << goal));
    return std::popcount(m);
}

int techniqueTier(const Component& comp, const StateGraph& g, const TrackRules& rules,
                  uint32_t from) {
    const int top = comp.dist[from];
    if (top == 255) return -1;
    const auto layers = optimalCone(comp, g, from);
    // Fewest breaking slides to the track, from the track upward.
    std::vector<int> best(comp.boards.size(), 0);
    for (int d = 1; d <= top; ++d)
        for (uint32_t k : layers[d]) {
            const uint16_t chain = chainedCells(comp.boards[k], rules);
            int b = 1 << 20;
            for (uint32_t e = g.offset[k]; e < g.offset[k + 1]; ++e) {
                const uint32_t n = g.edges[e];
                if (comp.dist[n] != d - 1) continue;
                const int breaks = (chain >> g.moved[e]) & 1;
                b = std::min(b, best[n] + breaks);
            }
            best[k] = b;
        }
    return best[from];
}

} // namespace tw::core::gen
