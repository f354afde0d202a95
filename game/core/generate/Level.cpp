/*
 * Converts levels between cells with a kind, an opening and a fixed flag and the solver's packed
 * 64-bit boards, and plays slides on the cells. fillRoute replays a level's moves through
 * applyMove, then asks cellsComplete for the joined route and records it. canonicalKey stands
 * apart: it writes the starting cells out under the eight symmetries of the square and keeps the
 * smallest text.
 */
#include "game/core/generate/Level.h"

#include "game/core/Slide.h"

#include <algorithm>

namespace tw::core::gen {

void levelWorld(int index, int& world, int& number) {
    const tw::core::LevelRef r = tw::core::levelAtIndex(index);
    world = r.world;
    number = r.number;
}

std::string levelName(int index) {
    int w, n;
    levelWorld(index, w, n);
    return "level " + std::to_string(index + 1) + " (world " + std::to_string(w + 1) + " #" +
           std::to_string(n) + ")";
}

uint64_t packBoard(const Level& lv) {
    uint64_t s = 0;
    for (int c = 0; c < 16; ++c)
        s = withNibble(s, c, tileClass(lv.cells[c].kind, lv.cells[c].opening));
    return s;
}

// Marks a fixed tile by the lowest bit of its four, so cell 5 sets bit 20. An empty cell flagged
// fixed is left out, as in canonicalKey.
uint64_t packFixed(const Level& lv) {
    uint64_t f = 0;
    for (int c = 0; c < 16; ++c)
        if (lv.cells[c].fixed && lv.cells[c].kind != TileNone) f |= 1ull << (c * 4);
    return f;
}

tw::core::Board toBoard(const std::array<Cell, kCellCount>& cells) {
    return tw::core::Board{cells};
}

bool applyMove(std::array<Cell, kCellCount>& cells, const SolutionSlide& m, std::string* why) {
    namespace core = tw::core;
    // A column or row off the grid can still name a cell number; refuse it by its parts.
    const int from = core::onGrid(m.x, m.y) ? core::cellNumber(m.x, m.y) : -1;
    const core::SlideRefusal refusal = core::slideRefusal(toBoard(cells), from, m.dir);
    if (refusal != core::SlideRefusal::None) {
        if (why) *why = core::describe(refusal);
        return false;
    }
    const int to = core::step(from, EnumDirection(m.dir));
    // Copied before the old cell is cleared; a refusal has already returned, with cells unchanged.
    cells[to] = cells[from];
    cells[from] = Cell{};
    return true;
}

bool cellsComplete(const std::array<Cell, kCellCount>& cells, std::vector<int>* route) {
    return walkTrack(toBoard(cells), route);
}

namespace {

// Symmetries of the square as maps of (i, j); each also maps tile edges.
struct Symmetry {
    bool flipI, flipJ, transpose;
};

// Transposes first and flips afterwards, the order canonicalKey uses for positions; otherwise
// edges and cells would be mapped by different symmetries.
TilePath mapPath(TilePath p, const Symmetry& s) {
    if (s.transpose) {
        static constexpr TilePath tr[4] = {PathLeft, PathRight, PathUp, PathDown};
        p = tr[p];
    }
    if (s.flipI && (p == PathLeft || p == PathRight)) p = oppositePath(p);
    if (s.flipJ && (p == PathUp || p == PathDown)) p = oppositePath(p);
    return p;
}

// Looks for the opening whose set of edges, as a bit mask, equals the mapped set. The search runs
// on past a match, so when two openings share the same edges the higher number wins and both spell
// the same key.
Cell mapCell(const Cell& c, const Symmetry& s) {
    const TileOpenings o = tileOpenings(c.kind, c.opening);
    if (o.count == 0) return c;
    int want = 0;
    for (int k = 0; k < o.count; ++k)
        want |= 1 << mapPath(o.p[k], s);
    Cell out = c;
    for (int a = 0; a < 4; ++a) {
        const TileOpenings m = tileOpenings(c.kind, a);
        int have = 0;
        for (int k = 0; k < m.count; ++k)
            have |= 1 << m.p[k];
        if (m.count == o.count && have == want) out.opening = a;
    }
    return out;
}

} // namespace

std::string canonicalKey(const Level& lv) {
    std::string best;
    for (int m = 0; m < 8; ++m) {
        // Three bits give the eight combinations; m = 5 transposes and flips columns, taking
        // column 1, row 0 to column 0, row 1 and then to column 3, row 1.
        const Symmetry s{(m & 1) != 0, (m & 2) != 0, (m & 4) != 0};
        std::string key(16 * 3, '\0');
        for (int c = 0; c < 16; ++c) {
            int i = cellColumn(c), j = cellRow(c);
            if (s.transpose) std::swap(i, j);
            if (s.flipI) i = kGridSize - 1 - i;
            if (s.flipJ) j = kGridSize - 1 - j;
            const Cell mc = mapCell(lv.cells[c], s);
            const int at = cellNumber(i, j) * 3;
            key[at] = static_cast<char>(mc.kind);
            key[at + 1] = static_cast<char>(mc.opening);
            key[at + 2] = static_cast<char>(mc.fixed && mc.kind != TileNone);
        }
        if (m == 0 || key < best) best = key;
    }
    return best;
}

bool fillRoute(Level& lv) {
    // Follow each tile by its starting cell so the route's tiles can be traced back.
    std::array<Cell, kCellCount> cells = lv.cells;
    std::array<int, 16> origin;
    for (int c = 0; c < 16; ++c)
        origin[c] = cells[c].kind == TileNone ? -1 : c;
    for (const SolutionSlide& m : lv.moves) {
        const int from = cellNumber(m.x, m.y);
        if (!applyMove(cells, m)) return false;
        const int to = tw::core::step(from, EnumDirection(m.dir));
        origin[to] = origin[from];
        origin[from] = -1;
    }
    std::vector<int> route;
    if (!cellsComplete(cells, &route)) return false;
    // lv is first changed here, so a false return leaves its old route. path takes the cells where
    // the tiles ended, pathCells those where they began: a tile slid from 5 to 6 is listed at 6
    // and flagged at 5.
    lv.path.clear();
    lv.pathCells.fill(false);
    for (int c : route) {
        lv.path.push_back(RouteStep{cellColumn(c), cellRow(c), cells[c].kind, cells[c].opening});
        lv.pathCells[origin[c]] = true;
    }
    return true;
}

Level levelFromBoard(uint64_t board, const Level& solved) {
    Level lv;
    for (int c = 0; c < kCellCount; ++c) {
        // Fixed cells come whole from solved, since the packed board holds a tile class but not
        // the flag.
        if (solved.cells[c].fixed)
            lv.cells[c] = solved.cells[c];
        else
            classCodes(nibble(board, c), lv.cells[c].kind, lv.cells[c].opening);
    }
    return lv;
}

int trackPieces(const Level& lv) {
    int n = 0;
    for (const Cell& c : lv.cells)
        n += c.kind == TileStraight || c.kind == TileCurve;
    return n;
}

} // namespace tw::core::gen
