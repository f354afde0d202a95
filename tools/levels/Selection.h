#pragma once

// Which of its candidates each slot of the file takes. The file-order pass fills every slot
// with the nearest candidate that repeats no earlier level; then each world is settled as a
// whole: a slot trades its level for another of its candidates when the world then has fewer
// levels out of step with their neighbours for some player, or rises more steadily for them,
// while every level of the file stays distinct and the world keeps its fair stars and its
// share of track-breaking solutions. Everything runs in file order on one thread, so the
// choice depends only on the candidates.

#include "Generator.h"
#include "Variety.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace lv {

// Levels of the file so far: no board, solved board, solution or dance of slides twice (also
// mirrored or rotated), no track shape more than 3 times, no solved route's set of cells
// more than 3 times in the file or twice in one world.
class Variety {
  public:
    bool admits(const LevelKeys& k, int world) const;
    void add(const LevelKeys& k, int world);
    void remove(const LevelKeys& k, int world);
    int cellSetUses(const LevelKeys& k) const; // levels whose solved route has these cells

  private:
    std::map<std::string, int> starts_, solved_, solutions_, steps_, shapes_;
    std::map<std::string, std::multiset<int>> cells_; // the worlds that used a set of cells
};

struct SlotChoice {
    std::vector<Candidate> cands; // nearest first
    std::vector<LevelKeys> keys;  // of each candidate
    std::vector<bool> keyed;      // false: its moves are not legal, never admitted
    std::vector<uint8_t> ideas;   // of each candidate: decoy, fixed track, goal that slides
    int chosen = -1;
    void addCandidates(const std::vector<Candidate>& more);
};

// A world's distance from a steady rise, as every player feels it (lower is better): levels
// outside their neighbours' band, rank correlation of effort with place, and the slots' own
// scores. slots[first .. end) with a chosen candidate each.
double worldCost(const std::vector<SlotChoice>& slots, int first, int end);

// Settles every world in turn. Every slot has a chosen candidate, admitted by `variety`, which
// holds them all before and after.
void settleWorlds(std::vector<SlotChoice>& slots, Variety& variety);

} // namespace lv
