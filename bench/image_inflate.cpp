// Inflating the shipped sprite sheets: libdeflate, the engine's inflater, beside stb's zlib in
// the same run, each timed inside the engine's quick PNG path; then the whole decode beside
// stb_image's. Built with the other benchmarks and, by the browser build, as WebAssembly that
// node runs, since the browser is where start-up is slowest:
//   build/default/bench/bench_image_inflate [rounds (10)]
//   node build/web/bench/bench_image_inflate.js [rounds (10)]
// Each figure is the median of the rounds. Both inflaters must give the same pixels as
// stb_image, and a cut or mis-sized stream must be refused, or the program exits with 1: one
// round is the browser build's check of its decode path (scripts/web-test.sh runs it).
#include "ShippedSheets.h"
#include "engine/assets/Image.h"
#include "engine/assets/PngReader.h"

#include "Timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace {

using bench::Clock;
using bench::msSince;

// What the last inflate was asked and how long it took: the inflaters are plain functions. The
// stream is copied, since a sheet cut into several chunks is joined in a buffer of the reader's.
struct LastInflate {
    std::vector<uint8_t> in;
    size_t outSize = 0;
    double ms = 0;
} g_last;

bool stbInflate(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize) {
    if (inSize > 0x7fffffff || outSize > 0x7fffffff) return false;
    const int got = stbi_zlib_decode_buffer(reinterpret_cast<char*>(out), int(outSize),
                                            reinterpret_cast<const char*>(in), int(inSize));
    return got >= 0 && size_t(got) == outSize;
}

template <tw::image::ZlibInflater Inner>
bool timed(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize) {
    const auto start = Clock::now();
    const bool ok = Inner(in, inSize, out, outSize);
    g_last.ms = msSince(start);
    g_last.in.assign(in, in + inSize);
    g_last.outSize = outSize;
    return ok;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Figures {
    std::vector<double> deflateMs, stbMs, engineDecodeMs, stbImageMs;
};

// One round of one sheet; false (with the reason printed) when the decoders disagree.
bool decodeOnce(const char* name, const std::vector<uint8_t>& bytes, Figures& fig) {
    tw::PixelBuffer viaDeflate, viaStb;
    int w = 0, h = 0;
    if (!tw::image::readSimplePng(bytes.data(), bytes.size(), &timed<tw::image::inflateZlibExact>,
                                  viaDeflate, w, h)) {
        std::printf("%s: libdeflate did not decode it\n", name);
        return false;
    }
    fig.deflateMs.push_back(g_last.ms);
    // The stream just inflated, cut short and then with a wrong length: both must be refused.
    std::vector<uint8_t> scratch(g_last.outSize + 1);
    const std::vector<uint8_t>& in = g_last.in;
    if (tw::image::inflateZlibExact(in.data(), in.size() / 2, scratch.data(), g_last.outSize) ||
        tw::image::inflateZlibExact(in.data(), in.size(), scratch.data(), g_last.outSize + 1)) {
        std::printf("%s: libdeflate accepted a cut or mis-sized stream\n", name);
        return false;
    }
    if (!tw::image::readSimplePng(bytes.data(), bytes.size(), &timed<stbInflate>, viaStb, w, h)) {
        std::printf("%s: stb's zlib did not decode it\n", name);
        return false;
    }
    fig.stbMs.push_back(g_last.ms);

    tw::PixelBuffer decoded;
    std::string error;
    auto start = Clock::now();
    const bool decodedOk = tw::image::decode(bytes.data(), bytes.size(), decoded, w, h, error);
    fig.engineDecodeMs.push_back(msSince(start));
    int sw = 0, sh = 0, channels = 0;
    start = Clock::now();
    stbi_uc* px = stbi_load_from_memory(bytes.data(), int(bytes.size()), &sw, &sh, &channels, 4);
    fig.stbImageMs.push_back(msSince(start));
    const bool same = decodedOk && px && sw == w && sh == h && decoded == viaDeflate &&
                      viaStb == viaDeflate &&
                      std::equal(decoded.begin(), decoded.end(), px, px + size_t(sw) * sh * 4);
    stbi_image_free(px);
    if (!same) std::printf("%s: the decoders give different pixels\n", name);
    return same;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    std::printf("ms, median of %d rounds; inflate alone, then the whole decode\n", rounds);
    std::printf("%-22s %11s %9s %15s %14s %10s\n", "sheet", "libdeflate", "stb zlib",
                "stb/libdeflate", "engine decode", "stb_image");
    double sumDeflate = 0, sumStb = 0;
    for (const char* name : shipped::kSheets) {
        const std::vector<uint8_t> bytes = shipped::readSheet(name);
        if (bytes.empty()) {
            std::printf("%s: cannot read it under %s\n", name, TW_ASSETS_DIR);
            return 1;
        }
        Figures fig;
        for (int r = 0; r < rounds; ++r)
            if (!decodeOnce(name, bytes, fig)) return 1;
        const double d = median(fig.deflateMs), s = median(fig.stbMs);
        sumDeflate += d;
        sumStb += s;
        std::printf("%-22s %11.2f %9.2f %14.2fx %14.2f %10.2f\n", name, d, s, d > 0 ? s / d : 0,
                    median(fig.engineDecodeMs), median(fig.stbImageMs));
    }
    std::printf("%-22s %11.2f %9.2f %14.2fx\n", "all sheets", sumDeflate, sumStb,
                sumDeflate > 0 ? sumStb / sumDeflate : 0);
    return 0;
}
