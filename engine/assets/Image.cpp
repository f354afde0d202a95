#include "engine/assets/Image.h"

#include "engine/assets/PngReader.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include <libdeflate.h>

// The image codecs stay private to this file so the tools may embed their own stb copies.
#define STB_IMAGE_STATIC
#define STBI_MAX_DIMENSIONS 16384 // kMaxSide
// Every picture the game ships is a PNG. stb's other readers stay out: fuzzing found its JPEG
// reader writing past a table on damaged input, and nothing here needs them.
#define STBI_ONLY_PNG
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace tw::image {

static_assert(STBI_MAX_DIMENSIONS == kMaxSide);

// libdeflate inflates several times faster than stb's zlib, in the browser as on the desktop.
bool inflateZlibExact(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize) {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    if (!d) return false;
    const bool ok =
        libdeflate_zlib_decompress(d, in, inSize, out, outSize, nullptr) == LIBDEFLATE_SUCCESS;
    libdeflate_free_decompressor(d);
    return ok;
}

bool decode(const uint8_t* bytes, size_t size, PixelBuffer& rgba, int& width, int& height,
            std::string& error) {
    if (!bytes || size == 0 || size > 0x7fffffff) {
        error = "empty file";
        return false;
    }
    if (readSimplePng(bytes, size, &inflateZlibExact, rgba, width, height)) return true;
    int channels = 0;
    if (stbi_info_from_memory(bytes, int(size), &width, &height, &channels) &&
        size_t(width) * size_t(height) > kMaxPixels) {
        error =
            "picture too large (" + std::to_string(width) + " x " + std::to_string(height) + ")";
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(bytes, int(size), &width, &height, &channels, 4);
    if (!pixels) {
        // stb leaves the reason empty for some damage; a log line must still say something.
        const char* why = stbi_failure_reason();
        error = why && *why ? why : "damaged or unknown picture format";
        return false;
    }
    rgba.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
    stbi_image_free(pixels);
    return true;
}

namespace {
// 2^24 / n, rounded, for every sum of four alphas: a multiply instead of a divide per channel.
const std::array<uint32_t, 4 * 255 + 1>& alphaReciprocals() {
    static const auto table = [] {
        std::array<uint32_t, 4 * 255 + 1> t{};
        for (size_t n = 1; n < t.size(); ++n)
            t[n] = uint32_t(((uint64_t(1) << 24) + n / 2) / n);
        return t;
    }();
    return table;
}

// The colour of an opaque block by the sum of its four values: what the general formula gives
// for four alphas of 255, looked up (most of a sheet is opaque or clear).
const std::array<uint8_t, 4 * 255 + 1>& opaqueAverages() {
    static const auto table = [] {
        std::array<uint8_t, 4 * 255 + 1> t{};
        const uint64_t r = alphaReciprocals()[4 * 255];
        for (size_t sum = 0; sum < t.size(); ++sum)
            t[sum] = uint8_t((255 * sum * r + (uint64_t(1) << 23)) >> 24);
        return t;
    }();
    return table;
}
} // namespace

bool halve(const uint8_t* rgba, int width, int height, PixelBuffer& out) {
    if (!rgba || width < 2 || height < 2 || width % 2 || height % 2) return false;
    const int w = width / 2, h = height / 2;
    out.resize(size_t(w) * size_t(h) * 4);
    const size_t stride = size_t(width) * 4;
    const auto& reciprocal = alphaReciprocals();
    const auto& opaque = opaqueAverages();
    for (int y = 0; y < h; ++y) {
        const uint8_t* top = rgba + size_t(y) * 2 * stride;
        const uint8_t* bottom = top + stride;
        uint8_t* dst = out.data() + size_t(y) * w * 4;
        for (int x = 0; x < w; ++x, top += 8, bottom += 8, dst += 4) {
            const uint32_t a0 = top[3], a1 = top[7], a2 = bottom[3], a3 = bottom[7];
            const uint32_t alpha = a0 + a1 + a2 + a3;
            if (alpha == 0 || alpha == 4 * 255) {
                for (int c = 0; c < 3; ++c)
                    dst[c] = alpha ? opaque[top[c] + top[4 + c] + bottom[c] + bottom[4 + c]] : 0;
                dst[3] = uint8_t(alpha >> 2);
                continue;
            }
            const uint64_t r = reciprocal[alpha];
            for (int c = 0; c < 3; ++c) {
                const uint32_t sum =
                    top[c] * a0 + top[4 + c] * a1 + bottom[c] * a2 + bottom[4 + c] * a3;
                dst[c] = uint8_t((sum * r + (uint64_t(1) << 23)) >> 24);
            }
            dst[3] = uint8_t((alpha + 2) >> 2);
        }
    }
    return true;
}

bool writePng(const std::string& path, const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) != 0;
}

bool base64Decode(const std::string& text, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(text.size() * 3 / 4);
    unsigned buffer = 0;
    int bits = 0;
    bool padding = false;
    for (char ch : text) {
        int v;
        if (ch >= 'A' && ch <= 'Z')
            v = ch - 'A';
        else if (ch >= 'a' && ch <= 'z')
            v = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9')
            v = ch - '0' + 52;
        else if (ch == '+')
            v = 62;
        else if (ch == '/')
            v = 63;
        else if (ch == '=') {
            padding = true;
            continue;
        } else if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t')
            continue;
        else
            return false;
        if (padding) return false; // data after the padding
        buffer = (buffer << 6) | unsigned(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t((buffer >> bits) & 0xff));
        }
    }
    return true;
}

namespace {

// Offset of the deflate stream inside a gzip member, or 0 when the header is damaged.
size_t gzipPayloadOffset(const std::vector<uint8_t>& in) {
    if (in.size() < 18 || in[2] != 8) return 0;
    const uint8_t flags = in[3];
    size_t pos = 10;
    if (flags & 4) { // FEXTRA
        if (pos + 2 > in.size()) return 0;
        pos += 2 + (size_t(in[pos]) | size_t(in[pos + 1]) << 8);
    }
    for (int field : {8, 16}) { // FNAME, FCOMMENT: zero-terminated
        if (!(flags & field)) continue;
        while (pos < in.size() && in[pos] != 0)
            ++pos;
        ++pos;
    }
    if (flags & 2) pos += 2; // FHCRC
    return pos < in.size() ? pos : 0;
}

bool takeMalloced(char* data, int len, std::vector<uint8_t>& out) {
    if (!data) return false;
    out.assign(reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + len);
    free(data);
    return true;
}

} // namespace

bool inflateAny(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    if (in.size() > 0x7fffffff) return false;
    if (in.size() >= 2 && in[0] == 0x1f && in[1] == 0x8b) {
        size_t off = gzipPayloadOffset(in);
        if (off == 0) return false;
        int len = 0;
        // The trailing CRC and size are ignored: the inflater stops at the final block.
        char* data = stbi_zlib_decode_noheader_malloc(
            reinterpret_cast<const char*>(in.data() + off), int(in.size() - off), &len);
        return takeMalloced(data, len, out);
    }
    if (in.size() >= 2 && (in[0] & 0x0f) == 8 && ((unsigned(in[0]) << 8) | in[1]) % 31 == 0) {
        int len = 0;
        char* data =
            stbi_zlib_decode_malloc(reinterpret_cast<const char*>(in.data()), int(in.size()), &len);
        return takeMalloced(data, len, out);
    }
    out = in;
    return true;
}

} // namespace tw::image
