#pragma once

#include "engine/platform/GLView.h"

#include <SDL.h>

#include <memory>

namespace tw {

class SdlRenderer;

// A view on SDL: a resizable HiDPI window, or an offscreen surface drawn by the software
// renderer. The view owns its renderer; the frame size is the renderer's output in pixels
// (the window's pixels while it has none yet).
class SdlGLView : public GLView {
  public:
    // Window size in screen points. Both return an autoreleased view, or null (logged).
    static SdlGLView* createWindowed(const std::string& title, int width, int height);
    static SdlGLView* createOffscreen(const std::string& title, int widthPx, int heightPx);

    // createWindowed in steps, for a start that builds the first screen while the GL driver
    // starts: openWindow gives a view whose frame size is the window's pixels and which draws
    // nothing yet; openRenderer makes only SDL calls (the engine may be busy on another thread
    // meanwhile) and attachRenderer, on the engine's thread, hands its result to the view.
    // attachRenderer(nullptr) is false: the window has no renderer (logged by openRenderer).
    static SdlGLView* openWindow(const std::string& title, int width, int height);
    SDL_Renderer* openRenderer() const;
    bool attachRenderer(SDL_Renderer* renderer);
    ~SdlGLView() override;

    SDL_Window* getWindow() const { return _window; }
    SdlRenderer* getRenderer() const { return _renderer.get(); }
    // Re-reads the output size after the window changed; true when the frame size moved.
    bool syncFrameSize();
    // Offscreen views only: a new surface size in pixels.
    bool resizeOffscreen(int widthPx, int heightPx);
    // Window points -> frame pixels (they differ on HiDPI screens).
    void windowToFrame(float wx, float wy, float& px, float& py) const;

    bool isOpen() const override { return _open; }
    void close() { _open = false; }

    // While set, GLView::create makes offscreen views (tests and tools).
    static void setHeadlessMode(bool on);
    static bool isHeadlessMode();

  private:
    SdlGLView() = default;
    SDL_Window* _window = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    bool _open = true;
};

} // namespace tw
