#pragma once

// A growable array of plain values for the large arrays of the searches. Unlike a std::vector
// it neither initialises what it hands out nor copies on growth (callers that need the old
// contents keep the old buffer), and on Linux it asks for huge pages: a search that touches a
// few hundred megabytes of fresh memory otherwise spends a good part of its time in page
// faults, and one that reads a large table at random in misses of the address translation.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tw::core::packed {

template <class T> class HugeBuffer {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

  public:
    HugeBuffer() = default;
    HugeBuffer(const HugeBuffer& o) { *this = o; }
    HugeBuffer(HugeBuffer&& o) noexcept { swap(o); }
    HugeBuffer& operator=(const HugeBuffer& o) {
        if (this != &o && o.capacity_ > 0)
            std::memcpy(ensure(o.capacity_), o.data_, o.capacity_ * sizeof(T));
        return *this;
    }
    HugeBuffer& operator=(HugeBuffer&& o) noexcept {
        swap(o);
        return *this;
    }
    ~HugeBuffer() { std::free(data_); }

    void swap(HugeBuffer& o) noexcept {
        std::swap(data_, o.data_);
        std::swap(capacity_, o.capacity_);
    }

    // Room for at least n values; what was there before is not kept.
    T* ensure(size_t n) {
        if (n <= capacity_) return data_;
        std::free(data_);
        data_ = nullptr;
        capacity_ = 0;
        constexpr size_t kHuge = size_t(2) << 20;
        const size_t unit = n * sizeof(T) < kHuge ? 64 : kHuge;
        const size_t bytes = (n * sizeof(T) + unit - 1) / unit * unit;
        // Small arrays take small pages; large ones start on a huge-page boundary.
        data_ = static_cast<T*>(std::aligned_alloc(unit, bytes));
        if (!data_) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (unit == kHuge) madvise(data_, bytes, MADV_HUGEPAGE); // advice: else small pages
#endif
        capacity_ = bytes / sizeof(T);
        return data_;
    }

    T* data() {
        return data_;
    }
    const T* data() const {
        return data_;
    }
    size_t capacity() const {
        return capacity_;
    }

  private:
    T* data_ = nullptr;
    size_t capacity_ = 0;
};

} // namespace tw::core::packed
