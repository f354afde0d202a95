#pragma once

#include "engine/base/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace tw {

class Application;
class GLView;
class Renderer;

// The game's own rule for its design area: the base area scaled so that it fits the frame
// with the frame's aspect ratio, s = max(base.w / frame.w, base.h / frame.h).
Size fitDesignToFrame(const Size& frame, const Size& base);

struct DesktopOptions {
    std::string title; // "": the app's name (AppIdentity)
    // Window size in screen points; shrunk to fit the display.
    int width = 450, height = 800;
    // What a resize does to the design area. On (the default): the design area is refitted
    // with fitDesignToFrame and designBase, so the window keeps a show-all area of its own
    // shape without bars; the view sends kEventDesignSizeChanged and the game places its
    // screens anew. Off: the design area stays and is fitted into the new window with the
    // view's policy (bars where the shapes differ), for programs that lay out only once.
    bool refitDesignOnResize = true;
    Size designBase{720, 1280};
    // Quit after this many frames (0: run until the window closes). For smoke runs.
    unsigned maxFrames = 0;
};

// Runs the desktop program: creates the window and its view before launching the
// application (so the game finds a view), then runs the 60 fps frame loop with mouse and
// touch input until the window closes or the Director is asked to end. Returns the exit code.
int runDesktop(Application& app, const DesktopOptions& options);

// An offscreen view with a virtual clock, for tests and tools. Frames advance by exactly
// 1/60 s; touches are injected in design units. One host at a time.
class HeadlessHost {
  public:
    HeadlessHost(int widthPx, int heightPx);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    bool ok() const;
    // Hands the GL attributes over and runs the launch-finished call; its result.
    bool launch(Application& app);
    void step(int frames = 1);
    double elapsed() const { return _frames / 60.0; }

    void touchDown(const Vec2& designPoint);
    void touchMove(const Vec2& designPoint);
    void touchUp(const Vec2& designPoint);
    void touchCancel(const Vec2& designPoint);

    // Changes the surface size; the design area is refitted around the given base.
    void resize(int widthPx, int heightPx, const Size& designBase);

    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    bool screenshot(const std::string& pngPath);
    int lastFrameDrawCalls() const;
    // Off: one draw call per drawTriangles (a baseline for the batching).
    void setBatching(bool on);

    GLView* getView() const;
    Renderer* getRenderer() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    unsigned _frames = 0;
};

} // namespace tw
