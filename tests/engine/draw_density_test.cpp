// A window that shows one pixel per design unit or fewer gets the sheets at half their size
// (the art has two pixels per unit); a denser window gets them whole. The picture on screen is
// the same either way, within rounding.
#include "draw_support.h"

#include "engine/platform/GLView.h"
#include "engine/platform/Platform.h"
#include "engine/platform/TextureRecorder.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>

#include <filesystem>
#include <tuple>

using namespace tw;
using drawtest::DrawTest;

namespace {

// 64 x 32 pixels: left half red, right half a blue that fades out to the right.
std::vector<uint8_t> sheetPixels() {
    const int w = 64, h = 32;
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            const bool left = x < w / 2;
            p[0] = left ? 255 : 0, p[1] = 0, p[2] = left ? 0 : 255;
            p[3] = left ? 255 : uint8_t(255 - (x - w / 2) * 8);
        }
    return rgba;
}

struct Drawn {
    int textureW = 0, textureH = 0;
    std::vector<uint8_t> frame;
    int w = 0, h = 0;
};

// One frame of the sheet as a sprite in the middle of the 100 x 60 design area.
void showOnce(HeadlessHost& host, const std::string& file) {
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::create(file);
    sprite->setPosition(50, 30);
    scene->addChild(sprite);
    Director::getInstance()->runWithScene(scene);
    host.step(1);
}

// The sheet drawn at its natural size in the middle of a 100 x 60 design area shown on a
// frame of `pixelsPerUnit` times that.
Drawn drawAt(const std::string& file, int pixelsPerUnit) {
    HeadlessHost host(100 * pixelsPerUnit, 60 * pixelsPerUnit);
    host.getView()->setDesignResolutionSize(100, 60, ResolutionPolicy::SHOW_ALL);
    showOnce(host, file);
    Drawn d;
    auto* texture =
        static_cast<SDL_Texture*>(TextureCache::getInstance()->addImage(file)->getHandle());
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &d.textureW, &d.textureH);
    host.readPixels(d.frame, d.w, d.h);
    Director::getInstance()->reset();
    TextureCache::getInstance()->removeAllTextures();
    return d;
}

class Density : public DrawTest {};

TEST_F(Density, SheetsGoUpAtHalfSizeWhereAUnitIsOnePixel) {
    const std::string file =
        (std::filesystem::temp_directory_path() / "tw_density_sheet.png").string();
    const std::vector<uint8_t> px = sheetPixels();
    ASSERT_TRUE(image::writePng(file, px.data(), 64, 32));

    const Drawn small = drawAt(file, 1), large = drawAt(file, 2);
    EXPECT_EQ(small.textureW, 32);
    EXPECT_EQ(small.textureH, 16);
    EXPECT_EQ(large.textureW, 64);
    EXPECT_EQ(large.textureH, 32);

    // The 1x frame against the 2x frame averaged down: the same picture.
    ASSERT_EQ(small.w * 2, large.w);
    PixelBuffer reduced;
    ASSERT_TRUE(image::halve(large.frame.data(), large.w, large.h, reduced));
    int worst = 0;
    for (size_t i = 0; i < reduced.size(); ++i)
        worst = std::max(worst, std::abs(int(reduced[i]) - int(small.frame[i])));
    EXPECT_LE(worst, 40);
    // Its middle row, left quarter of the sprite: red, not a blend with the transparent side.
    const uint8_t* red = &small.frame[(size_t(30) * small.w + 50 - 10) * 4];
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[2], 40);
    std::filesystem::remove(file);
}

// Start-up halves the sheets on a worker before the first frame; the frame then uploads
// exactly those pixels, and draws what it draws when it halves them itself.
TEST_F(Density, HalvesMadeAheadAreWhatTheFirstFrameUploads) {
    const std::string file =
        (std::filesystem::temp_directory_path() / "tw_density_ahead.png").string();
    const std::vector<uint8_t> px = sheetPixels();
    ASSERT_TRUE(image::writePng(file, px.data(), 64, 32));
    const Drawn unprepared = drawAt(file, 1);

    for (int pixelsPerUnit : {1, 2}) {
        HeadlessHost host(100 * pixelsPerUnit, 60 * pixelsPerUnit);
        host.getView()->setDesignResolutionSize(100, 60, ResolutionPolicy::SHOW_ALL);
        Texture2D* sheet = TextureCache::getInstance()->addImage(file);
        ASSERT_NE(sheet, nullptr);
        SdlRenderer::prepareUploads(*host.getView(), {sheet});
        if (pixelsPerUnit == 2) {
            EXPECT_EQ(sheet->preparedHalfSize(), nullptr) << "a dense window takes it whole";
        } else {
            const PixelBuffer* half = sheet->preparedHalfSize();
            ASSERT_NE(half, nullptr);
            PixelBuffer expected;
            ASSERT_TRUE(image::halve(px.data(), 64, 32, expected));
            EXPECT_EQ(*half, expected);

            showOnce(host, file);
            EXPECT_EQ(sheet->preparedHalfSize(), nullptr) << "let go with the upload";
            std::vector<uint8_t> frame;
            int w = 0, h = 0;
            ASSERT_TRUE(host.readPixels(frame, w, h));
            EXPECT_EQ(frame, unprepared.frame);
        }
        Director::getInstance()->reset();
        TextureCache::getInstance()->removeAllTextures();
    }
    std::filesystem::remove(file);
}

// Pixels that change after their half was made leave it behind.
TEST(TextureHalfSize, ChangedPixelsOutdateWhatWasMadeAhead) {
    const std::vector<uint8_t> px = sheetPixels();
    Texture2D* texture = Texture2D::createWithRGBA(px.data(), 64, 32);
    ASSERT_NE(texture, nullptr);
    texture->retain();
    ASSERT_TRUE(texture->prepareHalfSize());
    ASSERT_NE(texture->preparedHalfSize(), nullptr);
    texture->updateRGBA(px.data(), 64, 32);
    EXPECT_EQ(texture->preparedHalfSize(), nullptr);
    Texture2D* odd = Texture2D::createWithRGBA(px.data(), 63, 32);
    ASSERT_NE(odd, nullptr);
    EXPECT_FALSE(odd->prepareHalfSize());
    texture->release();
}

// Start-up walks the first frame with a recorder to learn which textures to halve ahead: it
// names each texture drawn inside the window once, in order, and none drawn only outside it
// (where hidden screens are parked).
TEST(TextureRecorder, NamesTheTexturesDrawnInsideTheWindowOnce) {
    const std::vector<uint8_t> px = sheetPixels();
    Texture2D* a = Texture2D::createWithRGBA(px.data(), 64, 32);
    Texture2D* b = Texture2D::createWithRGBA(px.data(), 64, 32);
    Texture2D* parked = Texture2D::createWithRGBA(px.data(), 64, 32);
    ASSERT_TRUE(a && b && parked);
    const auto quadAt = [](float x, float y) {
        std::vector<Vertex> v(4);
        for (int k = 0; k < 4; ++k)
            v[size_t(k)] = Vertex{x + float(k % 2) * 10, y + float(k / 2) * 10, 0, 0, {}};
        return v;
    };
    const uint16_t indices[] = {0, 1, 2, 2, 1, 3};
    TextureRecorder recorder(Rect(0, 0, 100, 60));
    for (auto [texture, x, y] : {std::tuple{b, 5.f, 5.f},
                                 {parked, 150.f, 5.f},
                                 {a, 95.f, 55.f},
                                 {b, 40.f, 40.f},
                                 {parked, 5.f, -70.f},
                                 {nullptr, 5.f, 5.f}}) {
        const std::vector<Vertex> v = quadAt(x, y);
        recorder.drawTriangles(texture, v.data(), 4, indices, 6);
    }
    EXPECT_EQ(recorder.textures(), (std::vector<Texture2D*>{b, a}));
}

} // namespace
