#include "game/core/generate/Stars.h"

#include "game/core/generate/Packing.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace tw::core::gen {

namespace {

// Ids in a board word: 0 empty, 1 every blank, 2 the start, 3 the goal, 4.. one per piece.
constexpr int kFirstPiece = 4;
constexpr int kMaxPieces = 16 - kFirstPiece;

// Draws won from the piece sets of the joined routes met.
void countDraws(std::vector<uint16_t>& routes, int pieces, StarFairness& out) {
    std::sort(routes.begin(), routes.end());
    routes.erase(std::unique(routes.begin(), routes.end()), routes.end());
    // Only the widest routes matter: a route inside another adds no draw.
    std::vector<uint8_t> won(1u << pieces, 0);
    for (uint16_t r : routes)
        if (std::popcount(r) >= 3) won[r] = 1;
    for (uint32_t m = (1u << pieces); m-- > 0;)
        if (won[m])
            for (int k = 0; k < pieces; ++k)
                if (m & (1u << k)) won[m & ~(1u << k)] = 1;
    for (uint32_t m = 0; m < (1u << pieces); ++m)
        if (std::popcount(m) == 3) {
            ++out.draws;
            out.winnable += won[m];
        }
}

} // namespace

int routePieces(const Level& lv) {
    int n = 0;
    for (const RouteStep& s : lv.path)
        n += s.kind == TileStraight || s.kind == TileCurve;
    return n;
}

bool starFairness(const Level& lv, size_t maxStates, StarFairness& out) {
    out = StarFairness{};
    int idClass[16] = {};
    uint64_t start = 0;
    int pieces = 0;
    for (int c = 0; c < 16; ++c) {
        const Cell& cell = lv.cells[c];
        int id = 0;
        switch (cell.kind) {
        case TileNone:
            continue;
        case TileStart:
            id = 2;
            break;
        case TileGoal:
            id = 3;
            break;
        case TileStraight:
        case TileCurve:
            if (pieces == kMaxPieces) return false;
            id = kFirstPiece + pieces++;
            break;
        default:
            id = 1;
            break;
        }
        idClass[id] = tileClass(cell.kind, cell.opening);
        start = withNibble(start, c, id);
    }
    idClass[0] = ClassEmpty;
    out.pieces = pieces;
    const TrackRules rules = levelRules(lv);
    const uint64_t fixedBits = packFixed(lv);
    auto classesOf = [&](uint64_t b) {
        uint64_t r = 0;
        for (int c = 0; c < 16; ++c)
            r |= static_cast<uint64_t>(idClass[nibble(b, c)]) << (c * 4);
        return r;
    };
    // Breadth first over boards that know each tile; a joined track ends a way of playing,
    // so joined boards are not expanded. Each one records which pieces its track carries.
    FlatMap64 seen(4096);
    std::vector<uint64_t> queue{start};
    std::vector<uint16_t> routes;
    bool fresh;
    seen.insert(start, 0, fresh);
    for (size_t head = 0; head < queue.size(); ++head) {
        const uint64_t b = queue[head];
        const uint16_t cells = rules.joinedCells(classesOf(b));
        if (cells) {
            uint16_t carried = 0;
            for (int c = 0; c < 16; ++c)
                if (cells & (1u << c) && nibble(b, c) >= kFirstPiece)
                    carried = static_cast<uint16_t>(carried | 1u << (nibble(b, c) - kFirstPiece));
            routes.push_back(carried);
            continue;
        }
        forEachSlide(b, fixedBits, [&](uint64_t next, Slide) {
            seen.insert(next, 0, fresh);
            if (fresh) queue.push_back(next);
        });
        if (queue.size() > maxStates) return false;
    }
    out.searched = queue.size();
    countDraws(routes, pieces, out);
    return true;
}

namespace {

// The orders of identical movable pieces: for each class with twins, which piece stands in
// its first, second, ... cell (cells counted in board order). A state's order index mixes
// the classes' permutations (each a rank in lexicographic order).
struct Twins {
    struct Group {
        int cls;
        std::vector<int> ids; // piece ids of the class, in starting cell order
    };
    std::vector<Group> groups;
    std::vector<std::vector<std::vector<int>>> perms; // per group: every permutation
    std::vector<int> radix;                           // orders of the groups before
    int orders = 1;

    int groupOf(int cls) const {
        for (size_t k = 0; k < groups.size(); ++k)
            if (groups[k].cls == cls) return static_cast<int>(k);
        return -1;
    }
    int digit(int order, int gi) const {
        return (order / radix[gi]) % static_cast<int>(perms[gi].size());
    }
    int rankOf(int gi, const int* perm) const {
        const auto& all = perms[gi];
        for (size_t r = 0; r < all.size(); ++r)
            if (std::equal(all[r].begin(), all[r].end(), perm)) return static_cast<int>(r);
        return 0;
    }
};

} // namespace

bool starFairness(const Level& lv, const Component& comp, const StateGraph& g,
                  const TrackRules& rules, uint32_t from, StarFairness& out, int maxOrders) {
    out = StarFairness{};
    // Piece ids in cell order; fixed pieces and pieces alone in their class are known by
    // their cell or their class on every board.
    int idOfCell[16], pieces = 0;
    std::fill(idOfCell, idOfCell + 16, -1);
    int classCount[16] = {};
    for (int c = 0; c < 16; ++c) {
        const Cell& cell = lv.cells[c];
        if (cell.kind != TileStraight && cell.kind != TileCurve) continue;
        idOfCell[c] = pieces++;
        if (!cell.fixed) ++classCount[tileClass(cell.kind, cell.opening)];
    }
    if (pieces > 16) return false;
    out.pieces = pieces;
    int idOfClass[16];
    std::fill(idOfClass, idOfClass + 16, -1);
    Twins tw;
    for (int c = 0; c < 16; ++c) {
        const Cell& cell = lv.cells[c];
        if (idOfCell[c] < 0 || cell.fixed) continue;
        const int cls = tileClass(cell.kind, cell.opening);
        if (classCount[cls] == 1) {
            idOfClass[cls] = idOfCell[c];
            continue;
        }
        int gi = tw.groupOf(cls);
        if (gi < 0) {
            tw.groups.push_back({cls, {}});
            gi = static_cast<int>(tw.groups.size()) - 1;
        }
        tw.groups[gi].ids.push_back(idOfCell[c]);
    }
    for (const auto& grp : tw.groups) {
        std::vector<int> p(grp.ids.size());
        for (size_t k = 0; k < p.size(); ++k)
            p[k] = static_cast<int>(k);
        std::vector<std::vector<int>> all;
        do
            all.push_back(p);
        while (std::next_permutation(p.begin(), p.end()));
        tw.radix.push_back(tw.orders);
        tw.orders *= static_cast<int>(all.size());
        if (tw.orders > maxOrders) return false;
        tw.perms.push_back(std::move(all));
    }
    // A twin's rank is its place among the movable cells of its class in board order; a slide
    // moves one twin from rank r to rank r2, which turns the group's permutation p into
    // step[p][r][r2].
    std::vector<std::vector<int>> step(tw.groups.size());
    for (size_t gi = 0; gi < tw.groups.size(); ++gi) {
        const int m = static_cast<int>(tw.groups[gi].ids.size());
        const auto& perms = tw.perms[gi];
        step[gi].assign(perms.size() * m * m, 0);
        for (size_t p = 0; p < perms.size(); ++p)
            for (int r = 0; r < m; ++r)
                for (int r2 = 0; r2 < m; ++r2) {
                    std::vector<int> q = perms[p];
                    const int moved = q[r];
                    q.erase(q.begin() + r);
                    q.insert(q.begin() + r2, moved);
                    step[gi][(p * m + r) * m + r2] = tw.rankOf(static_cast<int>(gi), q.data());
                }
    }
    const uint64_t movable = ~comp.fixedBits;
    // One bit (the nibble's lowest) per movable cell holding class cls.
    auto classCells = [&](uint64_t b, int cls) {
        const uint64_t x = b ^ (kNibbleLsb * static_cast<uint64_t>(cls));
        const uint64_t nonzero = (x | x >> 1 | x >> 2 | x >> 3) & kNibbleLsb;
        return ~nonzero & kNibbleLsb & movable;
    };
    auto rankAt = [](uint64_t cells, int c) {
        return std::popcount(cells & ((1ull << (4 * c)) - 1));
    };
    int groupOfClass[16];
    std::fill(groupOfClass, groupOfClass + 16, -1);
    for (size_t gi = 0; gi < tw.groups.size(); ++gi)
        groupOfClass[tw.groups[gi].cls] = static_cast<int>(gi);

    const size_t n = comp.boards.size();
    const int orders = tw.orders;
    std::vector<uint8_t> seen(n * orders, 0);
    std::vector<std::pair<uint32_t, uint16_t>> queue;
    // At the start every twin stands in its own cell: the identity order.
    queue.push_back({from, 0});
    seen[static_cast<size_t>(from) * orders] = 1;
    std::vector<uint16_t> routes;
    // The search may stop once every draw is won: each new set of carried pieces marks the
    // draws inside it.
    std::vector<uint8_t> drawWon(1u << pieces, 0);
    uint64_t draws = 0, won = 0;
    for (uint32_t m = 0; m < (1u << pieces); ++m)
        draws += std::popcount(m) == 3;
    std::vector<uint16_t> triples;
    for (uint32_t m = 0; m < (1u << pieces); ++m)
        if (std::popcount(m) == 3) triples.push_back(static_cast<uint16_t>(m));
    std::vector<uint8_t> carriedSeen(1u << pieces, 0);
    for (size_t head = 0; head < queue.size() && won < draws; ++head) {
        const auto [k, order] = queue[head];
        const uint64_t b = comp.boards[k];
        if (g.complete[k]) {
            const uint16_t cells = rules.joinedCells(b);
            uint16_t carried = 0;
            for (int c = 0; c < 16; ++c) {
                if (!(cells & (1u << c))) continue;
                const int cls = nibble(b, c);
                int id = -1;
                if ((comp.fixedBits >> (c * 4)) & 1)
                    id = idOfCell[c];
                else if (idOfClass[cls] >= 0)
                    id = idOfClass[cls];
                else if (const int gi = groupOfClass[cls]; gi >= 0)
                    id = tw.groups[gi]
                             .ids[tw.perms[gi][tw.digit(order, gi)][rankAt(classCells(b, cls), c)]];
                if (id >= 0) carried = static_cast<uint16_t>(carried | 1u << id);
            }
            if (!carriedSeen[carried]) {
                carriedSeen[carried] = 1;
                routes.push_back(carried);
                for (uint16_t t : triples)
                    if ((t & carried) == t && !drawWon[t]) drawWon[t] = 1, ++won;
            }
            continue;
        }
        for (uint32_t e = g.offset[k]; e < g.offset[k + 1]; ++e) {
            const uint32_t nb = g.edges[e];
            int next = order;
            const int moved = g.moved[e];
            const int cls = nibble(b, moved);
            if (const int gi = groupOfClass[cls]; gi >= 0) {
                const uint64_t after = comp.boards[nb];
                // The cell the twin entered: of its class now, empty before.
                const uint64_t entered = classCells(after, cls) & ~classCells(b, cls);
                const int to = std::countr_zero(entered) / 4;
                const int r = rankAt(classCells(b, cls), moved);
                const int r2 = rankAt(classCells(after, cls), to);
                if (r != r2) {
                    const int m = static_cast<int>(tw.groups[gi].ids.size());
                    const int p = tw.digit(order, gi);
                    next = order + (step[gi][(p * m + r) * m + r2] - p) * tw.radix[gi];
                }
            }
            uint8_t& sn = seen[static_cast<size_t>(nb) * orders + next];
            if (sn) continue;
            sn = 1;
            queue.push_back({nb, static_cast<uint16_t>(next)});
        }
    }
    out.searched = queue.size();
    countDraws(routes, pieces, out);
    return true;
}

} // namespace tw::core::gen
