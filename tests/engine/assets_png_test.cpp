// The quick PNG path against images whose pixels are known, every row filter in turn; the
// kinds it must leave to the general decoder; damaged files; sheets decoded ahead of use.
#include "core_support.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/assets/PngReader.h"
#include "engine/assets/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <future>
#include <fstream>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace tw {
namespace {

using Bytes = std::vector<uint8_t>;

uint32_t crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
    }
    return ~c;
}

void put32(Bytes& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(uint8_t(v >> s));
}

void chunk(Bytes& png, const char* type, const Bytes& body) {
    put32(png, uint32_t(body.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    put32(png, crc32(png.data() + start, png.size() - start));
}

int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
}

// Smooth runs, hard edges and noise, so every filter meets all of its cases.
Bytes testPixels(int w, int h, int channels) {
    Bytes px(size_t(w) * h * channels);
    uint32_t seed = 12345;
    for (size_t i = 0; i < px.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        const size_t x = (i / channels) % w, y = i / channels / w;
        px[i] =
            (x + y) % 7 == 0 ? uint8_t(seed >> 24) : uint8_t(x * 9 + y * 23 + i % channels * 80);
    }
    return px;
}

struct Encoding {
    Encoding(std::vector<int> f, int p = 1, Bytes extra = {})
        : filters(std::move(f)), pieces(p), extraChunk(std::move(extra)) {}
    std::vector<int> filters; // per row, cycled
    int pieces;               // IDAT chunks
    Bytes extraChunk;         // raw chunk bytes placed before the image data
};

Bytes encode(const Bytes& px, int w, int h, int channels, const Encoding& e) {
    const size_t row = size_t(w) * channels;
    Bytes raw;
    Bytes zero(row, 0);
    for (int y = 0; y < h; ++y) {
        const int f = e.filters[size_t(y) % e.filters.size()];
        const uint8_t* cur = px.data() + y * row;
        const uint8_t* up = y ? cur - row : zero.data();
        raw.push_back(uint8_t(f));
        for (size_t i = 0; i < row; ++i) {
            const int a = i >= size_t(channels) ? cur[i - channels] : 0;
            const int b = up[i];
            const int c = i >= size_t(channels) ? up[i - channels] : 0;
            const int pred = f == 1   ? a
                             : f == 2 ? b
                             : f == 3 ? (a + b) / 2
                             : f == 4 ? paeth(a, b, c)
                                      : 0;
            raw.push_back(uint8_t(cur[i] - pred));
        }
    }
    int zlen = 0;
    unsigned char* z = stbi_zlib_compress(raw.data(), int(raw.size()), &zlen, 8);
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes ihdr;
    put32(ihdr, uint32_t(w));
    put32(ihdr, uint32_t(h));
    // One channel means palette indices; the palette comes in the extra chunk.
    ihdr.insert(ihdr.end(), {8, uint8_t(channels == 4 ? 6 : channels == 1 ? 3 : 2), 0, 0, 0});
    chunk(png, "IHDR", ihdr);
    png.insert(png.end(), e.extraChunk.begin(), e.extraChunk.end());
    for (int k = 0; k < e.pieces; ++k) {
        const int from = zlen * k / e.pieces, to = zlen * (k + 1) / e.pieces;
        chunk(png, "IDAT", Bytes(z + from, z + to));
    }
    chunk(png, "IEND", {});
    STBIW_FREE(z);
    return png;
}

Bytes toRgba(const Bytes& px, int channels) {
    if (channels == 4) return px;
    Bytes out;
    for (size_t i = 0; i < px.size(); i += 3)
        out.insert(out.end(), {px[i], px[i + 1], px[i + 2], 255});
    return out;
}

bool stbInflate(const uint8_t* in, size_t n, uint8_t* out, size_t outSize) {
    return stbi_zlib_decode_buffer(reinterpret_cast<char*>(out), int(outSize),
                                   reinterpret_cast<const char*>(in), int(n)) == int(outSize);
}

TEST(PngReader, EveryFilterAndShapeDecodesToTheSourcePixels) {
    struct Case {
        int w, h, channels;
        Encoding e;
    };
    const Case cases[] = {
        {1, 1, 4, {{4}}},
        {5, 7, 4, {{0, 1, 2, 3, 4}}},
        {37, 11, 4, {{4, 3, 2, 1, 0}, 3}}, // a Paeth first row sees a zero row above
        {64, 5, 4, {{4}}},
        {5, 7, 3, {{0, 1, 2, 3, 4}}},
        {37, 11, 3, {{4, 3, 1}, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " channels " << c.channels);
        const Bytes px = testPixels(c.w, c.h, c.channels);
        const Bytes png = encode(px, c.w, c.h, c.channels, c.e);
        PixelBuffer quick;
        int w = 0, h = 0;
        ASSERT_TRUE(image::readSimplePng(png.data(), png.size(), stbInflate, quick, w, h));
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(quick, toRgba(px, c.channels));
        // And through the engine's decoder, with its own inflater.
        PixelBuffer decoded;
        std::string error;
        ASSERT_TRUE(image::decode(png.data(), png.size(), decoded, w, h, error)) << error;
        EXPECT_EQ(decoded, quick);
    }
}

// A palette of `colours` entries and, when `alphas` > 0, alpha for the first of them.
Bytes paletteChunks(int colours, int alphas) {
    Bytes rgb, alpha, out;
    for (int i = 0; i < colours; ++i)
        rgb.insert(rgb.end(), {uint8_t(i * 5), uint8_t(255 - i), uint8_t(i * 37)});
    for (int i = 0; i < alphas; ++i)
        alpha.push_back(uint8_t(i * 23));
    chunk(out, "PLTE", rgb);
    if (alphas > 0) chunk(out, "tRNS", alpha);
    return out;
}

TEST(PngReader, PaletteImagesDecodeAsTheGeneralDecoderReadsThem) {
    struct Case {
        int w, h, colours, alphas;
        Encoding e;
    };
    const Case cases[] = {
        {1, 1, 1, 0, {{0}, 1, paletteChunks(1, 0)}},
        {5, 7, 200, 10, {{0, 1, 2, 3, 4}, 1, paletteChunks(200, 10)}},
        {37, 11, 256, 256, {{4, 3, 2, 1, 0}, 3, paletteChunks(256, 256)}},
        {64, 5, 16, 3, {{4}, 2, paletteChunks(16, 3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << ", " << c.colours << " colours");
        Bytes px = testPixels(c.w, c.h, 1);
        for (uint8_t& i : px)
            i = uint8_t(i % c.colours);
        const Bytes png = encode(px, c.w, c.h, 1, c.e);
        PixelBuffer quick;
        int w = 0, h = 0;
        ASSERT_TRUE(image::readSimplePng(png.data(), png.size(), stbInflate, quick, w, h));
        int sw = 0, sh = 0, channels = 0;
        stbi_uc* ref = stbi_load_from_memory(png.data(), int(png.size()), &sw, &sh, &channels, 4);
        ASSERT_NE(ref, nullptr) << stbi_failure_reason();
        EXPECT_EQ(quick, Bytes(ref, ref + size_t(sw) * sh * 4));
        stbi_image_free(ref);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}

TEST(PngReader, PaletteIndicesPastThePaletteReadOpaqueBlack) {
    const Bytes px = {0, 1, 2, 255};
    const Bytes png = encode(px, 2, 2, 1, {{1}, 1, paletteChunks(2, 1)});
    PixelBuffer out;
    int w = 0, h = 0;
    ASSERT_TRUE(image::readSimplePng(png.data(), png.size(), stbInflate, out, w, h));
    EXPECT_EQ(out, (Bytes{0, 255, 0, 0, 5, 254, 37, 255, 0, 0, 0, 255, 0, 0, 0, 255}));
}

TEST(PngReader, PaletteImagesWithoutAProperPaletteAreLeftAlone) {
    const Bytes px(16, 0);
    Bytes alphaFirst, tooLong;
    chunk(alphaFirst, "tRNS", {0});
    chunk(tooLong, "PLTE", Bytes(3 * 4, 9));
    chunk(tooLong, "tRNS", Bytes(5, 0)); // alpha for more entries than the palette has
    const std::pair<const char*, Bytes> cases[] = {
        {"no palette", encode(px, 4, 4, 1, {{0}})},
        {"alpha before the palette", encode(px, 4, 4, 1, {{0}, 1, alphaFirst})},
        {"alpha longer than the palette", encode(px, 4, 4, 1, {{0}, 1, tooLong})},
    };
    for (const auto& [what, png] : cases) {
        SCOPED_TRACE(what);
        PixelBuffer out;
        int w = 0, h = 0;
        EXPECT_FALSE(image::readSimplePng(png.data(), png.size(), stbInflate, out, w, h));
    }
}

TEST(PngReader, OtherKindsGoToTheGeneralDecoder) {
    // Grey: not the quick path's, yet decoded.
    const Bytes grey = {0, 80, 160, 255};
    int len = 0;
    unsigned char* mem = stbi_write_png_to_mem(grey.data(), 2, 2, 2, 1, &len);
    Bytes greyPng(mem, mem + len);
    STBIW_FREE(mem);
    PixelBuffer out;
    int w = 0, h = 0;
    std::string error;
    EXPECT_FALSE(image::readSimplePng(greyPng.data(), greyPng.size(), stbInflate, out, w, h));
    ASSERT_TRUE(image::decode(greyPng.data(), greyPng.size(), out, w, h, error));
    EXPECT_EQ(out, (Bytes{0, 0, 0, 255, 80, 80, 80, 255, 160, 160, 160, 255, 255, 255, 255, 255}));

    // RGB with a colour key: the keyed pixel must come out transparent.
    Bytes px = testPixels(4, 4, 3);
    Bytes key;
    chunk(key, "tRNS", {0, px[0], 0, px[1], 0, px[2]});
    const Bytes keyed = encode(px, 4, 4, 3, {{1}, 1, key});
    EXPECT_FALSE(image::readSimplePng(keyed.data(), keyed.size(), stbInflate, out, w, h));
    ASSERT_TRUE(image::decode(keyed.data(), keyed.size(), out, w, h, error));
    EXPECT_EQ(out[3], 0);
}

TEST(PngReader, DamageIsRefusedAndReported) {
    const Bytes px = testPixels(9, 6, 4);
    const Bytes good = encode(px, 9, 6, 4, {{2}});
    auto badFilter = [&] {
        Bytes raw(size_t(6) * (9 * 4 + 1), 0);
        raw[0] = 7; // no such filter
        int zlen = 0;
        unsigned char* z = stbi_zlib_compress(raw.data(), int(raw.size()), &zlen, 8);
        Bytes png(good.begin(), good.begin() + 33); // signature and header
        chunk(png, "IDAT", Bytes(z, z + zlen));
        chunk(png, "IEND", {});
        STBIW_FREE(z);
        return png;
    };
    auto tallerThanData = [&] {
        Bytes png = good;
        png[16 + 7] = 7; // height 6 -> 7: the stream is a row short
        return png;
    };
    auto hugeHeader = [&] {
        Bytes png = good;
        for (int k : {16, 20}) { // width and height: 16000 each, a gigabyte of pixels
            png[k] = 0, png[k + 1] = 0, png[k + 2] = 0x3e, png[k + 3] = 0x80;
        }
        return png;
    };
    const std::pair<const char*, Bytes> damaged[] = {
        {"larger than any texture", hugeHeader()},
        {"cut in the image data", Bytes(good.begin(), good.begin() + good.size() / 2)},
        {"unknown row filter", badFilter()},
        {"height beyond the data", tallerThanData()},
        {"not a PNG", Bytes{'G', 'I', 'F', '8'}},
    };
    for (const auto& [what, png] : damaged) {
        SCOPED_TRACE(what);
        PixelBuffer out;
        int w = 0, h = 0;
        EXPECT_FALSE(image::readSimplePng(png.data(), png.size(), stbInflate, out, w, h));
        std::string error;
        EXPECT_FALSE(image::decode(png.data(), png.size(), out, w, h, error));
        EXPECT_FALSE(error.empty());
        if (std::string(what) == "larger than any texture") { // refused before any allocation
            EXPECT_NE(error.find("too large"), std::string::npos) << error;
        }
    }
}

// The engine's inflater (libdeflate, on the desktop and in the browser) takes a stream only
// whole, undamaged and at exactly the length the picture's header promises.
TEST(ZlibInflate, TakesOnlyAWholeStreamOfTheExactLength) {
    Bytes raw = testPixels(23, 9, 4);
    int zlen = 0;
    unsigned char* z = stbi_zlib_compress(raw.data(), int(raw.size()), &zlen, 8);
    const Bytes stream(z, z + zlen);
    STBIW_FREE(z);
    Bytes out(raw.size() + 1, 0);
    ASSERT_TRUE(image::inflateZlibExact(stream.data(), stream.size(), out.data(), raw.size()));
    EXPECT_EQ(Bytes(out.begin(), out.end() - 1), raw);

    ASSERT_GT(stream.size(), 6u);
    Bytes badSum = stream, badHeader = stream;
    badSum[stream.size() - 1] ^= 1; // the Adler-32 at the end
    badHeader[0] = 0x79;            // a window no deflate stream has
    struct Case {
        const char* what;
        Bytes in;
        size_t outSize;
    };
    const Case refused[] = {
        {"one byte short of the stream", stream, raw.size() + 1},
        {"stream longer than asked", stream, raw.size() - 1},
        {"cut in half", Bytes(stream.begin(), stream.begin() + stream.size() / 2), raw.size()},
        {"checksum wrong", badSum, raw.size()},
        {"header wrong", badHeader, raw.size()},
        {"empty", Bytes{}, raw.size()},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(image::inflateZlibExact(c.in.data(), c.in.size(), out.data(), c.outSize));
    }
}

namespace fs = std::filesystem;

TEST(TextureCachePrefetch, DecodedAheadMatchesAndFaultsAreReportedOnUse) {
    const fs::path root = fs::temp_directory_path() / "tw_prefetch_test";
    fs::remove_all(root);
    fs::create_directories(root);
    const Bytes px = testPixels(6, 3, 4);
    const Bytes png = encode(px, 6, 3, 4, {{4, 1}});
    std::ofstream(root / "sheet.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    std::ofstream(root / "broken.png", std::ios::binary) << "\x89PNG not really";

    FileUtils* files = FileUtils::getInstance();
    const std::string savedRoot = files->getDefaultResourceRootPath();
    files->setDefaultResourceRootPath(root.string());
    TextureCache* cache = TextureCache::getInstance();
    test::LogCapture log;
    cache->prefetch({"sheet.png", "broken.png", "absent.png"});
    EXPECT_TRUE(log.lines.empty()); // nothing is said until the images are asked for

    Texture2D* sheet = cache->addImage("sheet.png");
    ASSERT_FALSE(sheet->isPlaceholder());
    EXPECT_EQ(sheet->getPixelsWide(), 6);
    EXPECT_EQ(sheet->getPixels(), px);
    EXPECT_EQ(cache->addImage("sheet.png"), sheet);
    EXPECT_TRUE(cache->addImage("broken.png")->isPlaceholder());
    EXPECT_TRUE(cache->addImage("absent.png")->isPlaceholder());
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("cannot decode image"), std::string::npos);
    EXPECT_NE(log.lines[1].find("image not found: absent.png"), std::string::npos);

    for (const char* name : {"sheet.png", "broken.png", "absent.png"})
        cache->removeTextureForKey((root / name).string());
    cache->removeTextureForKey("absent.png");
    files->setDefaultResourceRootPath(savedRoot);
    fs::remove_all(root);
}

// The sheets the first screen does not draw cost start-up nothing: sized from their headers,
// read and decoded only at their first draw or once the worker is let go after the first
// frame (a file changed before then is read as it is then).
TEST(TextureCachePrefetchLater, NothingIsReadBeforeTheFirstDrawOrTheWorker) {
    const fs::path root = fs::temp_directory_path() / "tw_prefetch_later_test";
    fs::remove_all(root);
    fs::create_directories(root);
    const Bytes px = testPixels(6, 3, 4);
    Bytes changed = px;
    for (uint8_t& b : changed)
        b = uint8_t(255 - b);
    const auto write = [&root](const char* name, const Bytes& pixels, size_t cut = 0) {
        Bytes png = encode(pixels, 6, 3, 4, Encoding({1}));
        if (cut) png.resize(cut);
        std::ofstream(root / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    };
    for (const char* name : {"drawn.png", "later.png"})
        write(name, px);
    write("cut.png", px, 40); // a whole header, the data cut short

    FileUtils* files = FileUtils::getInstance();
    const std::string savedRoot = files->getDefaultResourceRootPath();
    files->setDefaultResourceRootPath(root.string());
    TextureCache* cache = TextureCache::getInstance();
    test::LogCapture log;
    cache->prefetchLater({"drawn.png", "later.png", "cut.png"});
    std::vector<Texture2D*> sheets;
    for (const char* name : {"drawn.png", "later.png", "cut.png"})
        sheets.push_back(cache->addImage(name));
    for (Texture2D* t : sheets) {
        ASSERT_FALSE(t->isPlaceholder());
        EXPECT_TRUE(t->isComing());
        EXPECT_FALSE(t->hasPixelsInMemory());
        EXPECT_EQ(t->getPixelsWide(), 6);
    }
    write("drawn.png", changed);
    write("later.png", changed);
    EXPECT_EQ(sheets[0]->getPixels(), changed); // read at its first draw
    cache->decodeLaterInBackground();
    EXPECT_EQ(sheets[1]->getPixels(), changed);          // by the worker, or here if that is sooner
    EXPECT_EQ(sheets[2]->getPixels().size(), px.size()); // the checker at the header's size
    EXPECT_TRUE(log.lines.size() == 1u &&
                log.lines[0].find("cannot decode image") != std::string::npos)
        << (log.lines.empty() ? "no line" : log.lines[0]);
    cache->decodeLaterInBackground(); // nothing left: no second worker, nothing said

    for (const char* name : {"drawn.png", "later.png", "cut.png"})
        cache->removeTextureForKey((root / name).string());
    files->setDefaultResourceRootPath(savedRoot);
    fs::remove_all(root);
}

// The header alone sizes a texture whose file is still decoding.
TEST(PngSize, ReadsTheHeaderAndRefusesAnythingElse) {
    const Bytes png = encode(testPixels(6, 3, 4), 6, 3, 4, Encoding({0}));
    int w = 0, h = 0;
    ASSERT_TRUE(image::pngSize(png.data(), 24, w, h));
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 3);
    const auto withByte = [&png](size_t at, uint8_t value) {
        Bytes b(png.begin(), png.begin() + 24);
        b[at] = value;
        return b;
    };
    struct Case {
        const char* what;
        Bytes head;
    };
    const Case refused[] = {
        {"short", Bytes(png.begin(), png.begin() + 23)},
        {"signature", withByte(1, 'Q')},
        {"first chunk not IHDR", withByte(12, 'i')},
        {"zero width",
         [&] {
             Bytes b = withByte(19, 0);
             b[16] = b[17] = b[18] = 0;
             return b;
         }()},
        {"wider than any picture", withByte(16, 0x7f)},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(image::pngSize(c.head.data(), c.head.size(), w, h)) << c.what;
}

// A sheet still decoding when the screens are built: the texture has its header's size at
// once and its pixels when the worker delivers them; a file that turned out damaged shows the
// magenta checker at that size, said once.
TEST(TextureComing, PixelsArriveFromTheWorkerOrTheCheckerShows) {
    const Bytes px = testPixels(6, 4, 4);
    struct Case {
        const char* what;
        bool damaged;
    };
    for (const Case c : {Case{"decoded", false}, Case{"damaged", true}}) {
        SCOPED_TRACE(c.what);
        std::promise<std::shared_ptr<DecodedImage>> worker;
        Texture2D* t =
            Texture2D::createComing("/sheets/coming.png", 6, 4, worker.get_future().share());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getPixelsWide(), 6);
        EXPECT_EQ(t->getPixelsHigh(), 4);
        EXPECT_TRUE(t->isFromFile());
        EXPECT_FALSE(t->hasPixelsInMemory());
        auto decoded = std::make_shared<DecodedImage>();
        decoded->found = true;
        if (c.damaged) {
            decoded->error = "bad chunk";
        } else {
            decoded->rgba.assign(px.begin(), px.end());
            decoded->width = 6, decoded->height = 4;
        }
        worker.set_value(decoded);
        test::LogCapture log;
        const PixelBuffer got = t->getPixels();
        if (!c.damaged) {
            EXPECT_EQ(got, px);
            EXPECT_TRUE(log.lines.empty());
            continue;
        }
        ASSERT_EQ(got.size(), px.size());
        EXPECT_EQ(Bytes(got.begin(), got.begin() + 4), (Bytes{255, 0, 255, 255}));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("cannot decode image /sheets/coming.png: bad chunk"),
                  std::string::npos);
        t->uploaded(); // the checker is all there is: kept, and not read from the file again
        EXPECT_EQ(t->getPixels(), got);
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

// Where nothing decodes ahead (the browser), a picture is decoded when first needed: its
// texture has the header's size from the start, and spare frames decode the ones waiting.
TEST(TextureCacheDecodeWhenDrawn, TexturesComeWithTheirSizeAndDecodeOnDemand) {
    const fs::path root = fs::temp_directory_path() / "tw_when_drawn_test";
    fs::remove_all(root);
    fs::create_directories(root);
    const Bytes px = testPixels(6, 3, 4);
    Bytes png = encode(px, 6, 3, 4, Encoding({0}));
    const auto write = [&root](const char* name, const Bytes& bytes) {
        std::ofstream(root / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    write("sheet.png", png);
    png.resize(40); // a whole header, then the data cut short
    write("cut.png", png);

    FileUtils* files = FileUtils::getInstance();
    const std::string savedRoot = files->getDefaultResourceRootPath();
    files->setDefaultResourceRootPath(root.string());
    TextureCache* cache = TextureCache::getInstance();
    cache->setDecodeWhenDrawn(true);
    test::LogCapture log;
    Texture2D* sheet = cache->addImage("sheet.png");
    Texture2D* cut = cache->addImage("cut.png");
    for (Texture2D* t : {sheet, cut}) {
        EXPECT_FALSE(t->isPlaceholder());
        EXPECT_TRUE(t->isComing());
        EXPECT_EQ(t->getPixelsWide(), 6);
        EXPECT_EQ(t->getPixelsHigh(), 3);
    }
    EXPECT_TRUE(log.lines.empty());         // nothing decoded yet
    EXPECT_EQ(sheet->getPixels(), px);      // a first draw decodes it
    EXPECT_TRUE(cache->decodeOneWaiting()); // the cut one, in a spare moment
    EXPECT_FALSE(cut->isComing());
    EXPECT_FALSE(cache->decodeOneWaiting());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("cannot decode image"), std::string::npos);
    EXPECT_EQ(cut->getPixels().size(), px.size()); // the checker, at the header's size

    cache->setDecodeWhenDrawn(false);
    for (const char* name : {"sheet.png", "cut.png"})
        cache->removeTextureForKey((root / name).string());
    files->setDefaultResourceRootPath(savedRoot);
    fs::remove_all(root);
}

// The browser streams the pictures its first screen does not draw: such a file is there but
// empty until it arrives. Its sheet's size makes the texture; a draw meanwhile gets no pixels
// and the platform hears that the game waits, until a draw after the arrival has them.
std::vector<std::string> g_arriving;
std::vector<bool> g_awaitCalls;

TEST(TextureCacheArriving, ASheetStillOnItsWayIsDrawnOnceItIsIn) {
    const fs::path root = fs::temp_directory_path() / "tw_arriving_test";
    fs::remove_all(root);
    fs::create_directories(root);
    const Bytes px = testPixels(6, 3, 4);
    const auto write = [&root](const char* name, const Bytes& bytes) {
        std::ofstream(root / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    write("late.png", {});
    write("other.png", {});
    const std::string late = (root / "late.png").string();
    g_arriving = {late, (root / "other.png").string()};
    g_awaitCalls.clear();

    FileUtils* files = FileUtils::getInstance();
    const std::string savedRoot = files->getDefaultResourceRootPath();
    files->setDefaultResourceRootPath(root.string());
    FileUtils::setArrivingCheck([](const std::string& path) {
        return std::find(g_arriving.begin(), g_arriving.end(), path) != g_arriving.end();
    });
    TextureCache* cache = TextureCache::getInstance();
    cache->setAwaitHook([](bool waiting) { g_awaitCalls.push_back(waiting); });
    cache->setDecodeWhenDrawn(true);
    test::LogCapture log;

    Texture2D* sheet = cache->addImage("late.png", 6, 3);
    ASSERT_FALSE(sheet->isPlaceholder());
    EXPECT_TRUE(sheet->isComing());
    EXPECT_EQ(sheet->getPixelsWide(), 6);
    EXPECT_EQ(sheet->getPixelsHigh(), 3);
    EXPECT_FALSE(cache->decodeOneWaiting()); // nothing to decode before it is in
    EXPECT_TRUE(sheet->getPixels().empty()); // drawn without it
    EXPECT_TRUE(sheet->getPixels().empty());
    EXPECT_TRUE(sheet->isComing());
    EXPECT_TRUE(cache->isAwaiting());
    EXPECT_EQ(g_awaitCalls, std::vector<bool>{true}); // told once

    write("late.png", encode(px, 6, 3, 4, Encoding({0})));
    g_arriving.erase(g_arriving.begin());
    EXPECT_EQ(sheet->getPixels(), px); // the next draw has it
    EXPECT_FALSE(cache->isAwaiting());
    EXPECT_EQ(g_awaitCalls, (std::vector<bool>{true, false}));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("waiting for"), std::string::npos);

    // Without a size from its sheet there is nothing to draw it at: one line, the placeholder.
    EXPECT_TRUE(cache->addImage("other.png")->isPlaceholder());
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[1].find("still arriving"), std::string::npos);

    cache->setDecodeWhenDrawn(false);
    cache->setAwaitHook(nullptr);
    FileUtils::setArrivingCheck(nullptr);
    for (const char* name : {"late.png", "other.png"})
        cache->removeTextureForKey((root / name).string());
    files->setDefaultResourceRootPath(savedRoot);
    fs::remove_all(root);
}

TEST(ImageHalve, AveragesBlocksWeightingColourByAlpha) {
    struct Case {
        const char* what;
        Bytes in; // 2 x 2
        PixelBuffer out;
    };
    const Case cases[] = {
        {"one colour", Bytes(16, 100), {100, 100, 100, 100}},
        {"mean of four",
         {0, 0, 0, 255, 100, 0, 0, 255, 0, 200, 0, 255, 0, 0, 40, 255},
         {25, 50, 10, 255}},
        // A transparent neighbour's colour must not tint the edge.
        {"transparent neighbours",
         {255, 0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0},
         {255, 0, 0, 64}},
        {"all transparent", Bytes(16, 0), {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PixelBuffer out;
        ASSERT_TRUE(image::halve(c.in.data(), 2, 2, out));
        EXPECT_EQ(out, c.out);
    }
    PixelBuffer out;
    EXPECT_FALSE(image::halve(Bytes(12 * 2, 0).data(), 3, 2, out)); // odd width
    EXPECT_FALSE(image::halve(Bytes(4, 0).data(), 1, 1, out));
}

// Opaque and clear blocks take a short way; every block must still come out as the alpha-weighted
// mean rounded the one way (2^24 / alpha in fixed point), whatever its kind.
TEST(ImageHalve, ShortWaysForOpaqueAndClearBlocksGiveTheGeneralResult) {
    const int w = 64, h = 64;
    Bytes in(size_t(w) * h * 4);
    uint32_t state = 12345;
    const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    for (size_t p = 0; p < in.size(); p += 4) {
        for (int c = 0; c < 3; ++c)
            in[p + c] = uint8_t(next() >> 24);
        const uint32_t kind = (next() >> 28) % 4; // rows of mostly opaque, clear or mixed
        in[p + 3] = kind == 0 ? 255 : kind == 1 ? 0 : uint8_t(next() >> 24);
    }
    for (int y = 0; y < h; y += 8) // whole opaque and clear stripes, as in a sheet
        for (int x = 0; x < w * 4; x += 4)
            in[size_t(y) * w * 4 + x + 3] = in[size_t(y + 1) * w * 4 + x + 3] = y % 16 ? 255 : 0;
    PixelBuffer out;
    ASSERT_TRUE(image::halve(in.data(), w, h, out));
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w / 2; ++x) {
            const uint8_t* q[4] = {&in[(size_t(2 * y) * w + 2 * x) * 4],
                                   &in[(size_t(2 * y) * w + 2 * x + 1) * 4],
                                   &in[(size_t(2 * y + 1) * w + 2 * x) * 4],
                                   &in[(size_t(2 * y + 1) * w + 2 * x + 1) * 4]};
            const uint32_t alpha = q[0][3] + q[1][3] + q[2][3] + q[3][3];
            const uint64_t r = alpha ? ((uint64_t(1) << 24) + alpha / 2) / alpha : 0;
            const uint8_t* got = &out[(size_t(y) * (w / 2) + x) * 4];
            for (int c = 0; c < 3; ++c) {
                const uint32_t sum =
                    q[0][c] * q[0][3] + q[1][c] * q[1][3] + q[2][c] * q[2][3] + q[3][c] * q[3][3];
                ASSERT_EQ(got[c], uint8_t((sum * r + (uint64_t(1) << 23)) >> 24))
                    << "block " << x << "," << y << " alpha " << alpha;
            }
            ASSERT_EQ(got[3], uint8_t((alpha + 2) >> 2));
        }
}

// Once the renderer holds a sheet, the texture lets its pixels go and reads the file again
// when they are wanted (a renderer made anew); a texture that was changed in memory keeps them.
TEST(TexturePixels, FileTexturesLetGoAfterUploadAndReadTheFileAgain) {
    const fs::path root = fs::temp_directory_path() / "tw_texture_pixels_test";
    fs::remove_all(root);
    fs::create_directories(root);
    const Bytes px = testPixels(5, 4, 4);
    const Bytes png = encode(px, 5, 4, 4, {{2}});
    auto writeSheet = [&](const Bytes& bytes) {
        std::ofstream(root / "sheet.png", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    writeSheet(png);
    FileUtils* files = FileUtils::getInstance();
    const std::string savedRoot = files->getDefaultResourceRootPath();
    files->setDefaultResourceRootPath(root.string());
    TextureCache* cache = TextureCache::getInstance();
    test::LogCapture log;

    Texture2D* sheet = cache->addImage("sheet.png");
    ASSERT_TRUE(sheet->hasPixelsInMemory());
    sheet->uploaded();
    EXPECT_FALSE(sheet->hasPixelsInMemory());
    EXPECT_EQ(sheet->getPixels(), px); // read again
    EXPECT_TRUE(log.lines.empty());

    // Gone or changed on disk: one line, a blank texture, no second attempt.
    sheet->uploaded();
    writeSheet(encode(testPixels(3, 3, 4), 3, 3, 4, {{0}}));
    EXPECT_TRUE(sheet->getPixels().empty());
    EXPECT_TRUE(sheet->getPixels().empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("cannot read"), std::string::npos) << log.lines[0];

    // Pixels changed in memory are the only copy: upload keeps them.
    Texture2D* atlas = Texture2D::createWithRGBA(px.data(), 5, 4);
    atlas->uploaded();
    EXPECT_EQ(atlas->getPixels(), px);
    writeSheet(png);
    cache->removeTextureForKey((root / "sheet.png").string());
    Texture2D* again = cache->addImage("sheet.png");
    again->uploaded();
    const uint8_t red[4] = {255, 0, 0, 255};
    again->updateRegion(1, 1, 1, 1, red); // read back first, then changed: kept from now on
    again->uploaded();
    ASSERT_TRUE(again->hasPixelsInMemory());
    EXPECT_EQ(again->getPixels()[(1 * 5 + 1) * 4], 255);
    EXPECT_EQ(again->getPixels()[0], px[0]);

    cache->removeTextureForKey((root / "sheet.png").string());
    files->setDefaultResourceRootPath(savedRoot);
    fs::remove_all(root);
}

} // namespace
} // namespace tw
