#include "game/screens/FocusRing.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace tw;

namespace screen {

namespace {

// Far above any button, far below what a texture may hold.
constexpr int kMaxSide = 2048;

// Distance from p to the outline of a box of half extents (hx, hy) with rounded corners,
// negative inside.
float roundedBoxDistance(float px, float py, float hx, float hy, float r) {
    const float qx = std::fabs(px) - (hx - r), qy = std::fabs(py) - (hy - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

} // namespace

Sprite* makeRing(const Size& size, float lineWidth, float cornerRadius) {
    float csf = Director::getInstance()->getContentScaleFactor();
    if (!(csf > 0)) csf = 1;
    const int w = std::clamp(int(std::ceil(size.width * csf)), 4, kMaxSide);
    const int h = std::clamp(int(std::ceil(size.height * csf)), 4, kMaxSide);
    const float line = std::max(1.0f, lineWidth * csf);
    // The line's middle runs half a line inside the picture's edge.
    const float hx = w * 0.5f - line * 0.5f - 0.5f, hy = h * 0.5f - line * 0.5f - 0.5f;
    const float r = std::clamp(cornerRadius * csf, 0.0f, std::min(hx, hy));
    PixelBuffer rgba(size_t(w) * size_t(h) * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = roundedBoxDistance(x + 0.5f - w * 0.5f, y + 0.5f - h * 0.5f, hx, hy, r);
            const float cover = std::clamp(line * 0.5f - std::fabs(d) + 0.5f, 0.0f, 1.0f);
            rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] = uint8_t(std::lround(cover * 255));
        }
    Texture2D* tex = Texture2D::createWithPixels(std::move(rgba), w, h);
    if (!tex) return nullptr;
    SpriteFrame* frame = SpriteFrame::create(tex, Rect(0, 0, float(w), float(h)), false, Vec2(),
                                             Size(float(w), float(h)));
    Sprite* ring = frame ? Sprite::createWithSpriteFrame(frame) : nullptr;
    if (!ring) return nullptr;
    const Size got = ring->getContentSize();
    if (got.width > 0 && got.height > 0)
        ring->setScale(size.width / got.width); // the picture is in pixels, the ring in points
    return ring;
}

} // namespace screen
