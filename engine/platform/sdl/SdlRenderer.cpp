#include "engine/platform/sdl/SdlRenderer.h"

#include "engine/assets/Image.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cstddef>
#include <future>
#include <system_error>

namespace tw {

namespace {
SdlRenderer* g_registryOwner = nullptr;

// Runs go to SDL as they are: positions, colours and texture coordinates read with a stride.
using PixelVertex = BatchRenderer::PixelVertex;
static_assert(sizeof(SDL_Color) == 4 && offsetof(PixelVertex, a) == offsetof(PixelVertex, r) + 3);

// Whether the picture on a triangle runs right to left or bottom to top on screen (a negative
// scale or a flipped sprite): the signs of du/dx and dv/dy, each times the positions' det^2.
bool isMirrored(const PixelVertex& a, const PixelVertex& b, const PixelVertex& c) {
    const float e1x = b.x - a.x, e1y = b.y - a.y, e2x = c.x - a.x, e2y = c.y - a.y;
    const float det = e1x * e2y - e2x * e1y;
    const float f1u = b.u - a.u, f1v = b.v - a.v, f2u = c.u - a.u, f2v = c.v - a.v;
    return (f1u * e2y - f2u * e1y) * det < 0 || (f2v * e1x - f1v * e2x) * det < 0;
}

PixelVertex centreOf(const PixelVertex& a, const PixelVertex& b, const PixelVertex& c) {
    const auto mean = [](uint8_t p, uint8_t q, uint8_t r) { return uint8_t((p + q + r + 1) / 3); };
    return PixelVertex{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, mean(a.r, b.r, c.r),
                       mean(a.g, b.g, c.g),   mean(a.b, b.b, c.b),   mean(a.a, b.a, c.a),
                       (a.u + b.u + c.u) / 3, (a.v + b.v + c.v) / 3};
}
} // namespace

SDL_Renderer* SdlRenderer::openForWindow(SDL_Window* window) {
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) log("Renderer: cannot create a renderer for the window: %s", SDL_GetError());
    return r;
}

SdlRenderer* SdlRenderer::adopt(SDL_Renderer* r) {
    auto* self = new SdlRenderer();
    self->_renderer = r;
    SDL_RendererInfo info;
    self->_software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    g_registryOwner = self;
    Texture2D::setDestroyHook([self](Texture2D* t) { self->forget(t); });
    return self;
}

SdlRenderer* SdlRenderer::createOffscreen(int widthPx, int heightPx) {
    auto* self = new SdlRenderer();
    if (!self->resizeOffscreen(widthPx, heightPx)) {
        delete self;
        return nullptr;
    }
    g_registryOwner = self;
    Texture2D::setDestroyHook([self](Texture2D* t) { self->forget(t); });
    return self;
}

bool SdlRenderer::resizeOffscreen(int widthPx, int heightPx) {
    if (_renderer && !_surface) return false; // a window renderer follows its window
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(1, widthPx), std::max(1, heightPx), 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!r) {
        log("Renderer: cannot create the offscreen renderer: %s", SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return false;
    }
    // Textures belong to the old renderer; they are uploaded again on their next use.
    for (auto& [tex, up] : _textures) {
        SDL_DestroyTexture(up.texture);
        tex->setHandle(nullptr);
    }
    _textures.clear();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    _renderer = r;
    _surface = surface;
    _software = true;
    return true;
}

SdlRenderer::~SdlRenderer() {
    for (auto& [tex, up] : _textures) {
        SDL_DestroyTexture(up.texture);
        tex->setHandle(nullptr);
    }
    if (g_registryOwner == this) {
        Texture2D::setDestroyHook(nullptr);
        g_registryOwner = nullptr;
    }
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

void SdlRenderer::getOutputSize(int& w, int& h) const {
    w = h = 0;
    if (_renderer) SDL_GetRendererOutputSize(_renderer, &w, &h);
}

void SdlRenderer::beginFrame(const Color4B& clearColor) {
    int w, h;
    getOutputSize(w, h);
    startFrame(w, h);
    SDL_RenderSetClipRect(_renderer, nullptr);
    // Bars outside the design area stay black; the design area gets the clear colour.
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    // The design area needs a fill of its own only where its colour is not the bars'. Each
    // kind of draw costs a software GL its own compiled pipeline on first use, at start-up.
    if (clearColor.r == 0 && clearColor.g == 0 && clearColor.b == 0 && clearColor.a == 255) return;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    const PixelRect vp = viewportPixels();
    const SDL_Rect r{vp.x, vp.y, vp.w, vp.h};
    SDL_RenderFillRect(_renderer, &r);
}

// Art is drawn at the content scale (two pixels per design unit). Where a unit covers one
// frame pixel or less (the headless runner at phone size, a desktop window that is not HiDPI)
// half of that resolution is all the screen can show: such a sheet goes up at half size, with
// a quarter of the memory and a better-filtered picture than the full one squeezed.
bool SdlRenderer::takesAtHalfSize(const Texture2D* texture, float pixelsPerUnit) {
    const float scale = Director::getInstance()->getContentScaleFactor();
    return texture->isFromFile() && texture->getPixelsWide() % 2 == 0 &&
           texture->getPixelsHigh() % 2 == 0 && pixelsPerUnit > 0 &&
           scale / pixelsPerUnit >= 2 - 1e-3f;
}

void SdlRenderer::prepareUploads(const GLView& view, const std::vector<Texture2D*>& textures) {
    const float perUnit = std::max(view.getScaleX(), view.getScaleY());
    std::vector<std::future<void>> work;
    for (Texture2D* texture : textures) {
        if (!takesAtHalfSize(texture, perUnit)) continue;
        try {
            work.push_back(
                std::async(std::launch::async, [texture] { texture->prepareHalfSize(); }));
        } catch (const std::system_error&) {
            texture->prepareHalfSize();
        }
    }
    for (std::future<void>& w : work)
        w.wait();
}

SDL_Texture* SdlRenderer::textureFor(Texture2D* texture) {
    auto it = _textures.find(texture);
    const bool half = takesAtHalfSize(texture, pixelsPerUnit());
    if (it != _textures.end() && it->second.version == texture->getVersion() &&
        it->second.half == half)
        return it->second.texture;
    const int w = texture->getPixelsWide() / (half ? 2 : 1);
    const int h = texture->getPixelsHigh() / (half ? 2 : 1);
    SDL_Texture* sdlTex = nullptr;
    if (it != _textures.end() && it->second.w == w && it->second.h == h) {
        sdlTex = it->second.texture;
    } else {
        if (it != _textures.end()) SDL_DestroyTexture(it->second.texture);
        sdlTex =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!sdlTex) {
            log("Renderer: cannot create a %dx%d texture: %s", w, h, SDL_GetError());
            if (it != _textures.end()) _textures.erase(it);
            return nullptr;
        }
        SDL_SetTextureScaleMode(sdlTex, SDL_ScaleModeLinear);
    }
    const PixelBuffer& pixels = texture->getPixels();
    const size_t full = size_t(texture->getPixelsWide()) * size_t(texture->getPixelsHigh()) * 4;
    const PixelBuffer* prepared = half ? texture->preparedHalfSize() : nullptr;
    PixelBuffer halved;
    if (pixels.size() < full || (half && !prepared &&
                                 !image::halve(pixels.data(), texture->getPixelsWide(),
                                               texture->getPixelsHigh(), halved))) {
        SDL_DestroyTexture(sdlTex);
        if (it != _textures.end()) _textures.erase(it);
        return nullptr;
    }
    const uint8_t* upload = !half ? pixels.data() : prepared ? prepared->data() : halved.data();
    SDL_UpdateTexture(sdlTex, nullptr, upload, w * 4);
    _textures[texture] = Uploaded{sdlTex, texture->getVersion(), w, h, half};
    texture->setHandle(sdlTex);
    texture->uploaded();
    return sdlTex;
}

void SdlRenderer::forget(Texture2D* texture) {
    textureGone(texture);
    auto it = _textures.find(texture);
    if (it == _textures.end()) return;
    SDL_DestroyTexture(it->second.texture);
    _textures.erase(it);
}

bool SdlRenderer::submitRun(Texture2D* texture, BlendMode blend,
                            const std::vector<PixelVertex>& vertices,
                            const std::vector<uint16_t>& indices) {
    SDL_Texture* tex = texture ? textureFor(texture) : nullptr;
    if (texture && !tex) return false;
    const SDL_BlendMode mode =
        blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (tex)
        SDL_SetTextureBlendMode(tex, mode);
    else
        SDL_SetRenderDrawBlendMode(_renderer, mode);
    const int stride = int(sizeof(PixelVertex));
    if (tex && _software && splitMirrored(vertices, indices)) {
        const PixelVertex& v0 = _split.front();
        SDL_RenderGeometryRaw(_renderer, tex, &v0.x, stride,
                              reinterpret_cast<const SDL_Color*>(&v0.r), stride, &v0.u, stride,
                              int(_split.size()), _splitIndices.data(), int(_splitIndices.size()),
                              int(sizeof(int)));
        return true;
    }
    const PixelVertex& v0 = vertices.front();
    SDL_RenderGeometryRaw(_renderer, tex, &v0.x, stride, reinterpret_cast<const SDL_Color*>(&v0.r),
                          stride, &v0.u, stride, int(vertices.size()), indices.data(),
                          int(indices.size()), int(sizeof(uint16_t)));
    return true;
}

// SDL's software renderer draws two triangles that form an upright rectangle as a copy of
// the picture, and its copy of a mirrored picture reads past its buffers (a flipped dialog on
// a 720x1560 frame crashed it). Mirrored triangles are therefore split in three around their
// centre, which it can only draw as triangles. False (nothing copied) when none is mirrored.
bool SdlRenderer::splitMirrored(const std::vector<PixelVertex>& vertices,
                                const std::vector<uint16_t>& indices) {
    const size_t whole = indices.size() - indices.size() % 3;
    size_t first = 0;
    while (first < whole && !isMirrored(vertices[indices[first]], vertices[indices[first + 1]],
                                        vertices[indices[first + 2]]))
        first += 3;
    if (first == whole) return false;
    _split.assign(vertices.begin(), vertices.end());
    _splitIndices.assign(indices.begin(), indices.begin() + std::ptrdiff_t(first));
    for (size_t i = first; i < whole; i += 3) {
        const int k[3] = {indices[i], indices[i + 1], indices[i + 2]};
        const PixelVertex &a = vertices[size_t(k[0])], &b = vertices[size_t(k[1])],
                          &c = vertices[size_t(k[2])];
        if (!isMirrored(a, b, c)) {
            _splitIndices.insert(_splitIndices.end(), k, k + 3);
            continue;
        }
        const int centre = int(_split.size());
        _split.push_back(centreOf(a, b, c));
        for (int e = 0; e < 3; ++e)
            _splitIndices.insert(_splitIndices.end(), {k[e], k[(e + 1) % 3], centre});
    }
    return true;
}

void SdlRenderer::applyClip(const PixelRect* clip) {
    if (!clip) {
        SDL_RenderSetClipRect(_renderer, nullptr);
    } else if (!clip->isEmpty()) {
        const SDL_Rect r{clip->x, clip->y, clip->w, clip->h};
        SDL_RenderSetClipRect(_renderer, &r);
    }
}

void SdlRenderer::endFrame() {
    finishFrame();
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_RenderPresent(_renderer);
}

bool SdlRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    getOutputSize(width, height);
    if (width <= 0 || height <= 0) return false;
    rgba.assign(size_t(width) * size_t(height) * 4, 0);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) !=
        0) {
        log("Renderer: cannot read pixels: %s", SDL_GetError());
        return false;
    }
    return true;
}

} // namespace tw
