/*
 * Makes a random solved board in stages: buildTrack lays a track from start to goal, then
 * buildSolved fills the other cells with decoys and blanks, leaves the wanted number empty and
 * fixes some tiles. Every random choice draws from the one Rng passed in, so adding or moving a
 * draw shifts what the later ones receive. arrangementCount stands apart and only estimates how
 * many boards the movable tiles could form.
 */
#include "game/core/generate/Builder.h"

#include <algorithm>
#include <map>

namespace tw::core::gen {

namespace {

// Returns kind * 16 + opening, which the caller takes apart again. Travelling up and leaving right
// means openings down and right, which is curve 0.
int straightOrCurve(TilePath in, TilePath out) {
    // in: the travel direction on entering; the entry opening faces back.
    const TilePath entry = oppositePath(in);
    for (int t : {TileStraight, TileCurve})
        for (int a = 0; a < 4; ++a) {
            const TileOpenings o = tileOpenings(t, a);
            // Straights have only codes 0 and 1; for 2 and 3 the table gives a count of 0, and
            // this test skips them.
            if (o.count == 2 &&
                ((o.p[0] == entry && o.p[1] == out) || (o.p[1] == entry && o.p[0] == out)))
                return t * 16 + a;
        }
    return -1;
}

// Serves the goal too, because start and goal share the same openings in the table.
int startCodeFor(TilePath p) {
    for (int a = 0; a < 4; ++a)
        if (tileOpenings(TileStart, a).p[0] == p) return a;
    return 0;
}

void randomPiece(Rng& rng, Cell& c) {
    // One number for each distinct piece: 0 and 1 are the straights, 2 to 5 the curves, so 3
    // becomes curve 1.
    const int k = static_cast<int>(rng.below(6));
    if (k < 2) {
        c.kind = TileStraight;
        c.opening = k;
    } else {
        c.kind = TileCurve;
        c.opening = k - 2;
    }
}

// `length` counts the tiles between start and goal, so a finished route holds length + 2 cells.
// After a failure the level and route are left half built, and the next call clears them.
bool buildTrack(int length, Rng& rng, Level& lv, std::vector<int>& route) {
    lv = Level{};
    route.clear();
    const int start = static_cast<int>(rng.below(16));
    TilePath dirs[4] = {PathUp, PathDown, PathLeft, PathRight};
    rng.shuffle(dirs, 4);
    TilePath dir = dirs[0];
    // Takes the first of the shuffled directions that stays on the grid, so a start at the edge
    // never points outwards.
    for (TilePath d : dirs)
        if (tw::core::step(start, d) != tw::core::kNoCell) {
            dir = d;
            break;
        }
    lv.cells[start] = Cell{TileStart, startCodeFor(dir), true};
    route.push_back(start);
    int cur = start;
    for (int k = 0; k <= length; ++k) {
        const int next = tw::core::step(cur, dir);
        if (next == tw::core::kNoCell) return false;
        if (lv.cells[next].kind != TileNone) return false;
        route.push_back(next);
        if (k == length) {
            // The goal's opening must face back at the tile the track comes from, hence the
            // opposite of the travel direction.
            lv.cells[next] = Cell{TileGoal, startCodeFor(oppositePath(dir)), false};
            return true;
        }
        // Three places are enough, since the way back is skipped among the four directions.
        TilePath outs[3];
        int n = 0;
        for (TilePath d : {PathUp, PathDown, PathLeft, PathRight}) {
            const int beyond = tw::core::step(next, d);
            if (d == oppositePath(dir) || beyond == tw::core::kNoCell) continue;
            if (lv.cells[beyond].kind != TileNone || beyond == start) continue;
            outs[n++] = d;
        }
        if (n == 0) return false;
        const TilePath out = outs[rng.below(static_cast<uint32_t>(n))];
        const int code = straightOrCurve(dir, out);
        lv.cells[next] = Cell{code / 16, code % 16, false};
        cur = next;
        dir = out;
    }
    return false;
}

} // namespace

bool buildSolved(const Style& st, Rng& rng, Level& lv) {
    std::vector<int> route;
    const int length = rng.range(st.routeMin, st.routeMax);
    bool ok = false;
    // The length stays the same over all tries; only the start and the turns are drawn anew.
    for (int tries = 0; tries < 32 && !ok; ++tries)
        ok = buildTrack(length, rng, lv, route);
    if (!ok) return false;
    int free[16], nfree = 0;
    for (int c = 0; c < 16; ++c)
        if (lv.cells[c].kind == TileNone) free[nfree++] = c;
    if (nfree < st.empties) return false;
    rng.shuffle(free, nfree);
    // After the shuffle the first st.empties cells stay empty, the next ones get decoys and the
    // rest blanks. With 9 free cells, 2 empties and 3 decoys, 4 blanks remain.
    const int decoys = std::min(rng.range(st.decoysMin, st.decoysMax), nfree - st.empties);
    std::vector<int> others;
    for (int k = st.empties; k < nfree; ++k) {
        Cell& c = lv.cells[free[k]];
        c = Cell{TileBlank, 0, false};
        if (k < st.empties + decoys) {
            // Copies are taken before any track piece is fixed, so they start out movable. The
            // draw leaves out both ends of the route: with 5 cells it picks index 1, 2 or 3.
            if (st.decoysCopyTrack && route.size() > 2)
                c = lv.cells[route[1 + rng.below(static_cast<uint32_t>(route.size() - 2))]];
            else
                randomPiece(rng, c);
        }
        others.push_back(free[k]);
    }
    const int goal = route.back();
    lv.cells[goal].fixed = st.goalFixed;
    // Start and goal are left out: the start is already fixed and the goal follows st.goalFixed.
    std::vector<int> inner(route.begin() + 1, route.end() - 1);
    rng.shuffle(inner.data(), static_cast<int>(inner.size()));
    const int fr = std::min<int>(rng.range(st.fixedRouteMin, st.fixedRouteMax), inner.size());
    for (int k = 0; k < fr; ++k)
        lv.cells[inner[k]].fixed = true;
    rng.shuffle(others.data(), static_cast<int>(others.size()));
    const int fo = std::min<int>(rng.range(st.fixedOtherMin, st.fixedOtherMax), others.size());
    for (int k = 0; k < fo; ++k)
        lv.cells[others[k]].fixed = true;
    return true;
}

// Divides the factorial of the cells in play by the factorial of each group of like tiles. Four
// cells with two equal pieces, a blank and an empty cell give 24 / 2 = 12.
double arrangementCount(const Level& lv) {
    std::map<int, int> kinds;
    int cells = 0;
    for (const Cell& c : lv.cells) {
        // Fixed tiles hold their cell and drop out; empty cells count, since tiles can move into
        // them.
        if (c.fixed && c.kind != TileNone) continue;
        ++cells;
        ++kinds[tileClass(c.kind, c.opening)];
    }
    double n = 1;
    for (int k = 2; k <= cells; ++k)
        n *= k;
    for (const auto& [cls, count] : kinds)
        for (int k = 2; k <= count; ++k)
            n /= k;
    return n;
}

} // namespace tw::core::gen
