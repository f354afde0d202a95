#include "engine/platform/sdl/SdlRenderer.h"

#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cstddef>

namespace tw {

namespace {
SdlRenderer* g_registryOwner = nullptr;

// Runs go to SDL as they are: positions, colours and texture coordinates read with a stride.
using PixelVertex = BatchRenderer::PixelVertex;
static_assert(sizeof(SDL_Color) == 4 && offsetof(PixelVertex, a) == offsetof(PixelVertex, r) + 3);
} // namespace

SdlRenderer* SdlRenderer::createForWindow(SDL_Window* window) {
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        log("Renderer: cannot create a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    auto* self = new SdlRenderer();
    self->_renderer = r;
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
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    const PixelRect vp = viewportPixels();
    const SDL_Rect r{vp.x, vp.y, vp.w, vp.h};
    SDL_RenderFillRect(_renderer, &r);
}

SDL_Texture* SdlRenderer::textureFor(Texture2D* texture) {
    auto it = _textures.find(texture);
    if (it != _textures.end() && it->second.version == texture->getVersion())
        return it->second.texture;
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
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
    SDL_UpdateTexture(sdlTex, nullptr, texture->getPixels().data(), w * 4);
    _textures[texture] = Uploaded{sdlTex, texture->getVersion(), w, h};
    texture->setHandle(sdlTex);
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
    const PixelVertex& v0 = vertices.front();
    const int stride = int(sizeof(PixelVertex));
    SDL_RenderGeometryRaw(_renderer, tex, &v0.x, stride, reinterpret_cast<const SDL_Color*>(&v0.r),
                          stride, &v0.u, stride, int(vertices.size()), indices.data(),
                          int(indices.size()), int(sizeof(uint16_t)));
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
