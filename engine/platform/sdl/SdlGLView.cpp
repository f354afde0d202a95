#include "engine/platform/sdl/SdlGLView.h"

#include "engine/base/Log.h"
#include "engine/platform/sdl/SdlRenderer.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace tw {

namespace {
bool g_headless = false;

// The fallback view is a window only where a real display can exist.
bool displayAvailable() {
    if (g_headless) return false;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")))
        return false;
    return true;
}

constexpr int kFallbackOffscreenW = 720, kFallbackOffscreenH = 1280;
constexpr int kFallbackWindowW = 450, kFallbackWindowH = 800;
} // namespace

void SdlGLView::setHeadlessMode(bool on) {
    g_headless = on;
}
bool SdlGLView::isHeadlessMode() {
    return g_headless;
}

SdlGLView* SdlGLView::createWindowed(const std::string& title, int width, int height) {
    SdlGLView* view = openWindow(title, width, height);
    if (!view) return nullptr;
    // Until it is attached the view is only the autorelease pool's.
    return view->attachRenderer(view->openRenderer()) ? view : nullptr;
}

SdlGLView* SdlGLView::openWindow(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("GLView: cannot start SDL video: %s", SDL_GetError());
        return nullptr;
    }
    const GLContextAttrs a = GLView::getGLContextAttrs();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencilBits);
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    auto* view = window ? new (std::nothrow) SdlGLView() : nullptr;
    if (!view) {
        log("GLView: cannot create the window: %s", window ? "out of memory" : SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    view->_title = title;
    view->_window = window;
    view->syncFrameSize();
    view->autorelease();
    return view;
}

SDL_Renderer* SdlGLView::openRenderer() const {
    return _window && !_renderer ? SdlRenderer::openForWindow(_window) : nullptr;
}

bool SdlGLView::attachRenderer(SDL_Renderer* sdlRenderer) {
    SdlRenderer* renderer = sdlRenderer ? SdlRenderer::adopt(sdlRenderer) : nullptr;
    if (!renderer) return false;
    _renderer.reset(renderer);
    renderer->setView(this);
    syncFrameSize();
    return true;
}

SdlGLView* SdlGLView::createOffscreen(const std::string& title, int widthPx, int heightPx) {
    SdlRenderer* renderer = SdlRenderer::createOffscreen(widthPx, heightPx);
    if (!renderer) return nullptr;
    auto* view = new (std::nothrow) SdlGLView();
    if (!view) {
        delete renderer;
        return nullptr;
    }
    view->_title = title;
    view->_renderer.reset(renderer);
    renderer->setView(view);
    view->syncFrameSize();
    view->autorelease();
    return view;
}

SdlGLView::~SdlGLView() {
    _renderer.reset();
    if (_window) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool SdlGLView::syncFrameSize() {
    int w = 0, h = 0;
    if (_renderer)
        _renderer->getOutputSize(w, h);
    else if (_window)
        SDL_GetWindowSizeInPixels(_window, &w, &h); // what the renderer will draw on
    if (w <= 0 || h <= 0 || (float(w) == _frameSize.width && float(h) == _frameSize.height))
        return false;
    setFrameSize(float(w), float(h));
    return true;
}

bool SdlGLView::resizeOffscreen(int widthPx, int heightPx) {
    if (_window || !_renderer->resizeOffscreen(widthPx, heightPx)) return false;
    syncFrameSize();
    return true;
}

void SdlGLView::windowToFrame(float wx, float wy, float& px, float& py) const {
    int ww = 0, wh = 0;
    if (_window) SDL_GetWindowSize(_window, &ww, &wh);
    px = ww > 0 ? wx * _frameSize.width / float(ww) : wx;
    py = wh > 0 ? wy * _frameSize.height / float(wh) : wy;
}

GLView* GLView::create(const std::string& title) {
    if (displayAvailable()) {
        if (SdlGLView* view = SdlGLView::createWindowed(title, kFallbackWindowW, kFallbackWindowH))
            return view;
    }
    return SdlGLView::createOffscreen(title, kFallbackOffscreenW, kFallbackOffscreenH);
}

} // namespace tw
