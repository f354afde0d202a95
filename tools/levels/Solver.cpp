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

} // namespace lv
