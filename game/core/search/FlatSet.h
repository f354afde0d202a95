#pragma once

// Open-addressing table of 64-bit board words with a 32-bit value per key. The searches insert
// millions of boards and never erase, so a flat array with linear probing beats node-based sets
// by a wide margin. A key and its value share a slot (four slots to a cache line), so a hit
// costs one miss, and the prefetch of a slot covers both. The all-ones word marks a free slot;
// no board packs to it (a track board has one start tile, a fifteen board sixteen distinct
// nibbles).

#include "game/core/search/HugeBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tw::core::packed {

class FlatMap64 {
  public:
    static constexpr uint64_t kFree = ~0ull;
    static constexpr uint32_t kMissing = ~0u;

    // Each growth multiplies the capacity by 2 ^ growthShift: by four (the default) halves the
    // rehashing of a search that ends up large; by two keeps a capped search's memory tight.
    explicit FlatMap64(size_t expected = 1024, int growthShift = 2) : growthShift_(growthShift) {
        reset(expected);
    }

    // Empties the table for about `expected` keys. The storage is kept, so a search that
    // reuses its table pays neither allocation nor page faults again.
    void reset(size_t expected) {
        size_t cap = 1024;
        while (cap < expected * 2)
            cap <<= 1;
        setCapacity(cap);
        size_ = 0;
    }

    size_t size() const { return size_; }
    // Bytes of the slots in use (the arrays held for reuse may be larger).
    size_t bytes() const { return (mask_ + 1) * sizeof(Slot); }

    // Inserts key with val unless present; returns the stored value either way and sets
    // inserted accordingly.
    uint32_t insert(uint64_t key, uint32_t val, bool& inserted) {
        if (needsGrowth(1)) grow();
        return insertAt(slot(key), key, val, inserted);
    }

    // The probe start of a key; prefetching it before a batch of inserts lets the cache
    // misses of many boards overlap instead of queueing one after another.
    size_t slotOf(uint64_t key) const { return slot(key); }
    void prefetch(size_t h) const { __builtin_prefetch(slots_.data() + h); }
    bool needsGrowth(size_t more) const { return (size_ + more) * 2 > mask_ + 1; }
    void reserveFor(size_t more) {
        while (needsGrowth(more))
            grow();
    }

    // insert() for a key whose slot was computed with slotOf() since the last growth.
    uint32_t insertAt(size_t h, uint64_t key, uint32_t val, bool& inserted) {
        while (true) {
            Slot& e = slots_.data()[h];
            if (e.key == key) {
                inserted = false;
                return e.val;
            }
            if (e.key == kFree) {
                e = {key, val};
                ++size_;
                inserted = true;
                return val;
            }
            h = (h + 1) & mask_;
        }
    }

    uint32_t find(uint64_t key) const {
        size_t h = slot(key);
        while (true) {
            const Slot& e = slots_.data()[h];
            if (e.key == key) return e.val;
            if (e.key == kFree) return kMissing;
            h = (h + 1) & mask_;
        }
    }

  private:
    size_t slot(uint64_t key) const {
        // Boards that differ by one slide differ in two nibbles only; a full avalanche mix
        // spreads them over the table.
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdull;
        key ^= key >> 33;
        key *= 0xc4ceb9fe1a85ec53ull;
        key ^= key >> 33;
        return static_cast<size_t>(key) & mask_;
    }

    struct Slot {
        uint64_t key;
        uint32_t val;
    };

    void setCapacity(size_t cap) {
        Slot* p = slots_.ensure(cap);
        std::fill(p, p + cap, Slot{kFree, 0});
        mask_ = cap - 1;
    }

    void grow() {
        const size_t oldCap = mask_ + 1;
        old_.swap(slots_);
        setCapacity(oldCap << growthShift_);
        // Moved in batches whose new slots are prefetched first, as the searches insert.
        constexpr size_t kBatch = 64;
        size_t at[kBatch];
        const Slot* from[kBatch];
        const Slot* e = old_.data();
        const Slot* const end = e + oldCap;
        while (e != end) {
            size_t n = 0;
            for (; e != end && n < kBatch; ++e) {
                if (e->key == kFree) continue;
                at[n] = slot(e->key);
                prefetch(at[n]);
                from[n++] = e;
            }
            for (size_t k = 0; k < n; ++k)
                place(at[k], *from[k]);
        }
    }

    void place(size_t h, const Slot& e) {
        Slot* table = slots_.data();
        while (table[h].key != kFree)
            h = (h + 1) & mask_;
        table[h] = e;
    }

    HugeBuffer<Slot> slots_, old_;
    size_t mask_ = 0;
    size_t size_ = 0;
    int growthShift_ = 2;
};

} // namespace tw::core::packed
