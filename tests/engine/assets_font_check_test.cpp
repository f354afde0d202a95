// Damaged fonts: every table and offset the rasteriser follows is checked before it sees the
// file. A font damaged where it would read out of bounds (or recurse without end) gives the
// built-in font with one log line naming the fault; damaged kerning only drops the kerning.
#include "engine/assets/Font.h"
#include "engine/assets/FontCheck.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace tw {
namespace {

using Bytes = std::vector<unsigned char>;

const std::string kOtf = std::string(TW_ASSETS_DIR) + "/fonts/LeagueSpartan-Bold.otf";
const std::string kTtf = std::string(TW_ASSETS_DIR) + "/fonts/Quicksand-Bold.ttf";

Bytes readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

uint32_t get16(const Bytes& d, size_t at) {
    return uint32_t(d.at(at) << 8 | d.at(at + 1));
}
uint32_t get32(const Bytes& d, size_t at) {
    return get16(d, at) << 16 | get16(d, at + 2);
}
void put16(Bytes& d, size_t at, uint32_t v) {
    d.at(at) = uint8_t(v >> 8);
    d.at(at + 1) = uint8_t(v);
}

// Where a table starts, from the font's directory.
size_t tableAt(const Bytes& d, const char* tag) {
    for (size_t i = 0; i < get16(d, 4); ++i)
        if (std::string(reinterpret_cast<const char*>(&d[12 + 16 * i]), 4) == tag)
            return get32(d, 12 + 16 * i + 8);
    ADD_FAILURE() << "no table " << tag;
    return 0;
}

size_t unicodeSubtable(const Bytes& d) {
    const size_t cmap = tableAt(d, "cmap");
    return cmap + get32(d, cmap + 4 + 8 * (get16(d, cmap + 2) - 1) + 4);
}

// The first composite glyph's first part made the glyph itself.
void selfContainingComposite(Bytes& d) {
    const size_t loca = tableAt(d, "loca"), glyf = tableAt(d, "glyf");
    const bool longOffsets = get16(d, tableAt(d, "head") + 50) != 0;
    const uint32_t glyphs = get16(d, tableAt(d, "maxp") + 4);
    for (uint32_t g = 0; g < glyphs; ++g) {
        const size_t at =
            glyf + (longOffsets ? get32(d, loca + 4 * g) : 2 * get16(d, loca + 2 * g));
        if (int16_t(get16(d, at)) < 0) {
            put16(d, at + 12, g);
            return;
        }
    }
    ADD_FAILURE() << "no composite glyph";
}

struct Damage {
    const char* what;
    const std::string& font;
    std::function<void(Bytes&)> apply;
};

const Damage kDamages[] = {
    {"CFF name index runs past the file", kOtf,
     [](Bytes& d) {
         const size_t cff = tableAt(d, "CFF ");
         put16(d, cff + d[cff + 2], 0xFFFF);
         d[cff + d[cff + 2] + 2] = 4;
     }},
    {"CFF index offset size out of range", kOtf,
     [](Bytes& d) {
         const size_t cff = tableAt(d, "CFF ");
         d[cff + d[cff + 2] + 2] = 9;
     }},
    {"character map subtable offset past the file", kOtf,
     [](Bytes& d) {
         const size_t cmap = tableAt(d, "cmap");
         const size_t last = cmap + 4 + 8 * (get16(d, cmap + 2) - 1);
         put16(d, last + 4, 0x7FFF);
     }},
    {"character map segment count past the table", kTtf,
     [](Bytes& d) { put16(d, unicodeSubtable(d) + 6, 0xFFFE); }},
    {"character map search fields wrong", kTtf,
     [](Bytes& d) { put16(d, unicodeSubtable(d) + 12, 0xFFF0); }},
    {"composite glyph contains itself", kTtf, selfContainingComposite},
    {"no long horizontal metrics", kTtf, [](Bytes& d) { put16(d, tableAt(d, "hhea") + 34, 0); }},
    {"a glyph with more contours than bytes", kTtf,
     [](Bytes& d) {
         const size_t loca = tableAt(d, "loca"), glyf = tableAt(d, "glyf");
         const bool longOffsets = get16(d, tableAt(d, "head") + 50) != 0;
         const size_t at = glyf + (longOffsets ? get32(d, loca + 4) : 2 * get16(d, loca + 2));
         put16(d, at, 0x7FFF);
     }},
};

class FontCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setLogSink([this](const std::string& line) { logs.push_back(line); });
        path = (std::filesystem::temp_directory_path() /
                ("tw-font-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ttf"))
                   .string();
    }
    void TearDown() override {
        setLogSink(nullptr);
        Font::clearCache();
        std::filesystem::remove(path);
    }
    Font* open(const Bytes& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        Font* font = Font::get(path, 40);
        // Every character a screen might show, and the pairs between them.
        for (uint32_t cp = 32; cp < 0x250; ++cp) {
            font->glyph(cp);
            font->kerning(cp, cp + 1);
        }
        return font;
    }
    std::string path;
    std::vector<std::string> logs;
};

TEST_F(FontCheckTest, ShippedFontsPassWhole) {
    for (const std::string& file : {kOtf, kTtf}) {
        const Bytes d = readAll(file);
        const fontcheck::Verdict v = fontcheck::check(d.data(), d.size());
        EXPECT_EQ(v.problem, "") << file;
        EXPECT_EQ(v.kerningProblem, "") << file;
    }
}

TEST_F(FontCheckTest, DamagedFontGivesTheBuiltinFontWithOneLine) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        Bytes d = readAll(damage.font);
        damage.apply(d);
        EXPECT_NE(fontcheck::check(d.data(), d.size()).problem, "");
        // A file name of its own per case, so each is reported.
        path += "x";
        logs.clear();
        EXPECT_TRUE(open(d)->isBuiltin());
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find("cannot use font"), std::string::npos) << logs[0];
        EXPECT_NE(logs[0].find("built-in"), std::string::npos) << logs[0];
        std::filesystem::remove(path);
    }
}

TEST_F(FontCheckTest, DamagedKerningKeepsTheOutlines) {
    ASSERT_NE(Font::get(kTtf, 40)->kerning('A', 'V'), 0) << "the whole font kerns this pair";
    Bytes d = readAll(kTtf);
    put16(d, tableAt(d, "GPOS") + 8, 0xFFF0); // the lookup list far past the table
    Font* font = open(d);
    EXPECT_FALSE(font->isBuiltin());
    EXPECT_GT(font->glyph('A')->width, 0);
    EXPECT_EQ(font->kerning('A', 'V'), 0);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("kerning left out"), std::string::npos) << logs[0];
}

// Line metrics that would fold lines into each other (found by fuzzing): a descent above the
// baseline or a negative line gap read as none, so a line always has height.
TEST_F(FontCheckTest, FoldingLineMetricsStillGiveALineHeight) {
    const struct {
        int offset, value;
    } cases[] = {{6, 0x7FFF}, {8, 0x8000}}; // hhea descender, line gap
    for (const auto& c : cases) {
        Bytes d = readAll(kTtf);
        put16(d, tableAt(d, "hhea") + c.offset, c.value);
        path += "x";
        Font* font = open(d);
        EXPECT_FALSE(font->isBuiltin()) << c.offset;
        EXPECT_GE(font->lineHeight(), font->ascent()) << c.offset;
        EXPECT_GT(font->ascent(), 0) << c.offset;
        std::filesystem::remove(path);
    }
}

// A composite glyph whose placement carries its points past 16 bits (the rasteriser's
// conversion back to 16 bits is undefined there; found by fuzzing): the font is refused, and
// a composite moved just past the range by its offset is too.
TEST_F(FontCheckTest, CompositePlacedPastTheCoordinateRangeIsRefused) {
    const Bytes found =
        readAll(std::string(TW_SOURCE_DIR) + "/fuzz/corpus/font/composite_past_16_bits.ttf");
    ASSERT_FALSE(found.empty());
    EXPECT_NE(fontcheck::check(found.data(), found.size()).problem, "");
    EXPECT_TRUE(open(found)->isBuiltin());

    Bytes d = readAll(kTtf);
    const size_t loca = tableAt(d, "loca"), glyf = tableAt(d, "glyf");
    const bool longOffsets = get16(d, tableAt(d, "head") + 50) != 0;
    bool moved = false;
    for (uint32_t g = 0; g < get16(d, tableAt(d, "maxp") + 4) && !moved; ++g) {
        const size_t at =
            glyf + (longOffsets ? get32(d, loca + 4 * g) : 2 * get16(d, loca + 2 * g));
        if (int16_t(get16(d, at)) < 0 && (get16(d, at + 10) & 1)) { // offsets as 16-bit words
            put16(d, at + 14, 0x7FF0);
            moved = true;
        }
    }
    ASSERT_TRUE(moved) << "no composite glyph with word offsets";
    EXPECT_NE(fontcheck::check(d.data(), d.size()).problem, "");
}

TEST_F(FontCheckTest, CutShortAtEveryTableBoundaryIsRefused) {
    for (const std::string& file : {kOtf, kTtf}) {
        const Bytes whole = readAll(file);
        for (size_t i = 0; i < get16(whole, 4); ++i) {
            const size_t end = get32(whole, 12 + 16 * i + 8) + get32(whole, 12 + 16 * i + 12);
            const Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(end - 1));
            EXPECT_NE(fontcheck::check(cut.data(), cut.size()).problem, "") << file << " " << end;
        }
    }
}

} // namespace
} // namespace tw
