// The committed sprite sheets and the star burst, checked against the frame table that the
// layouts and the game code are written against.
#include "FrameTable.h"
#include "SheetFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

using namespace arttest;

namespace {

const std::string kAssets = TW_ASSETS_DIR;

std::vector<ListedSheet> listedSheets() {
    return readFrameTable(readText(std::string(TW_SOURCE_DIR) + "/docs/frames.md"));
}

bool overlap(const Rect& a, const Rect& b, int gap) {
    return a.x < b.x + b.w + gap && b.x < a.x + a.w + gap && a.y < b.y + b.h + gap &&
           b.y < a.y + a.h + gap;
}

} // namespace

TEST(Sheets, HoldEveryListedFrameAtTwiceItsPointSize) {
    const auto sheets = listedSheets();
    ASSERT_EQ(sheets.size(), 5u) << "docs/frames.md should describe five sheets";
    for (const ListedSheet& listed : sheets) {
        const SheetFile sheet = readSheet(kAssets + "/" + listed.plist);
        ASSERT_TRUE(sheet.ok) << sheet.error;
        EXPECT_FALSE(listed.frames.empty()) << listed.plist;
        for (const ListedFrame& f : listed.frames) {
            auto it = sheet.frames.find(f.name);
            if (it == sheet.frames.end()) {
                ADD_FAILURE() << f.name << " is missing from " << listed.plist;
                continue;
            }
            EXPECT_EQ(it->second.w, f.w * 2) << f.name;
            EXPECT_EQ(it->second.h, f.h * 2) << f.name;
        }
    }
}

// Frames are looked up by name across all sheets: a name in two sheets, or a picture the
// table does not list, would be a frame the game cannot be sure to get.
TEST(Sheets, HoldOnlyListedFramesEachOnceAndStayWithin2048) {
    std::map<std::string, std::string> listedIn, foundIn;
    for (const ListedSheet& listed : listedSheets())
        for (const ListedFrame& f : listed.frames)
            listedIn[f.name] = listed.plist;
    for (const ListedSheet& listed : listedSheets()) {
        const SheetFile sheet = readSheet(kAssets + "/" + listed.plist);
        ASSERT_TRUE(sheet.ok) << sheet.error;
        EXPECT_LE(sheet.width, 2048) << listed.plist;
        EXPECT_LE(sheet.height, 2048) << listed.plist;
        for (const auto& [name, rect] : sheet.frames) {
            EXPECT_TRUE(foundIn.emplace(name, listed.plist).second)
                << name << " is in " << foundIn[name] << " and in " << listed.plist;
            EXPECT_EQ(listedIn[name], listed.plist)
                << name << " is not listed for " << listed.plist;
        }
    }
}

TEST(Sheets, FramesLieApartInsideTheirTexture) {
    for (const ListedSheet& listed : listedSheets()) {
        const std::string path = kAssets + "/" + listed.plist;
        const SheetFile sheet = readSheet(path);
        ASSERT_TRUE(sheet.ok) << sheet.error;
        Image png;
        const std::string texture = std::filesystem::path(path).parent_path() / sheet.texture;
        ASSERT_TRUE(readPng(texture, png)) << "cannot decode " << texture;
        EXPECT_EQ(png.w, sheet.width) << texture;
        EXPECT_EQ(png.h, sheet.height) << texture;
        std::vector<std::pair<std::string, Rect>> all(sheet.frames.begin(), sheet.frames.end());
        for (size_t i = 0; i < all.size(); ++i) {
            const auto& [name, r] = all[i];
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= png.w && r.y + r.h <= png.h)
                << name << " leaves the texture";
            // A sheet uploaded at half size must not mix two frames in one pixel.
            EXPECT_TRUE(r.x % 2 == 0 && r.y % 2 == 0 && r.w % 2 == 0 && r.h % 2 == 0)
                << name << " is not on even pixels";
            const auto src = sheet.sourceSizes.find(name);
            ASSERT_NE(src, sheet.sourceSizes.end()) << name;
            EXPECT_TRUE(src->second.w == r.w && src->second.h == r.h) << name;
            for (size_t j = i + 1; j < all.size(); ++j)
                EXPECT_FALSE(overlap(r, all[j].second, 4))
                    << name << " and " << all[j].first << " are closer than 4 pixels";
        }
    }
}

TEST(Sheets, BurstIsAShortGoldenGravityEmitterOnTheSpark) {
    const auto p = readFlatPlist(kAssets + "/res/break.plist");
    ASSERT_FALSE(p.empty()) << "res/break.plist does not parse";
    auto num = [&](const char* key) {
        auto it = p.find(key);
        EXPECT_NE(it, p.end()) << key;
        return it == p.end() ? -1.0 : std::atof(it->second.c_str());
    };
    EXPECT_EQ(num("emitterType"), 0);
    EXPECT_GT(num("maxParticles"), 0);
    // Everything is gone before a second has passed.
    EXPECT_LT(num("duration") + num("particleLifespan") + num("particleLifespanVariance"), 1.0);
    EXPECT_GT(num("duration"), 0);
    // Golden at birth, faded out at the end.
    EXPECT_GT(num("startColorRed"), 0.8);
    EXPECT_GT(num("startColorGreen"), 0.6);
    EXPECT_LT(num("startColorBlue"), num("startColorGreen"));
    EXPECT_EQ(num("finishColorAlpha"), 0);
    ASSERT_EQ(p.count("textureFileName"), 1u);
    EXPECT_EQ(p.at("textureFileName"), "res/spark.png");
    Image spark;
    ASSERT_TRUE(readPng(kAssets + "/res/spark.png", spark));
    EXPECT_EQ(spark.w, 32);
    EXPECT_EQ(spark.h, 32);
}
