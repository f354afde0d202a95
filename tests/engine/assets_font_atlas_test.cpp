// A glyph atlas that grows keeps the glyphs already placed in it, pixel for pixel.
#include "engine/assets/Font.h"
#include "engine/assets/Texture2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

// Copies one glyph's pixels out of the atlas, adds glyphs until the atlas gets taller, then copies
// the same rectangle and compares. Rows are located with the texture's current width, four bytes a
// pixel, so added height does not disturb the comparison.
std::vector<uint8_t> region(const Texture2D* t, const Glyph& g) {
    std::vector<uint8_t> out;
    for (int y = g.atlasY; y < g.atlasY + g.height; ++y) {
        const uint8_t* row =
            t->getPixels().data() + (size_t(y) * t->getPixelsWide() + g.atlasX) * 4;
        out.insert(out.end(), row, row + size_t(g.width) * 4);
    }
    return out;
}

TEST(FontAtlas, GrowingKeepsPlacedGlyphs) {
    Font* font = Font::get(std::string(TW_ASSETS_DIR) + "/fonts/Quicksand-Bold.ttf", 150);
    const Glyph* first = font->glyph('W');
    ASSERT_NE(first, nullptr);
    ASSERT_GT(first->width, 0);
    // Held by value, so the rectangle stays as first placed whatever later glyph calls do to the
    // font's own entry.
    const Glyph placed = *first;
    const std::vector<uint8_t> before = region(font->texture(), placed);
    const int heightBefore = font->texture()->getPixelsHigh();
    const unsigned versionBefore = font->texture()->getVersion();

    for (uint32_t cp = 'A'; cp <= 'z'; ++cp)
        font->glyph(cp);
    // Without growth the pixel comparison below would pass and prove nothing, so the test stops
    // here.
    ASSERT_GT(font->texture()->getPixelsHigh(), heightBefore) << "the atlas never grew";
    EXPECT_GT(font->texture()->getVersion(), versionBefore);
    EXPECT_EQ(region(font->texture(), placed), before);
    // The buffer must grow along with the reported height.
    EXPECT_EQ(font->texture()->getPixels().size(),
              size_t(font->texture()->getPixelsWide()) * font->texture()->getPixelsHigh() * 4);
    // The rows added below are transparent where no glyph went yet.
    EXPECT_EQ(font->texture()->getPixels().back(), 0);
}

} // namespace
} // namespace tw
