#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace tw {

// An allocator whose elements start as they come from the heap (default-initialised, not
// zeroed) when a vector grows without a value. Decoders write every byte of the pixels they
// make, and zeroing tens of megabytes first would be start-up's largest cost after inflating.
template <class T> struct UninitialisedAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UninitialisedAllocator<U>; };
    UninitialisedAllocator() = default;
    template <class U> UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// RGBA (or filtered PNG) bytes: resize(n) leaves the new bytes unset; resize(n, 0) and
// assign still fill them.
using PixelBuffer = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;

inline bool operator==(const PixelBuffer& a, const std::vector<uint8_t>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}
inline bool operator==(const std::vector<uint8_t>& a, const PixelBuffer& b) {
    return b == a;
}

} // namespace tw
