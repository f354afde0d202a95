// Sprites mirrored by negative scales on the headless software renderer: SDL's rectangle copy
// of a mirrored picture reads past its buffers (the game's dialog turned upside down on a
// 720 x 1560 frame crashed it), and the picture must come out mirrored, corner for corner.
#include "draw_support.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture2D.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace tw;
using drawtest::DrawTest;

namespace {

enum Quadrant { TopLeft, TopRight, BottomLeft, BottomRight };
const uint8_t kColours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

// 1240 x 1520 texture pixels, one colour per quadrant (as stored: the top row first).
Texture2D* quadrantTexture() {
    const int w = 1240, h = 1520;
    std::vector<uint8_t> rgba(size_t(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int q = (y < h / 2 ? 0 : 2) + (x < w / 2 ? 0 : 1);
            std::copy(kColours[q], kColours[q] + 3, &rgba[(size_t(y) * w + x) * 4]);
        }
    return Texture2D::createWithRGBA(rgba.data(), w, h);
}

} // namespace

class Mirrored : public DrawTest {};

TEST_F(Mirrored, UpsideDownDialogOnAPhoneFrame) {
    HeadlessHost host(720, 1560);
    host.getView()->setDesignResolutionSize(720, 1560, ResolutionPolicy::SHOW_ALL);
    FileUtils::getInstance()->setSearchPaths({std::string(TW_ASSETS_DIR) + "/ui/"});
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("all_image_2.plist"));
    Scene* scene = Scene::create();
    Sprite* dialog = Sprite::createWithSpriteFrameName("ui/dialog.png");
    dialog->setPosition(360, 780);
    dialog->setScaleY(-1);
    scene->addChild(dialog);
    Director::getInstance()->runWithScene(scene);
    host.step(1);
    EXPECT_EQ(host.lastFrameDrawCalls(), 1);
    EXPECT_TRUE(logs.empty()) << logs.front();
}

TEST_F(Mirrored, NegativeScalesMirrorThePictureWithoutCrashing) {
    HeadlessHost host(720, 1560);
    host.getView()->setDesignResolutionSize(720, 1560, ResolutionPolicy::SHOW_ALL);
    SpriteFrame* frame =
        SpriteFrame::create(quadrantTexture(), Rect(0, 0, 1240, 1520), false, Vec2(), {1240, 1520});
    ASSERT_NE(frame, nullptr);
    frame->retain(); // outlives the scenes below
    struct Case {
        float sx, sy;
        Quadrant atTopLeft, atBottomRight; // what lands in the drawn picture's corners
    } cases[] = {
        {1, 1, TopLeft, BottomRight},
        {1, -1, BottomLeft, TopRight},
        {-1, 1, TopRight, BottomLeft},
        {-1, -1, BottomRight, TopLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.sx << ", " << c.sy);
        Scene* scene = Scene::create();
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        // 620 x 760 design units (content scale 2), pixels 50..670 x 400..1160.
        sprite->setPosition(360, 780);
        sprite->setScaleX(c.sx);
        sprite->setScaleY(c.sy);
        scene->addChild(sprite);
        Director::getInstance()->runWithScene(scene);
        host.step(1);
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(host.readPixels(px, w, h));
        const auto expected = [](Quadrant q) {
            return std::vector<int>{kColours[q][0], kColours[q][1], kColours[q][2], 255};
        };
        EXPECT_EQ(drawtest::pixelAt(px, w, 200, 500), expected(c.atTopLeft));
        EXPECT_EQ(drawtest::pixelAt(px, w, 520, 1060), expected(c.atBottomRight));
    }
    frame->release();
}
