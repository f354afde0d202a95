#include "Solver.h"

#include <algorithm>
#include <bit>

namespace lv {

namespace {

// The layer search keeps boards mixed by a bijection (murmur's 64-bit finaliser, undone by
// its inverse when a board is expanded). Mixed words are spread evenly, so their top bits cut
// a layer into buckets of even size, and a bucket sorted by its next bits is nearly in order.
constexpr uint64_t kMix1 = 0xff51afd7ed558ccdull, kMix2 = 0xc4ceb9fe1a85ec53ull;
constexpr uint64_t inverseOdd(uint64_t a) {
    uint64_t x = a; // right in 3 bits; each Newton step doubles that
    for (int k = 0; k < 6; ++k)
        x *= 2 - a * x;
    return x;
}
constexpr uint64_t kUnmix1 = inverseOdd(kMix1), kUnmix2 = inverseOdd(kMix2);
static_assert(kMix1 * kUnmix1 == 1 && kMix2 * kUnmix2 == 1);

inline uint64_t mixBoard(uint64_t k) {
    k ^= k >> 33;
    k *= kMix1;
    k ^= k >> 33;
    k *= kMix2;
    return k ^ (k >> 33);
}
inline uint64_t unmixBoard(uint64_t k) {
    k ^= k >> 33;
    k *= kUnmix2;
    k ^= k >> 33;
    k *= kUnmix1;
    return k ^ (k >> 33);
}

// Slides a board can have: one per (tile, empty) pair across one of the grid's 24 inner
// edges. Slides keep the number of tiles, so the bound of the sources holds for every layer.
size_t slideBound(const std::vector<uint64_t>& sources) {
    size_t bound = 0;
    for (uint64_t s : sources) {
        const size_t tiles = static_cast<size_t>(std::popcount(occupiedBits(s)));
        bound = std::max(bound, std::min({4 * tiles, 4 * (16 - tiles), size_t(24)}));
    }
    return bound;
}

struct Span {
    const uint64_t* p;
    const uint64_t* end;
};

// Sorts n words that agree in their top `fixed` bits and are even below them: a counting
// pass on the next bits, then insertion sort, which only moves words within their bin.
void sortBucket(const uint64_t* in, size_t n, int fixed, uint64_t* out,
                std::vector<uint32_t>& bins) {
    if (n == 0) return;
    const int bits = std::min(static_cast<int>(std::bit_width(n)), 64 - fixed);
    const int shift = 64 - fixed - bits;
    const uint64_t mask = (uint64_t(1) << bits) - 1;
    bins.assign((size_t(1) << bits) + 1, 0);
    for (size_t k = 0; k < n; ++k)
        ++bins[((in[k] >> shift) & mask) + 1];
    uint32_t fullest = 0;
    for (size_t b = 1; b < bins.size(); ++b) {
        fullest = std::max(fullest, bins[b]);
        bins[b] += bins[b - 1];
    }
    for (size_t k = 0; k < n; ++k)
        out[bins[(in[k] >> shift) & mask]++] = in[k];
    // Words crowded into few bins (not from an even spread) would make insertion sort slow.
    if (fullest > 64) {
        std::sort(out, out + n);
        return;
    }
    for (size_t k = 1; k < n; ++k) {
        const uint64_t x = out[k];
        size_t j = k;
        for (; j > 0 && out[j - 1] > x; --j)
            out[j] = out[j - 1];
        out[j] = x;
    }
}

// Appends the words of sorted kids that are in neither older layer, each once. The older
// spans advance with the kids, as all three are sorted. Each older layer ends in a sentinel
// of all ones, which no word exceeds, so only a word equal to it needs the end checked.
// Whether a word is kept is about even odds, so it is computed rather than branched on: the
// word is always written and the count advances only when it is kept.
size_t keepNew(const uint64_t* kids, size_t n, Span& prev, Span& cur, uint64_t* out) {
    if (n == 0) return 0;
    size_t m = 0;
    const uint64_t* p = prev.p;
    const uint64_t* c = cur.p;
    uint64_t last = ~kids[0];
    for (size_t k = 0; k < n; ++k) {
        const uint64_t x = kids[k];
        // The older layers are smaller than the children, so a step or two usually suffices.
        p += *p < x;
        c += *c < x;
        while (*p < x)
            ++p;
        while (*c < x)
            ++c;
        const bool seen = (*p == x && p != prev.end) | (*c == x && c != cur.end);
        out[m] = x;
        m += !seen & (x != last);
        last = x;
    }
    prev.p = p, cur.p = c;
    return m;
}

// The layer search's scratch: the layer before, the current one, the children (which become
// the next layer in place) and the children spread into buckets. Kept per thread, so a
// repeated search touches no fresh memory.
struct LayerScratch {
    HugeBuffer<uint64_t> words[4];
    size_t size[4] = {0, 0, 0, 0};
    std::vector<uint32_t> start, fill, bins;
};

constexpr uint64_t kSentinel = ~0ull;

// Bucket bits for a layer of about n children: buckets of a few thousand words, which sort
// within the L1 and L2 caches.
int bucketBits(size_t n) {
    return std::min(static_cast<int>(std::bit_width(n / 2048)), 16);
}

// All children of the current layer, mixed, and how many fall in each bucket (start[b + 1]).
// Returns how many there are. The order of the children does not matter here (they are sorted
// next), so a board with at most one slide per direction, such as any board with one empty
// cell, is expanded without branching on where its empty cells are.
size_t expand(const uint64_t* cur, size_t n, uint64_t fixedBits, size_t bound, int bits,
              HugeBuffer<uint64_t>& kids, std::vector<uint32_t>& start) {
    uint64_t* out = kids.ensure(n * bound + 1); // + 1: room for the sentinel
    start.assign((size_t(1) << bits) + 2, 0);
    // Children not kept land in the last counter, past the buckets.
    const int shift = 64 - bits;
    const size_t spare = start.size() - 1;
    auto bucket = [&](uint64_t x) { return bits == 0 ? size_t(1) : size_t(x >> shift) + 1; };
    size_t m = 0;
    for (size_t k = 0; k < n; ++k) {
        const uint64_t s = unmixBoard(cur[k]);
        const uint64_t occ = occupiedBits(s);
        const uint64_t empty = ~occ & kNibbleLsb;
        const uint64_t movable = occ & ~fixedBits;
        const uint64_t cand[4] = {movable & (empty << 16), movable & (empty >> 16),
                                  movable & (empty << 4) & ~kRow0, movable & (empty >> 4) & ~kRow3};
        if ((cand[0] & (cand[0] - 1)) | (cand[1] & (cand[1] - 1)) | (cand[2] & (cand[2] - 1)) |
            (cand[3] & (cand[3] - 1))) {
            forEachSlide(s, fixedBits, [&](uint64_t next, Slide) {
                const uint64_t x = mixBoard(next);
                out[m++] = x;
                ++start[bucket(x)];
            });
            continue;
        }
        static constexpr int kShift[4] = {-16, 16, -4, 4};
        for (int d = 0; d < 4; ++d) {
            const bool has = cand[d] != 0;
            const int bit = std::countr_zero(cand[d] | (uint64_t(1) << 60));
            const uint64_t v = (s >> bit) & 0xF;
            const uint64_t x = mixBoard(s - (v << bit) + (v << ((bit + kShift[d]) & 63)));
            out[m] = x;
            m += has;
            ++start[has ? bucket(x) : spare];
        }
    }
    start.pop_back();
    return m;
}

// The children become the next layer: spread into buckets by their top bits, each bucket
// sorted and merged against the two layers before it. In an undirected graph a child of layer
// d is in layer d - 1, d or d + 1, so no older layer can hold it. What is kept is written back
// over the children, never ahead of what is still to be read.
size_t nextLayer(LayerScratch& s, size_t nKids, int bits, int before, int cur, int kidsAt,
                 int spreadAt) {
    const int shift = 64 - bits;
    auto bucketOf = [&](uint64_t x) { return bits == 0 ? size_t(0) : size_t(x >> shift); };
    uint64_t* kids = s.words[kidsAt].data();
    for (size_t b = 1; b < s.start.size(); ++b)
        s.start[b] += s.start[b - 1];
    uint64_t* spread = s.words[spreadAt].ensure(nKids);
    s.fill.assign(s.start.begin(), s.start.end() - 1);
    for (size_t k = 0; k < nKids; ++k)
        spread[s.fill[bucketOf(kids[k])]++] = kids[k];
    Span prev{s.words[before].data(), s.words[before].data() + s.size[before]};
    Span now{s.words[cur].data(), s.words[cur].data() + s.size[cur]};
    size_t m = 0;
    for (size_t b = 0; b + 1 < s.start.size(); ++b) {
        const size_t at = s.start[b], n = s.start[b + 1] - at;
        sortBucket(spread + at, n, bits, kids + at, s.bins);
        m += keepNew(kids + at, n, prev, now, kids + m);
    }
    kids[m] = kSentinel;
    return m;
}

} // namespace

std::vector<uint64_t> layerCounts(const std::vector<uint64_t>& sources, uint64_t fixedBits,
                                  int maxDepth) {
    std::vector<uint64_t> counts;
    static thread_local LayerScratch s;
    // Roles of the four buffers; they rotate as the search goes down.
    int before = 0, cur = 1, kids = 2, spread = 3;
    uint64_t* first = s.words[cur].ensure(sources.size() + 1);
    for (size_t k = 0; k < sources.size(); ++k)
        first[k] = mixBoard(sources[k]);
    std::sort(first, first + sources.size());
    s.size[cur] = static_cast<size_t>(std::unique(first, first + sources.size()) - first);
    first[s.size[cur]] = kSentinel;
    s.words[before].ensure(1)[0] = kSentinel;
    s.size[before] = 0;
    const size_t bound = slideBound(sources);
    for (int d = 0; s.size[cur] > 0; ++d) {
        counts.push_back(s.size[cur]);
        if (d == maxDepth) break;
        const int bits = bucketBits(s.size[cur] * bound);
        const size_t nKids = expand(s.words[cur].data(), s.size[cur], fixedBits, bound, bits,
                                    s.words[kids], s.start);
        s.size[kids] = nextLayer(s, nKids, bits, before, cur, kids, spread);
        const int freed = before;
        before = cur, cur = kids, kids = freed;
    }
    return counts;
}

uint64_t fifteenSorted() {
    uint64_t s = 0;
    for (int k = 0; k < 15; ++k) {
        // Tile k + 1 in reading order (row by row), while cells are numbered column by column.
        s = withNibble(s, cellNumber(cellRow(k), cellColumn(k)), k + 1);
    }
    return s;
}

int Component::optimalFirstMoves(uint32_t k) const {
    const int d = dist[k];
    if (d == 0 || d == 255) return 0;
    int n = 0;
    for (uint32_t e = edgeStart[k]; e < edgeStart[k + 1]; ++e)
        n += dist[edges[e]] == d - 1;
    return n;
}

std::vector<Slide> Component::downhill(uint32_t k) const {
    std::vector<Slide> out;
    while (dist[k] != 0 && dist[k] != 255) {
        const int d = dist[k];
        // Edges run in slide order, so the e-th slide leads to the e-th neighbour.
        uint32_t e = edgeStart[k], best = FlatMap64::kMissing;
        Slide bestSlide{};
        forEachSlide(boards[k], fixedBits, [&](uint64_t, Slide sl) {
            if (best == FlatMap64::kMissing && dist[edges[e]] == d - 1)
                best = edges[e], bestSlide = sl;
            ++e;
        });
        out.push_back(bestSlide);
        k = best;
    }
    return out;
}

namespace {

// Discovers the component breadth-first, numbering boards in discovery order and recording
// every slide as an edge. Parents are expanded in batches whose table slots are prefetched
// first (see solveForward); the order is that of a one-by-one search. The slide that undoes
// the one a board was found by leads to its parent, whose number is known without a look-up.
bool discover(uint64_t seed, uint64_t fixedBits, size_t maxStates, Component& out) {
    struct Child {
        uint64_t board; // with kKnown: the parent's number
        size_t slot;
        uint32_t from;
        Slide slide;
    };
    constexpr size_t kKnown = ~size_t(0);
    static thread_local std::vector<Child> batch;
    static thread_local std::vector<uint32_t> parent;
    static thread_local std::vector<Slide> via;
    parent.assign(1, 0);
    via.assign(1, Slide{0xFF, 0});
    bool fresh;
    out.index.insert(seed, 0, fresh);
    out.boards.push_back(seed);
    out.edgeStart.push_back(0);
    constexpr size_t kBatch = 32;
    for (size_t head = 0; head < out.boards.size();) {
        const size_t end = std::min(out.boards.size(), head + kBatch);
        batch.clear();
        out.index.reserveFor((end - head) * 24);
        for (; head < end; ++head) {
            const Slide v = via[head];
            const int back = v.cell == 0xFF ? -1 : slideTarget(v.cell, v.dir);
            forEachSlide(out.boards[head], fixedBits, [&](uint64_t n, Slide sl) {
                if (sl.cell == back && sl.dir == (v.dir ^ 1)) {
                    batch.push_back({parent[head], kKnown, 0, sl});
                    return;
                }
                const size_t h = out.index.slotOf(n);
                out.index.prefetch(h);
                batch.push_back({n, h, static_cast<uint32_t>(head), sl});
            });
            out.edgeStart.push_back(static_cast<uint32_t>(out.edges.size() + batch.size()));
        }
        for (const Child& c : batch) {
            if (c.slot == kKnown) {
                out.edges.push_back(static_cast<uint32_t>(c.board));
                continue;
            }
            const uint32_t next = static_cast<uint32_t>(out.boards.size());
            out.edges.push_back(out.index.insertAt(c.slot, c.board, next, fresh));
            if (!fresh) continue;
            out.boards.push_back(c.board);
            parent.push_back(c.from);
            via.push_back(c.slide);
        }
        // Edge numbers are 32 bits wide; a component that large is beyond any budget anyway.
        if (out.boards.size() > maxStates || out.edges.size() > (size_t(1) << 31)) return false;
    }
    return true;
}

} // namespace

bool gradeComponent(uint64_t seed, const TrackRules& rules, size_t maxStates, Component& out) {
    out.boards.clear();
    out.dist.clear();
    out.edgeStart.clear();
    out.edges.clear();
    out.index.reset(4096);
    out.fixedBits = rules.fixedBits;
    out.maxDist = 0;
    if (!discover(seed, rules.fixedBits, maxStates, out)) return false;
    // Backward from every complete board at once: slides are reversible, so the distance
    // from a complete board is the distance to it.
    out.dist.assign(out.boards.size(), 255);
    static thread_local std::vector<uint32_t> queue;
    queue.resize(out.boards.size() + 1); // + 1: the slot written past the last board queued
    size_t tail = 0;
    for (uint32_t k = 0; k < out.boards.size(); ++k)
        if (rules.isComplete(out.boards[k])) {
            out.dist[k] = 0;
            queue[tail++] = k;
        }
    uint8_t* dist = out.dist.data();
    for (size_t head = 0; head < tail; ++head) {
        const uint32_t q = queue[head];
        const int d = dist[q];
        if (d >= 254) continue; // distances are bytes; 255 means not reached
        const uint32_t lo = out.edgeStart[q], hi = out.edgeStart[q + 1];
        if (lo < hi) out.maxDist = std::max(out.maxDist, d);
        // Whether a neighbour is new is hard to predict: it is always written, and counted
        // only when new.
        for (uint32_t e = lo; e < hi; ++e) {
            const uint32_t j = out.edges[e];
            const bool fresh = dist[j] == 255;
            dist[j] = fresh ? static_cast<uint8_t>(d + 1) : dist[j];
            queue[tail] = j;
            tail += fresh;
        }
    }
    return true;
}

} // namespace lv
