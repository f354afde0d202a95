#include "PngSqueeze.h"

#include <zlib.h>
#include <zopfli/zopfli.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace art {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t get32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

void putChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
    put32(out, uint32_t(size));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    put32(out, uint32_t(crc32(0, out.data() + typeAt, uInt(size + 4))));
}

// The filtered rows the IDAT chunks hold, inflated.
bool inflateAll(const std::vector<uint8_t>& z, std::vector<uint8_t>& raw) {
    z_stream s{};
    if (inflateInit(&s) != Z_OK) return false;
    s.next_in = const_cast<Bytef*>(z.data());
    s.avail_in = uInt(z.size());
    uint8_t buffer[1 << 16];
    int rc = Z_OK;
    while (rc == Z_OK) {
        s.next_out = buffer;
        s.avail_out = sizeof buffer;
        rc = inflate(&s, Z_NO_FLUSH);
        raw.insert(raw.end(), buffer, buffer + (sizeof buffer - s.avail_out));
    }
    inflateEnd(&s);
    return rc == Z_STREAM_END;
}

} // namespace

std::vector<uint8_t> squeezePng(const std::vector<uint8_t>& png) {
    if (png.size() < 8 || std::memcmp(png.data(), kSignature, 8) != 0) return png;
    // Every chunk but the image data is kept as it is, in order; the IDATs become one.
    std::vector<uint8_t> before, after, idat;
    bool seenData = false;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t size = get32(&png[at]);
        if (size > png.size() - at - 12) return png;
        const std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
        const size_t end = at + 12 + size;
        if (type == "IDAT") {
            idat.insert(idat.end(), png.begin() + long(at + 8), png.begin() + long(at + 8 + size));
            seenData = true;
        } else {
            std::vector<uint8_t>& side = seenData ? after : before;
            side.insert(side.end(), png.begin() + long(at), png.begin() + long(end));
        }
        at = end;
    }
    std::vector<uint8_t> raw;
    if (!seenData || !inflateAll(idat, raw)) return png;

    ZopfliOptions options;
    ZopfliInitOptions(&options);
    options.numiterations = 1; // more passes save well under one per cent of these sheets
    unsigned char* z = nullptr;
    size_t zSize = 0;
    ZopfliCompress(&options, ZOPFLI_FORMAT_ZLIB, raw.data(), raw.size(), &z, &zSize);
    std::vector<uint8_t> out(kSignature, kSignature + 8);
    out.insert(out.end(), before.begin(), before.end());
    putChunk(out, "IDAT", z, zSize);
    out.insert(out.end(), after.begin(), after.end());
    std::free(z);
    return out.size() < png.size() ? out : png;
}

} // namespace art
