#include "engine/assets/PngReader.h"

#include "engine/assets/Image.h"

#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tw::image {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

struct Header {
    uint32_t width = 0, height = 0;
    int channels = 0; // 3 or 4, or 1 for palette indices
};

// A palette image's colours as RGBA words in memory order; indices past the palette read as
// opaque black, as the general decoder reads them.
struct Palette {
    uint32_t rgba[256];
    int size = 0;
    bool transparencySeen = false;
};

bool parseHeader(const uint8_t* d, uint32_t len, Header& h) {
    if (len != 13) return false;
    h.width = be32(d);
    h.height = be32(d + 4);
    const uint8_t depth = d[8], colour = d[9];
    if (depth != 8 || (colour != 2 && colour != 3 && colour != 6)) return false;
    if (d[10] != 0 || d[11] != 0 || d[12] != 0) return false; // method, filter, interlace
    if (h.width == 0 || h.height == 0 || h.width > uint32_t(kMaxSide) ||
        h.height > uint32_t(kMaxSide))
        return false;
    if (size_t(h.width) * h.height > kMaxPixels) return false;
    h.channels = colour == 6 ? 4 : colour == 3 ? 1 : 3;
    return true;
}

uint32_t packRgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint8_t px[4] = {r, g, b, a};
    uint32_t word;
    std::memcpy(&word, px, 4);
    return word;
}

bool readPalette(const uint8_t* d, uint32_t len, Palette& p) {
    if (len == 0 || len % 3 != 0 || len > 768 || p.size != 0) return false;
    p.size = int(len / 3);
    for (int i = 0; i < 256; ++i)
        p.rgba[i] = i < p.size ? packRgba(d[i * 3], d[i * 3 + 1], d[i * 3 + 2], 255)
                               : packRgba(0, 0, 0, 255);
    return true;
}

// The alpha of the first palette entries; the rest stay opaque.
bool readPaletteAlpha(const uint8_t* d, uint32_t len, Palette& p) {
    if (p.size == 0 || int(len) > p.size || p.transparencySeen) return false;
    for (uint32_t i = 0; i < len; ++i)
        reinterpret_cast<uint8_t*>(&p.rgba[i])[3] = d[i];
    p.transparencySeen = true;
    return true;
}

// Walks the chunks: the header first, the image data gathered (one chunk is used in place),
// and the end chunk required. A palette image needs its palette before the data; its alpha
// (tRNS) is read too. A colour key (tRNS) on RGB needs the general decoder.
bool gatherChunks(const uint8_t* bytes, size_t size, Header& h, Palette& palette,
                  std::vector<uint8_t>& joined, const uint8_t*& data, size_t& dataSize) {
    if (size < 8 || std::memcmp(bytes, kSignature, 8) != 0) return false;
    size_t pos = 8, pieces = 0;
    bool haveHeader = false;
    data = nullptr;
    dataSize = 0;
    while (pos + 12 <= size) {
        const uint32_t len = be32(bytes + pos);
        if (len > size - pos - 12) return false;
        const uint8_t* type = bytes + pos + 4;
        const uint8_t* body = bytes + pos + 8;
        if (!haveHeader) {
            if (std::memcmp(type, "IHDR", 4) != 0 || !parseHeader(body, len, h)) return false;
            haveHeader = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            if (h.channels == 1 && palette.size == 0) return false;
            if (pieces == 1) joined.assign(data, data + dataSize);
            if (pieces >= 1) joined.insert(joined.end(), body, body + len);
            data = body;
            dataSize = len;
            ++pieces;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            if (pieces > 1) {
                data = joined.data();
                dataSize = joined.size();
            }
            return pieces > 0;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            if (pieces > 0 || !readPalette(body, len, palette)) return false;
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            if (h.channels != 1 || pieces > 0 || !readPaletteAlpha(body, len, palette))
                return false;
        } else if (std::memcmp(type, "IHDR", 4) == 0) {
            return false;
        }
        pos += size_t(len) + 12;
    }
    return false;
}

uint8_t paethScalar(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = p > a ? p - a : a - p;
    const int pb = p > b ? p - b : b - p;
    const int pc = p > c ? p - c : c - p;
    if (pa <= pb && pa <= pc) return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

// Any pixel width; prev is the row above (zeros for the first row).
bool unfilterScalar(int filter, const uint8_t* f, const uint8_t* prev, uint8_t* out, size_t n,
                    size_t bpp) {
    switch (filter) {
    case 0:
        std::memcpy(out, f, n);
        return true;
    case 1:
        for (size_t i = 0; i < n; ++i)
            out[i] = uint8_t(f[i] + (i >= bpp ? out[i - bpp] : 0));
        return true;
    case 2:
        for (size_t i = 0; i < n; ++i)
            out[i] = uint8_t(f[i] + prev[i]);
        return true;
    case 3:
        for (size_t i = 0; i < n; ++i)
            out[i] = uint8_t(f[i] + ((int(i >= bpp ? out[i - bpp] : 0) + prev[i]) >> 1));
        return true;
    case 4:
        for (size_t i = 0; i < n; ++i) {
            const int a = i >= bpp ? out[i - bpp] : 0;
            const int c = i >= bpp ? prev[i - bpp] : 0;
            out[i] = uint8_t(f[i] + paethScalar(a, prev[i], c));
        }
        return true;
    default:
        return false;
    }
}

#if defined(__SSE2__)
__m128i load4(const uint8_t* p) {
    int v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}

void store4(uint8_t* p, __m128i v) {
    const int x = _mm_cvtsi128_si32(v);
    std::memcpy(p, &x, 4);
}

__m128i abs16(__m128i v) {
    return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}

// The RGBA rows: one pixel at a time in 16-bit lanes, since each pixel needs its left
// neighbour's result.
void paeth4(const uint8_t* f, const uint8_t* prev, uint8_t* out, size_t n) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a = zero, c = zero;
    for (size_t i = 0; i < n; i += 4) {
        const __m128i b = _mm_unpacklo_epi8(load4(prev + i), zero);
        const __m128i x = _mm_unpacklo_epi8(load4(f + i), zero);
        const __m128i pa = abs16(_mm_sub_epi16(b, c));
        const __m128i pb = abs16(_mm_sub_epi16(a, c));
        const __m128i pc = abs16(_mm_sub_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, c)));
        const __m128i least = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        const __m128i useA = _mm_cmpeq_epi16(least, pa);
        const __m128i useB = _mm_andnot_si128(useA, _mm_cmpeq_epi16(least, pb));
        const __m128i useC = _mm_andnot_si128(_mm_or_si128(useA, useB), _mm_set1_epi16(-1));
        const __m128i pick = _mm_or_si128(
            _mm_or_si128(_mm_and_si128(useA, a), _mm_and_si128(useB, b)), _mm_and_si128(useC, c));
        a = _mm_and_si128(_mm_add_epi16(x, pick), _mm_set1_epi16(0xff));
        store4(out + i, _mm_packus_epi16(a, a));
        c = b;
    }
}

void average4(const uint8_t* f, const uint8_t* prev, uint8_t* out, size_t n) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a = zero;
    for (size_t i = 0; i < n; i += 4) {
        const __m128i b = _mm_unpacklo_epi8(load4(prev + i), zero);
        const __m128i x = _mm_unpacklo_epi8(load4(f + i), zero);
        a = _mm_and_si128(_mm_add_epi16(x, _mm_srli_epi16(_mm_add_epi16(a, b), 1)),
                          _mm_set1_epi16(0xff));
        store4(out + i, _mm_packus_epi16(a, a));
    }
}

void sub4(const uint8_t* f, uint8_t* out, size_t n) {
    __m128i a = _mm_setzero_si128();
    for (size_t i = 0; i < n; i += 4) {
        a = _mm_add_epi8(a, load4(f + i));
        store4(out + i, a);
    }
}
#endif

bool unfilterRow(int filter, const uint8_t* f, const uint8_t* prev, uint8_t* out, size_t n,
                 size_t bpp) {
#if defined(__SSE2__)
    if (bpp == 4) {
        switch (filter) {
        case 1:
            sub4(f, out, n);
            return true;
        case 3:
            average4(f, prev, out, n);
            return true;
        case 4:
            paeth4(f, prev, out, n);
            return true;
        default:
            break;
        }
    }
#endif
    return unfilterScalar(filter, f, prev, out, n, bpp);
}

} // namespace

namespace {

// Grows a buffer of many megabytes. Asking for transparent huge pages first cuts the page
// faults of filling it by hundreds of times; where that is refused, nothing changes.
void resizeLarge(PixelBuffer& v, size_t n) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr size_t kHuge = size_t(2) << 20;
    if (n >= 4 * kHuge && v.capacity() < n) {
        v.clear();
        v.shrink_to_fit();
        v.reserve(n);
        const uintptr_t begin = (uintptr_t(v.data()) + kHuge - 1) & ~(kHuge - 1);
        const uintptr_t end = (uintptr_t(v.data()) + n) & ~(kHuge - 1);
        if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
#endif
    v.resize(n);
}

// RGBA rows are undone in place: the image data is inflated straight into the output, and
// row y moves y + 1 bytes down as its filter byte is dropped. Every byte is read before the
// write that lands on it, so one buffer serves both.
bool unfilterRgbaInPlace(PixelBuffer& buf, const Header& h) {
    const size_t rowBytes = size_t(h.width) * 4;
    const std::vector<uint8_t> zeros(rowBytes, 0);
    const uint8_t* prev = zeros.data();
    for (uint32_t y = 0; y < h.height; ++y) {
        const uint8_t* f = buf.data() + size_t(y) * (rowBytes + 1);
        uint8_t* out = buf.data() + size_t(y) * rowBytes;
        const int filter = f[0];
        if (filter == 0)
            std::memmove(out, f + 1, rowBytes);
        else if (!unfilterRow(filter, f + 1, prev, out, rowBytes, 4))
            return false;
        prev = out;
    }
    buf.resize(rowBytes * h.height);
    return true;
}

bool unfilterRgb(const PixelBuffer& filtered, const Header& h, PixelBuffer& rgba) {
    const size_t rowBytes = size_t(h.width) * 3;
    const std::vector<uint8_t> zeros(rowBytes, 0);
    std::vector<uint8_t> rows(rowBytes * 2);
    resizeLarge(rgba, size_t(h.width) * h.height * 4);
    const uint8_t* prev = zeros.data();
    for (uint32_t y = 0; y < h.height; ++y) {
        const uint8_t* f = filtered.data() + size_t(y) * (rowBytes + 1);
        uint8_t* row = rows.data() + (y & 1) * rowBytes;
        if (!unfilterRow(f[0], f + 1, prev, row, rowBytes, 3)) return false;
        uint8_t* dst = rgba.data() + size_t(y) * h.width * 4;
        for (uint32_t x = 0; x < h.width; ++x) {
            std::memcpy(dst + size_t(x) * 4, row + size_t(x) * 3, 3);
            dst[size_t(x) * 4 + 3] = 255;
        }
        prev = row;
    }
    return true;
}

// Palette rows, inflated into the tail of the output buffer: each row is unfiltered into a
// small buffer of its own and then spread out as RGBA words from the front. Row y's words end
// where row y + 1's indices begin at the latest, so nothing is overwritten before it is read.
bool expandPaletteInPlace(PixelBuffer& buf, size_t filteredAt, const Header& h,
                          const Palette& palette) {
    const size_t rowBytes = h.width;
    std::vector<uint8_t> rows(rowBytes * 3, 0); // a zero row, then two working rows
    const uint8_t* prev = rows.data();
    for (uint32_t y = 0; y < h.height; ++y) {
        const uint8_t* f = buf.data() + filteredAt + size_t(y) * (rowBytes + 1);
        uint8_t* row = rows.data() + (1 + (y & 1)) * rowBytes;
        if (!unfilterScalar(f[0], f + 1, prev, row, rowBytes, 1)) return false;
        uint8_t* dst = buf.data() + size_t(y) * rowBytes * 4;
        for (size_t x = 0; x < rowBytes; ++x)
            std::memcpy(dst + x * 4, &palette.rgba[row[x]], 4);
        prev = row;
    }
    buf.resize(rowBytes * 4 * h.height);
    return true;
}

} // namespace

bool pngSize(const uint8_t* bytes, size_t size, int& width, int& height) {
    if (!bytes || size < 24 || std::memcmp(bytes, kSignature, 8) != 0 ||
        std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return false;
    const uint32_t w = be32(bytes + 16), h = be32(bytes + 20);
    if (w == 0 || h == 0 || w > uint32_t(kMaxSide) || h > uint32_t(kMaxSide)) return false;
    width = int(w), height = int(h);
    return true;
}

bool readSimplePng(const uint8_t* bytes, size_t size, ZlibInflater inflate, PixelBuffer& rgba,
                   int& width, int& height) {
    if (!bytes || !inflate) return false;
    Header h;
    Palette palette;
    std::vector<uint8_t> joined;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    if (!gatherChunks(bytes, size, h, palette, joined, data, dataSize)) return false;

    const size_t filteredSize = size_t(h.height) * (size_t(h.width) * h.channels + 1);
    if (h.channels == 1) {
        const size_t outSize = size_t(h.width) * h.height * 4;
        resizeLarge(rgba, outSize);
        const size_t at = outSize - filteredSize;
        if (!inflate(data, dataSize, rgba.data() + at, filteredSize)) return false;
        if (!expandPaletteInPlace(rgba, at, h, palette)) return false;
    } else if (h.channels == 4) {
        resizeLarge(rgba, filteredSize);
        if (!inflate(data, dataSize, rgba.data(), filteredSize)) return false;
        if (!unfilterRgbaInPlace(rgba, h)) return false;
    } else {
        PixelBuffer filtered;
        resizeLarge(filtered, filteredSize);
        if (!inflate(data, dataSize, filtered.data(), filteredSize)) return false;
        if (!unfilterRgb(filtered, h, rgba)) return false;
    }
    width = int(h.width);
    height = int(h.height);
    return true;
}

} // namespace tw::image
