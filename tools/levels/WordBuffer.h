#pragma once

// A growable array of 64-bit words for the large scratch arrays of the searches. Unlike a
// std::vector it neither zeroes what it hands out nor copies on growth (the contents are
// scratch), and on Linux it asks for huge pages: a search that touches a few hundred
// megabytes of fresh memory otherwise spends a good part of its time in page faults.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace lv {

class WordBuffer {
  public:
    WordBuffer() = default;
    WordBuffer(const WordBuffer&) = delete;
    WordBuffer& operator=(const WordBuffer&) = delete;
    ~WordBuffer() { std::free(data_); }

    // At least n words; what was there before is not kept.
    uint64_t* ensure(size_t n) {
        if (n <= capacity_) return data_;
        std::free(data_);
        data_ = nullptr;
        capacity_ = 0;
        constexpr size_t kHuge = size_t(2) << 20;
        const size_t bytes = (n * sizeof(uint64_t) + kHuge - 1) / kHuge * kHuge;
        data_ = static_cast<uint64_t*>(std::aligned_alloc(kHuge, bytes));
        if (!data_) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        madvise(data_, bytes, MADV_HUGEPAGE); // advice only: without it the pages are small
#endif
        capacity_ = bytes / sizeof(uint64_t);
        return data_;
    }

    uint64_t* data() {
        return data_;
    }
    const uint64_t* data() const {
        return data_;
    }
    size_t capacity() const {
        return capacity_;
    }

  private:
    uint64_t* data_ = nullptr;
    size_t capacity_ = 0;
};

} // namespace lv
