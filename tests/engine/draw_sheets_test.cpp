// Property lists and sprite sheets: both sheet formats, and every kind of bad file.
#include "draw_support.h"

#include "engine/assets/Plist.h"
#include "engine/scene/Director.h"

#include <filesystem>
#include <random>

using namespace tw;
using drawtest::DrawTest;

TEST(Plist, ReadsEveryValueType) {
    const std::string xml = R"(<?xml version="1.0"?><plist version="1.0"><dict>
        <key>s</key><string>a &amp; b</string><key>i</key><integer>-42</integer>
        <key>r</key><real>2.5</real><key>t</key><true/><key>f</key><false/>
        <key>d</key><data>aGVs
        bG8=</data><key>a</key><array><integer>1</integer><dict/></array>
        <key>e</key><string></string></dict></plist>)";
    PlistValue root;
    std::string error;
    ASSERT_TRUE(parsePlist(xml, root, error)) << error;
    EXPECT_EQ(root["s"].asString(), "a & b");
    EXPECT_EQ(root["i"].asInt(), -42);
    EXPECT_DOUBLE_EQ(root["r"].asReal(), 2.5);
    EXPECT_TRUE(root["t"].asBool());
    EXPECT_FALSE(root["f"].asBool(true));
    EXPECT_EQ(std::string(root["d"].data().begin(), root["d"].data().end()), "hello");
    ASSERT_EQ(root["a"].array().size(), 2u);
    EXPECT_TRUE(root["a"].array()[1].isDict());
    EXPECT_EQ(root["e"].asString("x"), "");
    EXPECT_EQ(root["absent"].type(), PlistValue::Type::Null);
    EXPECT_EQ(root["absent"].asReal(7), 7);
}

TEST(Plist, RejectsBadInputWithAReason) {
    const struct {
        const char* what;
        std::string xml;
    } cases[] = {
        {"empty", ""},
        {"not xml", "hello"},
        {"truncated", "<plist><dict><key>a</key><string>b"},
        {"mismatched tag", "<plist><dict><key>a</key><string>b</strung></dict></plist>"},
        {"no plist element", "<dict/>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"value without key", "<plist><dict><string>a</string></dict></plist>"},
        {"unknown element", "<plist><dict><key>a</key><thing/></dict></plist>"},
        {"bad number", "<plist><dict><key>a</key><integer>x</integer></dict></plist>"},
        {"bad base64", "<plist><dict><key>a</key><data>@@@@</data></dict></plist>"},
        {"embedded nul", std::string("<plist><dict>\0</dict></plist>", 29)},
        {"deep nesting", std::string(100000, '<')},
    };
    for (const auto& c : cases) {
        PlistValue root;
        std::string error;
        EXPECT_FALSE(parsePlist(c.xml, root, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::string deep = "<plist>";
    for (int i = 0; i < 5000; ++i)
        deep += "<array>";
    PlistValue root;
    std::string error;
    EXPECT_FALSE(parsePlist(deep, root, error));
}

TEST(Plist, ParsesSheetNumberStrings) {
    float n[4];
    ASSERT_TRUE(parsePlistNumbers("{{3978,2220},{112,-1.5}}", n, 4));
    EXPECT_EQ(n[0], 3978);
    EXPECT_EQ(n[3], -1.5f);
    EXPECT_FALSE(parsePlistNumbers("{{1,2}}", n, 4));
}

class Sheets : public DrawTest {
  protected:
    void SetUp() override {
        DrawTest::SetUp();
        Director::getInstance()->setContentScaleFactor(2);
    }
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
};

TEST_F(Sheets, BothFormatsGiveTheSameFrames) {
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet2.plist"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet3.plist"));
    EXPECT_TRUE(logs.empty()) << logs.front();
    for (const char* name : {"red", "green_trim", "rot", "half", "digits"}) {
        SpriteFrame* f2 = cache->getSpriteFrameByName(std::string(name) + ".png");
        SpriteFrame* f3 = cache->getSpriteFrameByName(std::string(name) + "_3.png");
        ASSERT_TRUE(f2 && f3) << name;
        EXPECT_EQ(f2->getRectInPixels(), f3->getRectInPixels()) << name;
        EXPECT_EQ(f2->isRotated(), f3->isRotated()) << name;
        EXPECT_EQ(f2->getOffsetInPixels(), f3->getOffsetInPixels()) << name;
        EXPECT_EQ(f2->getOriginalSizeInPixels(), f3->getOriginalSizeInPixels()) << name;
        EXPECT_EQ(f2->getTexture(), f3->getTexture()) << "one texture per image file";
    }
    SpriteFrame* trim = cache->getSpriteFrameByName("green_trim.png");
    EXPECT_EQ(trim->getRectInPixels(), Rect(16, 0, 8, 8));
    EXPECT_EQ(trim->getOffsetInPixels(), Vec2(4, 4));
    EXPECT_EQ(trim->getOriginalSize(), Size(8, 8));                // 16 px at a content scale of 2
    EXPECT_EQ(trim->getTrimmedRectInOriginal(), Rect(8, 8, 8, 8)); // top-right quarter
    EXPECT_TRUE(cache->getSpriteFrameByName("rot.png")->isRotated());
    EXPECT_EQ(cache->getSpriteFrameByName("red_alias.png"),
              cache->getSpriteFrameByName("red_3.png"));
    EXPECT_EQ(cache->getSpriteFrameByName("red.png")->getTexture()->getPixelsWide(), 128);
}

TEST_F(Sheets, RotatedFrameMapsUprightCornersIntoItsTurnedArea) {
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet2.plist"));
    SpriteFrame* rot = cache->getSpriteFrameByName("rot.png"); // upright 16x8 at (32,0), turned
    float uv[8];
    rot->getPartUVs(Rect(0, 0, 16, 8), uv);
    // Upright top-left lands on the area's top-right, bottom-left on its top-left.
    EXPECT_FLOAT_EQ(uv[4], 40.0f / 128); // TL.u
    EXPECT_FLOAT_EQ(uv[5], 0.0f);        // TL.v
    EXPECT_FLOAT_EQ(uv[0], 32.0f / 128); // BL.u
    EXPECT_FLOAT_EQ(uv[1], 0.0f);        // BL.v
    EXPECT_FLOAT_EQ(uv[7], 16.0f / 64);  // TR.v
}

TEST_F(Sheets, RemovingASheetDropsOnlyItsFrames) {
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet2.plist"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet3.plist"));
    cache->removeSpriteFramesFromFile("sheet2.plist");
    EXPECT_FALSE(cache->hasSpriteFrame("red.png"));
    EXPECT_TRUE(cache->hasSpriteFrame("red_3.png"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet2.plist")); // loads again after removal
    EXPECT_TRUE(cache->hasSpriteFrame("red.png"));
}

TEST_F(Sheets, BadSheetsLogOneLineAndAddNothing) {
    for (const char* file : {"sheet_truncated.plist", "sheet_malformed.plist",
                             "sheet_array_root.plist", "no_such_sheet.plist"}) {
        logs.clear();
        EXPECT_FALSE(cache->addSpriteFramesWithFile(file)) << file;
        EXPECT_EQ(logs.size(), 1u) << file;
        EXPECT_EQ(logsContaining(file), 1) << file;
    }
    EXPECT_FALSE(cache->hasSpriteFrame("red.png"));
}

TEST_F(Sheets, MissingOrBrokenImageGivesPlaceholderFrames) {
    for (const char* file : {"sheet_no_texture.plist", "sheet_broken_texture.plist"}) {
        logs.clear();
        ASSERT_TRUE(cache->addSpriteFramesWithFile(file)) << file;
        EXPECT_EQ(logs.size(), 1u) << file;
        SpriteFrame* f = cache->getSpriteFrameByName("red.png");
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->getTexture()->isPlaceholder());
        float uv[8];
        f->getPartUVs(Rect(0, 0, 16, 16), uv); // the whole checker over the picture
        EXPECT_FLOAT_EQ(uv[6], 1.0f);
        EXPECT_FLOAT_EQ(uv[1], 1.0f);
        cache->removeSpriteFrames();
    }
}

TEST_F(Sheets, MalformedFramesAreSkippedWithOneLine) {
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet_bad_frames.plist"));
    EXPECT_EQ(logsContaining("skipped 1 malformed"), 1);
    EXPECT_FALSE(cache->hasSpriteFrame("red.png"));
    EXPECT_TRUE(cache->hasSpriteFrame("rot.png"));
}

// A frame or alias with an empty name is skipped whole: nothing of it stays behind for the
// unloading at scene teardown to trip on.
TEST_F(Sheets, EmptyFrameNamesAreSkippedAndTheSheetUnloads) {
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet_empty_names.plist"));
    EXPECT_EQ(logsContaining("skipped 2 malformed"), 1);
    EXPECT_FALSE(cache->hasSpriteFrame(""));
    EXPECT_FALSE(cache->hasSpriteFrame("red_alias.png")) << "its frame was skipped";
    ASSERT_TRUE(cache->hasSpriteFrame("green_trim_3.png"));
    cache->removeSpriteFramesFromFile("sheet_empty_names.plist");
    EXPECT_FALSE(cache->hasSpriteFrame("green_trim_3.png"));
    EXPECT_FALSE(cache->hasSpriteFrame(""));
}

TEST_F(Sheets, MissingFrameIsLoggedOncePerName) {
    EXPECT_EQ(cache->getSpriteFrameByName("nope.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("nope.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("other.png"), nullptr);
    EXPECT_EQ(logsContaining("nope.png"), 1);
    EXPECT_EQ(logsContaining("other.png"), 1);
}

TEST_F(Sheets, TextureCacheLoadsOnceAndReportsBadImagesOnce) {
    Texture2D* a = TextureCache::getInstance()->addImage("sheet.png");
    EXPECT_EQ(TextureCache::getInstance()->addImage(drawtest::data("sheet.png")), a);
    EXPECT_FALSE(a->isPlaceholder());
    EXPECT_EQ(a->getContentSize(), Size(64, 32));
    for (const char* bad : {"broken.png", "missing.png", "sheet2.plist"}) {
        logs.clear();
        Texture2D* t = TextureCache::getInstance()->addImage(bad);
        EXPECT_TRUE(t->isPlaceholder()) << bad;
        TextureCache::getInstance()->addImage(bad);
        EXPECT_EQ(logs.size(), 1u) << bad;
    }
}

// Every truncation and a few hundred random corruptions of real files: readers must answer
// with false or a placeholder, never crash (this runs under the sanitizers in CI).
TEST_F(Sheets, SurvivesTruncationsAndCorruptions) {
    std::ifstream in(drawtest::data("sheet2.plist"));
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int parsed = 0;
    for (size_t n = 0; n < good.size(); ++n) {
        PlistValue root;
        std::string error;
        parsed += parsePlist(good.substr(0, n), root, error);
    }
    EXPECT_LT(parsed, 5) << "a cut file should almost never parse";

    const std::string path = "draw_corrupt_sheet.plist";
    std::mt19937 rng(11);
    const char junk[] = "<>/{},-9e0x\"&;\n";
    for (int round = 0; round < 300; ++round) {
        std::string bad = good;
        for (int k = 0; k < 3; ++k)
            bad[rng() % bad.size()] = junk[rng() % (sizeof(junk) - 1)];
        std::ofstream(path, std::ios::binary) << bad;
        cache->addSpriteFramesWithFile(std::filesystem::absolute(path).string());
        cache->removeSpriteFrames();
    }
    EXPECT_FALSE(logs.empty());
}
