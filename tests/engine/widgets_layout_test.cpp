#include "widgets_support.h"

#include "engine/assets/Image.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

#include <filesystem>

namespace {

using namespace widgetstest;
using tw::LayoutLoader;
using tw::Node;

class LayoutTest : public DrawnWidgetTest {};

TEST_F(LayoutTest, LoadsTheTreeWithTypesDefaultsAndNamePaths) {
    Node* root = LayoutLoader::createNode("round_trip.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(logs.empty()) << logs.front();
    EXPECT_STREQ(root->getTypeName(), "Node");
    EXPECT_EQ(root->getName(), "Root");
    EXPECT_EQ(root->getContentSize(), tw::Size(400, 600));
    EXPECT_EQ(root->getAnchorPoint(), tw::Vec2(0, 0));

    auto* header = dynamic_cast<tw::ui::Layout*>(root->getChildByPath("header"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->getAnchorPoint(), tw::Vec2(0, 0));
    EXPECT_EQ(header->getPosition(), tw::Vec2(0, 500));

    auto* shop = dynamic_cast<tw::ui::Button*>(root->getChildByPath("header/btn_shop"));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getTag(), 4001);
    EXPECT_EQ(shop->getAnchorPoint(), tw::Vec2(0.5f, 0.5f));
    EXPECT_EQ(shop->getPressedFrameName(), "w_pressed.png");
    auto* digits = dynamic_cast<tw::ui::TextAtlas*>(root->getChildByPath("header/btn_shop/dm_num"));
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getString(), "20");
    auto* title = dynamic_cast<tw::ui::Text*>(root->getChildByPath("header/title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "LEVEL 5");

    auto* list = dynamic_cast<tw::ui::ScrollView*>(root->getChildByPath("ScrollView"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getInnerContainerSize(), tw::Size(200, 1000));
    EXPECT_EQ(list->getInnerContainerPosition(), tw::Vec2(0, -700)) << "shows its top";
    Node* item = root->getChildByPath("ScrollView/Panel/btn_lv");
    ASSERT_NE(item, nullptr) << "lookups look through the inner container";
    EXPECT_EQ(item->getParent()->getParent(), list->getInnerContainer());
    EXPECT_EQ(item->getContentSize(), tw::Size(180, 80));

    EXPECT_FALSE(root->getChildByPath("hidden")->isVisible());
    Node* marks = root->getChildByPath("marks");
    EXPECT_EQ(marks->getOpacity(), 128);
    marks->sortAllChildren();
    ASSERT_EQ(marks->getChildrenCount(), 2u);
    EXPECT_EQ(marks->getChildren().at(0)->getName(), "a") << "z-order before file order";
    EXPECT_EQ(marks->getChildByName("a")->getAnchorPoint(), tw::Vec2(0, 0));
    EXPECT_EQ(marks->getChildByName("b")->getAnchorPoint(), tw::Vec2(0.5f, 0.5f));
}

TEST_F(LayoutTest, DrawsWhatItLoaded) {
    Node* root = LayoutLoader::createNode("round_trip.csb");
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    draw();
    tw::image::writePng("widgets_round_trip.actual.png", pixels.data(), pxWidth,
                        pxHeight); // for review
    const std::vector<int> bg{30, 30, 60};
    EXPECT_EQ(pixel(200, 150), bg);
    EXPECT_EQ(pixel(328, 550), (std::vector<int>{0, 200, 0})) << "shop button";
    EXPECT_EQ(pixel(360, 580), (std::vector<int>{255, 255, 255})) << "header panel";
    EXPECT_EQ(pixel(200, 300), (std::vector<int>{255, 140, 0})) << "first item in the scroll view";
    EXPECT_EQ(pixel(20, 20), bg) << "hidden sprite";
    std::vector<int> faded = pixel(17, 417); // red at opacity 128 over the backdrop
    EXPECT_NEAR(faded[0], 142, 12);
    EXPECT_NEAR(faded[2], 30, 12);
}

// Label text is outside input too: control characters, DEL and broken UTF-8 draw as
// replacement glyphs with the built-in font, never past its tables.
TEST_F(LayoutTest, OddBytesInLabelTextDrawSafely) {
    Node* root = LayoutLoader::createNodeFromString(
        "{\"type\": \"Node\", \"children\": [{\"type\": \"Text\", \"text\": "
        "\"a\\u007fb\\u0001\\u00ff\\ud83d\\ude00\", "
        "\"position\": [100, 100]}, {\"type\": \"Button\", \"normal\": \"w_normal.png\", "
        "\"title\": \"\\u007f\", \"position\": [200, 200]}]}",
        "odd.csb");
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    draw();
    auto* label = dynamic_cast<tw::ui::Text*>(root->getChildren().at(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "a\x7f"
                                  "b\x01\xc3\xbf\xf0\x9f\x98\x80")
        << "kept as given";
    EXPECT_GT(label->getContentSize().width, 0);
    EXPECT_EQ(pixel(183, 200), (std::vector<int>{0, 200, 0})) << "the button beside its caption";
}

// The shipped layouts against the loader (the schema checks the format; this checks that the
// loader accepts every file and finds every picture and font it names).
TEST_F(LayoutTest, EveryShippedLayoutLoadsWithoutAComplaint) {
    const std::string assets = std::string(TW_ASSETS_DIR) + "/";
    tw::FileUtils::getInstance()->setSearchPaths({assets + "ui/", assets + "res/", assets + "tile/",
                                                  assets + "guide/", assets + "sound/", assets});
    for (const char* sheet : {"all_image.plist", "backdrop.plist", "TilePlist.plist",
                              "GuidePlist.plist", "all_image_2.plist"})
        ASSERT_TRUE(tw::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;
    logs.clear();
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(assets + "ui")) {
        if (entry.path().extension() != ".csb") continue;
        ++files;
        Node* root = LayoutLoader::createNode(entry.path().filename().string());
        EXPECT_NE(root, nullptr) << entry.path();
        if (root) scene->addChild(root);
    }
    EXPECT_GE(files, 8) << "seven screens and the level item";
    draw(); // fonts are opened when labels are first laid out and drawn
    EXPECT_TRUE(logs.empty()) << logs.front();
}

struct Fault {
    const char* json;
    const char* fault;
};

std::string nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += "{\"type\":\"Node\",\"children\":[";
    s += "{\"type\":\"Node\"}";
    for (int i = 0; i < depth; ++i)
        s += "]}";
    return s;
}

TEST_F(LayoutTest, EveryFaultGivesNullAndOneLineNamingFileAndFault) {
    const std::string deep = nested(40),
                      deepArray = std::string(200000, '[') + std::string(200000, ']');
    const Fault faults[] = {
        {"{\"type\": \"Node\", ", "syntax error"},
        {"", "syntax error"},
        {"[1, 2]", "/: expected a node object"},
        {"{\"name\": \"x\"}", "/type: missing"},
        {"{\"type\": \"Slider\"}", "unknown type \"Slider\""},
        {"{\"type\": 3}", "/type: expected a string"},
        {"{\"type\": \"Node\", \"position\": \"0,0\"}", "/position: expected [number, number]"},
        {"{\"type\": \"Node\", \"position\": [0, 1e300]}", "/position/1: number out of range"},
        {"{\"type\": \"Node\", \"visible\": 1}", "/visible: expected true or false"},
        {"{\"type\": \"Node\", \"color\": [0, 0, 300]}", "/color/2: expected an integer 0..255"},
        {"{\"type\": \"Node\", \"opacity\": 256}", "/opacity: out of range"},
        {"{\"type\": \"Node\", \"children\": {}}", "/children: expected an array"},
        {"{\"type\": \"Node\", \"children\": [{\"type\": \"Node\"}, {\"type\": \"Node\", \"tag\": "
         "1.5}]}",
         "/children/1/tag: expected an integer"},
        {"{\"type\": \"Sprite\"}", "/frame: missing"},
        {"{\"type\": \"Button\", \"normal\": 5}", "/normal: expected a string"},
        {"{\"type\": \"Text\", \"hAlign\": \"middle\"}", "/hAlign: expected left, center or right"},
        {"{\"type\": \"TextAtlas\", \"charMap\": \"w_digits.png\", \"itemWidth\": 5}",
         "/itemHeight: missing"},
        {"{\"type\": \"ScrollView\", \"direction\": \"diagonal\"}",
         "/direction: expected vertical"},
        {deep.c_str(), "nested deeper than 32 levels"},
        {deepArray.c_str(), "syntax error"}, // or a node object error, but never a crash
    };
    for (const Fault& f : faults) {
        logs.clear();
        EXPECT_EQ(LayoutLoader::createNodeFromString(f.json, "bad.csb"), nullptr) << f.fault;
        ASSERT_EQ(logs.size(), 1u) << f.fault;
        EXPECT_NE(logs[0].find("bad.csb"), std::string::npos) << logs[0];
        if (std::string(f.json) != deepArray) {
            EXPECT_NE(logs[0].find(f.fault), std::string::npos) << logs[0];
        }
    }
    tw::AutoreleasePool::getInstance()->clear(); // partly built trees go with the pool
}

TEST_F(LayoutTest, MissingFileIsOneLineToo) {
    EXPECT_EQ(LayoutLoader::createNode("nowhere.csb"), nullptr);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("nowhere.csb: file not found"), std::string::npos) << logs[0];
}

} // namespace
