#include "Lessons.h"

#include "CoreGen.h"

#include <array>
#include <functional>

namespace lv {

namespace {

constexpr LessonPlan kLessons[kLessonLevels] = {
    {1, "One slide joins the track.", "optimum 1"},
    {2, "Two slides, one after the other.", "every shortest solution slides two tiles"},
    {3, "A fixed tile stands in the way: take a piece around it.",
     "every shortest solution turns one tile a corner; no blank slides"},
    {3, "Two empty cells: only one of them is the right place.",
     "two empty cells, a first slide into the wrong one leads nowhere nearer; no blank slides"},
    {4, "A blank tile blocks the gap: move it aside first.",
     "every shortest solution slides a blank tile"},
    {4, "A longer route: four pieces of track.",
     "every shortest solution ends on a route of four or more pieces; no blank slides"},
    {5, "The goal can slide too.", "every shortest solution slides the goal"},
    {5, "Sometimes the track has to be broken to be mended.",
     "every shortest solution has a slide that leaves fewer tiles chained"},
    {6, "Three pieces to move.", "every shortest solution slides three track pieces and no blank"},
    {6, "Fixed track is part of the way: build the route through it.",
     "every shortest solution ends on a route through a fixed track piece"},
};

// What one shortest solution does, the tiles followed by identity.
struct Walk {
    int moved = 0;         // tiles slid
    int pieces = 0;        // straight or curve tiles slid
    bool turns = false;    // one tile slides in two directions
    bool blank = false;    // a blank tile slid
    bool goal = false;     // the goal slid
    bool shortens = false; // a slide left fewer tiles chained than before
};

struct Summary {
    size_t solutions = 0;
    bool allTwoTiles = true, allTurn = true, noBlank = true, allBlank = true, allGoal = true,
         allShorten = true, allThreePieces = true, allLongRoute = true, allFixedOnRoute = true;
};

int slideTargetCell(uint64_t before, uint64_t after, int moved) {
    for (int d = 0; d < 4; ++d) {
        const int t = kNeighbourTable[moved][d];
        if (t >= 0 && nibble(before, t) == 0 && nibble(after, t) == nibble(before, moved)) return t;
    }
    return -1;
}

Summary summarise(const Component& comp, const StateGraph& g, const TrackRules& rules,
                  uint32_t from, size_t limit) {
    Summary s;
    const uint64_t startBoard = comp.boards[from];
    std::array<int, 16> id{}; // original cell of the tile now in each cell
    for (int c = 0; c < 16; ++c)
        id[c] = c;
    std::array<int, 16> firstDir;
    std::array<bool, 16> slid{};
    firstDir.fill(-1);
    Walk w;
    std::function<void(uint32_t)> dfs = [&](uint32_t k) {
        if (s.solutions > limit) return;
        const int d = comp.dist[k];
        if (d == 0) {
            ++s.solutions;
            const uint16_t route = rules.joinedCells(comp.boards[k]);
            int pieces = 0;
            bool fixedOn = false;
            for (int c = 0; c < 16; ++c)
                if (route & (1u << c)) {
                    ++pieces;
                    fixedOn |= (comp.fixedBits >> (c * 4)) & 1;
                }
            s.allTwoTiles &= w.moved == 2;
            s.allTurn &= w.turns;
            s.noBlank &= !w.blank;
            s.allBlank &= w.blank;
            s.allGoal &= w.goal;
            s.allShorten &= w.shortens;
            s.allThreePieces &= w.pieces >= 3 && !w.blank;
            s.allLongRoute &= pieces >= 4;
            s.allFixedOnRoute &= fixedOn;
            return;
        }
        const uint64_t b = comp.boards[k];
        const int chained = chainedTiles(b, rules);
        for (uint32_t e = g.offset[k]; e < g.offset[k + 1]; ++e) {
            const uint32_t nb = g.edges[e];
            if (comp.dist[nb] != d - 1) continue;
            const int from = g.moved[e];
            const int to = slideTargetCell(b, comp.boards[nb], from);
            if (to < 0) continue;
            const int tile = id[from], cls = nibble(startBoard, tile);
            const Walk saved = w;
            const int savedDir = firstDir[tile];
            const bool savedSlid = slid[tile];
            const int dir = to - from;
            if (!slid[tile]) {
                ++w.moved;
                w.pieces += isTrackClass(cls);
            }
            slid[tile] = true;
            if (firstDir[tile] >= 0 && firstDir[tile] != dir) w.turns = true;
            if (firstDir[tile] < 0) firstDir[tile] = dir;
            w.blank |= cls == ClassBlank;
            w.goal |= isGoalClass(cls);
            w.shortens |= comp.dist[nb] > 0 && chainedTiles(comp.boards[nb], rules) < chained;
            id[to] = tile;
            dfs(nb);
            id[from] = tile;
            w = saved;
            firstDir[tile] = savedDir;
            slid[tile] = savedSlid;
        }
    };
    dfs(from);
    return s;
}

} // namespace

const LessonPlan* lessonPlan(int index) {
    return index >= 0 && index < kLessonLevels ? &kLessons[index] : nullptr;
}

std::string lessonProblem(int index, const Component& comp, const StateGraph& g,
                          const TrackRules& rules, uint32_t from) {
    const LessonPlan* plan = lessonPlan(index);
    if (!plan) return {};
    if (comp.dist[from] != plan->optimum)
        return "a lesson of " + std::to_string(plan->optimum) + " slides needs " +
               std::to_string(comp.dist[from]);
    if (index < 4 && comp.boards.size() >= kSmallLessonBoards)
        return "reaches " + std::to_string(comp.boards.size()) +
               " boards, a small lesson stays under " + std::to_string(kSmallLessonBoards);
    constexpr size_t kLimit = 200000;
    const Summary s = summarise(comp, g, rules, from, kLimit);
    if (s.solutions > kLimit) return "has too many shortest solutions to check its lesson";
    const uint64_t b = comp.boards[from];
    bool holds = true;
    switch (index) {
    case 1:
        holds = s.allTwoTiles;
        break;
    case 2:
        holds = s.allTurn && s.noBlank;
        break;
    case 3: {
        int empties = 0;
        for (int c = 0; c < 16; ++c)
            empties += nibble(b, c) == 0;
        // A first slide that fills the other empty cell and brings the track no nearer.
        bool wrongWay = false;
        for (uint32_t e = g.offset[from]; e < g.offset[from + 1]; ++e)
            wrongWay |= comp.dist[g.edges[e]] >= comp.dist[from];
        holds = empties == 2 && wrongWay && s.noBlank;
        break;
    }
    case 4:
        holds = s.allBlank;
        break;
    case 5:
        holds = s.allLongRoute && s.noBlank;
        break;
    case 6:
        holds = s.allGoal;
        break;
    case 7:
        holds = s.allShorten;
        break;
    case 8:
        holds = s.allThreePieces;
        break;
    case 9:
        holds = s.allFixedOnRoute;
        break;
    default:
        break;
    }
    return holds ? std::string() : std::string("does not demand its lesson: ") + plan->demand;
}

} // namespace lv
