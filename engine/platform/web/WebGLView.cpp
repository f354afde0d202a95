#include "engine/platform/web/WebGLView.h"

#include "engine/base/Log.h"
#include "engine/platform/web/WebRenderer.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace tw {

namespace {
constexpr double kHighestPixelRatio = 4.0;
constexpr int kMaxBufferSide = 4096;
} // namespace

WebGLView* WebGLView::create(const std::string& title, const std::string& canvas,
                             double maxPixelRatio) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    // The page behind the canvas must never show through half-transparent pixels, so the
    // drawing buffer is opaque whatever alpha bits were asked for. The renderer tests no depth
    // and clips with scissor rectangles, so it asks for neither buffer (each the canvas's size)
    // whatever the application's attributes say.
    attrs.alpha = false;
    attrs.depth = false;
    attrs.stencil = false;
    attrs.antialias = false;
    attrs.premultipliedAlpha = false;
    // The renderer draws again only the pixels that changed, over the last frame's picture.
    attrs.preserveDrawingBuffer = true;
    // The renderer uses no extension; enabling all the browser has, one round trip to its GPU
    // process each, was most of the context's start (~50 of 60 ms in headless Chromium).
    attrs.enableExtensionsByDefault = false;
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(canvas.c_str(), &attrs);
    if (ctx <= 0) {
        log("GLView: this browser gives no WebGL context for %s (%d)", canvas.c_str(), int(ctx));
        return nullptr;
    }
    emscripten_webgl_make_context_current(ctx);
    WebRenderer* renderer = WebRenderer::create();
    auto* view = renderer ? new (std::nothrow) WebGLView() : nullptr;
    if (!view) {
        delete renderer;
        emscripten_webgl_destroy_context(ctx);
        return nullptr;
    }
    view->_title = title;
    view->_canvas = canvas;
    view->_context = ctx;
    view->_maxPixelRatio =
        std::isfinite(maxPixelRatio) ? std::clamp(maxPixelRatio, 1.0, kHighestPixelRatio) : 2.0;
    view->_renderer.reset(renderer);
    renderer->setView(view);
    view->syncFrameSize();
    emscripten_set_webglcontextlost_callback(view->_canvas.c_str(), view, true,
                                             &WebGLView::onContextLost);
    emscripten_set_webglcontextrestored_callback(view->_canvas.c_str(), view, true,
                                                 &WebGLView::onContextRestored);
    view->autorelease();
    return view;
}

EM_BOOL WebGLView::onContextLost(int, const void*, void* self) {
    auto* view = static_cast<WebGLView*>(self);
    log("GLView: the browser took the GL context away; waiting for a new one");
    view->_renderer->contextLost();
    return EM_TRUE; // asks the browser for a restored context
}

EM_BOOL WebGLView::onContextRestored(int, const void*, void* self) {
    auto* view = static_cast<WebGLView*>(self);
    emscripten_webgl_make_context_current(view->_context);
    if (view->_renderer->contextRestored()) {
        log("GLView: the GL context is back");
        Director::getInstance()->requestFrame(); // the fresh canvas is blank until drawn
    } else {
        log("GLView: the restored GL context cannot be used; nothing is drawn");
    }
    return EM_TRUE;
}

WebGLView::~WebGLView() {
    _renderer.reset();
    emscripten_set_webglcontextlost_callback(_canvas.c_str(), nullptr, true, nullptr);
    emscripten_set_webglcontextrestored_callback(_canvas.c_str(), nullptr, true, nullptr);
    if (_context > 0) emscripten_webgl_destroy_context(_context);
}

bool WebGLView::syncFrameSize() {
    double cssW = 0, cssH = 0;
    if (emscripten_get_element_css_size(_canvas.c_str(), &cssW, &cssH) !=
            EMSCRIPTEN_RESULT_SUCCESS ||
        cssW <= 0 || cssH <= 0)
        return false;
    // One ratio for both sides, so a buffer held to the size limit keeps the page's shape.
    const double ratio =
        std::min({std::clamp(emscripten_get_device_pixel_ratio(), 1.0, _maxPixelRatio),
                  kMaxBufferSide / cssW, kMaxBufferSide / cssH});
    const int w = std::clamp(int(std::lround(cssW * ratio)), 1, kMaxBufferSide);
    const int h = std::clamp(int(std::lround(cssH * ratio)), 1, kMaxBufferSide);
    _cssWidth = cssW;
    _cssHeight = cssH;
    if (float(w) == _frameSize.width && float(h) == _frameSize.height) return false;
    emscripten_set_canvas_element_size(_canvas.c_str(), w, h);
    _renderer->setOutputSize(w, h);
    setFrameSize(float(w), float(h));
    return true;
}

void WebGLView::cssToFrame(double cx, double cy, float& px, float& py) const {
    px = _cssWidth > 0 ? float(cx * _frameSize.width / _cssWidth) : float(cx);
    py = _cssHeight > 0 ? float(cy * _frameSize.height / _cssHeight) : float(cy);
}

void WebGLView::designToCss(const Vec2& p, double& cx, double& cy) const {
    const float px = _viewport.getMinX() + p.x * _scaleX;
    const float py = _viewport.getMaxY() - p.y * _scaleY;
    cx = _frameSize.width > 0 ? px * _cssWidth / _frameSize.width : px;
    cy = _frameSize.height > 0 ? py * _cssHeight / _frameSize.height : py;
}

GLView* GLView::create(const std::string& title) {
    return WebGLView::create(title, "#canvas");
}

} // namespace tw
