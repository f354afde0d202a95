#include "Selection.h"

#include "Stats.h"

#include <algorithm>
#include <cmath>

namespace lv {

int Variety::cellSetUses(const LevelKeys& k) const {
    auto it = cells_.find(k.cells);
    return it == cells_.end() ? 0 : static_cast<int>(it->second.size());
}

bool Variety::admits(const LevelKeys& k, int world) const {
    auto shape = shapes_.find(k.shape);
    auto cells = cells_.find(k.cells);
    return !starts_.count(k.start) && !solved_.count(k.solved) && !solutions_.count(k.solution) &&
           !steps_.count(k.steps) && (shape == shapes_.end() || shape->second < kMaxCellSetUses) &&
           (cells == cells_.end() ||
            (cells->second.size() < kMaxCellSetUses && !cells->second.count(world)));
}

void Variety::add(const LevelKeys& k, int world) {
    ++starts_[k.start];
    ++solved_[k.solved];
    ++solutions_[k.solution];
    ++steps_[k.steps];
    ++shapes_[k.shape];
    cells_[k.cells].insert(world);
}

void Variety::remove(const LevelKeys& k, int world) {
    auto drop = [](std::map<std::string, int>& m, const std::string& key) {
        auto it = m.find(key);
        if (it != m.end() && --it->second == 0) m.erase(it);
    };
    drop(starts_, k.start);
    drop(solved_, k.solved);
    drop(solutions_, k.solution);
    drop(steps_, k.steps);
    drop(shapes_, k.shape);
    auto it = cells_.find(k.cells);
    if (it == cells_.end()) return;
    auto one = it->second.find(world);
    if (one != it->second.end()) it->second.erase(one);
    if (it->second.empty()) cells_.erase(it);
}

namespace {

// What a world must keep while its slots trade: the verifier's floors, with a margin.
constexpr double kStarFloor = kWorldStarShare + 0.02;
constexpr double kBreakFloor[kWorldCount] = {0.35, 0.85, 0.97, 0.97};

constexpr double kWorstStarFloor = 0.7;

// The ideas a level shows: a decoy (a piece its solved track leaves out), fixed track, a goal
// that slides.
enum : uint8_t { IdeaDecoy = 1, IdeaFixedTrack = 2, IdeaLooseGoal = 4 };

uint8_t ideasOf(const Level& lv) {
    uint8_t ideas = 0;
    for (int c = 0; c < kCellCount; ++c) {
        const Cell& cell = lv.cells[c];
        const bool piece = cell.kind == TileStraight || cell.kind == TileCurve;
        if (piece && !lv.pathCells[c]) ideas |= IdeaDecoy;
        if (piece && cell.fixed) ideas |= IdeaFixedTrack;
        if (cell.kind == TileGoal && !cell.fixed) ideas |= IdeaLooseGoal;
    }
    return ideas;
}

struct WorldFloors {
    double stars = 0, worstStars = 1; // mean and least winnable star draws
    double breaking = 0;              // share of levels with tier 1 or more
    double ideas[3] = {};             // share of levels with a decoy, fixed track, loose goal
};

WorldFloors floorsOf(const std::vector<SlotChoice>& slots, int first, int end) {
    WorldFloors f;
    for (int k = first; k < end; ++k) {
        const SlotChoice& s = slots[k];
        const GenStats& st = s.cands[s.chosen].stats;
        f.stars += st.stars;
        f.worstStars = std::min(f.worstStars, st.stars);
        f.breaking += st.tier >= 1;
        for (int i = 0; i < 3; ++i)
            f.ideas[i] += (s.ideas[s.chosen] >> i) & 1;
    }
    const double n = end - first;
    f.stars /= n;
    f.breaking /= n;
    for (double& share : f.ideas)
        share /= n;
    return f;
}

// A trade may lower a figure only while it stays above its floor: the verifier's, with a
// margin, and for the shares of ideas what the file-order pass gave the world.
bool keepsFloors(const WorldFloors& now, const WorldFloors& next, const WorldFloors& start,
                 int world) {
    auto holds = [](double before, double after, double floor) {
        return after >= std::min(before, floor) - 1e-12;
    };
    bool ok = holds(now.stars, next.stars, kStarFloor) &&
              holds(now.worstStars, next.worstStars, kWorstStarFloor) &&
              holds(now.breaking, next.breaking, kBreakFloor[world]);
    for (int i = 0; i < 3; ++i)
        ok = ok && holds(now.ideas[i], next.ideas[i], start.ideas[i]);
    return ok;
}

} // namespace

void SlotChoice::addCandidates(const std::vector<Candidate>& more) {
    for (const Candidate& c : more) {
        cands.push_back(c);
        keys.emplace_back();
        keyed.push_back(levelKeys(c.level, keys.back()));
        ideas.push_back(ideasOf(c.level));
    }
}

double worldCost(const std::vector<SlotChoice>& slots, int first, int end) {
    double cost = 0;
    std::vector<double> ys;
    std::vector<bool> mayRise;
    for (int k = first; k < end; ++k)
        mayRise.push_back(k < kTeachingLevels || k + 1 == end);
    for (int kind = 0; kind < kPlayerKinds; ++kind) {
        ys.clear();
        for (int k = first; k < end; ++k)
            ys.push_back(slots[k].cands[slots[k].chosen].stats.efforts[kind]);
        const double rank = rankCorrelationWithPosition(ys);
        // A level out of step is what a player notices; a rank below 0.8 is a world that
        // barely rises (each point below weighs as 1.5 levels out of step); above it, a
        // steadier rise still counts.
        cost += 10.0 * static_cast<double>(bandOutliers(ys, mayRise).size()) +
                150.0 * std::max(0.0, 0.8 - rank) + 10.0 * (1.0 - rank);
    }
    double stars = 0;
    for (int k = first; k < end; ++k) {
        cost += 0.3 * slots[k].cands[slots[k].chosen].score;
        stars += slots[k].cands[slots[k].chosen].stats.stars;
    }
    // Fairer stars are worth a little: a world's mean one point higher weighs as a tenth of a
    // level out of step.
    return cost - 100.0 * stars / (end - first);
}

namespace {

void settleWorld(std::vector<SlotChoice>& slots, Variety& variety, int world, int first, int end) {
    double cost = worldCost(slots, first, end);
    const WorldFloors start = floorsOf(slots, first, end);
    for (int sweep = 0; sweep < 20; ++sweep) {
        bool traded = false;
        for (int k = first; k < end; ++k) {
            SlotChoice& s = slots[k];
            const int was = s.chosen;
            const WorldFloors floors = floorsOf(slots, first, end);
            variety.remove(s.keys[was], world);
            int best = was;
            const double costWas = cost - (variety.cellSetUses(s.keys[was]) == 0 ? 1.0 : 0.0);
            double bestCost = costWas;
            for (int j = 0; j < static_cast<int>(s.cands.size()); ++j) {
                if (j == was || !s.keyed[j] || !variety.admits(s.keys[j], world)) continue;
                s.chosen = j;
                // A solved route's cells not yet in the file make it less alike.
                const double c = worldCost(slots, first, end) -
                                 (variety.cellSetUses(s.keys[j]) == 0 ? 1.0 : 0.0);
                if (c < bestCost - 1e-9 &&
                    keepsFloors(floors, floorsOf(slots, first, end), start, world))
                    best = j, bestCost = c;
            }
            s.chosen = best;
            variety.add(s.keys[best], world);
            traded = traded || best != was;
            cost = worldCost(slots, first, end);
        }
        if (!traded) break;
    }
}

} // namespace

void settleWorlds(std::vector<SlotChoice>& slots, Variety& variety) {
    int first = 0;
    // Only whole worlds: a shorter run then makes the file's first worlds as they are.
    for (int w = 0; w < kWorldCount; ++w) {
        const int end = first + kWorldSizes[w];
        if (end > static_cast<int>(slots.size())) break;
        settleWorld(slots, variety, w, first, end);
        first = end;
    }
}

} // namespace lv
