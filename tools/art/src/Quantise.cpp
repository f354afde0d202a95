#include "Quantise.h"

#include "PngSqueeze.h"

#include <libimagequant.h>
#include <omp.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace art {

namespace {

// The lowest and the aimed-for quality on libimagequant's scale (the pngquant --quality
// pair). Below the minimum a sheet keeps its full colours rather than show banding.
constexpr int kMinQuality = 80;
constexpr int kMaxQuality = 98;
// Half-strength Floyd-Steinberg: gradients (the marble, the logo) stay free of bands, and
// the files are a fifth smaller than at full strength, whose grain costs bytes to compress.
constexpr float kDithering = 0.5f;

// cairo keeps premultiplied native-endian words; PNG wants straight RGBA bytes.
std::vector<uint8_t> straightRgba(cairo_surface_t* image, int& w, int& h) {
    cairo_surface_flush(image);
    w = cairo_image_surface_get_width(image);
    h = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const uint8_t* data = cairo_image_surface_get_data(image);
    std::vector<uint8_t> out(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            const unsigned a = p >> 24;
            uint8_t* o = &out[(size_t(y) * w + x) * 4];
            auto un = [a](unsigned c) { return uint8_t(a ? (c * 255 + a / 2) / a : 0); };
            o[0] = un((p >> 16) & 0xff);
            o[1] = un((p >> 8) & 0xff);
            o[2] = un(p & 0xff);
            o[3] = uint8_t(a);
        }
    }
    return out;
}

struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<uint8_t> bytes;
    ~PngWriter() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

void appendBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + size);
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Writes rows of `bytesPerPixel` (1: indices into `palette`, 4: RGBA) at the strongest
// compression, then squeezed with zopfli. libpng writes no time unless asked, so equal
// pixels give equal files.
bool writePng(const std::string& path, const uint8_t* pixels, int w, int h, int bytesPerPixel,
              const liq_palette* palette) {
    PngWriter p;
    p.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!p.png) return false;
    p.info = png_create_info_struct(p.png);
    if (!p.info) return false;
    if (setjmp(png_jmpbuf(p.png))) return false;
    png_set_write_fn(p.png, &p.bytes, appendBytes, nullptr);
    png_set_compression_level(p.png, 9);
    const bool indexed = bytesPerPixel == 1;
    png_set_IHDR(p.png, p.info, png_uint_32(w), png_uint_32(h), 8,
                 indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed) {
        png_color colours[256];
        png_byte alpha[256];
        int lastTranslucent = -1;
        for (unsigned i = 0; i < palette->count; ++i) {
            colours[i] = {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b};
            alpha[i] = palette->entries[i].a;
            if (alpha[i] != 255) lastTranslucent = int(i);
        }
        png_set_PLTE(p.png, p.info, colours, int(palette->count));
        if (lastTranslucent >= 0) png_set_tRNS(p.png, p.info, alpha, lastTranslucent + 1, nullptr);
    }
    png_write_info(p.png, p.info);
    for (int y = 0; y < h; ++y)
        png_write_row(p.png, pixels + size_t(y) * size_t(w) * size_t(bytesPerPixel));
    png_write_end(p.png, nullptr);
    return writeFile(path, squeezePng(p.bytes));
}

} // namespace

void quantiseOnOneThread() {
    omp_set_num_threads(1);
}

bool writeQuantisedPng(cairo_surface_t* image, const std::string& path, QuantiseReport& report) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba = straightRgba(image, w, h);
    liq_attr* attr = liq_attr_create();
    liq_set_quality(attr, kMinQuality, kMaxQuality);
    liq_set_speed(attr, 1); // slowest, best palette; the tool runs rarely
    liq_image* input = liq_image_create_rgba(attr, rgba.data(), w, h, 0);
    liq_result* result = nullptr;
    report = {};
    bool ok = false;
    if (input && liq_image_quantize(input, attr, &result) == LIQ_OK) {
        liq_set_dithering_level(result, kDithering);
        std::vector<uint8_t> indices(size_t(w) * size_t(h));
        if (liq_write_remapped_image(result, input, indices.data(), indices.size()) == LIQ_OK) {
            report.paletted = true;
            report.quality = liq_get_quantization_quality(result);
            report.meanSquareError = liq_get_quantization_error(result);
            ok = writePng(path, indices.data(), w, h, 1, liq_get_palette(result));
        }
    }
    if (result) liq_result_destroy(result);
    if (input) liq_image_destroy(input);
    liq_attr_destroy(attr);
    if (!report.paletted) ok = writePng(path, rgba.data(), w, h, 4, nullptr);
    if (!ok) std::fprintf(stderr, "art: cannot write %s\n", path.c_str());
    return ok;
}

bool writeFullColourPng(cairo_surface_t* image, const std::string& path) {
    int w = 0, h = 0;
    const std::vector<uint8_t> rgba = straightRgba(image, w, h);
    if (writePng(path, rgba.data(), w, h, 4, nullptr)) return true;
    std::fprintf(stderr, "art: cannot write %s\n", path.c_str());
    return false;
}

} // namespace art
