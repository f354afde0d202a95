#include "Verifier.h"

#include "Generator.h"
#include "CoreGen.h"
#include "Lessons.h"
#include "Solver.h"
#include "Variety.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <thread>

namespace lv {

namespace {

// The codes the openings table names; an empty cell carries nothing at all.
bool validCodes(const Cell& c, bool pathCell) {
    if (c.kind == TileNone) return c.opening == 0 && !c.fixed && !pathCell;
    return tw::core::knownTile(c.kind, c.opening);
}

void checkStructure(const Level& lv, std::vector<std::string>& out) {
    int pieces = 0, empties = 0;
    for (int c = 0; c < 16; ++c) {
        const Cell& cell = lv.cells[c];
        if (!validCodes(cell, lv.pathCells[c]))
            out.push_back("cell (" + std::to_string(cellColumn(c)) + "," +
                          std::to_string(cellRow(c)) + ") has an invalid tile code t=" +
                          std::to_string(cell.kind) + " a=" + std::to_string(cell.opening));
        pieces += cell.kind == TileStraight || cell.kind == TileCurve;
        empties += cell.kind == TileNone;
        if (cell.kind == TileStart && !cell.fixed) out.push_back("the start tile is not fixed");
    }
    const tw::core::TrackEnds ends = tw::core::trackEnds(toBoard(lv.cells));
    if (ends.starts != 1)
        out.push_back("needs exactly one start tile, has " + std::to_string(ends.starts));
    if (ends.goals != 1)
        out.push_back("needs exactly one goal tile, has " + std::to_string(ends.goals));
    if (pieces < 3)
        out.push_back("needs at least three straight or curve tiles for the stars, has " +
                      std::to_string(pieces));
    if (empties == 0) out.push_back("has no empty cell, nothing can slide");
}

// Replays the shipped moves: each must be legal, and the track must first be complete after
// the last one, along the shipped route.
void checkSolution(const Level& lv, std::vector<std::string>& out) {
    std::array<Cell, kCellCount> cells = lv.cells;
    std::array<int, 16> origin;
    for (int c = 0; c < 16; ++c)
        origin[c] = cells[c].kind == TileNone ? -1 : c;
    for (size_t k = 0; k < lv.moves.size(); ++k) {
        const SolutionSlide& m = lv.moves[k];
        std::string why;
        if (!applyMove(cells, m, &why)) {
            out.push_back("move " + std::to_string(k + 1) + " is illegal: " + why);
            return;
        }
        const int from = cellNumber(m.x, m.y);
        const int to = tw::core::step(from, EnumDirection(m.dir));
        origin[to] = origin[from];
        origin[from] = -1;
        if (k + 1 < lv.moves.size() && cellsComplete(cells)) {
            out.push_back("the track is already complete after move " + std::to_string(k + 1) +
                          " of " + std::to_string(lv.moves.size()));
            return;
        }
    }
    std::vector<int> route;
    if (!cellsComplete(cells, &route)) {
        out.push_back("the moves do not complete the track");
        return;
    }
    std::vector<RouteStep> expect;
    for (int c : route)
        expect.push_back(RouteStep{cellColumn(c), cellRow(c), cells[c].kind, cells[c].opening});
    if (expect != lv.path) out.push_back("\"path\" is not the route the moves complete");
    for (int c = 0; c < 16; ++c) {
        bool onRoute = false;
        for (int r : route)
            onRoute = onRoute || origin[r] == c;
        if (lv.pathCells[c] != onRoute) {
            out.push_back("isPathCell of cell (" + std::to_string(cellColumn(c)) + "," +
                          std::to_string(cellRow(c)) + ") does not match the tiles of the route");
            return;
        }
    }
}

} // namespace

void checkClimb(const LevelFile& file, std::vector<FileProblem>& out) {
    auto mean = [&](int from, int count) {
        double s = 0;
        for (int k = from; k < from + count; ++k)
            s += static_cast<double>(file.levels[k].moves.size());
        return s / count;
    };
    int first = 0;
    double prevMean = -1;
    for (int w = 0; w < kWorldCount; ++w) {
        const int size = kWorldSizes[w];
        const double head = mean(first, 10), tail = mean(first + size - 10, 10);
        const double all = mean(first, size);
        if (tail <= head)
            out.push_back(
                {first, "world " + std::to_string(w + 1) + " does not get harder toward its end"});
        if (all <= prevMean)
            out.push_back({first, "world " + std::to_string(w + 1) +
                                      " is not harder on average than the world before"});
        prevMean = all;
        first += size;
    }
}

std::vector<std::string> checkPlay(int index, const Level& lv, size_t maxStates, PlayFacts* facts) {
    std::vector<std::string> out;
    const int pieces = routePieces(lv);
    if (pieces < kMinRoutePieces)
        out.push_back("the stored route has " + std::to_string(pieces) +
                      " track pieces between start and goal, fewer than " +
                      std::to_string(kMinRoutePieces));
    const TrackRules rules = levelRules(lv);
    Component comp;
    if (!gradeComponent(packBoard(lv), rules, maxStates, comp)) return out; // checkLevel says so
    const StateGraph g = buildGraph(comp, rules);
    StarFairness stars;
    if (!starFairness(lv, comp, g, rules, 0, stars)) {
        out.push_back("has too many identical pieces to follow its stars");
        return out;
    }
    char line[160];
    if (stars.share() < kMinStarShare) {
        std::snprintf(line, sizeof line,
                      "only %llu of %llu three-star draws (%.1f%%) can be collected in full by "
                      "any solution, %.0f%% is the least",
                      static_cast<unsigned long long>(stars.winnable),
                      static_cast<unsigned long long>(stars.draws), 100 * stars.share(),
                      100 * kMinStarShare);
        out.push_back(line);
    }
    if (facts) *facts = PlayFacts{true, stars.share(), techniqueTier(comp, g, rules, 0)};
    if (index < kTeachingLevels) {
        const std::string lesson = lessonProblem(index, comp, g, rules, 0);
        if (!lesson.empty()) out.push_back(lesson);
        return out;
    }
    if (comp.boards.size() < kMinStates)
        out.push_back("only " + std::to_string(comp.boards.size()) +
                      " boards are reachable, fewer than " + std::to_string(kMinStates));
    const int legal = static_cast<int>(g.offset[1] - g.offset[0]);
    if (legal < kMinLegalFirst)
        out.push_back("has " + std::to_string(legal) + " legal first slide, fewer than " +
                      std::to_string(kMinLegalFirst));
    const double chance = randomOptimalChance(comp, g, 0);
    if (chance >= kMaxChance)
        out.push_back("random slides solve it optimally " + std::to_string(chance * 100) +
                      "% of the time, " + std::to_string(kMaxChance * 100) + "% is the limit");
    return out;
}

namespace {

struct Ideas {
    bool decoy = false, fixedTrack = false, looseGoal = false;
};

Ideas ideasOf(const Level& lv) {
    Ideas k;
    for (int cell = 0; cell < kCellCount; ++cell) {
        const Cell& c = lv.cells[cell];
        const bool piece = c.kind == TileStraight || c.kind == TileCurve;
        k.decoy |= piece && !lv.pathCells[cell];
        k.fixedTrack |= piece && c.fixed;
        k.looseGoal |= c.kind == TileGoal && !c.fixed;
    }
    return k;
}

// Least share of levels per world whose every shortest solution breaks track.
constexpr double kBreakingShare[kWorldCount] = {0.30, 0.80, 0.95, 0.95};

} // namespace

void checkWorlds(const LevelFile& file, const std::vector<PlayFacts>& facts,
                 std::vector<FileProblem>& out) {
    int first = 0;
    char line[200];
    for (int w = 0; w < kWorldCount; ++w) {
        const int end = first + kWorldSizes[w];
        double stars = 0;
        int known = 0, breaking = 0, decoyOrFixed = 0, loose = 0;
        Ideas late;
        for (int k = first; k < end; ++k) {
            const Ideas ideas = ideasOf(file.levels[k]);
            decoyOrFixed += ideas.decoy || ideas.fixedTrack;
            loose += ideas.looseGoal;
            if (k - first >= kWorldSizes[w] / 2) {
                late.decoy |= ideas.decoy;
                late.fixedTrack |= ideas.fixedTrack;
                late.looseGoal |= ideas.looseGoal;
            }
            if (!facts[k].known) continue;
            ++known;
            stars += facts[k].stars;
            breaking += facts[k].tier >= 1;
        }
        const std::string name = "world " + std::to_string(w + 1);
        if (known == kWorldSizes[w]) {
            if (stars / known < kWorldStarShare) {
                std::snprintf(line, sizeof line,
                              " wins %.1f%% of its star draws on average, %.0f%% is the least",
                              100 * stars / known, 100 * kWorldStarShare);
                out.push_back({first, name + line});
            }
            if (breaking < kBreakingShare[w] * known) {
                std::snprintf(line, sizeof line,
                              " has %d levels whose every shortest solution breaks track, "
                              "fewer than %.0f%%",
                              breaking, 100 * kBreakingShare[w]);
                out.push_back({first, name + line});
            }
        }
        if (w == 0 && !(late.decoy && late.fixedTrack && late.looseGoal))
            out.push_back({first, name + " has no decoy, fixed track piece or loose goal (each "
                                         "one) in its second half"});
        if (w == 1 && 3 * decoyOrFixed < kWorldSizes[w])
            out.push_back({first, name + " has a decoy or fixed track in " +
                                      std::to_string(decoyOrFixed) +
                                      " levels, fewer than a third"});
        if (w == 1 && 5 * loose < kWorldSizes[w])
            out.push_back({first, name + " has a goal that slides in " + std::to_string(loose) +
                                      " levels, fewer than 20%"});
        first = end;
    }
}

void checkVariety(const LevelFile& file, std::vector<FileProblem>& out) {
    std::map<std::string, int> starts, solved, solutions;
    std::map<std::string, std::vector<int>> shapes, cellSets;
    std::map<std::string, int> steps;
    auto once = [&](std::map<std::string, int>& seen, const std::string& key, int k,
                    const char* what) {
        auto [it, fresh] = seen.emplace(key, k);
        if (!fresh)
            out.push_back({k, std::string("has the same ") + what + " as " + levelName(it->second) +
                                  " (possibly mirrored or rotated)"});
    };
    for (int k = 0; k < static_cast<int>(file.levels.size()); ++k) {
        LevelKeys keys;
        if (!file.readable[k] || !levelKeys(file.levels[k], keys)) continue;
        once(starts, keys.start, k, "board");
        once(solved, keys.solved, k, "solved board");
        once(solutions, keys.solution, k, "solution");
        once(steps, keys.steps, k, "dance of slides");
        std::vector<int>& sets = cellSets[keys.cells];
        int world, number;
        levelWorld(k, world, number);
        for (int other : sets) {
            int ow, on;
            levelWorld(other, ow, on);
            if (ow == world) {
                out.push_back({k, "solves on the cells of " + levelName(other) +
                                      "'s route (possibly mirrored or rotated) in the same world"});
                break;
            }
        }
        sets.push_back(k);
        if (sets.size() == kMaxCellSetUses + 1u)
            out.push_back({k, "solves on the route cells of " + levelName(sets[0]) + ", " +
                                  levelName(sets[1]) + " and " + levelName(sets[2]) +
                                  ": a set of cells is used at most 3 times"});
        std::vector<int>& uses = shapes[keys.shape];
        uses.push_back(k);
        if (uses.size() == 4)
            out.push_back({k, "uses the track shape of " + levelName(uses[0]) + ", " +
                                  levelName(uses[1]) + " and " + levelName(uses[2]) +
                                  ": a shape is used at most 3 times"});
    }
}

void checkDips(const LevelFile& file, std::vector<FileProblem>& out) {
    int first = 0;
    for (int w = 0; w < kWorldCount; ++w) {
        const int end = std::min<int>(first + kWorldSizes[w], static_cast<int>(file.levels.size()));
        for (int k = first + 1; k < end; ++k) {
            const int before = static_cast<int>(file.levels[k - 1].moves.size());
            const int now = static_cast<int>(file.levels[k].moves.size());
            if (now < before - 2)
                out.push_back({k, "needs " + std::to_string(now) + " slides after " +
                                      std::to_string(before) +
                                      ": a dip of more than 2 slides inside a world"});
        }
        first = end;
    }
}

std::vector<std::string> checkLevel(const Level& lv, size_t maxStates, int* optimum) {
    std::vector<std::string> out;
    if (optimum) *optimum = -1;
    checkStructure(lv, out);
    if (!out.empty()) return out; // the search needs one start and one goal
    if (cellsComplete(lv.cells)) {
        out.push_back("the track is complete before the first move");
        return out;
    }
    const TrackRules rules = levelRules(lv);
    const SolveResult r = solveForward(
        packBoard(lv), rules.fixedBits, [&](uint64_t s) { return rules.isComplete(s); }, maxStates);
    if (r.capped) {
        out.push_back("the optimum cannot be proven within " + std::to_string(maxStates) +
                      " boards");
    } else if (!r.solved) {
        out.push_back("no sequence of slides completes the track");
    } else {
        if (optimum) *optimum = r.optimum;
        if (static_cast<int>(lv.moves.size()) != r.optimum)
            out.push_back("\"moves\" holds " + std::to_string(lv.moves.size()) +
                          " slides but the proven optimum is " + std::to_string(r.optimum));
    }
    checkSolution(lv, out);
    return out;
}

std::vector<FileProblem> verifyFile(const LevelFile& file, const VerifyOptions& opt) {
    std::vector<FileProblem> out;
    for (const FileProblem& p : file.problems)
        if (p.level < 0) out.push_back(p);
    const int n = static_cast<int>(file.levels.size());
    if (out.empty() && n != kLevelCount)
        out.push_back({-1, "holds " + std::to_string(n) + " levels, the game has " +
                               std::to_string(kLevelCount)});
    std::vector<std::vector<std::string>> perLevel(n);
    std::vector<int> optimum(n, -1);
    std::vector<PlayFacts> facts(n);
    std::atomic<int> next{0};
    const int stride = std::max(1, opt.stride);
    auto work = [&] {
        // Heaviest (latest) levels first, so no thread is left with a large one at the end.
        for (int q = next++; q < n; q = next++) {
            const int k = n - 1 - q;
            if (!file.readable[k] || k % stride != 0) continue;
            perLevel[k] = checkLevel(file.levels[k], opt.maxStates, &optimum[k]);
            if (!perLevel[k].empty()) continue; // the rules of play need a sound level
            for (std::string& w : checkPlay(k, file.levels[k], opt.maxStates, &facts[k]))
                perLevel[k].push_back(std::move(w));
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < std::max(1, opt.threads); ++t)
        pool.emplace_back(work);
    work();
    for (auto& t : pool)
        t.join();

    for (int k = 0; k < n; ++k) {
        for (const FileProblem& p : file.problems)
            if (p.level == k) out.push_back(p);
        for (const std::string& w : perLevel[k])
            out.push_back({k, w});
    }
    checkVariety(file, out);
    checkDips(file, out);
    if (n == kLevelCount && stride == 1) {
        checkClimb(file, out);
        checkWorlds(file, facts, out);
    }
    return out;
}

std::string describe(const FileProblem& p) {
    if (p.level < 0) return "file: " + p.what;
    return levelName(p.level) + ": " + p.what;
}

} // namespace lv
