#pragma once

#include "engine/platform/GLView.h"

#include <emscripten/html5.h>

#include <memory>
#include <string>

namespace tw {

class WebRenderer;

// The view on a page's canvas. The frame size is the canvas's CSS size times the device pixel
// ratio (held to a limit), so the game draws at the screen's own resolution; the view owns its
// WebGL context and renderer.
class WebGLView : public GLView {
  public:
    // canvas: a CSS selector ("#canvas"); maxPixelRatio: the most drawing-buffer pixels per
    // CSS pixel. An autoreleased view, or null (logged) when the page has no WebGL.
    static WebGLView* create(const std::string& title, const std::string& canvas,
                             double maxPixelRatio = 2.0);
    ~WebGLView() override;

    WebRenderer* getRenderer() const { return _renderer.get(); }
    const std::string& getCanvas() const { return _canvas; }
    // Re-reads the canvas size and pixel ratio and resizes the drawing buffer; true when the
    // frame size moved.
    bool syncFrameSize();
    // CSS pixels relative to the canvas -> frame pixels.
    void cssToFrame(double cx, double cy, float& px, float& py) const;
    // Design units -> CSS pixels relative to the canvas (what a page script clicks at).
    void designToCss(const Vec2& p, double& cx, double& cy) const;

  private:
    WebGLView() = default;
    static EM_BOOL onContextLost(int type, const void* reserved, void* self);
    static EM_BOOL onContextRestored(int type, const void* reserved, void* self);
    std::string _canvas;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE _context = 0;
    std::unique_ptr<WebRenderer> _renderer;
    double _cssWidth = 0, _cssHeight = 0;
    double _maxPixelRatio = 2.0;
};

} // namespace tw
