#include "Variety.h"

#include <algorithm>

namespace lv {

namespace {

// Symmetry m: bit 0 transposes, bit 1 mirrors the columns, bit 2 the rows (in that order,
// as canonicalKey does).
int mapCellIndex(int c, int m) {
    int i = cellColumn(c), j = cellRow(c);
    if (m & 1) std::swap(i, j);
    if (m & 2) i = kGridSize - 1 - i;
    if (m & 4) j = kGridSize - 1 - j;
    return cellNumber(i, j);
}

// Directions 0 left, 1 right (along columns), 2 up, 3 down (along rows).
int mapDir(int d, int m) {
    if (m & 1) d ^= 2;
    if ((m & 2) && d < 2) d ^= 1;
    if ((m & 4) && d >= 2) d ^= 1;
    return d;
}

template <class F> std::string smallestImage(F&& image) {
    std::string best;
    for (int m = 0; m < 8; ++m) {
        std::string key = image(m);
        if (m == 0 || key < best) best = key;
    }
    return best;
}

} // namespace

bool levelKeys(const Level& lv, LevelKeys& out) {
    Level solved = lv;
    for (const SolutionSlide& mv : lv.moves)
        if (!applyMove(solved.cells, mv)) return false;
    out.start = canonicalKey(lv);
    out.solved = canonicalKey(solved);
    out.solution = smallestImage([&](int m) {
        std::string k;
        for (const SolutionSlide& mv : lv.moves) {
            k += static_cast<char>(mapCellIndex(cellNumber(mv.x, mv.y), m));
            k += static_cast<char>(mapDir(mv.dir, m));
        }
        return k;
    });
    out.shape = smallestImage([&](int m) {
        std::string k;
        for (const RouteStep& s : lv.path)
            k += static_cast<char>(mapCellIndex(cellNumber(s.x, s.y), m));
        return k;
    });
    // The same dance of slides played elsewhere on the board is the same solution.
    out.steps = smallestImage([&](int m) {
        std::string k;
        for (const SolutionSlide& mv : lv.moves)
            k += static_cast<char>('0' + mapDir(mv.dir, m));
        return k;
    });
    out.cells = smallestImage([&](int m) {
        uint16_t mask = 0;
        for (const RouteStep& s : lv.path)
            mask = static_cast<uint16_t>(mask | 1u << mapCellIndex(cellNumber(s.x, s.y), m));
        return std::string{static_cast<char>(mask >> 8), static_cast<char>(mask & 0xFF)};
    });
    return true;
}

} // namespace lv
