#pragma once

// Simulated players over a level's whole state graph. The optimum says how short a level can
// be; these say how hard it is to find that: a greedy player who follows the track it can see,
// and a player who slides at random.

#include "game/core/generate/Component.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tw::core::gen {

// The component as a graph: for board k, its neighbours are edges[offset[k] .. offset[k+1]).
// Slides are reversible, so the graph is undirected; no two slides of a board reach the same
// board, so there are no parallel edges.
struct StateGraph {
    std::vector<uint32_t> offset;
    std::vector<uint32_t> edges;
    std::vector<uint8_t> moved;    // cell of the tile that each edge slides
    std::vector<uint8_t> complete; // 1: the track is joined, the player stops there
};

StateGraph buildGraph(const Component& comp, const TrackRules& rules);

// The boards on shortest solutions from `from`, by distance: entry d holds those d slides from
// the track (entry dist[from] holds `from` alone).
std::vector<std::vector<uint32_t>> optimalCone(const Component& comp, const StateGraph& g,
                                               uint32_t from);

struct GreedyOptions {
    int runs = 21;
    uint32_t maxSlides = 200000; // a run still going here counts as this many
    uint64_t seed = 0;
};

// Median slides of a greedy player from board `from`: it takes a slide that completes the
// track when there is one; otherwise it goes to the neighbouring board it has not seen yet with
// the most tiles chained to start and goal (ties drawn at random); when every neighbour has been
// seen it slides at random. Runs differ only in the draws.
double greedyMedian(const Component& comp, const StateGraph& g, const TrackRules& rules,
                    uint32_t from, const GreedyOptions& opt);

// What the players see of a component's boards, worked out when first needed and shared by
// every player and every starting board graded over the same graph: the greedy player's
// chained tiles and the planners' best progress within 0, 1 or 2 further slides. The
// component, graph and rules must outlive it.
class BoardSight {
  public:
    BoardSight(const Component& comp, const StateGraph& g, const TrackRules& rules);
    int chained(uint32_t k);
    int16_t reach(uint32_t k, int d);

  private:
    const Component& comp_;
    const StateGraph& g_;
    const TrackRules& rules_;
    std::vector<int8_t> chained_;
    std::array<std::vector<int16_t>, 3> reach_;
};

// The same with a shared sight of the component.
double greedyMedian(const StateGraph& g, uint32_t from, const GreedyOptions& opt,
                    BoardSight& sight);

// Expected number of slides of a player who picks each legal slide uniformly at random and
// stops at the first joined track (an absorbing Markov chain). Solved by conjugate gradients
// on the graph's Dirichlet Laplacian, which is symmetric positive definite; negative when the
// solve did not converge.
double randomExpected(const StateGraph& g, uint32_t from);

// Probability that a random player finishes in exactly the optimum: every slide it draws
// goes downhill in the grading.
double randomOptimalChance(const Component& comp, const StateGraph& g, uint32_t from);

// A planner looks `depth` slides ahead (1, 2 or 3) and heads for the neighbouring board it has
// not seen yet whose best board within depth - 1 further slides shows the most progress:
// track chained to start and goal, less the gap between the two chains' open ends. A joined
// track within reach beats any progress, a nearer one a farther one. Median slides of its runs.
double plannerMedian(const Component& comp, const StateGraph& g, const TrackRules& rules,
                     uint32_t from, int depth, const GreedyOptions& opt);
double plannerMedian(const StateGraph& g, uint32_t from, int depth, const GreedyOptions& opt,
                     BoardSight& sight);

// An explorer wanders: it takes a slide that joins the track when it sees one, otherwise any
// slide but the one undoing its last (that one only when nothing else can move). It remembers
// nothing else. Median slides of its runs.
double explorerMedian(const StateGraph& g, uint32_t from, const GreedyOptions& opt);

// The progress a planner sees on a board (higher is nearer a joined track).
int progressScore(uint64_t board, const TrackRules& rules);

// The simulated players every level is graded by, in the order of PlayerFigures::effort.
enum PlayerKind : int { PlayerGreedy, PlayerPlan1, PlayerPlan2, PlayerPlan3, PlayerExplorer };
constexpr int kPlayerKinds = 5;
const char* playerName(int kind);

// Efforts of every player kind from board `from` (runs per player in opt.runs).
std::array<double, kPlayerKinds> playerEfforts(const Component& comp, const StateGraph& g,
                                               const TrackRules& rules, uint32_t from,
                                               const GreedyOptions& opt);

// Every figure of the player model for one starting board.
struct PlayerFigures {
    std::array<double, kPlayerKinds> effort{}; // median slides of each player kind
    double greedy = 0;                         // median slides of the greedy player
    double random = 0;                         // expected slides of the random player
    double chance = 0;                         // chance that random slides solve it optimally
    int legalFirst = 0;                        // legal slides from the start
    int tier = 0;        // fewest track-breaking slides of any shortest solution
    uint32_t states = 0; // boards reachable from the start
};

// comp must be graded from the starting board (board 0).
PlayerFigures playerFigures(const Component& comp, const TrackRules& rules, uint64_t seed,
                            int greedyRuns = 21);

} // namespace tw::core::gen
